#pragma once
// The fast way through the text that pages and XML files are mostly made
// of: units below 0x80 that no markup escapes, copied as bytes eight at a
// time.

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Copies the units at the start of text that are below 0x80 and none of
// & < > " ' TAB LF CR (every character some escaping changes) into out as
// bytes, in blocks of eight; answers how many. The rest is for the caller.
inline std::size_t CopyPlainAscii(const char16_t* text, std::size_t size, char* out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; i + 8 <= size; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    __m128i stop = _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128()),
                                    _mm_set1_epi16(-1));
    for (const short c : {'&', '<', '>', '"', '\'', '\t', '\n', '\r'})
      stop = _mm_or_si128(stop, _mm_cmpeq_epi16(v, _mm_set1_epi16(c)));
    if (_mm_movemask_epi8(stop) != 0) break;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(v, v));
  }
#else
  (void)text;
  (void)size;
  (void)out;
#endif
  return i;
}
