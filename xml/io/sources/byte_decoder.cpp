#include "xml/io/sources/internal/byte_decoder.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/exception.h"
#include "unicode/codecs.h"
#include "xml/io/sources/input_source.h"

namespace {

// The smallest value of a UTF-8 sequence with k continuation bytes.
constexpr std::uint32_t kUTF8Minimum[] = {0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};

std::string PositionMessage(const char* prefix, std::int64_t position) {
  return std::string(prefix) + std::to_string(position);
}

}  // namespace

TdomByteDecoder::TdomByteDecoder(TdomEncodingType encoding, std::size_t chunk, std::int64_t offset)
    : Encoding(encoding), Raw(chunk + 8), RawOffset(offset) {
  switch (encoding) {
    case etUTF_8:
      Form = TdomByteForm::UTF8;
      break;
    case etUTF_16BE:
      Form = TdomByteForm::UTF16BE;
      break;
    case etUTF_16LE:
      Form = TdomByteForm::UTF16LE;
      break;
    case etISO_10646_UCS_2:
      Form = TdomByteForm::UCS2;
      break;
    default:
      Form = TdomByteForm::SingleByte;
      Table = DecodeTableOf(encoding);
      if (!Table) Fail("Encoding scheme not supported.");
      break;
  }
}

void TdomByteDecoder::Fail(std::string message) {
  HasError = true;
  ErrorMessage = std::move(message);
}

std::size_t TdomByteDecoder::DecodeNext(TdomCustomReader& reader, char16_t* out) {
  BlockBytes = 0;
  if (HasError) return 0;
  if (!StreamEnded) {
    auto want = static_cast<std::int64_t>(Raw.size() - RawCount);
    std::int64_t got = reader.ReadSome(Raw.data() + RawCount, want);
    if (got < want) StreamEnded = true;
    RawCount += static_cast<std::size_t>(got);
  }
  std::size_t consumed = 0;
  std::size_t units = Decode(out, consumed);
  BlockBytes = static_cast<std::int64_t>(consumed);
  if (!HasError) {
    std::memmove(Raw.data(), Raw.data() + consumed, RawCount - consumed);
    RawCount -= consumed;
    RawOffset += static_cast<std::int64_t>(consumed);
  }
  return units;
}

bool TdomByteDecoder::Exhausted() const { return HasError || (StreamEnded && RawCount == 0); }

std::size_t TdomByteDecoder::Decode(char16_t* out, std::size_t& consumed) {
  switch (Form) {
    case TdomByteForm::UTF8:
      return DecodeUTF8(out, consumed);
    case TdomByteForm::UTF16LE:
      return DecodeUTF16(out, consumed, false, false);
    case TdomByteForm::UTF16BE:
      return DecodeUTF16(out, consumed, true, false);
    case TdomByteForm::UCS2:
      return DecodeUTF16(out, consumed, false, true);
    case TdomByteForm::SingleByte:
      return DecodeSingleByte(out, consumed);
  }
  return 0;
}

std::size_t TdomByteDecoder::DecodeUTF8(char16_t* out, std::size_t& consumed) {
  static constexpr const char* kMessage = "Invalid UTF-8 sequence at position ";
  const std::uint8_t* p = Raw.data();
  const std::size_t len = RawCount;
  std::size_t i = 0;
  std::size_t n = 0;
  while (i < len) {
    std::uint8_t b = p[i];
    if (b < 0x80) {
      out[n++] = b;
      ++i;
#if defined(__SSE2__)
      // Runs of ASCII sixteen bytes at a time, widened to units.
      const __m128i zero = _mm_setzero_si128();
      while (i + 16 <= len) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(bytes)) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n + 8), _mm_unpackhi_epi8(bytes, zero));
        i += 16;
        n += 16;
      }
