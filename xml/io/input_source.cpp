#include "xml/io/input_source.h"

#include <algorithm>
#include <cstring>

#include "base/exception.h"
#include "unicode/codecs.h"
#include "unicode/encoding_registry.h"
#include "xml/io/code_page_cache.h"

// ---------------------------------------------------------------------------
// TdomCustomReader

TdomCustomReader::TdomCustomReader(TStream* stream, std::int32_t bufferSize)
    : FStream(stream), FBuffer(static_cast<std::size_t>(std::max<std::int32_t>(bufferSize, 16))) {}

TdomCustomReader::~TdomCustomReader() {
  try {
    DiscardBuffer();
  } catch (...) {
    // A stream that cannot seek back only loses its position.
  }
}

bool TdomCustomReader::ReadBytes(void* destination, std::int64_t n) {
  return ReadSome(destination, n) == n;
}

std::int64_t TdomCustomReader::ReadSome(void* destination, std::int64_t n) {
  auto* out = static_cast<std::uint8_t*>(destination);
  std::int64_t got = 0;
  while (got < n) {
    if (FCount > 0) {
      std::int64_t take = std::min<std::int64_t>(FCount, n - got);
      std::memcpy(out + got, FBuffer.data() + FIndex, static_cast<std::size_t>(take));
      FIndex += static_cast<std::int32_t>(take);
      FCount -= static_cast<std::int32_t>(take);
      got += take;
      continue;
    }
    if (!FStream) break;
    std::int64_t read;
    if (n - got >= static_cast<std::int64_t>(FBuffer.size())) {
      // Large reads bypass the buffer.
      read = FStream->Read(out + got, n - got);
      if (read > 0) got += read;
    } else {
      read = FStream->Read(FBuffer.data(), static_cast<std::int64_t>(FBuffer.size()));
      FIndex = 0;
      FCount = read > 0 ? static_cast<std::int32_t>(read) : 0;
    }
    if (read <= 0) break;
  }
  return got;
}

std::int64_t TdomCustomReader::Position() const {
  return FStream ? FStream->Position() - FCount : 0;
}

void TdomCustomReader::SetPosition(std::int64_t position) {
  FIndex = 0;
  FCount = 0;
  if (FStream) FStream->SetPosition(position);
}

void TdomCustomReader::DiscardBuffer() {
  if (FCount > 0 && FStream) FStream->Seek(-static_cast<std::int64_t>(FCount), soFromCurrent);
  FIndex = 0;
  FCount = 0;
}

// ---------------------------------------------------------------------------
// Decoding

namespace {

enum class TByteForm { UTF8, UTF16LE, UTF16BE, UCS2, SingleByte };

// The smallest value of a UTF-8 sequence with k continuation bytes.
constexpr std::uint32_t kUTF8Minimum[] = {0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};

std::string PositionMessage(const char* prefix, std::int64_t position) {
  return std::string(prefix) + std::to_string(position);
}

}  // namespace

struct TXmlInputSource::TDecoderState {
  TByteForm Form = TByteForm::UTF8;
  TdomEncodingType Encoding = etUTF_8;
  const TdomByteDecodeTable* Table = nullptr;
  std::vector<std::uint8_t> Raw;  // bytes read from the stream, not yet decoded
  std::size_t RawCount = 0;
  std::int64_t RawOffset = 0;  // stream offset of Raw[0]
  bool StreamEnded = false;
  bool HasError = false;
  std::string ErrorMessage;
  std::int64_t BlockBytes = 0;  // the bytes the last decoded block came from

  TDecoderState(TdomEncodingType encoding, std::size_t chunk, std::int64_t offset)
      : Encoding(encoding), Raw(chunk + 8), RawOffset(offset) {
    switch (encoding) {
      case etUTF_8:
        Form = TByteForm::UTF8;
        break;
      case etUTF_16BE:
        Form = TByteForm::UTF16BE;
        break;
      case etUTF_16LE:
        Form = TByteForm::UTF16LE;
        break;
      case etISO_10646_UCS_2:
        Form = TByteForm::UCS2;
        break;
      default:
        Form = TByteForm::SingleByte;
        Table = ByteDecodeTableOf(encoding);
        if (!Table) Fail("Encoding scheme not supported.");
        break;
    }
  }

