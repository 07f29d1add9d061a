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

// A filter over folded texts: which characters and which pairs of adjacent
// characters occur in them, hashed into a few bits. A text can contain a
// query only when its signature covers the query's, so a search tests the
// signature first and most texts without the query are passed over cheaply.
struct TVekTextSignature {
  std::uint64_t Units = 0;
  std::uint64_t Pairs[4] = {0, 0, 0, 0};

  void Add(std::u16string_view folded);
  bool Covers(const TVekTextSignature& other) const {
    return (other.Units & ~Units) == 0 && (other.Pairs[0] & ~Pairs[0]) == 0 &&
           (other.Pairs[1] & ~Pairs[1]) == 0 && (other.Pairs[2] & ~Pairs[2]) == 0 &&
           (other.Pairs[3] & ~Pairs[3]) == 0;
  }
};

// A query folded once and matched against folded texts.
class TVekTextQuery {
 public:
  TVekTextQuery() = default;
  // The query's folded form without leading and trailing spaces.
  explicit TVekTextQuery(std::u16string_view query);

  bool Empty() const { return FFolded.empty(); }
  const std::u16string& Folded() const { return FFolded; }
  const TVekTextSignature& Signature() const { return FSignature; }
  // The first match in folded at or after from, or npos.
  std::size_t FindIn(std::u16string_view folded, std::size_t from = 0) const;
  bool MatchesFolded(std::u16string_view folded) const {
    return !Empty() && FindIn(folded) != std::u16string_view::npos;
  }
  // Folds text first; for one-off checks.
  bool Matches(std::u16string_view text) const { return MatchesFolded(VekFoldText(text)); }

 private:
  std::u16string FFolded;
  TVekTextSignature FSignature;
};
