#pragma once
// The character classes of XML 1.0 (Char, S, the Appendix B classes and the
// name, public-identifier, version and encoding-name characters).
//
// The parser asks these for every character, so they never allocate: Latin-1
// is decided by one lookup in a 256-entry table visible here, the rest of the
// Basic Multilingual Plane by bitmaps (letters, name characters) or by range
// tables (the single Appendix B classes). Each test exists for one UTF-16
// code unit (char16_t) and for one code point (char32_t); no name class holds
// a character outside the BMP.

#include <array>
#include <cstdint>
#include <type_traits>

namespace xml_chars_detail {

enum : std::uint16_t {
  kBaseChar = 1 << 0,
  kIdeographic = 1 << 1,
  kCombiningChar = 1 << 2,
  kDigit = 1 << 3,
  kExtender = 1 << 4,
  kNameStart = 1 << 5,  // Letter, "_", ":"
  kNameChar = 1 << 6,
  kSpace = 1 << 7,
  kPubidChar = 1 << 8,
  kVersionNumChar = 1 << 9,
  kEncNameStart = 1 << 10,
  kEncNameChar = 1 << 11,
  kXmlChar = 1 << 12,
};

constexpr std::array<std::uint16_t, 256> MakeLatin1Table() {
  std::array<std::uint16_t, 256> t{};
  auto isAsciiLetter = [](unsigned c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto isAsciiDigit = [](unsigned c) { return c >= '0' && c <= '9'; };
  for (unsigned c = 0; c < 256; ++c) {
    std::uint16_t f = 0;
    if (c == 0x09 || c == 0x0A || c == 0x0D || c >= 0x20) f |= kXmlChar;
    if (c == 0x20 || c == 0x09 || c == 0x0D || c == 0x0A) f |= kSpace;
    bool base = isAsciiLetter(c) || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) ||
                (c >= 0xF8 && c <= 0xFF);
    if (base) f |= kBaseChar | kNameStart | kNameChar;
    if (isAsciiDigit(c)) f |= kDigit | kNameChar;
    if (c == 0xB7) f |= kExtender | kNameChar;
    if (c == '_' || c == ':') f |= kNameStart | kNameChar;
    if (c == '.' || c == '-') f |= kNameChar;
    if (c < 0x80) {
      if (isAsciiLetter(c) || isAsciiDigit(c) || c == 0x20 || c == 0x0D || c == 0x0A) {
        f |= kPubidChar;
      }
      for (char p : "-'()+,./:=?;!*#@$_%") {
        if (p != 0 && c == static_cast<unsigned char>(p)) f |= kPubidChar;
      }
      if (isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '.' || c == ':' || c == '-') {
        f |= kVersionNumChar;
      }
      if (isAsciiLetter(c)) f |= kEncNameStart;
      if (isAsciiLetter(c) || isAsciiDigit(c) || c == '.' || c == '_' || c == '-') {
        f |= kEncNameChar;
      }
    }
    t[c] = f;
  }
  return t;
}

inline constexpr std::array<std::uint16_t, 256> kLatin1 = MakeLatin1Table();

// One bit per BMP code unit; defined in xml_chars.cpp.
extern const std::array<std::uint64_t, 1024> kLetterBits;    // BaseChar or Ideographic
extern const std::array<std::uint64_t, 1024> kNameCharBits;  // NameChar

inline bool TestBit(const std::array<std::uint64_t, 1024>& bits, char16_t c) {
  return (bits[c >> 6] >> (c & 63)) & 1;
}

// Range searches over the Appendix B tables, for code units above U+00FF.
bool IsBaseCharAboveLatin1(char16_t c);
bool IsIdeographicAboveLatin1(char16_t c);
bool IsCombiningCharAboveLatin1(char16_t c);
bool IsDigitAboveLatin1(char16_t c);
bool IsExtenderAboveLatin1(char16_t c);

// Integral types other than the two character types; a negative value is
// no character.
template <class T>
concept OtherIntegral =
    std::is_integral_v<T> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

}  // namespace xml_chars_detail

