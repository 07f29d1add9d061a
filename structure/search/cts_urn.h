#pragma once
// Which URNs cite a passage. A CTS URN, urn:cts:NAMESPACE:WORK:PASSAGE,
// names a passage of a work: a citation of dot-separated levels ("1.5") or
// a range of two citations ("1.1-1.7"). A citation stands for everything
// below it, so "1" is the whole of book 1 and "1.1-1.7" ends after the last
// line of 1.7. An item cites a passage when one of its URNs names the same
// work and a passage that overlaps it. Levels compare by their leading
// number, then by the rest as text ("2" < "10", "1" < "1a" < "1b" < "2");
// a level without a leading number compares as text throughout (so "pr"
// sorts after the numbered levels). Every other URN cites only itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using TVekCtsCitation = std::vector<std::u16string>;  // the levels of a citation

struct TVekCtsUrn {
  std::u16string Namespace;
  std::vector<std::u16string> Work;  // textgroup, work, version, exemplar
  bool HasPassage = false;           // without one the URN names the whole work
  TVekCtsCitation From;              // the first citation of the passage
  TVekCtsCitation To;                // the last; equal to From for a citation
};

// Reads a CTS URN; false (and out unchanged) for anything else, malformed
// CTS URNs and ranges that run backwards included. A subreference
// ("1.1@μῆνιν") is read as its citation.
bool VekParseCtsUrn(std::u16string_view urn, TVekCtsUrn& out);

// <0, 0 or >0 as level a comes before, with or after level b.
int VekCompareCtsLevel(std::u16string_view a, std::u16string_view b);

// Whether the works are the same: equal identifiers, or one the other's
// version or exemplar (tlg0012.tlg001 and tlg0012.tlg001.perseus-grc1).
bool VekCtsSameWork(const TVekCtsUrn& a, const TVekCtsUrn& b);
// A hash of the namespace and the first two parts of the work: URNs of the
// same work have the same key (never 0), so most others are told apart
// without comparing them.
std::uint64_t VekCtsWorkKey(const TVekCtsUrn& urn);
// Whether the passages of a and b share some text (of the same work).
bool VekCtsOverlaps(const TVekCtsUrn& a, const TVekCtsUrn& b);

// The passage asked about, parsed once and tested against many URNs.
class TVekCitationQuery {
 public:
  TVekCitationQuery() = default;
  // The URN is trimmed of surrounding blanks.
  explicit TVekCitationQuery(std::u16string_view urn);

  bool Empty() const { return FUrn.empty(); }
  const std::u16string& Urn() const { return FUrn; }
  bool IsCts() const { return FIsCts; }
  const TVekCtsUrn& Cts() const { return FCts; }
  // Whether an item URN cites the asked passage.
  bool CitedBy(std::u16string_view itemUrn) const;
  // The same for an item URN parsed beforehand (isCts false: not a CTS URN).
  bool CitedBy(std::u16string_view itemUrn, bool isCts, const TVekCtsUrn& itemCts) const;
  // The asked URN's VekCtsWorkKey, 0 when it is not a CTS URN.
  std::uint64_t WorkKey() const { return FWorkKey; }

 private:
  std::u16string FUrn;
  bool FIsCts = false;
  TVekCtsUrn FCts;
  std::uint64_t FWorkKey = 0;
};

// Blanks and control characters off both ends.
std::u16string_view VekTrimUrn(std::u16string_view urn);
