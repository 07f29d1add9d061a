// Validity of documents against their internal subset: every content-model
// shape, each validity constraint with its code, and the edge cases of
// defaults, IDs and entities.

#include <gtest/gtest.h>

#include "schema_test_support.h"
#include "xml/core/dom_error.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/element.h"
#include "xml/schema/as_model.h"

namespace {

struct ContentCase {
  const char* model;
  const char* content;
  int code;  // 0: valid
};

class ContentModelTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ContentModelTest, MatchesDeclaration) {
  const ContentCase& c = GetParam();
  std::string subset = std::string("<!ELEMENT r ") + c.model +
                       ">\n<!ELEMENT a EMPTY>\n<!ELEMENT b EMPTY>\n<!ELEMENT c EMPTY>\n"
                       "<!ELEMENT d EMPTY>";
  auto run = RunValidation(DocumentWith(subset, std::string("<r>") + c.content + "</r>"));
  ASSERT_TRUE(run->prepared) << c.model;
  if (c.code == 0) {
    EXPECT_TRUE(run->valid) << c.model << " with " << c.content;
    EXPECT_TRUE(run->codes.empty()) << c.model << " with " << c.content;
  } else {
    EXPECT_FALSE(run->valid) << c.model << " with " << c.content;
    EXPECT_TRUE(run->has(c.code)) << c.model << " with " << c.content;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ContentModelTest,
    ::testing::Values(
        ContentCase{"ANY", "text<a/><b/>", 0}, ContentCase{"EMPTY", "", 0},
        ContentCase{"EMPTY", "<!--x-->", ecEmptyElementNotEmpty},
        ContentCase{"EMPTY", "<a/>", ecEmptyElementNotEmpty}, ContentCase{"(a)", "<a/>", 0},
        ContentCase{"(a)", "", ecElementContentMismatch},
        ContentCase{"(a)", "<a/><a/>", ecElementContentMismatch},
        ContentCase{"(a, b)", "<a/>\n  <b/>", 0},
        ContentCase{"(a, b)", "<b/><a/>", ecElementContentMismatch},
        ContentCase{"(a, b?)", "<a/>", 0}, ContentCase{"(a | b)", "<b/>", 0},
        ContentCase{"(a | b)", "<c/>", ecElementContentMismatch}, ContentCase{"(a*)", "", 0},
        ContentCase{"(a+)", "<a/><a/><a/>", 0}, ContentCase{"(a+)", "", ecElementContentMismatch},
        ContentCase{"(a, (b | c)*, d)", "<a/><c/><b/><c/><d/>", 0},
        ContentCase{"(a, (b | c)*, d)", "<a/><b/>", ecElementContentMismatch},
        // Alternatives that may match nothing are still deterministic.
        ContentCase{"(a? | b)", "<b/>", 0}, ContentCase{"(a | b?)", "<a/>", 0},
        ContentCase{"((a, b)+, c?)", "<a/><b/><a/><b/>", 0},
        ContentCase{"(c, (a | b)*, d)", "<c/><d/>", 0},
        ContentCase{"(c, (a | b)*, d)", "<c/><b/><a/><b/><d/>", 0},
        ContentCase{"(a*, b*)*", "<b/><a/><b/>", 0},
        ContentCase{"((a | b)+, (c | d)*)", "<a/><b/><c/><a/>", ecElementContentMismatch},
        ContentCase{"(b*)*", "<c/>", ecElementContentMismatch},
        ContentCase{"(a)", "text", ecElementContentMismatch},
        ContentCase{"(a)", "<a/><![CDATA[  ]]>", ecElementContentMismatch},
        ContentCase{"(a)", "<?pi x?><a/><!--c-->", 0}, ContentCase{"(#PCDATA)", "text", 0},
        ContentCase{"(#PCDATA)", "<a/>", ecElementContentMismatch},
        ContentCase{"(#PCDATA | a | b)*", "x<a/>y<b/><![CDATA[z]]><a/>", 0},
        ContentCase{"(#PCDATA | a)*", "<c/>", ecElementContentMismatch},
        // Nondeterministic models are reported as such.
        ContentCase{"(b | b)", "<b/>", ecNondeterministicContentModel},
        ContentCase{"(b*, b)", "<b/>", ecNondeterministicContentModel},
        ContentCase{"((a, b) | (a, c))", "<a/><c/>", ecNondeterministicContentModel},
        // After c both the loop and the final a may take an a.
        ContentCase{"(c, (a | b)*, a)", "<c/><a/>", ecNondeterministicContentModel}));

// A model with many names is too large for a table of moves and is matched
// through its follow sets; it must answer as a small one does.
TEST(ValidationTest, SmallAndLargeContentModelsAnswerAlike) {
  for (int names : {3, 80}) {
    std::string subset = "<!ELEMENT r (e0, (";
    for (int i = 1; i < names; ++i) subset += (i > 1 ? " | e" : "e") + std::to_string(i);
    subset += ")*)>";
    for (int i = 0; i < names; ++i) subset += "<!ELEMENT e" + std::to_string(i) + " EMPTY>";
    const std::string last = "<e" + std::to_string(names - 1) + "/>";
    const std::pair<std::string, bool> cases[] = {{"<e0/>", true},
                                                  {"<e0/>" + last + "<e1/>" + last, true},
                                                  {"", false},
                                                  {"<e1/>", false},
                                                  {"<e0/><e1/><e0/>", false}};
    for (const auto& [content, valid] : cases) {
      auto run = RunValidation(DocumentWith(subset, "<r>" + content + "</r>"));
      ASSERT_TRUE(run->prepared);
      EXPECT_EQ(run->valid, valid) << names << " names, " << content;
      EXPECT_EQ(run->has(ecElementContentMismatch), !valid) << names << " names, " << content;
    }
  }
}

TEST(ValidationTest, UndeclaredElementReportedAndChildrenStillChecked) {
  auto run = RunValidation(DocumentWith("<!ELEMENT r ANY>", "<r><x><r>t</r></x><y/></r>"));
  ASSERT_TRUE(run->prepared);
  EXPECT_FALSE(run->valid);
  EXPECT_EQ(std::count(run->codes.begin(), run->codes.end(), ecElementTypeDeclarationNotFound), 2);
}

TEST(ValidationTest, EmptyElementMayHoldAnEmptyTextNode) {
  auto run = RunValidation(DocumentWith("<!ELEMENT r EMPTY>", "<r/>"));
  ASSERT_TRUE(run->valid);
  TdomElement* root = run->document->documentElement();
  root->appendChild(run->document->createTextNode(u""));
  EXPECT_TRUE(run->document->validateDocument(rmExpand));
  root->appendChild(run->document->createTextNode(u" "));
  EXPECT_FALSE(run->document->validateDocument(rmExpand));
  EXPECT_TRUE(run->has(ecEmptyElementNotEmpty));
}

TEST(ValidationTest, RootNameMustMatchDoctype) {
  auto run = RunValidation(DocumentWith("<!ELEMENT r ANY><!ELEMENT s ANY>", "<s/>"));
  EXPECT_FALSE(run->valid);
  EXPECT_TRUE(run->has(ecRootElementTypeMismatch));
}

struct AttributeCase {
  const char* attlist;
  const char* body;
  int code;
};

class AttributeTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeTest, GivesCode) {
  const AttributeCase& c = GetParam();
  std::string subset = std::string(
                           "<!ELEMENT r ANY><!ELEMENT e EMPTY>"
                           "<!NOTATION gif SYSTEM 'gif'>"
                           "<!ENTITY pic SYSTEM 'p.gif' NDATA gif>"
                           "<!ENTITY txt 'text'><!ENTITY tag '<b/>'>\n") +
                       c.attlist;
  // Some cases are not well-formed either; the parser refuses those itself
  // (see the conformance tables), the validator is tried on the tree.
  auto run = RunValidationOfTree(DocumentWith(subset, c.body));
  ASSERT_TRUE(run->parsed) << c.attlist;
  if (c.code == 0) {
    EXPECT_TRUE(run->valid) << c.attlist << " " << c.body;
    EXPECT_TRUE(run->codes.empty()) << c.attlist << " " << c.body;
  } else {
    EXPECT_FALSE(run->valid) << c.attlist << " " << c.body;
    EXPECT_TRUE(run->has(c.code)) << c.attlist << " " << c.body << " code " << c.code;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, AttributeTest,
    ::testing::Values(
        AttributeCase{"<!ATTLIST e x CDATA #IMPLIED>", "<r><e x='a&amp;b'/></r>", 0},
        AttributeCase{"<!ATTLIST e x CDATA #IMPLIED>", "<r><e y='1'/></r>",
                      ecAttributeDefinitionNotFound},
        AttributeCase{"<!ATTLIST e x NMTOKEN #IMPLIED>", "<r><e x='a b'/></r>",
                      ecAttributeTypeValueMismatch},
        AttributeCase{"<!ATTLIST e x (u|v) #IMPLIED>", "<r><e x='w'/></r>",
                      ecAttributeTypeValueMismatch},
        AttributeCase{"<!ATTLIST e x (u|v) 'u'>", "<r><e/></r>", 0},
        AttributeCase{"<!ATTLIST e x (u|x|u) #IMPLIED>", "<r/>", ecDuplicateEnumerationToken},
        AttributeCase{"<!ATTLIST e i ID #IMPLIED j ID #IMPLIED>", "<r/>", ecDuplicateIDAttribute},
        AttributeCase{"<!ATTLIST e i ID 'a'>", "<r/>", ecIDAttributeDefault},
        AttributeCase{"<!ATTLIST e i ID #IMPLIED>", "<r><e i='a'/><e i='a'/></r>",
                      ecDuplicateIDValue},
        AttributeCase{"<!ATTLIST e i ID #IMPLIED k IDREF #IMPLIED>", "<r><e i='a'/><e k='a'/></r>",
                      0},
        AttributeCase{"<!ATTLIST e i ID #IMPLIED k IDREFS #IMPLIED>",
                      "<r><e i='a'/><e k='a b'/></r>", ecIDREFTargetNotFound},
        AttributeCase{"<!ATTLIST e x IDREF 'a b'>", "<r/>", ecAttributeTypeDefaultMismatch},
        AttributeCase{"<!ATTLIST e x CDATA #FIXED 'v'>", "<r><e x='w'/></r>",
                      ecFixedAttributeMismatch},
        AttributeCase{"<!ATTLIST e x CDATA #FIXED 'v'>", "<r><e x='v'/><e/></r>", 0},
        // A fixed value is compared as value() gives it: white space as
        // spaces, collapsed for the tokenized types only; a tab from a
        // character reference stays a tab.
        AttributeCase{"<!ATTLIST e x NMTOKENS #FIXED ' a  b '>", "<r><e x='a b'/></r>", 0},
        AttributeCase{"<!ATTLIST e x NMTOKEN #FIXED 'a'>", "<r><e x=' a '/><e x='a&#32;'/></r>", 0},
        AttributeCase{"<!ATTLIST e x CDATA #FIXED 'a b'>", "<r><e x='a\tb'/></r>", 0},
        AttributeCase{"<!ATTLIST e x CDATA #FIXED 'a b'>", "<r><e x='a  b'/></r>",
                      ecFixedAttributeMismatch},
        AttributeCase{"<!ATTLIST e x NMTOKENS #FIXED 'a&#9;b'>", "<r><e x='a b'/></r>",
                      ecFixedAttributeMismatch},
        AttributeCase{"<!ATTLIST e x CDATA #REQUIRED>", "<r><e/></r>", ecRequiredAttributeNotFound},
        AttributeCase{"<!ATTLIST e x ENTITY #IMPLIED>", "<r><e x='pic'/></r>", 0},
        AttributeCase{"<!ATTLIST e x ENTITY #IMPLIED>", "<r><e x='txt'/></r>",
                      ecEntityTargetNotFound},
        AttributeCase{"<!ATTLIST e x ENTITY #IMPLIED>", "<r><e x='1x'/></r>",
                      ecAttributeTypeValueMismatch},
        AttributeCase{"<!ATTLIST e x ENTITIES #IMPLIED>", "<r><e x='pic 1x'/></r>",
                      ecEntityTargetNotFound},
        AttributeCase{"<!ATTLIST e x NOTATION (gif) #IMPLIED>", "<r><e x='gif'/></r>",
                      ecNotationAttributeOnEmptyElement},
        AttributeCase{"<!ATTLIST r x NOTATION (png) #IMPLIED>", "<r/>", ecUndeclaredNotationName},
        AttributeCase{"<!ATTLIST r x NOTATION (gif|gif) #IMPLIED>", "<r/>",
                      ecDuplicateNotationToken},
        AttributeCase{"<!ATTLIST r x NOTATION (gif) #IMPLIED y NOTATION (gif) #IMPLIED>", "<r/>",
                      ecDuplicateNotationAttribute},
        AttributeCase{"<!ATTLIST e x CDATA #IMPLIED>", "<r><e x='&nope;'/></r>",
                      ecEntityDeclarationNotFound},
        AttributeCase{"<!ATTLIST e x CDATA #IMPLIED>", "<r><e x='&txt;'/></r>", 0},
        // An unparsed entity has no text to give the value.
        AttributeCase{"<!ATTLIST e x CDATA #IMPLIED>", "<r><e x='&pic;'/></r>",
                      ecUnresolvableEntityReference},
        AttributeCase{"<!ATTLIST e x CDATA #IMPLIED>", "<r><e x='&tag;'/></r>",
                      ecLessThanInAttributeEntity},
        AttributeCase{"<!ATTLIST e x CDATA 'a&amp;b'>", "<r><e/></r>", 0},
        AttributeCase{"<!ATTLIST e x CDATA '&undeclared;'>", "<r><e/></r>",
                      ecInvalidAttributeDeclaration}));

TEST(ValidationTest, FixedDefaultIsAddedUnspecified) {
  auto run = RunValidation(DocumentWith(
      "<!ELEMENT r EMPTY><!ATTLIST r v CDATA #FIXED '1.0' w CDATA 'a&amp;b'>", "<r/>"));
  ASSERT_TRUE(run->valid);
  TdomElement* root = run->document->documentElement();
  ASSERT_TRUE(root->hasAttribute(u"v"));
  EXPECT_FALSE(root->getAttributeNode(u"v")->specified());
  EXPECT_EQ(root->getAttribute(u"v"), u"1.0");
  EXPECT_EQ(root->getAttribute(u"w"), u"a&b");
}

TEST(ValidationTest, IdTableFilledOnSuccess) {
  auto run =
      RunValidation(DocumentWith("<!ELEMENT r (e*)><!ELEMENT e EMPTY><!ATTLIST e i ID #REQUIRED>",
                                 "<r><e i='x'/><e i='y'/></r>"));
  ASSERT_TRUE(run->valid);
  ASSERT_NE(run->document->getElementById(u"y"), nullptr);
  EXPECT_EQ(run->document->getElementById(u"z"), nullptr);
}

TEST(ValidationTest, EntityReferencesExpandIntoContent) {
  auto run =
      RunValidation(DocumentWith("<!ELEMENT r (a, b)><!ELEMENT a (#PCDATA)><!ELEMENT b EMPTY>"
                                 "<!ENTITY inner 'x &amp; y'><!ENTITY both '<a>&inner;</a><b/>'>",
                                 "<r>&both;</r>"));
  ASSERT_TRUE(run->valid);
  TdomElement* a = run->document->documentElement()->firstElementChild();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->textContent(), u"x & y");
  EXPECT_EQ(a->childCount(), 1);
}