// Char: U+0009, U+000A, U+000D, U+0020-U+D7FF, U+E000-U+FFFD, U+10000-U+10FFFF.
inline bool CharIsXmlChar(char32_t c) {
  if (c < 0x100) return xml_chars_detail::kLatin1[c] & xml_chars_detail::kXmlChar;
  return (c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// A code unit that may stand in a Char; surrogates pass here, the string
// tests check that they come in pairs.
inline bool UnitIsXmlChar(char16_t c) {
  if (c < 0x100) return xml_chars_detail::kLatin1[c] & xml_chars_detail::kXmlChar;
  return c <= 0xFFFD;
}

#define VEK_XML_LATIN1_CLASS(Name, Flag, Above)                                          \
  inline bool Name(char16_t c) {                                                         \
    if (c < 0x100) return xml_chars_detail::kLatin1[c] & xml_chars_detail::Flag;         \
    return Above;                                                                        \
  }                                                                                      \
  inline bool Name(char32_t c) { return c < 0x10000 && Name(static_cast<char16_t>(c)); } \
  template <class T>                                                                     \
  requires xml_chars_detail::OtherIntegral<T>                                            \
  inline bool Name(T c) { return Name(static_cast<char32_t>(c)); }

// S: U+0020, U+0009, U+000D, U+000A.
VEK_XML_LATIN1_CLASS(CharIsSpace, kSpace, false)
VEK_XML_LATIN1_CLASS(CharIsBaseChar, kBaseChar, xml_chars_detail::IsBaseCharAboveLatin1(c))
VEK_XML_LATIN1_CLASS(CharIsIdeographic, kIdeographic, xml_chars_detail::IsIdeographicAboveLatin1(c))
VEK_XML_LATIN1_CLASS(CharIsCombiningChar, kCombiningChar,
                     xml_chars_detail::IsCombiningCharAboveLatin1(c))
VEK_XML_LATIN1_CLASS(CharIsDigit, kDigit, xml_chars_detail::IsDigitAboveLatin1(c))
VEK_XML_LATIN1_CLASS(CharIsExtender, kExtender, xml_chars_detail::IsExtenderAboveLatin1(c))
// Letter: BaseChar or Ideographic.
VEK_XML_LATIN1_CLASS(CharIsLetter, kBaseChar,
                     xml_chars_detail::TestBit(xml_chars_detail::kLetterBits, c))
// Letter, Digit, ".", "-", "_", ":", CombiningChar, Extender.
VEK_XML_LATIN1_CLASS(CharIsNameChar, kNameChar,
                     xml_chars_detail::TestBit(xml_chars_detail::kNameCharBits, c))
// What may begin a Name: Letter, "_", ":".
VEK_XML_LATIN1_CLASS(CharIsNameStart, kNameStart,
                     xml_chars_detail::TestBit(xml_chars_detail::kLetterBits, c))
VEK_XML_LATIN1_CLASS(CharIsPubidChar, kPubidChar, false)
VEK_XML_LATIN1_CLASS(CharIsVersionNumChar, kVersionNumChar, false)
VEK_XML_LATIN1_CLASS(CharIsEncNameStart, kEncNameStart, false)
VEK_XML_LATIN1_CLASS(CharIsEncNameChar, kEncNameChar, false)

#undef VEK_XML_LATIN1_CLASS

inline bool CharIsSpaceOrNull(char16_t c) { return c == 0 || CharIsSpace(c); }
inline bool CharIsSpaceOrNull(char32_t c) { return c == 0 || CharIsSpace(c); }

// NameChar without ":".
inline bool CharIsNCNameChar(char16_t c) { return c != u':' && CharIsNameChar(c); }
inline bool CharIsNCNameChar(char32_t c) { return c != U':' && CharIsNameChar(c); }

// What may begin an NCName: Letter or "_".
inline bool CharIsNCNameStart(char16_t c) { return c != u':' && CharIsNameStart(c); }
inline bool CharIsNCNameStart(char32_t c) { return c != U':' && CharIsNameStart(c); }

template <class T>
requires xml_chars_detail::OtherIntegral<T>
inline bool CharIsSpaceOrNull(T c) { return CharIsSpaceOrNull(static_cast<char32_t>(c)); }
template <class T>
requires xml_chars_detail::OtherIntegral<T>
inline bool CharIsNCNameChar(T c) { return CharIsNCNameChar(static_cast<char32_t>(c)); }
template <class T>
requires xml_chars_detail::OtherIntegral<T>
inline bool CharIsNCNameStart(T c) { return CharIsNCNameStart(static_cast<char32_t>(c)); }
