#pragma once
// UTF-16 surrogate arithmetic.

#include <cstdint>
#include <string>
#include <string_view>

constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// For code points above FFFF.
constexpr char16_t HighSurrogateOf(char32_t codePoint) {
  return static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
}

constexpr char16_t LowSurrogateOf(char32_t codePoint) {
  return static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

constexpr char32_t SurrogatesToCodePoint(char16_t high, char16_t low) {
  return ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00) +
         0x10000;
}

// The bytes of UTF-16 text, each unit as two bytes in the given order,
// after a byte order mark when withMark is set.
inline std::string Utf16Bytes(std::u16string_view text, bool bigEndian, bool withMark) {
  std::string bytes;
  bytes.reserve(2 * text.size() + 2);
  auto put = [&](char16_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  };
  if (withMark) put(u'\xFEFF');
  for (char16_t unit : text) put(unit);
  return bytes;
}