  void Fail(std::string message) {
    HasError = true;
    ErrorMessage = std::move(message);
  }

  // Reads the next chunk and decodes as much of it as forms whole
  // characters into out (room for Raw.size() units). Stops before the
  // first invalid sequence and records its error.
  std::size_t DecodeNext(TdomCustomReader& reader, char16_t* out) {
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

  bool Exhausted() const { return HasError || (StreamEnded && RawCount == 0); }

  std::size_t Decode(char16_t* out, std::size_t& consumed) {
    switch (Form) {
      case TByteForm::UTF8:
        return DecodeUTF8(out, consumed);
      case TByteForm::UTF16LE:
        return DecodeUTF16(out, consumed, false, false);
      case TByteForm::UTF16BE:
        return DecodeUTF16(out, consumed, true, false);
      case TByteForm::UCS2:
        return DecodeUTF16(out, consumed, false, true);
      case TByteForm::SingleByte:
        return DecodeSingleByte(out, consumed);
    }
    return 0;
  }

  std::size_t DecodeUTF8(char16_t* out, std::size_t& consumed) {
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
        out[n++] = static_cast<char16_t>(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) |
                                         (p[i + 2] & 0x3F));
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

  std::size_t DecodeUTF16(char16_t* out, std::size_t& consumed, bool bigEndian, bool ucs2) {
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

  std::size_t DecodeSingleByte(char16_t* out, std::size_t& consumed) {
    const std::uint8_t* p = Raw.data();
    std::size_t i = 0;
    for (; i < RawCount; ++i) {
      std::uint8_t b = p[i];
      if (!Table->Defined[b]) {
        // The codec's own message names the code page and the byte.
        try {
          DecoderOf(Encoding)(b);
          Fail("Invalid character code error.");
        } catch (const Exception& e) {
          Fail(e.Message());
        }
        break;
      }
      out[i] = Table->Unit[b];
    }
    consumed = i;
    return i;
  }

  // The bytes the unit came from: UTF-8 counts a surrogate pair as four
  // bytes on its high unit.
  int BytesOf(char16_t unit) const {
    switch (Form) {
      case TByteForm::UTF8:
        if (unit < 0x80) return 1;
        if (unit < 0x800) return 2;
        if (unit >= 0xD800 && unit <= 0xDBFF) return 4;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return 0;
        return 3;
      case TByteForm::SingleByte:
        return 1;
      default:
        return 2;
    }
  }
};

// ---------------------------------------------------------------------------
// TXmlInputSource

namespace {

bool IsXmlSpace(std::int32_t c) { return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0D; }

bool IsAsciiLetter(std::int32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsAsciiDigit(std::int32_t c) { return c >= '0' && c <= '9'; }

// A character that would continue a processing-instruction target after
// "<?xml", as in "<?xml-stylesheet".
bool ContinuesName(std::int32_t c) {
  return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == ':' ||
         c >= 0x80;
}

bool EqualsIgnoringAsciiCase(const std::u16string& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != static_cast<char16_t>(y)) return false;
  }
  return true;
}

constexpr std::size_t kMinimumChunk = 4096;

// A declaration that does not follow the grammar.
struct TMalformed {};

}  // namespace

TXmlInputSource::TXmlInputSource(TStream* stream, std::u16string publicId, std::u16string systemId,
                                 std::int32_t bufferSize, std::int32_t tabWidth)
    : TdomCustomReader(stream, bufferSize),
      FPublicId(std::move(publicId)),
      FSystemId(std::move(systemId)) {
  if (!stream) throw EStreamError("Stream not specified.");
  std::size_t chunk = std::max<std::size_t>(kMinimumChunk, static_cast<std::size_t>(BufferSize()));
  FUnits.resize(chunk + 8);
  DetectByteOrderMark();
  if (FByteOrderMarkLength >= 0) ScanDeclaration();
  FLocator = std::make_unique<TdomInputSourceLocator>(this, tabWidth);
}

TXmlInputSource::~TXmlInputSource() {
  try {
    // Leave the stream at the first character not read.
    SetPosition(Position());
  } catch (...) {
  }
}

void TXmlInputSource::RestartAt(std::int64_t position) {
  SetPosition(position);
  FDecoder = std::make_unique<TDecoderState>(FEncoding, FUnits.size() - 8, position);
  FUnitIndex = 0;
  FUnitCount = 0;
  FBlockStart = position;
  FPositionIndex = 0;
  FPositionByte = position;
}

void TXmlInputSource::DetectByteOrderMark() {
  std::int64_t start = TdomCustomReader::Position();
  std::uint8_t bytes[3] = {0, 0, 0};
  FEncoding = etUTF_8;
  FByteOrderMarkLength = 0;
  if (!ReadBytes(bytes, 2)) {
    // Too short to hold a declaration.
    FByteOrderMarkLength = -1;
    FDeclarationType = DT_NO_DECLARATION;
    FContentStart = start;
    RestartAt(start);
    return;
  }
  if (bytes[0] == 0xEF && bytes[1] == 0xBB) {
    if (ReadBytes(bytes + 2, 1) && bytes[2] == 0xBF) FByteOrderMarkLength = 3;
  } else if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
    FEncoding = etUTF_16LE;
    FByteOrderMarkLength = 2;
  } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
    FEncoding = etUTF_16BE;
    FByteOrderMarkLength = 2;
    FByteOrderMarkBigEndian = true;
  }
  FContentStart = start + FByteOrderMarkLength;
  RestartAt(FContentStart);
}