#endif
      // Runs of ASCII eight bytes at a time.
      while (i + 8 <= len) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull) break;
        for (int k = 0; k < 8; ++k) out[n + k] = p[i + k];
        i += 8;
        n += 8;
      }
      while (i < len && p[i] < 0x80) out[n++] = p[i++];
      continue;
    }
    if (b < 0xC0) {
      Fail(PositionMessage(kMessage, RawOffset + static_cast<std::int64_t>(i)));
      break;
    }
    // Well-formed two- and three-byte forms, the common case, directly.
    if (b >= 0xC2 && b < 0xE0 && i + 1 < len && (p[i + 1] & 0xC0) == 0x80) {
      out[n++] = static_cast<char16_t>(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
      i += 2;
      continue;
    }
    if (b >= 0xE1 && b < 0xF0 && b != 0xED && i + 2 < len && (p[i + 1] & 0xC0) == 0x80 &&
        (p[i + 2] & 0xC0) == 0x80) {
      out[n++] =
          static_cast<char16_t>(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
      i += 3;
      continue;
    }
    int k = 1;
    while (k < 8 && (b & (0x40 >> k))) ++k;
    if (k > 5) {  // longer than six bytes
      Fail(PositionMessage(kMessage, RawOffset + static_cast<std::int64_t>(i)));
      break;
    }
    std::uint32_t value = b & (0x3F >> k);
    std::size_t j = 1;
    for (; j <= static_cast<std::size_t>(k) && i + j < len; ++j) {
      std::uint8_t c = p[i + j];
      if ((c & 0xC0) != 0x80) break;
      value = (value << 6) | (c & 0x3F);
    }
    if (j <= static_cast<std::size_t>(k)) {
      if (i + j < len) {  // a byte that does not continue the sequence
        Fail(PositionMessage(kMessage, RawOffset + static_cast<std::int64_t>(i + j)));
      } else if (StreamEnded) {  // the input ends inside the sequence
        Fail(PositionMessage(kMessage, RawOffset + static_cast<std::int64_t>(len)));
      }
      break;  // otherwise the rest comes with the next chunk
    }
    // Overlong forms, surrogates and values beyond U+10FFFF have no
    // UTF-16 form and are not XML characters.
    if (value < kUTF8Minimum[k] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      Fail(PositionMessage(kMessage, RawOffset + static_cast<std::int64_t>(i + k)));
      break;
    }
    if (value >= 0x10000) {
      out[n++] = static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
      out[n++] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    } else {
      out[n++] = static_cast<char16_t>(value);
    }
    i += static_cast<std::size_t>(k) + 1;
  }
  consumed = i;
  return n;
}

std::size_t TdomByteDecoder::DecodeUTF16(char16_t* out, std::size_t& consumed, bool bigEndian,
                                         bool ucs2) {
  const char* message = ucs2        ? "Invalid ISO-10646-UCS-2 encoding at position "
                        : bigEndian ? "Invalid UTF-16BE sequence at position "
                                    : "Invalid UTF-16LE sequence at position ";
  const std::uint8_t* p = Raw.data();
  const std::size_t len = RawCount;
  auto unitAt = [p, bigEndian](std::size_t i) -> char16_t {
    return bigEndian ? static_cast<char16_t>((p[i] << 8) | p[i + 1])
                     : static_cast<char16_t>(p[i] | (p[i + 1] << 8));
  };
  std::size_t i = 0;
  std::size_t n = 0;
  for (;;) {
    if (i + 1 >= len) {
      if (i < len && StreamEnded) {
        Fail(PositionMessage(message, RawOffset + static_cast<std::int64_t>(len)));
      }
      break;
    }
    char16_t unit = unitAt(i);
    if (unit < 0xD800 || unit > 0xDFFF) {
      out[n++] = unit;
      i += 2;
      continue;
    }
    if (ucs2 || unit >= 0xDC00) {
      Fail(PositionMessage(message, RawOffset + static_cast<std::int64_t>(i + 1)));
      break;
    }
    if (i + 3 >= len) {
      if (StreamEnded) {
        Fail(PositionMessage(message, RawOffset + static_cast<std::int64_t>(len)));
      }
      break;
    }
    char16_t low = unitAt(i + 2);
    if (low < 0xDC00 || low > 0xDFFF) {
      Fail(PositionMessage(message, RawOffset + static_cast<std::int64_t>(i + 3)));
      break;
    }
    out[n++] = unit;
    out[n++] = low;
    i += 4;
  }
  consumed = i;
  return n;
}

std::size_t TdomByteDecoder::DecodeSingleByte(char16_t* out, std::size_t& consumed) {
  const std::uint8_t* p = Raw.data();
  std::size_t i = 0;
  const char16_t* table = Table;
  for (; i < RawCount; ++i) {
    const char16_t unit = table[p[i]];
    if (unit == kUndefinedByte) {
      // The codec's own message names the code page and the byte.
      try {
        DecoderOf(Encoding)(p[i]);
        Fail("Invalid character code error.");
      } catch (const Exception& e) {
        Fail(e.Message());
      }
      break;
    }
    out[i] = unit;
  }
  consumed = i;
  return i;
}

int TdomByteDecoder::BytesOf(char16_t unit) const {
  switch (Form) {
    case TdomByteForm::UTF8:
      if (unit < 0x80) return 1;
      if (unit < 0x800) return 2;
      if (unit >= 0xD800 && unit <= 0xDBFF) return 4;
      if (unit >= 0xDC00 && unit <= 0xDFFF) return 0;
      return 3;
    case TdomByteForm::SingleByte:
      return 1;
    default:
      return 2;
  }
}
