#pragma once
// Equality of two runs of UTF-16 code units, for names and namespace URIs.

#include <cstdint>
#include <cstring>
#include <string_view>

// Names are short: up to sixteen code units are compared inline, four at a
// time with the last four overlapping, where a call to memcmp would cost
// more than the compare; longer texts (namespace URIs) go to memcmp.
inline bool domSameUnits(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char16_t* p = a.data();
  const char16_t* q = b.data();
  if (n > 16) return std::memcmp(p, q, n * sizeof(char16_t)) == 0;
  if (n >= 4) {
    std::uint64_t x, y;
    for (std::size_t i = 0; i + 4 < n; i += 4) {
      std::memcpy(&x, p + i, sizeof x);
      std::memcpy(&y, q + i, sizeof y);
      if (x != y) return false;
    }
    std::memcpy(&x, p + n - 4, sizeof x);
    std::memcpy(&y, q + n - 4, sizeof y);
    return x == y;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != q[i]) return false;
  return true;
}
