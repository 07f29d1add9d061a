#include <gtest/gtest.h>

#include "mapping/cache_manager.h"
#include "mapping/mapping_catalog.h"
#include "mapping/mapping_fetcher.h"
#include "mapping/tests/mapping_fixtures.h"
#include "xml/core/uri.h"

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

// Most addresses are taken as they stand; anything else must come out as
// the full resolution against the file gives it (or be skipped where that
// fails). The odd character sits before, inside and at the end of a run of
// eight units.
TEST_F(FetcherTest, AddressesAsTheyStandOrAsTheFullResolutionGivesThem) {
  struct TCase {
    std::string literal;  // as written in the file
    std::string value;    // the attribute's value
  };
  const std::vector<TCase> cases = {
      {"http://a/b", "http://a/b"},
      {"http://example.org/abcdefgh", "http://example.org/abcdefgh"},
      {"http://example.org/x#frag", "http://example.org/x#frag"},
      {"http://example.org/x#a#b", "http://example.org/x#a#b"},
      {"http://example.org/a%20b", "http://example.org/a%20b"},
      {"http://example.org/a%2", "http://example.org/a%2"},
      {"http://example.org/a%zz/cdefgh", "http://example.org/a%zz/cdefgh"},
      {"http://example.org/?a=1&amp;b=2", "http://example.org/?a=1&b=2"},
      {"http://example.org/a&quot;b", "http://example.org/a\"b"},
      {"http://example.org/a b", "http://example.org/a b"},
      {"http://example.org/ab&#9;", "http://example.org/ab "},
      {"http://example.org/abcdefg&lt;", "http://example.org/abcdefg<"},
      {"http://example.org/abcdefgh[", "http://example.org/abcdefgh["},
      {"http://example.org/abcdefghijklmn{", "http://example.org/abcdefghijklmn{"},
      {"http://example.org/\xc3\xa4"
       "bcdefgh",
       "http://example.org/\xc3\xa4"
       "bcdefgh"},
      {"http://example.org/`", "http://example.org/`"},
      {"http://example.org/a/../b/./c", "http://example.org/a/../b/./c"},
      {"1http://x/y", "1http://x/y"},
      {"img/p1.jpg", "img/p1.jpg"},
      {"#top", "#top"},
  };
  std::vector<TCase> all = cases;
  // Each character that no plain address has, inside a run of eight.
  for (char c : std::string("\"#%&<>[\\]^`{|}")) {
    const std::string literal = c == '"'   ? "&quot;"
                                : c == '&' ? "&amp;"
                                : c == '<' ? "&lt;"
                                           : std::string(1, c);
    all.push_back({"http://example.org/abc" + literal + "defghij",
                   "http://example.org/abc" + std::string(1, c) + "defghij"});
  }
  std::vector<std::string> hrefs;
  for (const TCase& c : all) hrefs.push_back(c.literal);
  AddFile("urn:x:", "r.xml", MapFile("resolveMap", "urn:x:", "m", "R", {{"urn:x:1", hrefs}}));
  TVekMappingFetcher fetcher(&catalog);
  TVekMappingPairs pairs;
  ASSERT_TRUE(fetcher.Fetch(u"urn:x:1", pairs));
  const std::u16string base = FileUrl(dir.Path() + "r.xml");
  TVekMappingPairs expected;
  for (const TCase& c : all) {
    // The value as UTF-16: the one non-ASCII case is U+00E4.
    std::u16string value;
    for (std::size_t i = 0; i < c.value.size(); ++i) {
      if (static_cast<unsigned char>(c.value[i]) == 0xc3) {
        value += static_cast<char16_t>(0xc0 | (static_cast<unsigned char>(c.value[++i]) & 0x3f));
      } else {
        value += static_cast<char16_t>(c.value[i]);
      }
    }
    std::u16string resolved;
    if (ResolveRelativeUri(base, value, resolved) && !resolved.empty())
      expected.push_back({resolved, u"m"});
  }
  EXPECT_EQ(pairs, expected);
}

