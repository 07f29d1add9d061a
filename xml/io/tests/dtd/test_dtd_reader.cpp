// Reading internal subsets into schema models: declarations, content
// models, attribute lists, entities, and the codes of malformed DTD text.

#include <gtest/gtest.h>

#include <algorithm>

#include "xml/core/dom_error.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/dtd_to_as_parser.h"
#include "xml/schema/as_model.h"

namespace {

class DtdReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    impl.OnError = [this](TDomImplementation*, TdomError* error, bool&) {
      codes.push_back(error->Code());
      related.push_back(error->RelatedText());
    };
    model = impl.createASModel();
    parser.SetDOMImpl(&impl);
  }

  // True when the parse went through.
  bool Read(const std::u16string& subset) {
    try {
      parser.IntWideStringToAS(subset, u"", u"test.dtd", model);
      return true;
    } catch (const EParserException&) {
      return false;
    }
  }
  bool Has(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

  TDomImplementation impl;
  TdomASModel* model = nullptr;
  TDtdToASParser parser;
  std::vector<int> codes;
  std::vector<std::u16string> related;
};

TEST_F(DtdReaderTest, ElementContentBecomesModelTree) {
  ASSERT_TRUE(Read(u"<!ELEMENT a (b, c?)>"));
  TdomASElementDecl* a = model->findElementDecl(u"a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->contentType(), AS_ELEMENT_CONTENTTYPE);
  TdomASContentModel* root = a->contentModel();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->contentModelType(), ctSequence);
  EXPECT_EQ(root->frequency(), frOnce);
  ASSERT_EQ(root->subModels().count(), 2);
  EXPECT_EQ(root->subModels().item(0)->name(), u"b");
  EXPECT_EQ(root->subModels().item(0)->frequency(), frOnce);
  EXPECT_EQ(root->subModels().item(1)->name(), u"c");
  EXPECT_EQ(root->subModels().item(1)->frequency(), frOptional);
}

TEST_F(DtdReaderTest, NestedGroupsKeepOrder) {
  ASSERT_TRUE(Read(u"<!ELEMENT a ( (x | y)+ , z,(p, q)*)>"));
  TdomASContentModel* root = model->findElementDecl(u"a")->contentModel();
  ASSERT_EQ(root->subModels().count(), 3);
  EXPECT_EQ(root->subModels().item(0)->contentModelType(), ctChoice);
  EXPECT_EQ(root->subModels().item(0)->frequency(), frOneOrMore);
  EXPECT_EQ(root->subModels().item(1)->name(), u"z");
  EXPECT_EQ(root->subModels().item(2)->contentModelType(), ctSequence);
  EXPECT_EQ(root->subModels().item(2)->subModels().item(1)->name(), u"q");
}

TEST_F(DtdReaderTest, MixedContentForms) {
  ASSERT_TRUE(
      Read(u"<!ELEMENT p (#PCDATA | em)*><!ELEMENT t (#PCDATA)><!ELEMENT e EMPTY>"
           u"<!ELEMENT y ANY>"));
  TdomASElementDecl* p = model->findElementDecl(u"p");
  EXPECT_EQ(p->contentType(), AS_MIXED_CONTENTTYPE);
  EXPECT_EQ(p->contentModel()->contentModelType(), ctChoice);
  EXPECT_EQ(p->contentModel()->frequency(), frZeroOrMore);
  ASSERT_EQ(p->contentModel()->subModels().count(), 1);
  EXPECT_EQ(p->contentModel()->subModels().item(0)->name(), u"em");
  TdomASElementDecl* t = model->findElementDecl(u"t");
  EXPECT_EQ(t->contentModel()->subModels().count(), 0);
  EXPECT_EQ(model->findElementDecl(u"e")->contentType(), AS_EMPTY_CONTENTTYPE);
  EXPECT_EQ(model->findElementDecl(u"y")->contentType(), AS_ANY_CONTENTTYPE);
}

