#include "unicode/codecs.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "base/exception.h"

namespace {

struct TCodePageTable {
  const char16_t* Decode;     // 256 units; kUndefined marks an undefined byte
  const std::uint8_t* Pages;  // per high byte of a code point, its page in kBytePages
  int IdentityLimit;          // code points below this are written as the same byte
  const char* DecoderName;
  const char* EncoderName;
};

constexpr char16_t kUndefined = kUndefinedByte;

#include "unicode/codepage_tables.inc"

[[noreturn]] void RaiseInvalidByte(const char* name, int byte) {
  throw EConvertError(std::string("Invalid ") + name + " sequence of code point " +
                      std::to_string(byte));
}

[[noreturn]] void RaiseInvalidCodePoint(const char* name, char32_t codePoint) {
  throw EConvertError(std::string("Invalid ") + name + " sequence of Unicode code point " +
                      std::to_string(static_cast<std::uint32_t>(codePoint)));
}

// One function per code page, so DecoderOf gives a plain function pointer
// whose table is a constant the compiler sees.
template <int Index>
char16_t DecodeByte(std::uint8_t byte) {
  const char16_t unit = kCodePages[Index].Decode[byte];
  if (unit == kUndefined) RaiseInvalidByte(kCodePages[Index].DecoderName, byte);
  return unit;
}

// The byte of codePoint in page, -1 when the page cannot write it.
inline int ByteOf(const TCodePageTable& page, char32_t codePoint) {
  if (codePoint < static_cast<char32_t>(page.IdentityLimit)) return static_cast<int>(codePoint);
  // U+FFFE marks undefined bytes in the decode tables, so it must not reach
  // the check below.
  if (codePoint > 0xFFFF || codePoint == kUndefined) return -1;
  const std::uint8_t byte = kBytePages[page.Pages[codePoint >> 8]][codePoint & 0xFF];
  return page.Decode[byte] == codePoint ? byte : -1;
}

template <int Index>
std::uint8_t EncodeCodePoint(char32_t codePoint) {
  const int byte = ByteOf(kCodePages[Index], codePoint);
  if (byte < 0) RaiseInvalidCodePoint(kCodePages[Index].EncoderName, codePoint);
  return static_cast<std::uint8_t>(byte);
}

constexpr int kCodePageCount = etWindows_1258 - etUS_ASCII + 1;
static_assert(std::size(kCodePages) == kCodePageCount);

template <int... Index>
constexpr std::array<TSingleByteDecoder, kCodePageCount> MakeDecoders(
    std::integer_sequence<int, Index...>) {
  return {&DecodeByte<Index>...};
}

template <int... Index>
constexpr std::array<TSingleByteEncoder, kCodePageCount> MakeEncoders(
    std::integer_sequence<int, Index...>) {
  return {&EncodeCodePoint<Index>...};
}

constexpr auto kDecoders = MakeDecoders(std::make_integer_sequence<int, kCodePageCount>());
constexpr auto kEncoders = MakeEncoders(std::make_integer_sequence<int, kCodePageCount>());

}  // namespace

TSingleByteDecoder DecoderOf(TdomEncodingType encoding) {
  if (!IsSingleByteEncoding(encoding)) return nullptr;
  return kDecoders[encoding - etUS_ASCII];
}

TSingleByteEncoder EncoderOf(TdomEncodingType encoding) {
  if (!IsSingleByteEncoding(encoding)) return nullptr;
  return kEncoders[encoding - etUS_ASCII];
}

const char16_t* DecodeTableOf(TdomEncodingType encoding) {
  if (!IsSingleByteEncoding(encoding)) return nullptr;
  return kCodePages[encoding - etUS_ASCII].Decode;
}

int TryEncodeSingleByte(TdomEncodingType encoding, char32_t codePoint) {
  if (!IsSingleByteEncoding(encoding)) return -1;
  return ByteOf(kCodePages[encoding - etUS_ASCII], codePoint);
}

std::u16string DecodeSingleByte(std::string_view text, TSingleByteDecoder decoder) {
  std::u16string result(text.size(), u'\0');
  // For a decoder of ours, read its table directly instead of calling it per
  // byte; the decoder itself still raises for an undefined byte.
  const char16_t* table = nullptr;
  for (int i = 0; i < kCodePageCount && table == nullptr; ++i) {
    if (kDecoders[i] == decoder) table = kCodePages[i].Decode;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    const char16_t unit = table != nullptr ? table[byte] : kUndefined;
    result[i] = unit != kUndefined ? unit : decoder(byte);
  }
  return result;
}

std::string EncodeSingleByte(std::u16string_view text, TSingleByteEncoder encoder) {
  bool swapped = false;
  if (!text.empty() && text.front() == 0xFEFF) {
    text.remove_prefix(1);
  } else if (!text.empty() && text.front() == 0xFFFE) {
    // Text of the other byte order: its units are swapped back before encoding.
    text.remove_prefix(1);
    swapped = true;
  }
  std::string result(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    if (swapped) unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
    result[i] = static_cast<char>(encoder(unit));
  }
  return result;
}

std::u16string Latin1ToWide(std::string_view text) {
  return DecodeSingleByte(text, DecoderOf(etIso_8859_1));
}

std::string WideToASCII(std::u16string_view text) {
  return EncodeSingleByte(text, EncoderOf(etUS_ASCII));
}

std::string WideToLatin1(std::u16string_view text) {
  return EncodeSingleByte(text, EncoderOf(etIso_8859_1));
}
