// Maps with many items look names up through an index; every lookup must
// still answer what a scan would, through additions, replacements,
// removals and a renamed attribute.

#include "dom_fixture.h"

namespace {

// GCC 12 sees an overlap in the inlined string concatenation below in a
// Release build; there is none (a -Wrestrict false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::u16string Name(int i) {
  return u"a" + std::u16string(1, char16_t(u'A' + i % 26)) + u"_" +
         std::u16string(1, char16_t(u'0' + i / 26));
}
#pragma GCC diagnostic pop

TEST_F(DomTest, LargePlainMapAnswersLikeAScan) {
  constexpr int n = 120;
  for (int i = 0; i < n; ++i) root->setAttribute(Name(i), u"v");
  ASSERT_EQ(root->attributes()->length(), n);
  for (int i = 0; i < n; ++i) ASSERT_TRUE(root->hasAttribute(Name(i))) << i;
  EXPECT_FALSE(root->hasAttribute(u"missing"));

  // Replacing keeps one item per name; removing shifts the rest.
  root->setAttribute(Name(7), u"new");
  EXPECT_EQ(root->attributes()->length(), n);
  EXPECT_EQ(root->getAttribute(Name(7)), u"new");
  root->removeAttribute(Name(3));
  root->removeAttribute(Name(90));
  EXPECT_FALSE(root->hasAttribute(Name(3)));
  EXPECT_FALSE(root->hasAttribute(Name(90)));
  for (int i = 0; i < n; ++i) {
    if (i == 3 || i == 90) continue;
    ASSERT_EQ(root->getAttributeNode(Name(i))->nodeName(), Name(i)) << i;
  }
  root->setAttribute(Name(3), u"back");
  EXPECT_EQ(root->getAttribute(Name(3)), u"back");
}

TEST_F(DomTest, LargeMapFollowsARenamedAttribute) {
  for (int i = 0; i < 40; ++i) root->setAttribute(Name(i), u"v");
  TdomAttr* a = doc->createAttributeNS(u"urn:x", u"p:local");
  root->setAttributeNode(a);
  ASSERT_TRUE(root->hasAttribute(u"p:local"));
  a->setPrefix(u"q");
  EXPECT_FALSE(root->hasAttribute(u"p:local"));
  EXPECT_EQ(root->getAttributeNode(u"q:local"), a);
}

TEST_F(DomTest, LargeNamespaceMapAnswersLikeAScan) {
  TdomElement* e = doc->createElementNS(u"urn:e", u"e");
  root->appendChild(e);
  constexpr int n = 60;
  for (int i = 0; i < n; ++i) {
    e->setAttributeNS(u"urn:one", u"x:" + Name(i), u"1");
    e->setAttributeNS(u"urn:two", u"y:" + Name(i), u"2");
  }
  ASSERT_EQ(e->attributes()->length(), 2 * n);
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(e->getAttributeNS(u"urn:one", Name(i)), u"1") << i;
    ASSERT_EQ(e->getAttributeNS(u"urn:two", Name(i)), u"2") << i;
  }
  e->removeAttributeNS(u"urn:one", Name(5));
  EXPECT_FALSE(e->hasAttributeNS(u"urn:one", Name(5)));
  EXPECT_TRUE(e->hasAttributeNS(u"urn:two", Name(5)));
  EXPECT_EQ(e->getAttributeNS(u"urn:one", Name(59)), u"1");
}

}  // namespace
