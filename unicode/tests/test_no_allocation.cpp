// The codecs sit on the parser's and the writer's per-character path: a
// decode or encode of one character must never touch the heap.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "unicode/codecs.h"
#include "unicode/encoding_type.h"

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

TEST(CodecAllocation, SingleCharacterDecodeAndEncodeAllocateNothing) {
  int defined = 0;
  const long before = gAllocations.load();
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
  EXPECT_EQ(gAllocations.load(), before);
  EXPECT_GT(defined, 68 * 128);
}
