#pragma once
// Accent- and case-blind text for the find bar and vekcorpus find.
//
// Folding takes every character to its compatibility decomposition without
// nonspacing marks, case-folded (so "Μῆνιν", "μηνιν" and "MHNIN"'s Greek
// twin all become "μηνιν", final sigma becomes sigma, "ﬁ" becomes "fi" and
// the long s an s), drops format characters and spacing accents, and
// collapses every run of white space to one space. A query matches a text
// when the folded query occurs in the folded text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The folded form of text.
std::u16string VekFoldText(std::u16string_view text);
// Also records, for every unit of the result, the offset in text of the
// character it came from, and one more entry holding text's length, so that
// a match [b, e) of the folded text is [origins[b], origins[e]) of text.
std::u16string VekFoldText(std::u16string_view text, std::vector<std::uint32_t>& origins);

// A query folded once and matched against folded texts.
class TVekTextQuery {
 public:
  TVekTextQuery() = default;
  // The query's folded form without leading and trailing spaces.
  explicit TVekTextQuery(std::u16string_view query);

  bool Empty() const { return FFolded.empty(); }
  const std::u16string& Folded() const { return FFolded; }
  // The first match in folded at or after from, or npos.
  std::size_t FindIn(std::u16string_view folded, std::size_t from = 0) const;
  bool MatchesFolded(std::u16string_view folded) const {
    return !Empty() && FindIn(folded) != std::u16string_view::npos;
  }
  // Folds text first; for one-off checks.
  bool Matches(std::u16string_view text) const { return MatchesFolded(VekFoldText(text)); }

 private:
  std::u16string FFolded;
};
