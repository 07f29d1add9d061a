// The XML-to-DOM parser and the document builder; DOM state is compared as
// XML text written by the serializer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/stream.h"
#include "parser_test_support.h"
#include "xml/core/dom_exception.h"
#include "xml/core/internal/error_codes.h"
#include "xml/core/name_value_list.h"
#include "xml/core/namespaces.h"
#include "xml/dom/character_data.h"
#include "xml/dom/element.h"
#include "xml/io/parser/dom_reader.h"

using parser_test::TParserFixture;
using parser_test::U8;

namespace {

TEST(XmlToDomParser, PredefinedEntitiesStayReferencesUnlessAskedOtherwise) {
  TParserFixture f;
  TdomDocument* doc = f.Parse("<p>A &lt; B</p>");
  ASSERT_NE(doc, nullptr);
  TdomNode* p = doc->documentElement();
  ASSERT_EQ(p->childCount(), 3);
  EXPECT_EQ(p->firstChild()->nextSibling()->nodeType(), ENTITY_REFERENCE_NODE);
  EXPECT_EQ(U8(p->firstChild()->nextSibling()->nodeName()), "lt");

  f.parser.SetKeepEntityRefs(false);
  doc = f.Parse("<p>A &lt; B &amp;&quot;&apos;&gt;</p>");
  ASSERT_NE(doc, nullptr);
  p = doc->documentElement();
  ASSERT_EQ(p->childCount(), 1);
  EXPECT_EQ(U8(p->firstChild()->nodeValue()), "A < B &\"'>");
}

TEST(XmlToDomParser, KeepFlagsForCDataAndComments) {
  TParserFixture f;
  f.parser.SetKeepCDATASections(false);
  f.parser.SetKeepComments(false);
  TdomDocument* doc = f.Parse("<p>a<![CDATA[<b>]]>c<!-- gone -->d</p>");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(f.Write(doc->documentElement()), "<p>a&lt;b&gt;cd</p>");
  f.parser.SetKeepCDATASections(true);
  f.parser.SetKeepComments(true);
  doc = f.Parse("<p>a<![CDATA[<b>]]>c<!-- kept -->d</p>");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(f.Write(doc->documentElement()), "<p>a<![CDATA[<b>]]>c<!-- kept -->d</p>");
}

TEST(XmlToDomParser, DocumentPropertiesComeFromTheDeclaration) {
  TParserFixture f;
  TdomDocument* doc =
      f.Parse("<?xml version='1.0' encoding='ISO-8859-1' standalone='yes'?>\n<a>\xE9</a>");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(U8(doc->xmlVersion()), "1.0");
  EXPECT_EQ(U8(doc->xmlEncoding()), "ISO-8859-1");
  EXPECT_EQ(doc->xmlStandalone(), STANDALONE_YES);
  // Decoded as ISO-8859-1: one character U+00E9.
  EXPECT_EQ(doc->documentElement()->firstChild()->nodeValue(), u"\u00E9");
}

TEST(XmlToDomParser, TextOutsideTheRootFailsWithCode59) {
  TParserFixture f;
  EXPECT_EQ(f.Parse("<a/>junk"), nullptr);
  EXPECT_EQ(f.FirstCode(), ecCharactersOutsideRootElement);
  // The failed document is freed again.
  EXPECT_EQ(f.impl.documents()->length(), 0);
}

TEST(XmlToDomParser, WideStringsAreReadWithOneByteOrderMark) {
  TParserFixture f;
  TdomDocument* a = f.parser.WideStringToDocument(u"<a>\u20AC</a>");
  TdomDocument* b = f.parser.WideStringToDocument(u"\uFEFF<a>\u20AC</a>");
  EXPECT_EQ(a->documentElement()->firstChild()->nodeValue(), u"\u20AC");
  EXPECT_EQ(b->documentElement()->firstChild()->nodeValue(), u"\u20AC");
}

TEST(XmlToDomParser, MissingArgumentsRaise) {
  TParserFixture f;
  EXPECT_THROW(f.parser.StringToDocument(""), EAccessViolation);
  EXPECT_THROW(f.parser.StreamToDocument(nullptr), EAccessViolation);
  EXPECT_THROW(f.parser.FileToDocument(""), EAccessViolation);
  EXPECT_THROW(f.parser.SourceCodeToDocument(nullptr), EAccessViolation);
  TXmlToDomParser bare;
  try {
    bare.StringToDocument("<a/>");
    FAIL();
  } catch (const EAccessViolation& e) {
    EXPECT_STREQ(e.what(), "DOMImplementation not specified.");
  }
  try {
    f.parser.StringToDocument("<a");
    FAIL();
  } catch (const EParserException& e) {
    EXPECT_STREQ(e.what(), "Parser error.");
  }
}

TEST(XmlToDomParser, BufferSizeHasALowerBound) {
  TXmlToDomParser parser;
  try {
    parser.SetBufferSize(1023);
    FAIL();
  } catch (const ENot_Supported_Err& e) {
    EXPECT_STREQ(e.what(), "BufferSize must not be less than 1024.");
  }
  EXPECT_NO_THROW(parser.SetBufferSize(1024));
  EXPECT_EQ(parser.BufferSize(), 1024);
}

TEST(XmlToDomParser, MissingFileRaisesAnOpenError) {
  TParserFixture f;
  EXPECT_THROW(f.parser.FileToDocument("/nonexistent/dir/x.xml"), EStreamError);
}

TEST(XmlToDomParser, DeepNestingNeedsNoRecursion) {
  TParserFixture f;
  const int depth = 20000;
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<e>";
  text += "x";
  for (int i = 0; i < depth; ++i) text += "</e>";
  TdomDocument* doc = f.Parse(text);
  ASSERT_NE(doc, nullptr);
  std::string out;
  ASSERT_TRUE(f.writer.DomToString(doc->documentElement(), u"UTF-8", out));
  EXPECT_EQ(out, text);
}

TEST(XmlToDomParser, ParserIsReusableAfterAFailure) {
  TParserFixture f;
  EXPECT_EQ(f.Parse("<a><b></a>"), nullptr);
  TdomDocument* doc = f.Parse("<a><b/></a>");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(f.Write(doc->documentElement()), "<a><b></b></a>");
}

TEST(XmlToDomParser, DocumentParseIntoACallersNodeCreatesNoDocument) {
  TParserFixture f;
  TdomDocument* doc = f.Parse("<root/>");
  ASSERT_NE(doc, nullptr);
  f.parser.DocBuilder().SetReferenceNode(doc->documentElement());
  EXPECT_TRUE(f.parser.ParseString("<?xml version='1.0'?><b>x</b>", u"", u""));
  EXPECT_EQ(f.impl.documents()->length(), 1);
  EXPECT_EQ(f.Write(doc->documentElement()), "<root><b>x</b></root>");
}

TEST(DocBuilder, RefusesNamesThatAreNotNamesOnItsOwn) {
  TParserFixture f;
  TdomDocument* doc = f.impl.createDocument(u"root", nullptr);
  TXmlDocBuilder builder;
  builder.SetReferenceNode(doc->documentElement());
  TdomNameValueList attributes;
  std::u16string bad = u"1a";
  EXPECT_FALSE(builder.StartElement(nullptr, nullptr, bad, &attributes));
  std::u16string good = u"b";
  attributes.Add(u"2x", u"v");
  attributes.Add(u"y", u"w");
  EXPECT_FALSE(builder.StartElement(nullptr, nullptr, good, &attributes));
  EXPECT_EQ(f.Write(doc->documentElement()), "<root><b></b></root>");
}

// The second chain: a plain tree copied into a namespace-aware one.
class NamespaceTree : public testing::Test {
 protected:
  TdomDocument* Convert(const std::string& text) {
    TdomDocument* plain = f.Parse(text);
    if (!plain) return nullptr;
    TdomDocument* target = f.impl.createEmptyDocument(u"");
    reader.SetDOMImpl(&f.impl);
    reader.SetPrefixMapping(true);
    reader.SetNextHandler(&builder);
    builder.SetBuildNamespaceTree(true);
    builder.SetReferenceNode(target);
    bool ok = reader.Parse(plain);
    builder.SetReferenceNode(nullptr);
    return ok ? target : nullptr;
  }
  TParserFixture f;
  TXmlStandardDomReader reader;
  TXmlDocBuilder builder;
};

TEST_F(NamespaceTree, InnerDeclarationWins) {
  TdomDocument* doc =
      Convert("<p:a xmlns:p='urn:outer'><p:b xmlns:p='urn:inner'><p:x/></p:b><p:y/></p:a>");
  ASSERT_NE(doc, nullptr);
  TdomElement* a = doc->documentElement();
  EXPECT_EQ(U8(a->namespaceURI()), "urn:outer");
  TdomElement* x = a->firstElementChild()->firstElementChild();
  EXPECT_EQ(U8(x->namespaceURI()), "urn:inner");
  EXPECT_EQ(U8(x->localName()), "x");
  EXPECT_EQ(U8(a->lastElementChild()->namespaceURI()), "urn:outer");
  // The declarations stay, as attributes in the xmlns namespace.
  EXPECT_TRUE(a->hasAttributeNS(XMLNS_NAMESPACE, u"p"));
}

// Few declarations in scope and many: the lookup takes the innermost
// declaration and gives the outer one back after its element ends.
TEST_F(NamespaceTree, InnerDeclarationWinsWithManyInScope) {
  for (int others : {0, 3, 12}) {
    std::string declarations;
    for (int i = 0; i < others; ++i) {
      declarations += " xmlns:f" + std::to_string(i) + "='urn:f" + std::to_string(i) + "'";
    }
    std::string last = others ? "<f" + std::to_string(others - 1) + ":z/>" : "<p:z/>";
    TdomDocument* doc = Convert("<p:a xmlns:p='urn:outer'" + declarations +
                                "><p:b xmlns:p='urn:inner'><p:x/></p:b><p:y/>" + last + "</p:a>");
    ASSERT_NE(doc, nullptr) << others;
    TdomElement* a = doc->documentElement();
    EXPECT_EQ(U8(a->namespaceURI()), "urn:outer") << others;
    TdomElement* b = a->firstElementChild();
    EXPECT_EQ(U8(b->firstElementChild()->namespaceURI()), "urn:inner") << others;
    EXPECT_EQ(U8(b->nextElementSibling()->namespaceURI()), "urn:outer") << others;
    std::string lastUri = others ? "urn:f" + std::to_string(others - 1) : "urn:outer";
    EXPECT_EQ(U8(a->lastElementChild()->namespaceURI()), lastUri) << others;
  }
}

TEST_F(NamespaceTree, UnmappedAttributePrefixIsSkippedWithCode76) {
  f.impl.OnError = [this](TDomImplementation*, TdomError* e, bool& go) {
    f.errors.push_back({e->Code(), U8(e->RelatedText()), 0, 0});
    go = true;  // keep going, so the other attributes are set
  };
  TdomDocument* doc = Convert("<a xmlns='urn:d' q:x='1' y='2' xml:lang='en'/>");
  ASSERT_NE(doc, nullptr);
  TdomElement* a = doc->documentElement();
  EXPECT_EQ(U8(a->namespaceURI()), "urn:d");
  EXPECT_THAT(f.Codes(), testing::ElementsAre(76));
  EXPECT_EQ(f.errors[0].related, "q:x");
  EXPECT_TRUE(a->hasAttributeNS(u"", u"y"));
  EXPECT_TRUE(a->hasAttributeNS(XML_NAMESPACE, u"lang"));
  EXPECT_FALSE(a->hasAttributeNS(u"", u"x"));
}

TEST_F(NamespaceTree, TheXmlPrefixNeedsNoDeclaration) {
  TdomDocument* doc = Convert("<xml:a/>");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->documentElement()->namespaceURI(), XML_NAMESPACE);
}

TEST_F(NamespaceTree, UnmappedElementPrefixFails) {
  EXPECT_EQ(Convert("<q:a/>"), nullptr);
  EXPECT_THAT(f.Codes(), testing::ElementsAre(76));
}

TEST_F(NamespaceTree, BadPrefixDeclarationsFail) {
  EXPECT_EQ(Convert("<a xmlns:xmlns='urn:x'/>"), nullptr);
  EXPECT_EQ(f.FirstCode(), ecInvalidPrefix);
}

}  // namespace
