// The handler chain: forwarding with changed parameters, links that clear
// themselves, and the DOM reader's events.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "parser_test_support.h"
#include "xml/core/dom_exception.h"
#include "xml/core/internal/error_codes.h"
#include "xml/dom/element.h"
#include "xml/dom/internal/document_type.h"
#include "xml/io/parser/dom_reader.h"

using parser_test::TEventRecorder;
using parser_test::TParserFixture;
using testing::ElementsAre;

namespace {

TEST(HandlerChain, ChangedParametersTravelOn) {
  TParserFixture f;
  f.parser.WFTestHandler().OnPCDATA = [](TXmlCustomReader*, const TdomLocator*,
                                         std::u16string& data) { data = u"changed"; };
  TdomDocument* doc = f.Parse("<a>text</a>");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(f.Write(doc->documentElement()), "<a>changed</a>");
}

TEST(HandlerChain, LinksAreClearedWhenTheOtherComponentGoes) {
  TXmlStandardHandler first;
  TXmlStandardDocReader reader;
  auto next = std::make_unique<TXmlStandardHandler>();
  first.SetNextHandler(next.get());
  reader.SetNextHandler(next.get());
  next.reset();
  EXPECT_EQ(first.NextHandler(), nullptr);
  EXPECT_EQ(reader.NextHandler(), nullptr);

  auto impl = std::make_unique<TDomImplementation>();
  reader.SetDOMImpl(impl.get());
  impl.reset();
  EXPECT_EQ(reader.DOMImpl(), nullptr);
}

TEST(HandlerChain, ParameterEntitiesResolveToNothingAtTheEnd) {
  TXmlStandardHandler handler;
  std::u16string value = u"x";
  int code = 0;
  EXPECT_TRUE(handler.ResolveParameterEntity(u"pe", value, code));
  EXPECT_EQ(value, u"");
  EXPECT_EQ(code, ecUnresolvableParameterEntityReference);
}

TEST(HandlerChain, ReportErrorWithoutReaderStopsOnlyOnFatalCodes) {
  TXmlStandardHandler handler;
  EXPECT_TRUE(handler.ReportError(nullptr, 1, nullptr, u""));
  EXPECT_TRUE(handler.ReportError(nullptr, 35, nullptr, u""));
  EXPECT_FALSE(handler.ReportError(nullptr, 36, nullptr, u""));
  EXPECT_TRUE(handler.ReportError(nullptr, 79, nullptr, u""));
}

class DomReaderEvents : public testing::Test {
 protected:
  std::vector<std::string> Events(TdomNode* node, bool prefixMapping, bool suppressXmlns) {
    TXmlStandardDomReader reader;
    TEventRecorder recorder;
    reader.SetPrefixMapping(prefixMapping);
    reader.SetSuppressXmlns(suppressXmlns);
    reader.SetNextHandler(&recorder);
    EXPECT_TRUE(reader.Parse(node));
    return recorder.events;
  }
  TParserFixture f;
};

TEST_F(DomReaderEvents, DeclarationsBecomePrefixEventsWhenAsked) {
  TdomDocument* doc = f.Parse("<a xmlns:p='urn:p' xmlns='urn:d' k='v'><b/>t</a>");
  ASSERT_NE(doc, nullptr);
  TdomNode* a = doc->documentElement();
  EXPECT_THAT(Events(a, false, false), ElementsAre("Start(a k=v xmlns=urn:d xmlns:p=urn:p)",
                                                   "Start(b)", "End(b)", "PCDATA(t)", "End(a)"));
  EXPECT_THAT(Events(a, true, true),
              ElementsAre("StartPrefix(=urn:d)", "StartPrefix(p=urn:p)", "Start(a k=v)", "Start(b)",
                          "End(b)", "PCDATA(t)", "End(a)", "EndPrefix(p)", "EndPrefix()"));
}

TEST_F(DomReaderEvents, DocumentEventsCarryTheDeclaration) {
  TdomDocument* doc = f.Parse("<?xml version='1.0' encoding='UTF-8'?><!DOCTYPE a><a/>");
  ASSERT_NE(doc, nullptr);
  EXPECT_THAT(Events(doc, false, false), ElementsAre("StartDocument(1.0|UTF-8)", "Doctype(a|||)",
                                                     "Start(a)", "End(a)", "EndDocument"));
}

TEST_F(DomReaderEvents, FragmentsCannotBeRead) {
  TdomDocument* doc = f.impl.createEmptyDocument(u"");
  TdomNode* fragment = doc->createDocumentFragment();
  TXmlStandardDomReader reader;
  try {
    reader.Parse(fragment);
    FAIL();
  } catch (const EParserException& e) {
    EXPECT_STREQ(e.what(), "Internal Parser error.");
  }
}

}  // namespace
