#include <gtest/gtest.h>

#include "unicode/codecs.h"
#include "unicode/text_fold.h"

namespace {

struct FoldCase {
  const char16_t* Text;
  const char16_t* Folded;
};

TEST(TextFold, FoldsAccentsCaseAndLetterForms) {
  const FoldCase cases[] = {
      // Greek: accents, breathings, iota subscript, diaeresis, final sigma.
      {u"Μῆνιν ἄειδε θεὰ", u"μηνιν αειδε θεα"},
      {u"Πηληϊάδεω Ἀχιλῆος", u"πηληιαδεω αχιληοσ"},
      {u"Ῥαψῳδία", u"ραψωδια"},
      {u"ᾼ ᾳ ῼ", u"α α ω"},
      {u"ΟΔΥΣΣΕΥΣ ὀδυσσεύς", u"οδυσσευσ οδυσσευσ"},
      {u"ΐ ΰ", u"ι υ"},
      // Already decomposed input folds like the precomposed one.
      {u"μη\u0342νιν", u"μηνιν"},
      // Latin: accents, case, sharp s, long s, the ligatures Unicode decomposes.
      {u"Iliás Ænēis", u"ilias æneis"},
      {u"Straße STRASSE", u"strasse strasse"},
      {u"diuiſa eſt", u"diuisa est"},
      {u"ﬁnes ﬂumen oﬀicium", u"fines flumen officium"},
      {u"Çà et là, İstanbul", u"ca et la, istanbul"},
      // Spacing accents and format characters vanish; white space collapses.
      {u"a\u1FBFb c\u00B4d", u"ab cd"},
      {u"Ili\u00ADas", u"ilias"},
      {u"a \t\n\u00A0 b", u"a b"},
      // Other scripts alike; letters without a decomposition stay.
      {u"Москва́ ЁЛКА", u"москва елка"},
      {u"שָׁלוֹם", u"שלום"},
      {u"ø ł đ", u"ø ł đ"},
  };
  for (const FoldCase& c : cases) EXPECT_EQ(VekFoldText(c.Text), c.Folded) << WideToUTF8(c.Text);
}

TEST(TextFold, KeepsCharactersOutsideTheBasicPlaneAndLoneSurrogates) {
  // Deseret capital long i folds to its small letter; a lone surrogate stays.
  EXPECT_EQ(VekFoldText(u"\U00010400x"), u"\U00010428x");
  const std::u16string lone{u'a', char16_t(0xD800), u'B'};
  EXPECT_EQ(VekFoldText(lone), (std::u16string{u'a', char16_t(0xD800), u'b'}));
}

TEST(TextFold, OriginsMapTheFoldedTextBackToTheSource) {
  std::vector<std::uint32_t> origins;
  const std::u16string text = u"Ἀχιλλεύς ﬁnis";  // 'ﬁ' becomes two units
  const std::u16string folded = VekFoldText(text, origins);
  ASSERT_EQ(origins.size(), folded.size() + 1);
  const std::size_t at = folded.find(u"finis");
  ASSERT_NE(at, std::u16string::npos);
  EXPECT_EQ(text.substr(origins[at], origins[at + 5] - origins[at]), u"ﬁnis");
  EXPECT_EQ(origins.back(), text.size());
}

TEST(TextFold, TransliteratesFoldedGreekForQueriesInLatinLetters) {
  const FoldCase cases[] = {
      {u"μηνιν αειδε θεα", u"menin aeide thea"},
      {u"αχιλλευσ", u"achilleus"},
      {u"οδυσσευσ", u"odysseus"},
      {u"ψυχη φιλοσοφια ξενοσ", u"psyche philosophia xenos"},
      {u"αγγελοσ ανανκη", u"angelos ananke"},
      {u"ουρανοσ", u"ouranos"},
      {u"ϲοφια and latin 12", u"sophia and latin 12"},
  };
  for (const FoldCase& c : cases)
    EXPECT_EQ(VekTransliterateFolded(c.Text), c.Folded) << WideToUTF8(c.Text);

  std::vector<std::uint32_t> origins;
  EXPECT_EQ(VekTransliterateFolded(u"θεα", &origins), u"thea");
  EXPECT_EQ(origins, (std::vector<std::uint32_t>{0, 0, 1, 2, 3}));
}

struct MatchCase {
  const char16_t* Query;
  const char16_t* Text;
  bool Matches;
};

TEST(TextQuery, MatchesAsAScholarTypes) {
  const MatchCase cases[] = {
      {u"menin", u"Mēnin", true},
      {u"μηνιν", u"Μῆνιν ἄειδε", true},
      {u"ΜΗΝΙΝ", u"μῆνιν", true},
      {u"μῆνιν", u"μηνιν", true},
      {u"Ilias", u"Iliás Latina", true},
      {u"οδυσσευς", u"Ὀδυσσεύς", true},  // final sigma in the query
      {u"οδυσσευσ", u"ὈΔΥΣΣΕΥΣ", true},
      {u"  achilles  ", u"The wrath of Achilles", true},
      {u"diuisa est", u"diuiſa   eſt", true},
      {u"fines", u"ﬁnes Galliae", true},
      {u"praefatio", u"Præfatio", false},  // æ is a letter of its own in Unicode
      // Latin letters also find transliterated Greek; Greek does not find Latin.
      {u"menin", u"Μῆνιν ἄειδε", true},
      {u"Odysseus", u"Ὀδυσσεύς", true},
      {u"psyche", u"ψυχή", true},
      {u"μηνιν", u"menin", false},
      {u"menin μ", u"Μῆνιν μ", false},  // a query with Greek in it is matched as typed
      {u"μηνις", u"μῆνιν", false},
      {u"", u"anything", false},
      {u"   ", u"anything", false},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(TVekTextQuery(c.Query).Matches(c.Text), c.Matches)
        << WideToUTF8(c.Query) << " in " << WideToUTF8(c.Text);
  }
}

}  // namespace
