#include "unicode/conversion_stream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "unicode/codecs.h"
#include "unicode/utf16.h"

namespace {

[[noreturn]] void RaiseUnpaired(const char* format, char16_t unit) {
  char message[64];
  std::snprintf(message, sizeof message, format, static_cast<unsigned>(unit));
  throw EConvertError(message);
}

constexpr const char* kHighWithoutLow = "High surrogate %4.4X without low surrogate.";
constexpr const char* kLowWithoutHigh = "Low surrogate %4.4X without high surrogate.";

// The UTF-8 bytes of one code point up to 10FFFF; answers their number.
inline int EncodeUTF8(char32_t cp, std::uint8_t* out) {
  if (cp < 0x80) {
    out[0] = static_cast<std::uint8_t>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<std::uint8_t>(0xC0 | (cp >> 6));
    out[1] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<std::uint8_t>(0xE0 | (cp >> 12));
    out[1] = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<std::uint8_t>(0xF0 | (cp >> 18));
  out[1] = static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<std::uint8_t>(0x80 | (cp & 0x3F));
  return 4;
}

// The code point starting at units[i], advancing i past it; raises for an
// unpaired surrogate.
inline char32_t NextCodePoint(const char16_t* units, std::size_t count, std::size_t& i) {
  const char16_t unit = units[i++];
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  if (IsLowSurrogate(unit)) RaiseUnpaired(kLowWithoutHigh, unit);
  if (i >= count || !IsLowSurrogate(units[i])) RaiseUnpaired(kHighWithoutLow, unit);
  return SurrogatesToCodePoint(unit, units[i++]);
}

}  // namespace

// TConversionStream

TConversionStream::TConversionStream(TStream* target) : FTargetStream(target) {
  if (target == nullptr) throw EConversionStream("Must have a target stream");
}

TConversionStream::~TConversionStream() { std::free(FConversionBuffer); }

int64 TConversionStream::Read(void* buffer, int64 count) {
  const int64 read = FTargetStream->Read(buffer, count);
  FConvertedCount = ConvertIncoming(buffer, read);
  return read;
}

int64 TConversionStream::Write(const void* buffer, int64 count) {
  FConvertedCount = ConvertOutgoing(buffer, count);
  if (FConvertedCount == 0) return count;
  const int64 taken = FTargetStream->Write(FConversionBuffer, FConvertedCount);
  return taken == FConvertedCount ? count : -taken;
}

int64 TConversionStream::Seek(int64 /*offset*/, TSeekOrigin /*origin*/) { return 0; }

int64 TConversionStream::ConvertIncoming(void* /*buffer*/, int64 /*count*/) { return 0; }

int64 TConversionStream::ConvertOutgoing(const void* /*buffer*/, int64 /*count*/) { return 0; }

void TConversionStream::ResizeConversionBuffer(int64 size) {
  if (size <= 0) {
    std::free(FConversionBuffer);
    FConversionBuffer = nullptr;
    FConversionBufferSize = 0;
    return;
  }
  void* block = std::realloc(FConversionBuffer, static_cast<std::size_t>(size));
  if (block == nullptr) throw std::bad_alloc();
  FConversionBuffer = static_cast<std::uint8_t*>(block);
  FConversionBufferSize = size;
}

void TConversionStream::GrowConversionBuffer(int64 index) {
  const int64 needed = index + 1;
  const int64 extra = needed / 4 > 8 ? needed / 4 : 8;
  ResizeConversionBuffer((needed + extra) / 4 * 4);
}

// TUTF16BEToUTF8Stream

void TUTF16BEToUTF8Stream::CodePointToUTF8(std::uint32_t codePoint, int64& position) {
  static constexpr std::uint32_t kLimits[] = {0x7F, 0x7FF, 0xFFFF, 0x1FFFFF, 0x3FFFFFF};
  static constexpr std::uint8_t kLeads[] = {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
  int continuation = 0;
  while (continuation < 5 && codePoint > kLimits[continuation]) ++continuation;
  EnsureConversionIndex(position + continuation);
  std::uint8_t* out = MutableConversionBuffer() + position;
  for (int k = continuation; k > 0; --k) {
    out[k] = static_cast<std::uint8_t>(0x80 | (codePoint & 0x3F));
    codePoint >>= 6;
  }
  out[0] = static_cast<std::uint8_t>(kLeads[continuation] | codePoint);
  position += continuation + 1;
}

int64 TUTF16BEToUTF8Stream::ConvertOutgoing(const void* buffer, int64 count) {
  if (count <= 0) return 0;
  if (count % 2 != 0) throw EConversionStream("Odd size not valid for WideString");
  const std::size_t units = static_cast<std::size_t>(count / 2);
  if (ConversionBufferSize() < count / 2) ResizeConversionBuffer(count / 2);
  const auto* bytes = static_cast<const char*>(buffer);
  auto unitAt = [bytes](std::size_t i) {
    char16_t unit;
    std::memcpy(&unit, bytes + 2 * i, sizeof unit);
    return unit;
  };
  std::size_t i = unitAt(0) == 0xFEFF ? 1 : 0;
  int64 position = 0;
  while (i < units) {
    const char16_t unit = unitAt(i++);
    if (unit < 0x80) {
      EnsureConversionIndex(position);
      MutableConversionBuffer()[position++] = static_cast<std::uint8_t>(unit);
    } else if (IsHighSurrogate(unit)) {
      if (i >= units || !IsLowSurrogate(unitAt(i))) RaiseUnpaired(kHighWithoutLow, unit);
      CodePointToUTF8(SurrogatesToCodePoint(unit, unitAt(i++)), position);
    } else if (IsLowSurrogate(unit)) {
      RaiseUnpaired(kLowWithoutHigh, unit);
    } else {
      CodePointToUTF8(unit, position);
    }
  }
  return position;
}

// The same conversion as a TUTF16BEToUTF8Stream over a string stream, without
// the intermediate buffers: the output source calls it for every piece of text.
std::string WideToUTF8(std::u16string_view text) {
  const char16_t* units = text.data();
  const std::size_t count = text.size();
  std::size_t i = count > 0 && units[0] == 0xFEFF ? 1 : 0;
  std::string result;
  result.resize(count - i + 16);
  std::size_t position = 0;
  while (i < count) {
    // Room for the longest form before each character.
    if (position + 4 > result.size()) result.resize(result.size() + result.size() / 2 + 16);
    auto* out = reinterpret_cast<std::uint8_t*>(result.data()) + position;
    if (units[i] < 0x80) {
      *out = static_cast<std::uint8_t>(units[i++]);
      ++position;
    } else {
      position += static_cast<std::size_t>(EncodeUTF8(NextCodePoint(units, count, i), out));
    }
  }
  result.resize(position);
  return result;
}

namespace {

// The code point of the UTF-8 sequence at text[i] and its length; length 0
// for a malformed, overlong or surrogate sequence.
std::pair<char32_t, std::size_t> DecodeUTF8At(std::string_view text, std::size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  const std::size_t length = b < 0x80         ? 1
                             : (b >> 5) == 6  ? 2
                             : (b >> 4) == 14 ? 3
                             : (b >> 3) == 30 ? 4
                                              : 0;
  if (length == 0 || i + length > text.size()) return {0, 0};
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t c = b & kLeadBits[length];
  for (std::size_t k = 1; k < length; ++k) {
    const auto t = static_cast<unsigned char>(text[i + k]);
    if ((t & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (t & 0x3F);
  }
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
  return {c, length};
}

}  // namespace

std::u16string UTF8ToWide(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto [c, length] = DecodeUTF8At(text, i);
    if (length == 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      out.push_back(HighSurrogateOf(c));
      out.push_back(LowSurrogateOf(c));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += length;
  }
  return out;
}