TEST_F(DtdReaderTest, AttributeListDeclarations) {
  ASSERT_TRUE(Read(u"<!ATTLIST a x CDATA #IMPLIED y (u|v) 'u' z CDATA '>'>"));
  TdomASElementDecl* a = model->findElementDecl(u"a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->contentType(), AS_UNDECLARED_CONTENTTYPE);
  TdomASAttributeDecl* x = a->findAttributeDecl(u"x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->attrType(), atCDATA);
  EXPECT_EQ(x->defaultKind(), dkImplied);
  TdomASAttributeDecl* y = a->findAttributeDecl(u"y");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->attrType(), atNMTOKEN);
  EXPECT_EQ(y->defaultKind(), dkDefault);
  EXPECT_EQ(y->defaultValue(), u"u");
  EXPECT_EQ(y->enumeration(), (std::vector<std::u16string>{u"u", u"v"}));
  EXPECT_EQ(a->findAttributeDecl(u"z")->defaultValue(), u">");
}

TEST_F(DtdReaderTest, LaterElementDeclarationKeepsEarlierAttributes) {
  ASSERT_TRUE(Read(u"<!ATTLIST a x CDATA #IMPLIED><!ELEMENT a EMPTY>"));
  TdomASElementDecl* a = model->findElementDecl(u"a");
  EXPECT_EQ(a->contentType(), AS_EMPTY_CONTENTTYPE);
  EXPECT_NE(a->findAttributeDecl(u"x"), nullptr);
}

TEST_F(DtdReaderTest, DoubleDeclarationsKeepTheFirst) {
  ASSERT_TRUE(
      Read(u"<!ELEMENT a EMPTY><!ELEMENT a ANY>"
           u"<!ATTLIST a x CDATA 'one' x CDATA 'two'>"
           u"<!ENTITY e 'first'><!ENTITY e 'second'>"));
  EXPECT_TRUE(Has(8));
  EXPECT_TRUE(Has(1));
  EXPECT_TRUE(Has(2));
  EXPECT_EQ(model->findElementDecl(u"a")->contentType(), AS_EMPTY_CONTENTTYPE);
  EXPECT_EQ(model->findAttributeDecl(u"a", u"x")->defaultValue(), u"one");
  EXPECT_EQ(model->findEntityDecl(u"e")->replacementText(), u"first");
}

TEST_F(DtdReaderTest, EntityValuesAndIdentifiers) {
  ASSERT_TRUE(
      Read(u"<!ENTITY e 'a&#65;b'><!ENTITY x SYSTEM 'x.xml'>"
           u"<!NOTATION n PUBLIC 'n-id'><!ENTITY u SYSTEM 'u.bin' NDATA n>"
           u"<!-- comment --><?pi data?>"));
  EXPECT_EQ(model->findEntityDecl(u"e")->replacementText(), u"aAb");
  EXPECT_EQ(model->findEntityDecl(u"e")->status(), esUsable);
  EXPECT_TRUE(model->findEntityDecl(u"x")->isExternal());
  EXPECT_FALSE(model->findEntityDecl(u"u")->isParsed());
  EXPECT_EQ(model->findNotationDecl(u"n")->publicId(), u"n-id");
  EXPECT_TRUE(codes.empty());
}

TEST_F(DtdReaderTest, NotWellFormedEntityIsWarned) {
  ASSERT_TRUE(Read(u"<!ENTITY bad '<a>'>"));
  EXPECT_TRUE(Has(4));
  EXPECT_EQ(model->findEntityDecl(u"bad")->status(), esNotWellFormed);
}

TEST_F(DtdReaderTest, ParameterEntityTextIsReadAsDtdText) {
  ASSERT_TRUE(Read(u"<!ENTITY % decl '<!ELEMENT a EMPTY>'> %decl;"));
  EXPECT_NE(model->findElementDecl(u"a"), nullptr);
}

struct MalformedCase {
  const char16_t* subset;
  int code;
};

class MalformedDtdTest : public DtdReaderTest,
                         public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedDtdTest, StopsWithCode) {
  EXPECT_FALSE(Read(GetParam().subset));
  EXPECT_TRUE(Has(GetParam().code)) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, MalformedDtdTest,
    ::testing::Values(
        MalformedCase{u"<!ENTITY % p 'x'> %p;", 43}, MalformedCase{u"<!ELEMENT a EMPTY> x", 43},
        MalformedCase{u"<!FOO a b> <!ELEMENT a EMPTY>", 72},
        MalformedCase{u"<![INCLUDE[<!ELEMENT a EMPTY>]]>", 72},
        MalformedCase{u"<!ENTITY e 'x' 'y'> <!ELEMENT a EMPTY>", 70},
        MalformedCase{u"<!ELEMENT a (b,)>", 69}, MalformedCase{u"<!ELEMENT a (b | c, d)>", 69},
        MalformedCase{u"<!ELEMENT a (b))>", 69}, MalformedCase{u"<!ELEMENT a ((b)>", 69},
        MalformedCase{u"<!ELEMENT a (b)(c)>", 69}, MalformedCase{u"<!ELEMENT a ( )>", 69},
        MalformedCase{u"<!ELEMENT a ((b, c) d)>", 69},
        MalformedCase{u"<!ELEMENT a (#PCDATA | b)>", 69}, MalformedCase{u"<!ELEMENT 1a EMPTY>", 69},
        MalformedCase{u"<!ATTLIST a x BOGUS #IMPLIED>", 66},
        MalformedCase{u"<!ATTLIST a x CDATA>", 66}, MalformedCase{u"<!ATTLIST a x CDATA '<'>", 53},
        MalformedCase{u"<!NOTATION n FILE 'x'>", 71}, MalformedCase{u"<!-- a -- b -->", 45},
        MalformedCase{u"<!ELEMENT a EMPTY><?xml x?>", 48},
        MalformedCase{u"<?xml version='1.0'?><!ELEMENT a EMPTY>", 51}));

