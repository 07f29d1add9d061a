// External parsed entities and the external subset, loaded through the
// implementation's OnExternalParsedEntity event.

#include <gtest/gtest.h>

#include <map>

#include "base/stream.h"
#include "schema_test_support.h"
#include "xml/core/dom_error.h"
#include "xml/dom/element.h"
#include "xml/io/parser/xml_to_dom_parser.h"
#include "xml/schema/as_model.h"

namespace {

class ExternalEntityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    impl.OnError = [this](TDomImplementation*, TdomError* error, bool&) {
      codes.push_back(error->Code());
    };
    impl.OnExternalParsedEntity = [this](TDomImplementation*, const std::u16string&,
                                         std::u16string&, std::u16string& systemId,
                                         TStream*& stream, TXmlParserAction& action) {
      ++requests;
      auto it = files.find(systemId);
      if (it == files.end()) return;
      stream = new TStringStream(it->second);
      action = paOK;
    };
  }

  bool Validate(const std::string& xml) {
    TXmlToDomParser parser;
    parser.SetDOMImpl(&impl);
    document = parser.StringToDocument(xml);
    return document->prepareSchema() && document->validateDocument(rmExpand);
  }
  bool Has(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

  TDomImplementation impl;
  TdomDocument* document = nullptr;
  std::map<std::u16string, std::string> files;
  std::vector<int> codes;
  int requests = 0;
};

TEST_F(ExternalEntityTest, ExternalSubsetIsReadIntoSecondModel) {
  files[u"r.dtd"] = "<!ELEMENT r (a)><!ELEMENT a EMPTY>";
  EXPECT_TRUE(Validate("<!DOCTYPE r SYSTEM 'r.dtd' [<!ATTLIST r x CDATA 'v'>]><r><a/></r>"));
  EXPECT_EQ(document->asModels()->length(), 2);
  EXPECT_EQ(document->documentElement()->getAttribute(u"x"), u"v");
}

TEST_F(ExternalEntityTest, InternalParameterEntitiesReachTheExternalSubset) {
  files[u"r.dtd"] =
      "<!ENTITY % extra 'y CDATA \"external\"'><!ELEMENT r EMPTY><!ATTLIST r %extra;>";
  EXPECT_TRUE(
      Validate("<!DOCTYPE r SYSTEM 'r.dtd' [<!ENTITY % extra 'z CDATA \"internal\"'>]><r/>"));
  EXPECT_EQ(document->documentElement()->getAttribute(u"z"), u"internal");
  EXPECT_FALSE(document->documentElement()->hasAttribute(u"y"));
}

TEST_F(ExternalEntityTest, ExternalParsedEntityExpandsInContent) {
  files[u"chapter.xml"] = "<?xml version='1.0' encoding='UTF-8'?><a/>text";
  EXPECT_TRUE(
      Validate(DocumentWith("<!ELEMENT r (#PCDATA | a)*><!ELEMENT a EMPTY>"
                            "<!ENTITY ch SYSTEM 'chapter.xml'>",
                            "<r>&ch;</r>")));
  EXPECT_EQ(document->documentElement()->textContent(), u"text");
  EXPECT_EQ(requests, 1);
}

TEST_F(ExternalEntityTest, MissingExternalEntityIsUnresolvable) {
  EXPECT_FALSE(
      Validate(DocumentWith("<!ELEMENT r ANY><!ENTITY ch SYSTEM 'none.xml'>", "<r>&ch;</r>")));
  EXPECT_TRUE(Has(32));
}

}  // namespace
