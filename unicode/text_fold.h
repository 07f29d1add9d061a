#pragma once
// Accent- and case-blind text for the find bar and vekcorpus find.
//
// Folding takes every character to its compatibility decomposition without
// nonspacing marks, case-folded (so "Μῆνιν", "μηνιν" and "MHNIN"'s Greek
// twin all become "μηνιν", final sigma becomes sigma, "ﬁ" becomes "fi" and
// the long s an s), drops format characters and spacing accents, and
// collapses every run of white space to one space. A query matches a text
// when the folded query occurs in the folded text. A query typed in Latin
// letters alone is also looked for in Greek written in Latin letters, so
// that "menin" finds "μῆνιν" as "μηνιν" does.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The folded form of text.
std::u16string VekFoldText(std::u16string_view text);
// The same into out, whose storage is reused (for many texts in a row).
void VekFoldTextInto(std::u16string_view text, std::u16string& out);
// Also records, for every unit of the result, the offset in text of the
// character it came from, and one more entry holding text's length, so that
// a match [b, e) of the folded text is [origins[b], origins[e]) of text.
std::u16string VekFoldText(std::u16string_view text, std::vector<std::uint32_t>& origins);

// Folded Greek in Latin letters, as scholars transliterate it: θ th, φ ph,
// χ ch, ψ ps, ξ x, η e, ω o, υ y (u after a vowel, as in ευ and ου), γ n
// before γ, κ, ξ and χ; everything else stays. The breathings are gone with
// the other marks, so a rough breathing gives no h. With origins, records
// for every unit of the result its offset in folded, and folded's length.
std::u16string VekTransliterateFolded(std::u16string_view folded,
                                      std::vector<std::uint32_t>* origins = nullptr);
// Whether a folded text holds a Greek letter.
bool VekHasGreek(std::u16string_view folded);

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
  // Latin letters and no Greek ones: the query is also looked for in the
  // transliteration of Greek texts.
  bool LatinOnly() const { return FLatinOnly; }
  // The first match in folded at or after from, or npos.
  std::size_t FindIn(std::u16string_view folded, std::size_t from = 0) const;
  bool MatchesFolded(std::u16string_view folded) const {
    return !Empty() && FindIn(folded) != std::u16string_view::npos;
  }
  // Folds (and for a query in Latin letters, transliterates) text first;
  // for one-off checks.
  bool Matches(std::u16string_view text) const;

 private:
  std::u16string FFolded;
  TVekTextSignature FSignature;
  bool FLatinOnly = false;
};
