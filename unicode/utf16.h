#pragma once
// UTF-16 surrogate arithmetic.

#include <cstdint>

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
