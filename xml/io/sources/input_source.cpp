#include "xml/io/sources/input_source.h"

#include <algorithm>
#include <cstring>

#include "base/ascii_text.h"
#include "base/exception.h"
#include "unicode/codecs.h"
#include "unicode/encoding_registry.h"
#include "xml/io/sources/internal/byte_decoder.h"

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
  FTabWidth = tabWidth;
  if (FByteOrderMarkLength >= 0) ScanDeclaration();
  FLocator = std::make_unique<TdomInputSourceLocator>(this, tabWidth);
  FLocator->StartAfter(FDeclarationLines, FDeclarationColumn);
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
  FDecoder = std::make_unique<TdomByteDecoder>(FEncoding, FUnits.size() - 8, position);
  FUnitIndex = 0;
  FUnitCount = 0;
  FBlockStart = position;
  FPositionIndex = 0;
  FPositionByte = position;
}

void TXmlInputSource::DetectByteOrderMark() {
  std::int64_t start = TdomCustomReader::Position();
  std::uint8_t bytes[4] = {0, 0, 0, 0};
  FEncoding = etUTF_8;
  FByteOrderMarkLength = 0;
  FUnmarkedUtf16 = false;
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
  } else if ((bytes[0] == 0x00 && bytes[1] == 0x3C) || (bytes[0] == 0x3C && bytes[1] == 0x00)) {
    // No mark, but "<?" in sixteen bits: the declaration, read in that byte
    // order, names the encoding (as XML's guide to autodetection says).
    if (ReadBytes(bytes + 2, 2)) {
      if (bytes[0] == 0x00 && bytes[2] == 0x00 && bytes[3] == 0x3F) {
        FEncoding = etUTF_16BE;
        FUnmarkedUtf16 = true;
        FByteOrderMarkBigEndian = true;
      } else if (bytes[1] == 0x00 && bytes[2] == 0x3F && bytes[3] == 0x00) {
        FEncoding = etUTF_16LE;
        FUnmarkedUtf16 = true;
      }
    }
  }
  FContentStart = start + FByteOrderMarkLength;
  RestartAt(FContentStart);
}

void TXmlInputSource::ScanDeclaration() {
  const std::int64_t afterMark = FContentStart;
  const TdomEncodingType markEncoding = FEncoding;
  std::int32_t c = -1;
  // The next character with line ends folded, -1 at the end.
  // Where the declaration ends, as a locator would count its characters:
  // the content's positions go on from there.
  std::int32_t lines = 0;
  std::int32_t column = 0;
  auto next = [this, &c, &lines, &column]() {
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
    if (c == 0x0A) {
      ++lines;
      column = 0;
    } else {
      column += c == 0x09 ? FTabWidth : 1;
    }
  };
  // Whether any white space was skipped.
  auto skipSpace = [&]() {
    bool skipped = false;
    while (IsXmlSpace(c)) {
      next();
      skipped = true;
    }
    return skipped;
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
    // Every pseudo-attribute is apart from what goes before it.
    bool spaced = skipSpace();
    std::int32_t quote = 0;
    if (c == 'v') {
      if (!spaced || !match("version") || !equalsAndQuote(quote)) throw TMalformed();
      while (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '.' || c == ':' || c == '-') {
        FVersion += static_cast<char16_t>(c);
        next();
      }
      if (FVersion.empty() || c != quote) throw TMalformed();
      next();
      spaced = skipSpace();
    } else {
      FDeclarationType = DT_TEXT_DECLARATION;
    }
    if (c == 'e') {
      if (!spaced || !match("encoding") || !equalsAndQuote(quote) || !IsAsciiLetter(c)) {
        throw TMalformed();
      }
      while (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '.' || c == '_' || c == '-') {
        FEncodingName += static_cast<char16_t>(c);
        next();
      }
      if (c != quote) throw TMalformed();
      next();
      spaced = skipSpace();
    } else if (FDeclarationType == DT_TEXT_DECLARATION) {
      throw TMalformed();
    } else {
      FDeclarationType = DT_XML_DECLARATION;
    }
    if (c == 's') {
      if (FDeclarationType == DT_TEXT_DECLARATION) throw TMalformed();
      FDeclarationType = DT_XML_DECLARATION;
      if (!spaced || !match("standalone") || !equalsAndQuote(quote)) throw TMalformed();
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
  FDeclarationLines = lines;
  FDeclarationColumn = column;
  ResolveDeclaredEncoding();
  RestartAt(FContentStart);
}

void TXmlInputSource::ResolveDeclaredEncoding() {
  if (FEncodingName.empty()) {
    // Sixteen-bit text without a mark must say what it is.
    if (FUnmarkedUtf16) FHasEncodingConflict = true;
    return;
  }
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
      if (FUnmarkedUtf16) {
        // The declaration must name a sixteen-bit encoding of the order found.
        if (EqualsIgnoringAsciiCase(FEncodingName, "UTF-16")) {
          declared = FByteOrderMarkBigEndian ? etUTF_16BE : etUTF_16LE;
        } else if (FByteOrderMarkBigEndian) {
          FHasEncodingConflict = declared != etUTF_16BE;
        } else {
          FHasEncodingConflict = declared != etUTF_16LE && declared != etISO_10646_UCS_2;
        }
      }
      break;
  }
  FEncoding = declared;
}

bool TXmlInputSource::FillUnits(bool raiseError) {
  TdomByteDecoder& d = *FDecoder;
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
  const TdomByteDecoder& d = *FDecoder;
  if (d.Form == TdomByteForm::UTF8) {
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
    TdomByteDecoder d(FEncoding, FUnits.size() - 8, FContentStart);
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

TdomInputSourceLocator::TdomInputSourceLocator(TXmlInputSource* source, std::int32_t tabWidth)
    : TdomLocator(1, 0, 1, 0, -1, nullptr, source ? source->SystemId() : std::u16string()),
      FInputSource(source),
      FTabWidth(tabWidth) {}

std::int64_t TdomInputSourceLocator::ByteNumber() const {
  return FInputSource ? FInputSource->Position() : -1;
}

std::u16string TdomInputSourceLocator::Uri() const {
  return FInputSource ? FInputSource->SystemId() : std::u16string();
}
