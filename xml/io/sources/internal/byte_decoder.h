#pragma once
// The decoding behind an input source: bytes of one encoding into UTF-16
// code units, a block at a time. Decoding stops before the first invalid
// sequence and records its error, so that the characters before it are
// still delivered and the error is raised only when reading reaches it.

#include <cstdint>
#include <string>
#include <vector>

#include "unicode/encoding_type.h"

class TdomCustomReader;

enum class TdomByteForm { UTF8, UTF16LE, UTF16BE, UCS2, SingleByte };

struct TdomByteDecoder {
  TdomByteForm Form = TdomByteForm::UTF8;
  TdomEncodingType Encoding = etUTF_8;
  // The code page's 256 units, kUndefinedByte where a byte is undefined.
  const char16_t* Table = nullptr;
  std::vector<std::uint8_t> Raw;  // bytes read from the stream, not yet decoded
  std::size_t RawCount = 0;
  std::int64_t RawOffset = 0;  // stream offset of Raw[0]
  bool StreamEnded = false;
  bool HasError = false;
  std::string ErrorMessage;
  std::int64_t BlockBytes = 0;  // the bytes the last decoded block came from

  // Reads chunks of the given size from the stream offset on.
  TdomByteDecoder(TdomEncodingType encoding, std::size_t chunk, std::int64_t offset);

  // Reads the next chunk and decodes as much of it as forms whole
  // characters into out, which has room for Raw.size() units. A surrogate
  // pair always lands in one block.
  std::size_t DecodeNext(TdomCustomReader& reader, char16_t* out);
  bool Exhausted() const;
  // The bytes a decoded unit came from: UTF-8 counts a surrogate pair as
  // four bytes on its high unit.
  int BytesOf(char16_t unit) const;

 private:
  void Fail(std::string message);
  std::size_t Decode(char16_t* out, std::size_t& consumed);
  std::size_t DecodeUTF8(char16_t* out, std::size_t& consumed);
  std::size_t DecodeUTF16(char16_t* out, std::size_t& consumed, bool bigEndian, bool ucs2);
  std::size_t DecodeSingleByte(char16_t* out, std::size_t& consumed);
};