void TXmlInputSource::ScanDeclaration() {
  const std::int64_t afterMark = FContentStart;
  const TdomEncodingType markEncoding = FEncoding;
  std::int32_t c = -1;
  // The next character with line ends folded, -1 at the end.
  auto next = [this, &c]() {
    if (!NextCodePoint(c)) {
      c = -1;
      return;
    }
    if (c == 0x0D) {
      c = 0x0A;
      if ((FUnitIndex < FUnitCount || FillUnits(false)) && FUnits[FUnitIndex] == 0x0A) {
        ++FUnitIndex;
      }
    }
  };
  auto skipSpace = [&]() {
    while (IsXmlSpace(c)) next();
  };
  // Matches a word starting at the current character.
  auto match = [&](const char* word) {
    for (const char* w = word; *w; ++w) {
      if (c != *w) return false;
      next();
    }
    return true;
  };
  auto equalsAndQuote = [&](std::int32_t& quote) {
    skipSpace();
    if (c != '=') return false;
    next();
    skipSpace();
    if (c != '"' && c != '\'') return false;
    quote = c;
    next();
    return true;
  };

  FVersion.clear();
  FEncodingName.clear();
  FStandalone = STANDALONE_UNSPECIFIED;
  bool malformed = false;
  try {
    next();
    if (!match("<?xml") ||
        (ContinuesName(c) && c != 'v' && c != 'e')) {  // a processing instruction
      FDeclarationType = DT_NO_DECLARATION;
      RestartAt(afterMark);
      return;
    }
    FDeclarationType = DT_XML_OR_TEXT_DECLARATION;
    skipSpace();
    std::int32_t quote = 0;
    if (c == 'v') {
      if (!match("version") || !equalsAndQuote(quote)) throw TMalformed();
      while (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '.' || c == ':' || c == '-') {
        FVersion += static_cast<char16_t>(c);
        next();
      }
      if (FVersion.empty() || c != quote) throw TMalformed();
      next();
      skipSpace();
    } else {
      FDeclarationType = DT_TEXT_DECLARATION;
    }
    if (c == 'e') {
      if (!match("encoding") || !equalsAndQuote(quote) || !IsAsciiLetter(c)) {
        throw TMalformed();
      }
      while (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '.' || c == '_' || c == '-') {
        FEncodingName += static_cast<char16_t>(c);
        next();
      }
      if (c != quote) throw TMalformed();
      next();
      skipSpace();
    } else if (FDeclarationType == DT_TEXT_DECLARATION) {
      throw TMalformed();
    } else {
      FDeclarationType = DT_XML_DECLARATION;
    }
    if (c == 's') {
      if (FDeclarationType == DT_TEXT_DECLARATION) throw TMalformed();
      FDeclarationType = DT_XML_DECLARATION;
      if (!match("standalone") || !equalsAndQuote(quote)) throw TMalformed();
      if (c == 'y' && match("yes")) {
        FStandalone = STANDALONE_YES;
      } else if (c == 'n' && match("no")) {
        FStandalone = STANDALONE_NO;
      } else {
        throw TMalformed();
      }
      if (c != quote) throw TMalformed();
      next();
      skipSpace();
    }
    if (c != '?') throw TMalformed();
    next();
    if (c != '>') throw TMalformed();
  } catch (const TMalformed&) {
    malformed = true;
  } catch (const Exception&) {
    malformed = true;  // bytes that do not decode
  }
  if (malformed) {
    FHasMalformedDeclaration = true;
    FEncoding = markEncoding;
    FContentStart = afterMark;
    RestartAt(afterMark);
    return;
  }
  FContentStart = Position();
  ResolveDeclaredEncoding();
  RestartAt(FContentStart);
}

