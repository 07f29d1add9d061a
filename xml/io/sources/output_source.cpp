#include "xml/io/sources/output_source.h"

#include <algorithm>
#include <cstring>

#include "base/exception.h"
#include "xml/core/dom_exception.h"

namespace {

constexpr const char* kInvalidCharacter = "Invalid Character";

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Checked before anything is written, so a failed piece writes nothing:
// a lone surrogate has no UTF-8 form, and in UTF-16 it would make a file
// that no reader accepts.
void RefuseLoneSurrogates(std::u16string_view text) {
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    if (!IsSurrogate(text[i])) continue;
    if (!IsHigh(text[i]) || i + 1 >= size || !IsLow(text[i + 1])) {
      throw EWriteError(kInvalidCharacter);
    }
    ++i;
  }
}

// "&#x", upper-case hexadecimal digits without leading zeros, ";".
std::size_t FormatCharRef(char32_t code, char* out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char digits[8];
  std::size_t count = 0;
  do {
    digits[count++] = kDigits[code & 0xF];
    code >>= 4;
  } while (code != 0);
  std::size_t n = 0;
  out[n++] = '&';
  out[n++] = '#';
  out[n++] = 'x';
  while (count > 0) out[n++] = digits[--count];
  out[n++] = ';';
  return n;
}

}  // namespace

EUnwritableCharacter::EUnwritableCharacter(char32_t code)
    : EWriteError(kInvalidCharacter), FCode(code) {}

// ---------------------------------------------------------------------------
// TdomCustomWriter

TdomCustomWriter::TdomCustomWriter(TStream* stream, std::int32_t bufferSize)
    : FBuffer(static_cast<std::size_t>(std::max<std::int32_t>(bufferSize, 64))), FStream(stream) {}

TdomCustomWriter::~TdomCustomWriter() {
  try {
    Flush();
  } catch (...) {
    // Reported to callers that flush before destroying the writer.
  }
}

void TdomCustomWriter::WriteBytes(const void* source, std::int64_t n) {
  if (n <= 0) return;
  if (FCount + n > static_cast<std::int64_t>(FBuffer.size())) {
    Flush();
    if (n > static_cast<std::int64_t>(FBuffer.size())) {
      if (FStream) FStream->WriteBuffer(source, n);
      return;
    }
  }
  std::memcpy(FBuffer.data() + FCount, source, static_cast<std::size_t>(n));
  FCount += static_cast<std::int32_t>(n);
}

void TdomCustomWriter::Flush() {
  if (FCount == 0) return;
  std::int32_t count = FCount;
  FCount = 0;
  if (FStream) FStream->WriteBuffer(FBuffer.data(), count);
}

// ---------------------------------------------------------------------------
// TXmlOutputSource

TXmlOutputSource::TXmlOutputSource(TStream* stream, std::int32_t bufferSize)
    : TdomCustomWriter(stream, bufferSize) {
  if (!stream) throw EStreamError("Stream not specified.");
}

void TXmlOutputSource::SetEncoding(TdomEncodingType encoding) {
  if (encoding == etUnknown || encoding >= kEncodingTypeCount ||
      (IsSingleByteEncoding(encoding) && !EncoderOf(encoding))) {
    throw ENot_Supported_Err("Encoding not supported error.");
  }
  if (IsSingleByteEncoding(encoding) && encoding != FEncoding) {
    for (int unit = 0; unit < 256; ++unit) {
      FLowBytes[unit] =
          static_cast<std::int16_t>(TryEncodeSingleByte(encoding, static_cast<char32_t>(unit)));
    }
  }
  FEncoding = encoding;
}

void TXmlOutputSource::WriteRaw(std::u16string_view text) {
  switch (FEncoding) {
    case etUTF_8:
      WriteUTF8(text);
      break;
    case etUTF_16BE:
      RefuseLoneSurrogates(text);
      WriteUTF16(text, true);
      break;
    case etUTF_16LE:
      RefuseLoneSurrogates(text);
      WriteUTF16(text, false);
      break;
    case etISO_10646_UCS_2:
      if (std::any_of(text.begin(), text.end(), IsSurrogate)) throw EWriteError(kInvalidCharacter);
      WriteUTF16(text, false);
      break;
    default:
      WriteSingleByte(text, false);
      break;
  }
}

void TXmlOutputSource::WriteText(std::u16string_view text) {
  switch (FEncoding) {
    case etUTF_8:
    case etUTF_16BE:
    case etUTF_16LE:
      WriteRaw(text);
      break;
    case etISO_10646_UCS_2:
      WriteUCS2Text(text);
      break;
    default:
      WriteSingleByte(text, true);
      break;
  }
}

void TXmlOutputSource::WriteByteOrderMark() {
  static constexpr std::uint8_t kUTF8[] = {0xEF, 0xBB, 0xBF};
  switch (FEncoding) {
    case etUTF_8:
      WriteBytes(kUTF8, 3);
      break;
    case etUTF_16BE:
    case etUTF_16LE:
    case etISO_10646_UCS_2:
      WriteUTF16(u"\uFEFF", FEncoding == etUTF_16BE);
      break;
    default:
      break;
  }
}

std::uint8_t TXmlOutputSource::AsciiByte(unsigned char c) const {
  // A page without the character keeps the ASCII byte.
  return FLowBytes[c] >= 0 ? static_cast<std::uint8_t>(FLowBytes[c]) : c;
}