// Keys are attribute values: references expanded and white space made
// blanks, wherever in the literal they stand.
TEST_F(FetcherTest, KeysAreTheValuesOfTheirLiterals) {
  AddFile("urn:x:", "r.xml",
          MapFile("resolveMap", "urn:x:", "m", "R",
                  {{"urn:x:&#49;", {"h:1"}},
                   {"urn:x:abcdefg&#x32;", {"h:2"}},
                   {"urn:x:abcdefgh&amp;", {"h:3"}},
                   {"urn:x:a\tb", {"h:4"}},
                   {"urn:x:abcdefghijklm\n", {"h:5"}},
                   {"urn:x:plain-key", {"h:6"}}}));
  TVekMappingFetcher fetcher(&catalog);
  std::vector<std::u16string> keys;
  fetcher.OnItem = [&](std::u16string_view key, const std::u16string&, std::u16string_view,
                       std::u16string_view) { keys.emplace_back(key); };
  TVekMappingPairs pairs;
  ASSERT_TRUE(fetcher.Fetch(u"urn:x:abcdefgh&", pairs));
  EXPECT_EQ(pairs, (TVekMappingPairs{{u"h:3", u"m"}}));
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"urn:x:1", u"urn:x:abcdefg2", u"urn:x:abcdefgh&",
                                               u"urn:x:a b", u"urn:x:abcdefghijklm ",
                                               u"urn:x:plain-key"}));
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

TEST(PackedStringsTest, LongAndWideStringsAmongShortOnes) {
  TVekPackedStrings strings;
  std::vector<std::u16string> texts;
  for (int i = 0; i < 3000; ++i) texts.push_back(u"urn:x:" + std::u16string(i % 40, u'a'));
  // Longer than any block, narrow and wide, and a wide one that starts narrow.
  texts.insert(texts.begin() + 1000, std::u16string(70000, u'n'));
  texts.insert(texts.begin() + 2000, std::u16string(40000, u'\u4e2d'));
  texts.insert(texts.begin() + 2500, std::u16string(20000, u'x') + u"\u0100");
  std::vector<TVekPackedStrings::TRef> refs;
  for (const std::u16string& t : texts) refs.push_back(strings.Add(t));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(strings.Get(refs[i]), texts[i]) << i;
    EXPECT_TRUE(strings.Equals(refs[i], texts[i]));
    EXPECT_EQ(strings.Hash(refs[i]), TVekPackedStrings::Hash(texts[i]));
  }
  EXPECT_FALSE(strings.Equals(refs[1000], std::u16string(70000, u'm')));
}

// Strings that begin alike, as a cache's keys and addresses do, against
// what the strings themselves say: beginnings shared with the first string
// of a block or not, longer than can be noted, rests with wide units,
// strings that are beginnings of others, and blocks that fill up.
TEST(PackedStringsTest, StringsThatBeginAlikeReadAndSortAsThemselves) {
  const std::vector<std::u16string> starts = {u"http://img.example.org/12/", u"urn:x:", u"",
                                              std::u16string(300, u'a'), u"htt"};
  const std::u16string units = u"ab/:.0\u00ff";
  std::uint32_t seed = 7;
  const auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  std::vector<std::u16string> texts;
  for (int i = 0; i < 6000; ++i) {
    std::u16string t = starts[next(static_cast<std::uint32_t>(starts.size()))];
    // Now and then a cut start: a beginning of the others.
    if (next(8) == 0 && !t.empty()) t.resize(next(static_cast<std::uint32_t>(t.size())));
    for (std::uint32_t n = next(40); n > 0; --n)
      t += units[next(static_cast<std::uint32_t>(units.size()))];
    if (next(50) == 0) t += u'\u4e2d';
    texts.push_back(t);
  }
  TVekPackedStrings strings;
  std::vector<TVekPackedStrings::TRef> refs;
  for (const std::u16string& t : texts) refs.push_back(strings.Add(t));
  const auto sign = [](int c) { return (c > 0) - (c < 0); };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(strings.Get(refs[i]), texts[i]) << i;
    ASSERT_TRUE(strings.Equals(refs[i], texts[i])) << i;
    ASSERT_EQ(strings.Hash(refs[i]), TVekPackedStrings::Hash(texts[i])) << i;
    for (std::size_t j : {i + 1, i + 7, i * 31 + 5}) {
      j %= texts.size();
      const int expected = sign(texts[i].compare(texts[j]));
      ASSERT_EQ(sign(strings.Compare(refs[i], texts[j])), expected) << i << " " << j;
      ASSERT_EQ(sign(strings.Compare(refs[i], refs[j])), expected) << i << " " << j;
      ASSERT_EQ(strings.Equals(refs[i], texts[j]), texts[i] == texts[j]) << i << " " << j;
    }
  }
}