void TXmlInputSource::ResolveDeclaredEncoding() {
  if (FEncodingName.empty()) return;
  std::string name(FEncodingName.begin(), FEncodingName.end());  // ASCII by the scan
  TdomEncodingType declared = EncodingTypeOfName(name);
  if (declared == etUnknown) {
    FHasEncodingConflict = true;
    return;
  }
  switch (FByteOrderMarkLength) {
    case 3:
      FHasEncodingConflict = declared != etUTF_8;
      break;
    case 2:
      if (EqualsIgnoringAsciiCase(FEncodingName, "UTF-16")) {
        // Names no byte order; the mark gives it.
        declared = FByteOrderMarkBigEndian ? etUTF_16BE : etUTF_16LE;
      } else if (FByteOrderMarkBigEndian) {
        FHasEncodingConflict = declared != etUTF_16BE;
      } else {
        FHasEncodingConflict = declared != etUTF_16LE && declared != etISO_10646_UCS_2;
      }
      break;
    default:
      break;
  }
  FEncoding = declared;
}

bool TXmlInputSource::FillUnits(bool raiseError) {
  TDecoderState& d = *FDecoder;
  for (;;) {
    FBlockStart += d.BlockBytes;
    d.BlockBytes = 0;
    FUnitIndex = 0;
    FUnitCount = 0;
    FPositionIndex = 0;
    FPositionByte = FBlockStart;
    if (!d.Exhausted()) {
      FUnitCount = static_cast<std::int32_t>(d.DecodeNext(*this, FUnits.data()));
      if (FUnitCount > 0) return true;
      continue;
    }
    if (d.HasError && raiseError) throw EConvertError(d.ErrorMessage);
    return false;
  }
}

std::int64_t TXmlInputSource::Position() {
  if (!FDecoder) return TdomCustomReader::Position();
  if (FPositionIndex > FUnitIndex) {
    FPositionIndex = 0;
    FPositionByte = FBlockStart;
  }
  const TDecoderState& d = *FDecoder;
  if (d.Form == TByteForm::UTF8) {
    for (; FPositionIndex < FUnitIndex; ++FPositionIndex) {
      FPositionByte += d.BytesOf(FUnits[FPositionIndex]);
    }
    return FPositionByte;
  }
  return FBlockStart + static_cast<std::int64_t>(FUnitIndex) * d.BytesOf(0);
}

void TXmlInputSource::GetContentText(std::u16string& text) {
  text.clear();
  const std::int64_t saved = TdomCustomReader::Position();
  try {
    SetPosition(FContentStart);
    TDecoderState d(FEncoding, FUnits.size() - 8, FContentStart);
    // No more units than bytes; half as many in the 16-bit forms.
    std::int64_t bytes = Stream()->Size() - FContentStart;
    if (bytes > 0) text.reserve(static_cast<std::size_t>(d.BytesOf(0) == 2 ? bytes / 2 : bytes));
    std::vector<char16_t> block(d.Raw.size());
    while (!d.Exhausted()) {
      std::size_t n = d.DecodeNext(*this, block.data());
      text.append(block.data(), n);
    }
    if (d.HasError) throw EConvertError(d.ErrorMessage);
  } catch (...) {
    try {
      SetPosition(saved);
    } catch (...) {
    }
    throw EConvertError("Invalid character code error.");
  }
  SetPosition(saved);
}