TEST_F(DtdReaderTest, UndeclaredParameterEntityIsAnError) {
  EXPECT_TRUE(Read(u"%undeclared; <!ELEMENT a EMPTY>"));
  EXPECT_TRUE(Has(27));
  EXPECT_NE(model->findElementDecl(u"a"), nullptr);
}

TEST_F(DtdReaderTest, ParserReadsAgainAfterAStoppedParse) {
  EXPECT_FALSE(Read(u"<!ATTLIST a x CDATA #IMPLIED> <!ELEMENT 1a EMPTY>"));
  model = impl.createASModel();
  EXPECT_TRUE(Read(u"<!ELEMENT a EMPTY>"));
  EXPECT_NE(model->findElementDecl(u"a"), nullptr);
}

// In the external subset a reference outside literals is included in every
// declaration, attribute lists too; inside attribute-list literals it stays.
TEST_F(DtdReaderTest, ExternalSubsetIncludesReferencesInDeclarations) {
  parser.ExtWideStringToAS(
      u"<!ENTITY % type 'CDATA'><!ENTITY % name 'a'><!ENTITY % q '\"x\"'>"
      u"<!ELEMENT %name; EMPTY><!ATTLIST %name; x %type; #IMPLIED y CDATA '%type;'>"
      u"<!ENTITY e '%q;'>",
      u"", u"ext.dtd", model, true);
  EXPECT_TRUE(codes.empty());
  ASSERT_NE(model->findElementDecl(u"a"), nullptr);
  EXPECT_EQ(model->findAttributeDecl(u"a", u"x")->attrType(), atCDATA);
  EXPECT_EQ(model->findAttributeDecl(u"a", u"y")->defaultValue(), u"%type;");
  EXPECT_EQ(model->findEntityDecl(u"e")->replacementText(), u"\"x\"");
}

TEST_F(DtdReaderTest, StopAfterUnresolvedReferenceInDeclarationIsHonoured) {
  impl.OnError = [this](TDomImplementation*, TdomError* error, bool& go) {
    codes.push_back(error->Code());
    go = false;
  };
  EXPECT_THROW(parser.ExtWideStringToAS(u"<!ELEMENT a %none;>", u"", u"ext.dtd", model, true),
               EParserException);
  EXPECT_EQ(codes, std::vector<int>{ecParameterEntityDeclarationNotFound});
}

TEST(DtdParserTest, BufferSizeBelowMinimumIsRefused) {
  TDtdToASParser parser;
  EXPECT_THROW(parser.SetBufferSize(1023), ENot_Supported_Err);
  EXPECT_NO_THROW(parser.SetBufferSize(1024));
}

TEST(DtdParserTest, DeepContentModelIsBuiltWithoutRecursion) {
  TDomImplementation impl;
  TdomASModel* model = impl.createASModel();
  TDtdToASParser parser;
  parser.SetDOMImpl(&impl);
  std::u16string contentSpec;
  for (int i = 0; i < 20000; ++i) contentSpec += u"(";
  contentSpec += u"a";
  for (int i = 0; i < 20000; ++i) contentSpec += u")";
  parser.IntWideStringToAS(u"<!ELEMENT a " + contentSpec + u"?>", u"", u"", model);
  const TdomASContentMatcher& matcher = model->findElementDecl(u"a")->matcher();
  EXPECT_TRUE(matcher.deterministic());
  EXPECT_TRUE(matcher.accepts(matcher.start()));
}

}  // namespace
