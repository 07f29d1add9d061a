#pragma once
// The single-byte code-page codecs and the wide/8-bit string conversions.
// Codecs are plain functions over constant tables: stateless, allocation
// free and reentrant.

#include <cstdint>
#include <string>
#include <string_view>

#include "unicode/encoding_type.h"

// A byte to one UTF-16 code unit; raises EConvertError for a byte that the
// code page leaves undefined.
using TSingleByteDecoder = char16_t (*)(std::uint8_t byte);
// A code point to one byte; raises EConvertError for a code point that the
// code page cannot represent.
using TSingleByteEncoder = std::uint8_t (*)(char32_t codePoint);

// The codec of members etUS_ASCII to etWindows_1258; nullptr for the others.
TSingleByteDecoder DecoderOf(TdomEncodingType encoding);
TSingleByteEncoder EncoderOf(TdomEncodingType encoding);

// The constant table behind DecoderOf(encoding), 256 code units in which
// kUndefinedByte marks a byte the code page leaves undefined; nullptr for the
// members without a codec. For callers that decode blocks without a call per
// byte.
inline constexpr char16_t kUndefinedByte = 0xFFFE;
const char16_t* DecodeTableOf(TdomEncodingType encoding);
// The byte that EncoderOf(encoding) writes for codePoint, or -1 where it
// would raise (or the member has no codec). Never raises.
int TryEncodeSingleByte(TdomEncodingType encoding, char32_t codePoint);

// One code unit per byte; no byte order mark handling. The decoder must not
// be null.
std::u16string DecodeSingleByte(std::string_view text, TSingleByteDecoder decoder);
// One byte per unit. A leading FEFF is skipped; a leading FFFE is skipped and
// the bytes of every following unit are swapped before encoding. The encoder
// must not be null.
std::string EncodeSingleByte(std::u16string_view text, TSingleByteEncoder encoder);

std::u16string Latin1ToWide(std::string_view text);
std::string WideToASCII(std::u16string_view text);
std::string WideToLatin1(std::u16string_view text);

// UTF-16 to UTF-8. A leading FEFF is dropped; an unpaired surrogate raises
// EConvertError "High surrogate %4.4X without low surrogate." or
// "Low surrogate %4.4X without high surrogate.".
std::string WideToUTF8(std::u16string_view text);

// UTF-8 to UTF-16, for text from outside such as command-line arguments:
// a malformed, overlong or surrogate sequence becomes U+FFFD, one for each
// byte it cannot use, so nothing raises.
std::u16string UTF8ToWide(std::string_view text);
