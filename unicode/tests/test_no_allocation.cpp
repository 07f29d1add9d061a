// The codecs sit on the parser's and the writer's per-character path: a
// decode or encode of one character must never touch the heap.

#include <gtest/gtest.h>

#include "tests/support/allocation_counter.h"
#include "unicode/codecs.h"
#include "unicode/encoding_type.h"

TEST(CodecAllocation, SingleCharacterDecodeAndEncodeAllocateNothing) {
  int defined = 0;
  const long before = AllocationCount();
  for (int e = 0; e < kEncodingTypeCount; ++e) {
    const auto encoding = static_cast<TdomEncodingType>(e);
    const TSingleByteDecoder decode = DecoderOf(encoding);
    if (!decode) continue;
    const char16_t* table = DecodeTableOf(encoding);
    for (int b = 0; b < 256; ++b) {
      if (table[b] == kUndefinedByte) continue;
      const char16_t unit = decode(static_cast<std::uint8_t>(b));
      const int back = TryEncodeSingleByte(encoding, unit);
      if (back >= 0) ++defined;
    }
  }
  EXPECT_EQ(AllocationCount(), before);
  EXPECT_GT(defined, 68 * 128);
}
