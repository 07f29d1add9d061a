// The character classes run for every character the parser reads; none of
// them may allocate.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "xml/dom/xml_chars.h"

namespace {
std::atomic<long> gAllocations{0};
}

// g++ sees the replaced operator delete free what the replaced operator new
// got from malloc and takes the pair for a mismatch; they do belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(CharacterClassAllocation, EveryClassOverTheWholeBmpAllocatesNothing) {
  long hits = 0;
  const long before = gAllocations.load();
  for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 0x101)) {
    const auto u = static_cast<char16_t>(c);
    hits += CharIsXmlChar(c) + UnitIsXmlChar(u) + CharIsSpace(u) + CharIsBaseChar(u) +
            CharIsIdeographic(u) + CharIsCombiningChar(u) + CharIsDigit(u) + CharIsExtender(u) +
            CharIsLetter(u) + CharIsNameChar(u) + CharIsNameStart(u) + CharIsNCNameChar(u) +
            CharIsNCNameStart(u) + CharIsPubidChar(u);
  }
  EXPECT_EQ(gAllocations.load(), before);
  EXPECT_GT(hits, 0);
}
