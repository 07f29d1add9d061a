#include <gtest/gtest.h>

#include "base/exception.h"
#include "mapping/mapping_catalog.h"
#include "mapping/mapping_repository.h"
#include "mapping/tests/mapping_fixtures.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"

using namespace vek_mapping_test;

namespace {

// Reads catalog text the way the repository reads a catalog file.
bool LoadText(const std::string& text, TVekMappingCatalog& catalog) {
  TTempDir dir;
  const std::string file = dir.Write("c.xml", text);
  return TVekMappingRepository::LoadCatalogFile(FileUrl(file), catalog);
}

std::string CatalogText(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + A(kVekCatalogDoctype) +
         "\n<vek:catalog>" + body + "</vek:catalog>\n";
}

}  // namespace

TEST(MappingCatalogTest, EntriesShareSourceAndTargetAndRefuseDuplicateRoles) {
  TVekMappingCatalog c;
  c.AddEntry(u"r1", u"urn:a", u"file:///t1.xml", u"T1");
  c.AddEntry(u"r2", u"urn:a", u"file:///t1.xml", u"T2");
  ASSERT_EQ(c.SourceCount(), 1);
  ASSERT_EQ(c.TargetCount(0), 1);
  EXPECT_EQ(c.Title(0, 0), u"T1");
  EXPECT_EQ(c.RoleTitle(u"r1"), u"T1");
  EXPECT_EQ(c.RoleTitle(u"r2"), u"T2");
  EXPECT_EQ(c.RoleTitle(u"r3"), u"");
  EXPECT_THROW(c.AddEntry(u"r1", u"urn:a", u"file:///t1.xml", u"T"), EStringListError);
  // Empty source or target: nothing; empty role: accepted.
  c.AddEntry(u"r", u"", u"file:///x.xml", u"T");
  c.AddEntry(u"r", u"urn:b", u"", u"T");
  EXPECT_EQ(c.SourceCount(), 1);
  c.AddEntry(u"", u"urn:b", u"file:///x.xml", u"X");
  EXPECT_EQ(c.TargetCountOf(u"urn:b"), 1);
}

TEST(MappingCatalogTest, LookupsByAddressAndIndex) {
  TVekMappingCatalog c;
  c.AddEntry(u"r", u"urn:a", u"file:///t2.xml", u"T2");
  c.AddEntry(u"r", u"urn:a", u"file:///t1.xml", u"T1");
  EXPECT_EQ(c.TargetOf(u"urn:a", 0), u"file:///t1.xml");
  EXPECT_EQ(c.TitleOf(u"urn:a", 1), u"T2");
  EXPECT_EQ(c.TargetCountOf(u"urn:z"), -1);
  EXPECT_EQ(c.TargetOf(u"urn:z", 0), u"");
  EXPECT_EQ(c.TitleOf(u"urn:z", 0), u"");
  try {
    c.Target(-1, 0);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
  }
  EXPECT_THROW(c.Title(0, 5), EStringListError);
}

TEST(MappingCatalogTest, LastTargetTakesItsSourceAlong) {
  TVekMappingCatalog c;
  c.AddEntry(u"r", u"urn:a", u"file:///1.xml", u"");
  c.AddEntry(u"r", u"urn:a", u"file:///2.xml", u"");
  c.AddEntry(u"r", u"urn:b", u"file:///3.xml", u"");
  c.DeleteTarget(-1, 0);
  c.DeleteTarget(0, -1);
  EXPECT_EQ(c.SourceCount(), 2);
  c.DeleteTargetOf(u"urn:b", u"file:///3.xml");
  EXPECT_EQ(c.SourceCount(), 1);
  c.DeleteTargetOf(u"urn:a", u"file:///9.xml");
  c.DeleteTarget(0, 0);
  EXPECT_EQ(c.TargetOf(u"urn:a", 0), u"file:///2.xml");
  c.DeleteTarget(0, 0);
  EXPECT_EQ(c.SourceCount(), 0);
}

TEST(MappingCatalogTest, SourcesSortByCodeUnitsAndMatchAsPrefixes) {
  TVekMappingCatalog c;
  for (const char16_t* s : {u"urn:a", u"urn:B", u"urn:a:b", u"urn:a:c", u"urn:", u"urn:ab"})
    c.AddEntry(u"r", s, u"file:///x.xml", u"");
  EXPECT_EQ(c.Source(0), u"urn:");
  EXPECT_EQ(c.Source(1), u"urn:B");
  EXPECT_EQ(c.Source(2), u"urn:a");
  std::vector<int> found;
  c.SourcesMatching(u"urn:a:b:1", found);
  std::vector<std::u16string> names;
  for (int i : found) names.push_back(c.Source(i));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"urn:", u"urn:a", u"urn:a:b"}));
  c.SourcesMatching(u"URN:a", found);
  EXPECT_TRUE(found.empty());
  // A change is seen by the next match.
  c.DeleteSource(c.IndexOfSource(u"urn:"));
  c.SourcesMatching(u"urn:a:b:1", found);
  EXPECT_EQ(found.size(), 2u);
}

