#include <gtest/gtest.h>

#include "mapping/cache_manager.h"
#include "mapping/mapping_catalog.h"
#include "mapping/mapping_fetcher.h"
#include "mapping/tests/mapping_fixtures.h"

using namespace vek_mapping_test;

namespace {

// A catalog over files in a temporary directory, with a manager that
// records its events.
class FetcherTest : public ::testing::Test {
 protected:
  std::u16string AddFile(const std::string& source, const std::string& name,
                         const std::string& text) {
    const std::u16string url = FileUrl(dir.Write(name, text));
    catalog.AddEntry(u"r", U(source), url, u"T");
    return url;
  }
  void Listen(TVekCacheManagerEvents& manager) {
    manager.OnFileBegin = [this](TVekCacheManagerEvents&, const std::u16string& url) {
      events.push_back("begin " + A(url));
    };
    manager.OnFileEnd = [this](TVekCacheManagerEvents&, const std::u16string& url, bool ok) {
      events.push_back(std::string(ok ? "end " : "fail ") + A(url));
    };
    manager.OnFileProblem = [this](TVekCacheManagerEvents&, const std::u16string&,
                                   const std::string& reason) { events.push_back(reason); };
  }

  TTempDir dir;
  TVekMappingCatalog catalog;
  std::vector<std::string> events;
};

}  // namespace

TEST_F(FetcherTest, SequenceGivesItsItemsInOrderWithTheFileTarget) {
  AddFile("urn:x:", "r.xml",
          MapFile("resolveMap", "urn:x:", "m1", "R",
                  {{"urn:x:1", {"http://a/1", "http://a/2", "http://a/3"}},
                   {"urn:x:2", {"http://b/1"}},
                   {"", {"http://skipped"}}}));
  TVekMappingFetcher fetcher(&catalog);
  std::vector<std::string> items;
  fetcher.OnItem = [&](std::u16string_view key, const std::u16string&, std::u16string_view address,
                       std::u16string_view) {
    items.push_back(A(std::u16string(key)) + " " + A(std::u16string(address)));
  };
  TVekMappingPairs pairs;
  ASSERT_TRUE(fetcher.Fetch(u"urn:x:1", pairs));
  EXPECT_EQ(pairs, (TVekMappingPairs{
                       {u"http://a/1", u"m1"}, {u"http://a/2", u"m1"}, {u"http://a/3", u"m1"}}));
  EXPECT_EQ(items.size(), 4u);  // every entry of the file goes to the cache
  EXPECT_FALSE(fetcher.Fetch(u"", pairs));
}

TEST_F(FetcherTest, RelativeAddressesFollowXmlBaseAndTheFile) {
  std::string text = MapFile("displayMap", "http://t/", "role", "D",
                             {{"http://t/1", {"img/p1.jpg", "../up.jpg", "http://abs/x"}}});
  // A second sequence with xml:base on the sequence.
  text.replace(text.find("</vek:body>"), 0,
               "<vek:seq vek:about=\"http://t/2\" xml:base=\"http://base.org/dir/\">"
               "<vek:item xlink:href=\"p2.jpg\"/>"
               "<vek:item xml:base=\"sub/\" xlink:href=\"p3.jpg\"/>"
               "<vek:item/></vek:seq>\n");
  AddFile("http://t/", "maps/d.xml", text);
  TVekMappingFetcher fetcher(&catalog);
  TVekMappingPairs pairs;
  ASSERT_TRUE(fetcher.Fetch(u"http://t/1", pairs));
  const std::string base = "file://" + dir.Path() + "maps/";
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(A(pairs[0].Address), base + "img/p1.jpg");
  EXPECT_EQ(A(pairs[1].Address), "file://" + dir.Path() + "up.jpg");
  EXPECT_EQ(pairs[2].Address, u"http://abs/x");
  pairs.clear();
  ASSERT_TRUE(fetcher.Fetch(u"http://t/2", pairs));
  EXPECT_EQ(pairs, (TVekMappingPairs{{u"http://base.org/dir/p2.jpg", u"role"},
                                     {u"http://base.org/dir/sub/p3.jpg", u"role"}}));
}

TEST_F(FetcherTest, DriveLetterFileAddressesResolveWithTheirColon) {
  std::string fileName;
  ASSERT_TRUE(VekLocalFileOfUrl(u"file:///C:/maps/r.xml", fileName));
  EXPECT_EQ(fileName, "C:\\maps\\r.xml");
  EXPECT_FALSE(VekLocalFileOfUrl(u"http://example.org/r.xml", fileName));
  EXPECT_FALSE(VekLocalFileOfUrl(u"file://server/share/r.xml", fileName));
  EXPECT_TRUE(VekLocalFileOfUrl(u"file://localhost/tmp/r.xml", fileName));
  EXPECT_EQ(fileName, "/tmp/r.xml");
}

