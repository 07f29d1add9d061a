// Entities that expand without bound are refused quickly and with little
// memory: exponential expansion ("billion laughs"), self reference, and the
// same in attribute values and parameter entities.

#include <gtest/gtest.h>

#include "schema_test_support.h"
#include "xml/core/internal/error_codes.h"
#include "xml/dom/element.h"

namespace {

std::string Laughs(int levels) {
  std::string subset = "<!ELEMENT r ANY><!ATTLIST r a CDATA #IMPLIED>\n<!ENTITY l0 'ha'>\n";
  for (int i = 1; i <= levels; ++i) {
    subset += "<!ENTITY l" + std::to_string(i) + " '";
    for (int j = 0; j < 10; ++j) subset += "&l" + std::to_string(i - 1) + ";";
    subset += "'>\n";
  }
  return subset;
}

TEST(EntityBoundsTest, BillionLaughsInContentIsRejected) {
  // 2 * 10^12 characters if expanded.
  auto run = RunValidation(DocumentWith(Laughs(12), "<r>x&l12;</r>"));
  ASSERT_TRUE(run->prepared);
  EXPECT_FALSE(run->valid);
  // The record names the refused entity and points at its reference.
  EXPECT_EQ(run->relatedTo(32), u"l12");
  EXPECT_EQ(run->document->documentElement()->lastChild()->nodeName(), u"l12");
}

TEST(EntityBoundsTest, BillionLaughsInAttributeIsRejected) {
  auto run = RunValidation(DocumentWith(Laughs(12), "<r a='&l12;'/>"));
  ASSERT_TRUE(run->prepared);
  EXPECT_FALSE(run->valid);
  // The record names the entity that cannot be expanded.
  EXPECT_EQ(run->relatedTo(32), u"l12");
}

TEST(EntityBoundsTest, ManyTinyPiecesCountAgainstTheBound) {
  // 2 * 10^6 characters, under the floor, but as 10^6 text pieces: each
  // piece counts beside its characters, so the nodes cannot fill memory.
  auto run = RunValidation(DocumentWith(Laughs(6), "<r>&l6;</r>"));
  ASSERT_TRUE(run->prepared);
  EXPECT_FALSE(run->valid);
  EXPECT_EQ(run->relatedTo(32), u"l6");
}

TEST(EntityBoundsTest, CopiesOfReferencesToAnUnusableEntityCountAgainstTheBound) {
  // l0 is not well-formed, so it expands into nothing, yet l7 would leave
  // 10^7 references to it in the tree: each counts as a piece.
  std::string subset = Laughs(7);
  subset.replace(subset.find("'ha'"), 4, "'h<a'");
  // The parser refuses the reference (61); the bound holds for the tree.
  auto run = RunValidationOfTree(DocumentWith(subset, "<r>&l7;</r>"));
  ASSERT_TRUE(run->prepared);
  EXPECT_FALSE(run->valid);
  EXPECT_EQ(run->relatedTo(32), u"l7");
  EXPECT_EQ(run->document->documentElement()->lastChild()->nodeName(), u"l7");
}

TEST(EntityBoundsTest, ModestExpansionStillWorks) {
  // 2 * 10^4 characters: far below the floor.
  auto run = RunValidation(DocumentWith(Laughs(4), "<r a='&l4;'>&l4;</r>"));
  EXPECT_TRUE(run->valid);
}

TEST(EntityBoundsTest, SelfReferenceIsRejected) {
  const std::string doc =
      DocumentWith("<!ELEMENT r ANY><!ENTITY a 'x&b;'><!ENTITY b '&a;y'>", "<r>&a;</r>");
  auto run = RunValidation(doc);
  EXPECT_FALSE(run->parsed);  // not well-formed: a fatal record at the reference
  EXPECT_EQ(run->relatedTo(62), u"a");
  auto tree = RunValidationOfTree(doc);
  ASSERT_TRUE(tree->prepared);
  EXPECT_FALSE(tree->valid);
}

TEST(EntityBoundsTest, ParameterEntityBombIsRefused) {
  std::string subset = "<!ENTITY % p0 '<!-- x -->'>\n";
  for (int i = 1; i <= 12; ++i) {
    subset += "<!ENTITY % p" + std::to_string(i) + " '";
    for (int j = 0; j < 10; ++j) subset += "%p" + std::to_string(i - 1) + ";";
    subset += "'>\n";
  }
  subset += "%p12;\n<!ELEMENT r ANY>";
  // In the internal subset a reference inside a declaration is not
  // allowed at all, so the bomb stops at its first level.
  auto run = RunValidation(DocumentWith(subset, "<r/>"));
  EXPECT_FALSE(run->parsed);
  EXPECT_EQ(run->relatedTo(70), u"p1");
}

TEST(EntityBoundsTest, RecursiveParameterEntityIsRefused) {
  auto run = RunValidation(DocumentWith("<!ENTITY % p '%p;'> %p; <!ELEMENT r ANY>", "<r/>"));
  EXPECT_FALSE(run->parsed);
  EXPECT_TRUE(run->has(ecInvalidEntityDeclaration));
}

}  // namespace