TEST(MappingCatalogTest, SavedTextLoadsBackWithEveryTitle) {
  TVekMappingCatalog c;
  c.AddEntry(u"m1", u"urn:a", u"file:///t%3a1.xml?x=1&y=2", u"Caesar & \"Gallia\"", u"Role <1>");
  c.AddEntry(u"m2", u"urn:a", u"file:///t%3a1.xml?x=1&y=2", u"ignored", u"Zweite Rolle \u00e4");
  c.AddEntry(u"m1", u"urn:B", u"file:///b.xml", u"B");
  const std::string text = c.SaveToUtf8String();
  EXPECT_LT(text.find("urn:B"), text.find("urn:a"));
  TVekMappingCatalog loaded;
  ASSERT_TRUE(LoadText(text, loaded)) << text;
  EXPECT_EQ(loaded.SaveToUtf8String(), text);
  EXPECT_EQ(loaded.TitleOf(u"urn:a", 0), u"Caesar & \"Gallia\"");
  EXPECT_EQ(loaded.RoleTitleAt(1, 0, 0), u"Role <1>");  // not the target's title
  EXPECT_EQ(loaded.RoleTitleAt(1, 0, 1), u"Zweite Rolle \u00e4");
  EXPECT_EQ(loaded.RoleTitle(u"m1"), u"B");  // urn:B comes first
  EXPECT_EQ(loaded.SaveToWideString().substr(1, 5), u"<?xml");
}

TEST(MappingCatalogTest, EmptyCatalogIsTheDoctypeAndAnEmptyElement) {
  TVekMappingCatalog c;
  const std::string text = c.SaveToUtf8String();
  EXPECT_NE(text.find(A(kVekCatalogDoctype)), std::string::npos) << text;
  EXPECT_NE(text.find("<vek:catalog"), std::string::npos);
  EXPECT_EQ(text.find("vek:source"), text.find("(vek:source)") + 1);
  TVekMappingCatalog loaded;
  EXPECT_TRUE(LoadText(text, loaded));
  EXPECT_EQ(loaded.SourceCount(), 0);
}

TEST(MappingCatalogTest, LoadingSkipsWhatIsIncompleteAndKeepsTheFirstOfTwinRoles) {
  TVekMappingCatalog c;
  ASSERT_TRUE(LoadText(
      CatalogText("<vek:source vek:href=\"urn:a\">"
                  "<vek:target vek:href=\"file:///norole.xml\"><vek:title>N</vek:title>"
                  "<vek:role vek:href=\"\"><vek:title/></vek:role></vek:target>"
                  "<vek:target vek:href=\"file:///t.xml\"><vek:title>T</vek:title>"
                  "<vek:role vek:href=\"m\"><vek:title>first</vek:title></vek:role>"
                  "<vek:role vek:href=\"m\"><vek:title>second</vek:title></vek:role></vek:target>"
                  "</vek:source>"
                  "<vek:source vek:href=\"\"><vek:target vek:href=\"file:///e.xml\">"
                  "<vek:title>E</vek:title><vek:role vek:href=\"m\"><vek:title/></vek:role>"
                  "</vek:target></vek:source>"),
      c));
  ASSERT_EQ(c.SourceCount(), 1);
  EXPECT_EQ(c.TargetCount(0), 2);
  EXPECT_EQ(c.RoleTitle(u"m"), u"first");
  EXPECT_EQ(c.RoleCount(0, 1), 1);
}

TEST(MappingCatalogTest, BadFilesLeaveTheCatalogEmpty) {
  TVekMappingCatalog c;
  c.AddEntry(u"r", u"urn:a", u"file:///x.xml", u"");
  // Not valid (a role without title), no document type, missing file.
  EXPECT_FALSE(LoadText(CatalogText("<vek:source vek:href=\"urn:a\"><vek:target "
                                    "vek:href=\"file:///t.xml\"><vek:title>T</vek:title>"
                                    "<vek:role vek:href=\"m\"/></vek:target></vek:source>"),
                        c));
  EXPECT_EQ(c.SourceCount(), 0);
  EXPECT_FALSE(LoadText("<catalog/>", c));
  EXPECT_FALSE(TVekMappingRepository::LoadCatalogFile(u"file:///no/such/catalog.xml", c));
  EXPECT_FALSE(TVekMappingRepository::LoadCatalogFile(u"http://example.org/c.xml", c));
}

TEST(MappingCatalogTest, AssignCopiesDeeply) {
  TVekMappingCatalog a, b;
  a.AddEntry(u"r", u"urn:a", u"file:///x.xml", u"X");
  b.Assign(a);
  b.Assign(b);
  a.Clear();
  ASSERT_EQ(b.SourceCount(), 1);
  EXPECT_EQ(b.RoleTitle(u"r"), u"X");
  EXPECT_THROW(b.AddEntry(u"r", u"urn:a", u"file:///x.xml", u"X"), EStringListError);
  TdomNameValueTree list;
  b.AssignTo(list);
  EXPECT_EQ(list.Count(), 1);
}