TEST_F(FetcherTest, CachedKeysReadNothingAndRaiseNoEvent) {
  const std::u16string url = AddFile(
      "urn:x:", "r.xml",
      MapFile("resolveMap", "urn:x:", "m", "R", {{"urn:x:1", {"h:1"}}, {"urn:x:2", {"h:2"}}}));
  TVekMappingCacheManager manager(&catalog);
  Listen(manager);
  TVekMappingPairs pairs;
  EXPECT_TRUE(manager.Lookup(u"urn:x:1", pairs));
  EXPECT_EQ(events, (std::vector<std::string>{"begin " + A(url), "end " + A(url)}));
  events.clear();
  EXPECT_TRUE(manager.Lookup(u"urn:x:2", pairs));
  EXPECT_EQ(pairs, (TVekMappingPairs{{u"h:2", u"m"}}));
  EXPECT_TRUE(manager.Lookup(u"urn:x:1", pairs));
  // A miss of a matching key passes over the cached file; no source: nothing.
  EXPECT_FALSE(manager.Lookup(u"urn:x:3", pairs));
  EXPECT_FALSE(manager.Lookup(u"urn:y:1", pairs));
  EXPECT_TRUE(events.empty());
}

TEST_F(FetcherTest, ExceedingTheLimitEmptiesTheWholeCache) {
  AddFile("urn:x:", "r.xml",
          MapFile("resolveMap", "urn:x:", "m", "R",
                  {{"urn:x:1", {"h:1"}}, {"urn:x:2", {"h:2"}}, {"urn:x:3", {"h:3"}}}));
  TVekMappingCacheManager manager(&catalog);
  manager.SetLimit(2);
  Listen(manager);
  TVekMappingPairs pairs;
  EXPECT_TRUE(manager.Lookup(u"urn:x:1", pairs));  // reads the file, three keys
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(manager.Cache().KeyCount(), 3);
  EXPECT_TRUE(manager.Lookup(u"urn:x:2", pairs));  // emptied, reported as miss, read again
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(pairs, (TVekMappingPairs{{u"h:2", u"m"}}));
}

TEST_F(FetcherTest, FilesThatCannotBeUsedAreTriedAtEveryMiss) {
  const std::u16string http = u"http://example.org/r.xml";
  catalog.AddEntry(u"r", u"urn:x:", http, u"T");
  std::string noDoctype = MapFile("resolveMap", "urn:x:", "m", "R", {{"urn:x:1", {"h:1"}}});
  noDoctype.erase(noDoctype.find("<!DOCTYPE"),
                  noDoctype.find("]>\n") + 3 - noDoctype.find("<!DOCTYPE"));
  const std::u16string plain = AddFile("urn:x:", "plain.xml", noDoctype);
  const std::u16string missing = FileUrl(dir.Path() + "missing.xml");
  catalog.AddEntry(u"r", u"urn:x:", missing, u"T");
  TVekMappingCacheManager manager(&catalog);
  Listen(manager);
  TVekMappingPairs pairs;
  for (int round = 0; round < 2; ++round) {
    events.clear();
    EXPECT_FALSE(manager.Lookup(u"urn:x:1", pairs));
    EXPECT_TRUE(pairs.empty());
    // Sorted targets: the two local files, then the http one.
    // Each failure says why before it ends.
    EXPECT_EQ(events,
              (std::vector<std::string>{
                  "begin " + A(missing), dir.Path() + "missing.xml: no such file",
                  "fail " + A(missing), "begin " + A(plain),
                  dir.Path() + "plain.xml:2:1: error 20: Element type declaration not found: "
                               "no document type declaration",
                  "fail " + A(plain), "begin " + A(http),
                  "http://example.org/r.xml: not a local file URL", "fail " + A(http)}));
  }
}

TEST_F(FetcherTest, InfoLabelsLastInTheFetchFirstInTheCache) {
  AddFile(
      "http://t/", "i.xml",
      InfoFile(
          "http://t/", "I",
          {{"http://t/1", "first"}, {"http://t/1", "second"}, {"", "none"}, {"http://t/2", ""}}));
  TVekInfoCacheManager manager(&catalog);
  std::u16string label;
  EXPECT_TRUE(manager.Lookup(u"http://t/1", label));
  EXPECT_EQ(label, u"second");
  EXPECT_TRUE(manager.Lookup(u"http://t/1", label));
  EXPECT_EQ(label, u"first");
  EXPECT_TRUE(manager.Lookup(u"http://t/2", label));
  EXPECT_EQ(label, u"");
  EXPECT_EQ(manager.Cache().EntryCount(), 3);
  EXPECT_FALSE(manager.Lookup(u"http://t/3", label));
}

TEST(PackedStringsTest, KeepsEveryCodeUnitAndSortsByUnits) {
  TVekPackedStrings strings;
  const std::u16string wide = u"\u00e4\u4e2d\xd83d\xde00x";
  const auto a = strings.Add(u"urn:a");
  const auto b = strings.Add(wide);
  const auto c = strings.Add(u"caf\u00e9");
  EXPECT_EQ(strings.Get(a), u"urn:a");
  EXPECT_EQ(strings.Get(b), wide);
  EXPECT_EQ(strings.Get(c), u"caf\u00e9");
  EXPECT_LT(strings.Compare(a, b), 0);
  EXPECT_GT(strings.Compare(b, c), 0);
  EXPECT_EQ(strings.Compare(c, u"caf\u00e9"), 0);
  EXPECT_LT(strings.Compare(a, u"urn:ab"), 0);
}