TEST(ValidationTest, UnusableAndUndeclaredEntityReferences) {
  auto undeclared = RunValidationOfTree(DocumentWith("<!ELEMENT r ANY>", "<r>&nope;</r>"));
  EXPECT_FALSE(undeclared->valid);
  EXPECT_TRUE(undeclared->has(ecEntityDeclarationNotFound));

  auto unparsed = RunValidationOfTree(DocumentWith(
      "<!ELEMENT r ANY><!NOTATION n SYSTEM 'n'><!ENTITY u SYSTEM 'u' NDATA n>", "<r>&u;</r>"));
  EXPECT_FALSE(unparsed->valid);
  EXPECT_TRUE(unparsed->has(ecUnparsedEntityReference));
}

TEST(ValidationTest, MixedContentDuplicateNameReported) {
  const std::string subset =
      "<!ELEMENT r (#PCDATA | a | a | b)*><!ELEMENT a EMPTY><!ELEMENT b EMPTY>";
  auto run = RunValidation(DocumentWith(subset, "<r>x<b/></r>"));
  EXPECT_FALSE(run->valid);
  EXPECT_TRUE(run->has(ecDuplicateNameInMixedContent));
  EXPECT_FALSE(run->has(ecNondeterministicContentModel));  // no child matches the doubled name
  auto doubled = RunValidation(DocumentWith(subset, "<r><b/><a/></r>"));
  EXPECT_TRUE(doubled->has(ecNondeterministicContentModel));
}

