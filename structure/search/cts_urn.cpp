#include "structure/search/cts_urn.h"

#include <algorithm>

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c; }

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

std::vector<std::u16string> Split(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
    if (end == std::u16string_view::npos) return parts;
    start = end + 1;
  }
}

bool ParseCitation(std::u16string_view text, TVekCtsCitation& out) {
  if (text.find(u'-') != std::u16string_view::npos) return false;
  const std::size_t at = text.find(u'@');
  if (at != std::u16string_view::npos) text = text.substr(0, at);
  if (text.empty()) return false;
  out = Split(text, u'.');
  return std::none_of(out.begin(), out.end(), [](const std::u16string& l) { return l.empty(); });
}

// Whether the first text of citation low (a lower bound) comes no later than
// the last text of citation high (an upper bound). A citation that runs out
// of levels stands for all that lies below it, so it decides nothing there.
bool StartsNoLaterThanEnd(const TVekCtsCitation& low, const TVekCtsCitation& high) {
  const std::size_t n = std::min(low.size(), high.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int c = VekCompareCtsLevel(low[i], high[i]);
    if (c != 0) return c < 0;
  }
  return true;
}

}  // namespace

std::u16string_view VekTrimUrn(std::u16string_view urn) {
  while (!urn.empty() && urn.front() <= u' ') urn.remove_prefix(1);
  while (!urn.empty() && urn.back() <= u' ') urn.remove_suffix(1);
  return urn;
}

int VekCompareCtsLevel(std::u16string_view a, std::u16string_view b) {
  auto digits = [](std::u16string_view s) {
    std::size_t n = 0;
    while (n < s.size() && IsDigit(s[n])) ++n;
    return n;
  };
  const std::size_t da = digits(a), db = digits(b);
  if (da == 0 || db == 0) return a.compare(b);
  // Numbers of any length: without leading zeros, the longer is the larger.
  std::u16string_view na = a.substr(0, da), nb = b.substr(0, db);
  while (na.size() > 1 && na.front() == u'0') na.remove_prefix(1);
  while (nb.size() > 1 && nb.front() == u'0') nb.remove_prefix(1);
  if (na.size() != nb.size()) return na.size() < nb.size() ? -1 : 1;
  if (const int c = na.compare(nb); c != 0) return c;
  return a.substr(da).compare(b.substr(db));
}

bool VekParseCtsUrn(std::u16string_view urn, TVekCtsUrn& out) {
  urn = VekTrimUrn(urn);
  if (!StartsWithNoCase(urn, u"urn:cts:")) return false;
  const std::vector<std::u16string> parts = Split(urn.substr(8), u':');
  if (parts.size() < 2 || parts.size() > 3 || parts[0].empty() || parts[1].empty()) return false;
  TVekCtsUrn cts;
  cts.Namespace = parts[0];
  cts.Work = Split(parts[1], u'.');
  if (std::any_of(cts.Work.begin(), cts.Work.end(),
                  [](const std::u16string& p) { return p.empty(); }))
    return false;
  if (parts.size() == 3 && !parts[2].empty()) {
    const std::u16string& passage = parts[2];
    const std::size_t dash = passage.find(u'-');
    if (dash == std::u16string::npos) {
      if (!ParseCitation(passage, cts.From)) return false;
      cts.To = cts.From;
    } else {
      if (!ParseCitation(std::u16string_view(passage).substr(0, dash), cts.From) ||
          !ParseCitation(std::u16string_view(passage).substr(dash + 1), cts.To))
        return false;
      if (!StartsNoLaterThanEnd(cts.From, cts.To)) return false;
    }
    cts.HasPassage = true;
  }
  out = std::move(cts);
  return true;
}

bool VekCtsSameWork(const TVekCtsUrn& a, const TVekCtsUrn& b) {
  if (a.Namespace != b.Namespace) return false;
  if (a.Work == b.Work) return true;
  // A work-level identifier covers its versions; a textgroup alone does not.
  const std::size_t n = std::min(a.Work.size(), b.Work.size());
  return n >= 2 && std::equal(a.Work.begin(), a.Work.begin() + n, b.Work.begin());
}

bool VekCtsOverlaps(const TVekCtsUrn& a, const TVekCtsUrn& b) {
  if (!VekCtsSameWork(a, b)) return false;
  if (!a.HasPassage || !b.HasPassage) return true;  // the whole work
  return StartsNoLaterThanEnd(a.From, b.To) && StartsNoLaterThanEnd(b.From, a.To);
}

std::uint64_t VekCtsWorkKey(const TVekCtsUrn& urn) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the parts, each closed by 0
  auto add = [&](const std::u16string& part) {
    for (char16_t c : part) hash = (hash ^ c) * 1099511628211ull;
    hash = (hash ^ 0xFFFFu) * 1099511628211ull;
  };
  add(urn.Namespace);
  for (std::size_t i = 0; i < urn.Work.size() && i < 2; ++i) add(urn.Work[i]);
  return hash ? hash : 1;
}

TVekCitationQuery::TVekCitationQuery(std::u16string_view urn) : FUrn(VekTrimUrn(urn)) {
  FIsCts = VekParseCtsUrn(FUrn, FCts);
  if (FIsCts) FWorkKey = VekCtsWorkKey(FCts);
}

bool TVekCitationQuery::CitedBy(std::u16string_view itemUrn) const {
  TVekCtsUrn cts;
  const bool isCts = FIsCts && VekParseCtsUrn(itemUrn, cts);
  return CitedBy(itemUrn, isCts, cts);
}

bool TVekCitationQuery::CitedBy(std::u16string_view itemUrn, bool isCts,
                                const TVekCtsUrn& itemCts) const {
  if (FUrn.empty()) return false;
  if (FIsCts && isCts) return VekCtsOverlaps(FCts, itemCts);
  return VekTrimUrn(itemUrn) == FUrn;
}