void TXmlOutputSource::WriteNewLine() {
  // CR and LF go through the code page like any character, so that pages
  // whose line feed is not byte 0A (the EBCDIC ones) get their own bytes.
  Reserve(2);
  if (FNewLine != ntlLF) FBuffer[FCount++] = AsciiByte(0x0D);
  if (FNewLine != ntlCR) FBuffer[FCount++] = AsciiByte(0x0A);
}

void TXmlOutputSource::WriteCharRef(char32_t code, bool sixteenBit) {
  char ref[16];
  std::size_t n = FormatCharRef(code, ref);
  if (sixteenBit) {
    for (std::size_t i = 0; i < n; ++i) {
      Reserve(2);
      FBuffer[FCount++] = static_cast<std::uint8_t>(ref[i]);
      FBuffer[FCount++] = 0;
    }
    return;
  }
  Reserve(static_cast<std::int32_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    FBuffer[FCount++] = AsciiByte(static_cast<unsigned char>(ref[i]));
  }
}

void TXmlOutputSource::WriteSingleByte(std::u16string_view text, bool asText) {
  const std::int16_t* low = FLowBytes.data();
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    char16_t unit = text[i];
    if (unit == 0x0A) {
      WriteNewLine();
      continue;
    }
    if (unit < 0x100 && low[unit] >= 0) {
      Reserve(1);
      FBuffer[FCount++] = static_cast<std::uint8_t>(low[unit]);
      continue;
    }
    if (IsSurrogate(unit)) {
      if (!asText || !IsHigh(unit) || i + 1 >= size || !IsLow(text[i + 1])) {
        throw EWriteError(kInvalidCharacter);
      }
      char32_t code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                      (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      WriteCharRef(code, false);
      ++i;
      continue;
    }
    const int byte = unit >= 0x100 ? TryEncodeSingleByte(FEncoding, unit) : -1;
    if (byte >= 0) {
      Reserve(1);
      FBuffer[FCount++] = static_cast<std::uint8_t>(byte);
    } else if (asText) {
      WriteCharRef(unit, false);
    } else {
      throw EUnwritableCharacter(unit);
    }
  }
}

void TXmlOutputSource::WriteUTF8(std::u16string_view text) {
  RefuseLoneSurrogates(text);
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    char16_t unit = text[i];
    Reserve(4);
    std::uint8_t* out = FBuffer.data() + FCount;
    if (unit < 0x80) {
      // A run of ASCII as far as the free space allows.
      std::size_t room = FBuffer.size() - static_cast<std::size_t>(FCount);
      std::size_t k = 0;
      while (k < room && i + k < size && text[i + k] < 0x80) {
        out[k] = static_cast<std::uint8_t>(text[i + k]);
        ++k;
      }
      FCount += static_cast<std::int32_t>(k);
      i += k - 1;
      continue;
    }
    if (unit < 0x80) {
      out[0] = static_cast<std::uint8_t>(unit);
      FCount += 1;
    } else if (unit < 0x800) {
      out[0] = static_cast<std::uint8_t>(0xC0 | (unit >> 6));
      out[1] = static_cast<std::uint8_t>(0x80 | (unit & 0x3F));
      FCount += 2;
    } else if (IsHigh(unit)) {
      char32_t code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                      (static_cast<char32_t>(text[++i]) - 0xDC00);
      out[0] = static_cast<std::uint8_t>(0xF0 | (code >> 18));
      out[1] = static_cast<std::uint8_t>(0x80 | ((code >> 12) & 0x3F));
      out[2] = static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F));
      out[3] = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
      FCount += 4;
    } else {
      out[0] = static_cast<std::uint8_t>(0xE0 | (unit >> 12));
      out[1] = static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F));
      out[2] = static_cast<std::uint8_t>(0x80 | (unit & 0x3F));
      FCount += 3;
    }
  }
}

void TXmlOutputSource::WriteUTF16(std::u16string_view text, bool bigEndian) {
  const char16_t* unit = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    Reserve(2);
    // As many units as the free space holds, without a check per unit.
    std::size_t run = std::min(left, (FBuffer.size() - static_cast<std::size_t>(FCount)) / 2);
    std::uint8_t* out = FBuffer.data() + FCount;
    for (std::size_t k = 0; k < run; ++k) {
      auto high = static_cast<std::uint8_t>(unit[k] >> 8);
      auto low = static_cast<std::uint8_t>(unit[k] & 0xFF);
      out[2 * k] = bigEndian ? high : low;
      out[2 * k + 1] = bigEndian ? low : high;
    }
    FCount += static_cast<std::int32_t>(2 * run);
    unit += run;
    left -= run;
  }
}

void TXmlOutputSource::WriteUCS2Text(std::u16string_view text) {
  const std::size_t size = text.size();
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (!IsSurrogate(text[i])) continue;
    if (!IsHigh(text[i]) || i + 1 >= size || !IsLow(text[i + 1])) {
      throw EWriteError(kInvalidCharacter);
    }
    WriteUTF16(text.substr(runStart, i - runStart), false);
    WriteCharRef(0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) +
                     (static_cast<char32_t>(text[i + 1]) - 0xDC00),
                 true);
    ++i;
    runStart = i + 1;
  }
  WriteUTF16(text.substr(runStart), false);
}
