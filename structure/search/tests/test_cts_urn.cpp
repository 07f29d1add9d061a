#include <gtest/gtest.h>

#include "structure/search/cts_urn.h"
#include "unicode/codecs.h"

namespace {

TEST(CtsUrn, LevelsCompareAsNumbersWhereTheyAreNumbers) {
  struct Case {
    const char16_t* A;
    const char16_t* B;
    int Sign;
  };
  const Case cases[] = {
      {u"2", u"10", -1},   {u"10", u"10", 0},     {u"010", u"10", 0},
      {u"1", u"1a", -1},   {u"1a", u"1b", -1},    {u"1b", u"2", -1},
      {u"9a", u"17a", -1}, {u"327a", u"327a", 0}, {u"pr", u"pr", 0},
      {u"1", u"pr", -1},   {u"a", u"b", -1},      {u"123456789012345678901234567890", u"99", 1},
  };
  for (const Case& c : cases) {
    const int r = VekCompareCtsLevel(c.A, c.B);
    EXPECT_EQ((r > 0) - (r < 0), c.Sign) << WideToUTF8(c.A) << " vs " << WideToUTF8(c.B);
    const int back = VekCompareCtsLevel(c.B, c.A);
    EXPECT_EQ((back > 0) - (back < 0), -c.Sign);
  }
}

TEST(CtsUrn, ReadsCitationsRangesAndRefusesMalformedOnes) {
  TVekCtsUrn cts;
  ASSERT_TRUE(VekParseCtsUrn(u" URN:CTS:greekLit:tlg0012.tlg001.perseus-grc1:1.1-1.7 ", cts));
  EXPECT_EQ(cts.Namespace, u"greekLit");
  EXPECT_EQ(cts.Work, (std::vector<std::u16string>{u"tlg0012", u"tlg001", u"perseus-grc1"}));
  EXPECT_TRUE(cts.HasPassage);
  EXPECT_EQ(cts.From, (TVekCtsCitation{u"1", u"1"}));
  EXPECT_EQ(cts.To, (TVekCtsCitation{u"1", u"7"}));

  ASSERT_TRUE(VekParseCtsUrn(u"urn:cts:greekLit:tlg0012.tlg001:1.1@μῆνιν[1]", cts));
  EXPECT_EQ(cts.From, (TVekCtsCitation{u"1", u"1"}));
  ASSERT_TRUE(VekParseCtsUrn(u"urn:cts:greekLit:tlg0012.tlg001", cts));
  EXPECT_FALSE(cts.HasPassage);

  for (const char16_t* bad :
       {u"urn:isbn:0451450523", u"urn:cts:greekLit", u"urn:cts::tlg0012:1", u"urn:cts:g:a..b:1",
        u"urn:cts:g:w:1..2", u"urn:cts:g:w:1-", u"urn:cts:g:w:1-2-3", u"urn:cts:g:w:1.7-1.1",
        u"urn:cts:g:w:1:2", u"cts:g:w:1"})
    EXPECT_FALSE(VekParseCtsUrn(bad, cts)) << WideToUTF8(bad);
}

// Whether an item with URN Item cites the passage Asked.
struct CitesCase {
  const char16_t* Asked;
  const char16_t* Item;
  bool Cites;
};

TEST(CitationQuery, CitesOverlappingPassagesOfTheSameWork) {
  const std::u16string w = u"urn:cts:greekLit:tlg0012.tlg001:";
  const CitesCase cases[] = {
      // One citation asked: cited by itself, what lies below it, what covers it.
      {u"1.5", u"1.5", true},
      {u"1.5", u"1.5.2", true},
      {u"1.5", u"1.1-1.7", true},
      {u"1.5", u"1", true},
      {u"1.5", u"1.6", false},
      {u"1.5", u"1.50", false},
      {u"1.5", u"2", false},
      {u"1.5", u"1.6-1.9", false},
      // A range asked: overlapping citations and ranges at either end.
      {u"1.1-1.7", u"1.5", true},
      {u"1.1-1.7", u"1.6-1.9", true},
      {u"1.1-1.7", u"1.7.3", true},
      {u"1.1-1.7", u"1", true},
      {u"1.1-1.7", u"1.8-1.10", false},
      {u"1.2-1.7", u"1.1", false},
      // Ranges that run across books.
      {u"1.600", u"1.500-2.10", true},
      {u"2.5", u"1.500-2.10", true},
      {u"2", u"1.500-2.10", true},
      {u"2.11", u"1.500-2.10", false},
      {u"1.499", u"1.500-2.10", false},
      {u"1.611-2.1", u"1.500-2.10", true},
      {u"1.611-2.1", u"1.600", false},
      // One, two and three levels.
      {u"1", u"1.1.1", true},
      {u"1.1.1", u"1.1", true},
      {u"1.1.3", u"1.1.2-1.1.4", true},
      {u"1.1.5", u"1.1.2-1.1.4", false},
      {u"1.2", u"1.1.2-1.2.1", true},
      // Levels that are not plain numbers.
      {u"pr", u"pr", true},
      {u"pr", u"pr.3", true},
      {u"pr", u"1", false},
      {u"327a", u"327a-328b", true},
      {u"327c", u"327b-328b", true},
      {u"328c", u"327b-328b", false},
      // "327" is a level of its own beside "327b", not above it.
      {u"327", u"327b", false},
      {u"99a", u"327b-328b", false},
      {u"1000", u"327b-328b", false},
  };
  for (const CitesCase& c : cases) {
    const std::u16string asked = w + c.Asked, item = w + c.Item;
    EXPECT_EQ(TVekCitationQuery(asked).CitedBy(item), c.Cites)
        << WideToUTF8(c.Asked) << " cited by " << WideToUTF8(c.Item);
  }
}

TEST(CitationQuery, ComparesWorksAndOtherUrns) {
  const CitesCase cases[] = {
      // A work covers its versions and exemplars, and the whole work every passage.
      {u"urn:cts:greekLit:tlg0012.tlg001:1.5", u"urn:cts:greekLit:tlg0012.tlg001.perseus-grc1:1.5",
       true},
      {u"urn:cts:greekLit:tlg0012.tlg001.perseus-grc1:1.5", u"urn:cts:greekLit:tlg0012.tlg001:1",
       true},
      {u"urn:cts:greekLit:tlg0012.tlg001.perseus-grc1:1.5",
       u"urn:cts:greekLit:tlg0012.tlg001.perseus-eng1:1.5", false},
      {u"urn:cts:greekLit:tlg0012.tlg001:1.5", u"urn:cts:greekLit:tlg0012.tlg002:1.5", false},
      {u"urn:cts:greekLit:tlg0012:1.5", u"urn:cts:greekLit:tlg0012.tlg001:1.5", false},
      {u"urn:cts:greekLit:tlg0012.tlg001:1.5", u"urn:cts:latinLit:tlg0012.tlg001:1.5", false},
      {u"urn:cts:greekLit:tlg0012.tlg001:1.5", u"urn:cts:greekLit:tlg0012.tlg001", true},
      {u"urn:cts:greekLit:tlg0012.tlg001", u"urn:cts:greekLit:tlg0012.tlg001:24.804", true},
      // Everything else matches exactly, malformed CTS URNs included.
      {u"urn:isbn:0451450523", u"urn:isbn:0451450523", true},
      {u"urn:isbn:0451450523", u"urn:isbn:0451450524", false},
      {u"urn:cts:g:w:1..2", u"urn:cts:g:w:1..2", true},
      {u"urn:cts:g:w:1..2", u"urn:cts:g:w:1", false},
      {u"urn:cts:g:w:1", u"urn:cts:g:w:1..2", false},
      {u"", u"", false},
  };
  for (const CitesCase& c : cases) {
    EXPECT_EQ(TVekCitationQuery(c.Asked).CitedBy(c.Item), c.Cites)
        << WideToUTF8(c.Asked) << " cited by " << WideToUTF8(c.Item);
  }
}

}  // namespace