// An empty label may come first, or just when a block is full.
TEST(PackedStringsTest, EmptyStringsAnywhere) {
  TVekPackedStrings strings;
  const auto first = strings.Add(u"");
  const auto block = strings.Add(std::u16string(16384, u'a'));
  const auto after = strings.Add(u"");
  const auto next = strings.Add(u"b");
  for (const auto ref : {first, after}) {
    EXPECT_EQ(strings.Get(ref), u"");
    EXPECT_TRUE(strings.Equals(ref, u""));
    EXPECT_EQ(strings.Compare(ref, u""), 0);
    EXPECT_LT(strings.Compare(ref, next), 0);
    EXPECT_GT(strings.Compare(next, ref), 0);
    EXPECT_EQ(strings.Hash(ref), TVekPackedStrings::Hash(u""));
  }
  EXPECT_EQ(strings.Get(block), std::u16string(16384, u'a'));
  EXPECT_EQ(strings.Get(next), u"b");
}

// Keys come in several batches (each lookup links in what came before it),
// the table grows between them, and a key met again in a later file keeps
// its earlier pairs first.
TEST(MappingCacheTest, PairsOfKeysAddedInManyBatchesInTheirOrder) {
  TVekMappingCache cache;
  const auto key = [](int k) { return u"urn:x:" + U(std::to_string(k)); };
  const auto address = [](int k, int file) {
    return u"http://a/" + U(std::to_string(k)) + u"/" + U(std::to_string(file));
  };
  TVekMappingPairs pairs;
  for (int file = 0; file < 4; ++file) {
    const std::u16string url = u"file:///f" + U(std::to_string(file));
    // Files 0 and 2 hold keys 0 to 1999, files 1 and 3 keys 1000 to 4999.
    const int from = file % 2 == 0 ? 0 : 1000, to = file % 2 == 0 ? 2000 : 5000;
    for (int k = from; k < to; ++k) {
      cache.Add(key(k), url, address(k, file), u"t" + U(std::to_string(file)));
      if (k % 3 == 0)
        cache.Add(key(k), url, address(k, file) + u"b", u"t" + U(std::to_string(file)));
    }
    EXPECT_TRUE(cache.HasFile(url));
    pairs.clear();
    ASSERT_TRUE(cache.Lookup(key(from), pairs));
  }
  EXPECT_EQ(cache.KeyCount(), 5000);
  for (int k : {0, 999, 1000, 1500, 1999, 2000, 3333, 4999}) {
    TVekMappingPairs wanted;
    for (int file = 0; file < 4; ++file) {
      const bool holds = file % 2 == 0 ? k < 2000 : k >= 1000;
      if (!holds) continue;
      wanted.push_back({address(k, file), u"t" + U(std::to_string(file))});
      if (k % 3 == 0) wanted.push_back({address(k, file) + u"b", u"t" + U(std::to_string(file))});
    }
    pairs.clear();
    ASSERT_TRUE(cache.Lookup(key(k), pairs)) << k;
    EXPECT_EQ(pairs, wanted) << k;
  }
  EXPECT_FALSE(cache.Lookup(u"urn:x:5000", pairs));
  cache.ClearAll();
  EXPECT_FALSE(cache.Lookup(key(1), pairs));
  EXPECT_FALSE(cache.HasFile(u"file:///f0"));
  cache.Add(key(1), u"file:///g", u"http://g", u"");
  pairs.clear();
  ASSERT_TRUE(cache.Lookup(key(1), pairs));
  EXPECT_EQ(pairs, (TVekMappingPairs{{u"http://g", u""}}));
}

TEST(InfoCacheTest, FirstLabelStoredWinsAcrossBatches) {
  TVekInfoCache cache;
  std::u16string label;
  for (int file = 0; file < 3; ++file) {
    const std::u16string url = u"file:///i" + U(std::to_string(file));
    for (int k = 0; k < 1500; ++k)
      cache.Add(url, u"http://t/" + U(std::to_string(k * (file + 1))), U(std::to_string(file)));
    EXPECT_TRUE(cache.Lookup(u"http://t/0", label));
  }
  EXPECT_EQ(cache.EntryCount(), 4500);
  // File f holds the multiples of f + 1 below 1500 (f + 1): 6 is in all
  // three, 4 in the first two, 3000 in the last alone.
  for (const auto& [k, wanted] : std::vector<std::pair<int, std::string>>{
           {6, "0"}, {4, "0"}, {1502, "1"}, {2998, "1"}, {3000, "2"}, {4497, "2"}}) {
    ASSERT_TRUE(cache.Lookup(u"http://t/" + U(std::to_string(k)), label)) << k;
    EXPECT_EQ(label, U(wanted)) << k;
  }
  EXPECT_FALSE(cache.Lookup(u"http://t/4499", label));
}
