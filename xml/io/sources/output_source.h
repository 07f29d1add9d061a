#pragma once
// The byte side of XML writing: an output source turns wide strings into
// the bytes of a chosen encoding, through a buffer that is written to the
// stream in blocks.
//
// Byte forms as for reading: etUTF_16BE most significant byte first,
// etUTF_16LE and etISO_10646_UCS_2 least significant byte first. Only the
// single-byte code pages turn a line feed into the NewLine sequence; the
// Unicode forms write it unchanged.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"
#include "base/stream.h"
#include "unicode/codecs.h"
#include "unicode/encoding_type.h"

enum TdomNewLineType : std::uint8_t { nltCRLF, ntlCR, ntlLF };

// A character the output encoding has no byte for, where markup (a name, a
// comment) cannot write it as a character reference.
class EUnwritableCharacter : public EWriteError {
 public:
  explicit EUnwritableCharacter(char32_t code);
  char32_t Code() const { return FCode; }

 private:
  char32_t FCode;
};

// A buffered writer over a borrowed stream.
class TdomCustomWriter {
 public:
  TdomCustomWriter(TStream* stream, std::int32_t bufferSize);
  TdomCustomWriter(const TdomCustomWriter&) = delete;
  TdomCustomWriter& operator=(const TdomCustomWriter&) = delete;
  // Flushes; a write failure cannot be reported from here, so callers that
  // must know call Flush first.
  virtual ~TdomCustomWriter();

  void WriteBytes(const void* source, std::int64_t n);
  // Writes the buffered bytes with one stream write; EWriteError when the
  // stream takes fewer.
  void Flush();

  TStream* Stream() const { return FStream; }
  std::int32_t BufferSize() const { return static_cast<std::int32_t>(FBuffer.size()); }

 protected:
  // Room for n more bytes at FBuffer[FCount], flushing first when needed;
  // n is at most the buffer size.
  void Reserve(std::int32_t n) {
    if (FCount + n > static_cast<std::int32_t>(FBuffer.size())) Flush();
  }

  std::vector<std::uint8_t> FBuffer;
  std::int32_t FCount = 0;

 private:
  TStream* FStream;
};

class TXmlOutputSource : public TdomCustomWriter {
 public:
  // Starts with etUTF_8 and nltCRLF. A null stream raises EStreamError
  // "Stream not specified.".
  explicit TXmlOutputSource(TStream* stream, std::int32_t bufferSize = 4096);

  TdomEncodingType Encoding() const { return FEncoding; }
  // etUnknown raises ENot_Supported_Err "Encoding not supported error.".
  void SetEncoding(TdomEncodingType encoding);
  TdomNewLineType NewLine() const { return FNewLine; }
  void SetNewLine(TdomNewLineType newLine) { FNewLine = newLine; }

  // Markup: a character the encoding cannot hold, and in the Unicode forms
  // a lone surrogate, raises EWriteError "Invalid Character".
  void WriteRaw(std::u16string_view text);
  // Character data and attribute values: a character the encoding cannot
  // hold is written as a character reference (&#x20AC;); only a lone
  // surrogate raises EWriteError "Invalid Character".
  void WriteText(std::u16string_view text);
  // The byte order mark of the encoding: EF BB BF for UTF-8, U+FEFF in the
  // 16-bit forms, nothing for the single-byte code pages.
  void WriteByteOrderMark();

 private:
  void WriteSingleByte(std::u16string_view text, bool asText);
  void WriteUTF8(std::u16string_view text);
  void WriteUTF16(std::u16string_view text, bool bigEndian);
  void WriteUCS2Text(std::u16string_view text);
  void WriteCharRef(char32_t code, bool sixteenBit);
  void WriteNewLine();
  // The code page's byte of an ASCII character of markup.
  std::uint8_t AsciiByte(unsigned char c) const;

  // For a code page, the bytes of the units 0 to FF, -1 where it has none;
  // the rarer units above are looked up one by one.
  std::array<std::int16_t, 256> FLowBytes{};
  TdomEncodingType FEncoding = etUTF_8;
  TdomNewLineType FNewLine = nltCRLF;
};