TEST(ValidationTest, DocumentWithoutSubsetHasNothingToValidateAgainst) {
  auto run = RunValidation("<r/>");
  ASSERT_TRUE(run->prepared);
  EXPECT_FALSE(run->valid);
  EXPECT_TRUE(run->has(ecElementTypeDeclarationNotFound));
}

TEST(ValidationTest, DeepNestingValidatesWithoutRecursion) {
  const int depth = 20000;
  std::string body;
  for (int i = 0; i < depth; ++i) body += "<n>";
  for (int i = 0; i < depth; ++i) body += "</n>";
  auto run = RunValidation(DocumentWith("<!ELEMENT n (n?)>", body, "n"));
  EXPECT_TRUE(run->valid);
}

}  // namespace

namespace {

TEST(ValidationTest, EntityReferencesThatCannotBeExpandedKeepTheirCodes) {
  auto circular = RunValidationOfTree(
      DocumentWith("<!ELEMENT r ANY><!ENTITY a 'x&b;'><!ENTITY b '&a;y'>", "<r>&a;</r>"));
  EXPECT_TRUE(circular->has(ecUnresolvableEntityReference));
  EXPECT_TRUE(circular->has(ecRecursiveReference));
  auto broken =
      RunValidationOfTree(DocumentWith("<!ELEMENT r ANY><!ENTITY a '<x>'>", "<r>&a;</r>"));
  EXPECT_FALSE(broken->valid);
  EXPECT_TRUE(broken->has(ecEntityWithoutProperMarkup));
}

TEST(ValidationTest, DocumentWithoutElementReportsMissingRoot) {
  TDomImplementation impl;
  std::vector<int> codes;
  impl.OnError = [&](TDomImplementation*, TdomError* error, bool&) {
    codes.push_back(error->Code());
  };
  TdomDocument* document = impl.createEmptyDocument(u"empty.xml");
  EXPECT_FALSE(document->validateDocument(rmExpand));
  EXPECT_EQ(codes, std::vector<int>{ecRootElementNotFound});
}

TEST(ValidationTest, UnusableDeclarationsRaise) {
  TDomImplementation impl;
  TdomDocument* document = impl.createDocument(u"r", nullptr);
  TdomASModel* model = impl.createASModel();
  document->asModels()->appendASModel(model);
  TdomASElementDecl* decl = nullptr;
  model->declareElement(u"r", AS_ELEMENT_CONTENTTYPE, decl);
  EXPECT_THROW(document->validateDocument(rmExpand), EParserException);  // no root content model
  model->clear();
  document->asModels()->appendASModel(model);
  model->declareElement(u"r", AS_STRICT_MIXED_CONTENTTYPE, decl);
  EXPECT_THROW(document->validateDocument(rmExpand), EParserException);
}

}  // namespace

namespace {

TEST(PrepareSchemaTest, SecondPreparationIsRefused) {
  auto run = RunValidation(DocumentWith("<!ELEMENT r EMPTY>", "<r/>"));
  ASSERT_TRUE(run->valid);
  EXPECT_THROW(run->document->prepareSchema(), EInvalid_State_Err);
}

TEST(PrepareSchemaTest, MalformedSubsetFreesItsModel) {
  auto run = RunValidationOfTree(DocumentWith("<!ELEMENT r EMPTY><!ELEMENT", "<r/>"));
  ASSERT_TRUE(run->parsed);
  EXPECT_FALSE(run->prepared);
  EXPECT_EQ(run->document->asModels()->length(), 0);
  EXPECT_TRUE(run->impl->asModels().empty());
}

}  // namespace
