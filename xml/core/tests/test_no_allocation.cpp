// The character classes run for every character the parser reads; none of
// them may allocate.

#include <gtest/gtest.h>

#include "tests/support/allocation_counter.h"
#include "xml/core/internal/xml_chars.h"

TEST(CharacterClassAllocation, EveryClassOverTheWholeBmpAllocatesNothing) {
  long hits = 0;
  const long before = AllocationCount();
  for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 0x101)) {
    const auto u = static_cast<char16_t>(c);
    hits += CharIsXmlChar(c) + UnitIsXmlChar(u) + CharIsSpace(u) + CharIsBaseChar(u) +
            CharIsIdeographic(u) + CharIsCombiningChar(u) + CharIsDigit(u) + CharIsExtender(u) +
            CharIsLetter(u) + CharIsNameChar(u) + CharIsNameStart(u) + CharIsNCNameChar(u) +
            CharIsNCNameStart(u) + CharIsPubidChar(u);
  }
  EXPECT_EQ(AllocationCount(), before);
  EXPECT_GT(hits, 0);
}
