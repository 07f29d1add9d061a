#pragma once
// The byte side of XML reading: an input source turns a byte stream into
// code points. It detects the encoding from the byte order mark and the XML
// or text declaration, decodes the bytes in blocks into UTF-16 and hands out
// characters with line ends normalized, moving its locator as it goes.
//
// Byte forms of the Unicode members: etUTF_16BE is most significant byte
// first (byte order mark FE FF), etUTF_16LE and etISO_10646_UCS_2 least
// significant byte first (FF FE), the order of wide strings in memory. A
// plain "UTF-16" declaration takes the byte order of the byte order mark.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/stream.h"
#include "unicode/encoding_type.h"
#include "xml/core/locator.h"
#include "xml/dom/document.h"  // TdomStandalone

enum TdomDeclarationType : std::uint8_t {
  DT_XML_DECLARATION = 1,          // version, and no encoding or a standalone declaration
  DT_TEXT_DECLARATION = 2,         // encoding only
  DT_XML_OR_TEXT_DECLARATION = 3,  // version and encoding, no standalone
  DT_NO_DECLARATION = 4,
};

struct TdomByteDecoder;
class TXmlInputSource;

// Follows an input source. Columns count characters on the line, so the
// first character of every line, the first line included, is at column 1:
// a new locator stands at line 1 before the first character (column 0),
// and a line feed puts the column back to 0. ByteNumber follows the
// source; keep a position by copying the accessors' values (as TdomError
// does), not by slicing this object into a TdomLocator.
class TdomInputSourceLocator : public TdomLocator {
 public:
  TdomInputSourceLocator(TXmlInputSource* source, std::int32_t tabWidth);

  // The source's Position (-1 without a source) and SystemId.
  std::int64_t ByteNumber() const override;
  std::u16string Uri() const override;

  TXmlInputSource* InputSource() const { return FInputSource; }
  std::int32_t TabWidth() const { return FTabWidth; }

  // Moves over count characters that are neither tab nor line feed.
  void AdvanceColumns(std::int32_t count) { FEndColumn += count; }

  void Advance(char32_t code) {
    if (code == 0x0A) {
      ++FEndLine;
      FEndColumn = 0;
    } else if (code == 0x09) {
      FEndColumn += FTabWidth;
    } else {
      ++FEndColumn;
    }
  }

  // The locator starts behind text of that many line ends, its last line
  // that many columns long (the declaration read before the content).
  void StartAfter(std::int32_t lines, std::int32_t column) {
    FEndLine += lines;
    FEndColumn = column;
    MarkStart();
  }

  void MarkStart() {
    FStartLine = FEndLine;
#if defined(__GNUC__)
    // Two loads, not one of both fields: a column stored just before (the
    // usual case, the "<" of a tag) then reaches the load from the store
    // queue instead of stalling it until the store is written.
    asm volatile("" ::: "memory");
#endif
    FStartColumn = FEndColumn;
  }
  // A start noted earlier (the "&" of a reference read after the text
  // before it was sent).
  void MarkStartAt(std::int32_t line, std::int32_t column) {
    FStartLine = line;
    FStartColumn = column;
  }

 private:
  TXmlInputSource* FInputSource;
  std::int32_t FTabWidth;
};

// A buffered reader over a borrowed stream.
class TdomCustomReader {
 public:
  TdomCustomReader(TStream* stream, std::int32_t bufferSize);
  TdomCustomReader(const TdomCustomReader&) = delete;
  TdomCustomReader& operator=(const TdomCustomReader&) = delete;
  // Gives the unread buffered bytes back to the stream.
  virtual ~TdomCustomReader();

  // Exactly n bytes, false when the stream ends first.
  bool ReadBytes(void* destination, std::int64_t n);
  // Up to n bytes; fewer only at the end of the stream.
  std::int64_t ReadSome(void* destination, std::int64_t n);
  // The offset of the next byte to be delivered.
  std::int64_t Position() const;
  void SetPosition(std::int64_t position);
  // Seeks the stream back by the unread buffered bytes and empties the buffer.
  void DiscardBuffer();

  TStream* Stream() const { return FStream; }
  std::int32_t BufferSize() const { return static_cast<std::int32_t>(FBuffer.size()); }

 private:
  TStream* FStream;
  std::vector<std::uint8_t> FBuffer;
  std::int32_t FIndex = 0;
  std::int32_t FCount = 0;
};

// A set of ASCII characters, for the stops of TXmlInputSource::AppendPlainRun.
// The members from 0x20 on are also kept as a list for the eight-unit
// comparison, when there are at most four of them (Fits).
struct TdomAsciiSet {
  std::uint64_t Low = 0;   // 0x00-0x3F
  std::uint64_t High = 0;  // 0x40-0x7F
  char16_t Marks[4] = {};
  int MarkCount = 0;
  bool Fits = true;

  constexpr TdomAsciiSet(std::initializer_list<char> chars) {
    for (char c : chars) {
      const unsigned u = static_cast<unsigned char>(c) & 0x7F;
      const std::uint64_t bit = std::uint64_t{1} << (u & 63);
      std::uint64_t& half = u < 64 ? Low : High;
      if (half & bit) continue;
      half |= bit;
      if (u < 0x20) continue;
      if (MarkCount == 4) {
        Fits = false;
      } else {
        Marks[MarkCount++] = static_cast<char16_t>(u);
      }
    }
  }
  constexpr bool Contains(char16_t u) const { return ((u < 64 ? Low : High) >> (u & 63)) & 1; }
};

// The index of the first unit from i on (at most end) that is below 0x20,
// a surrogate or above, or in stops. Eight units at a time where the
// processor allows and stops holds at most four characters from 0x20 on.
inline std::int32_t SkipOrdinaryUnits(const char16_t* units, std::int32_t i, std::int32_t end,
                                      const TdomAsciiSet& stops) {
#if defined(__SSE2__)
  if (stops.Fits && i + 8 <= end) {
    // Compared as signed units with the top bit flipped: below 0x20 is
    // below -0x7FE0, from 0xD800 on is above 0x57FF.
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i low = _mm_set1_epi16(static_cast<short>(0x20 ^ 0x8000));
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xD7FF ^ 0x8000));
    const int markCount = stops.MarkCount;
    __m128i mark[4];
    for (int k = 0; k < 4; ++k)
      mark[k] = _mm_set1_epi16(static_cast<short>(stops.Marks[k < markCount ? k : 0]));
    const bool anyMark = markCount > 0;
    for (; i + 8 <= end; i += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
      const __m128i x = _mm_xor_si128(v, flip);
      __m128i hit = _mm_or_si128(_mm_cmplt_epi16(x, low), _mm_cmpgt_epi16(x, high));
      if (anyMark) {
        hit = _mm_or_si128(
            hit,
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, mark[0]), _mm_cmpeq_epi16(v, mark[1])),
                         _mm_or_si128(_mm_cmpeq_epi16(v, mark[2]), _mm_cmpeq_epi16(v, mark[3]))));
      }
      const int bits = _mm_movemask_epi8(hit);
      if (bits) return i + __builtin_ctz(static_cast<unsigned>(bits)) / 2;
    }
  }
#endif
  for (; i < end; ++i) {
    const char16_t u = units[i];
    if (u < 0x80 ? u < 0x20 || stops.Contains(u) : u >= 0xD800) break;
  }
  return i;
}

class TXmlInputSource : public TdomCustomReader {
 public:
  // Detects the encoding and scans the declaration at once; afterwards the
  // declaration fields are fixed and reading starts at ContentStart. A null
  // stream raises EStreamError "Stream not specified.".
  TXmlInputSource(TStream* stream, std::u16string publicId, std::u16string systemId,
                  std::int32_t bufferSize = 4096, std::int32_t tabWidth = 4);
  ~TXmlInputSource() override;

  TdomDeclarationType DeclarationType() const { return FDeclarationType; }
  TdomEncodingType Encoding() const { return FEncoding; }
  // As written in the declaration; empty when there is none.
  const std::u16string& EncodingName() const { return FEncodingName; }
  bool HasMalformedDeclaration() const { return FHasMalformedDeclaration; }
  bool HasEncodingConflict() const { return FHasEncodingConflict; }
  TdomInputSourceLocator* Locator() const { return FLocator.get(); }
  const std::u16string& PublicId() const { return FPublicId; }
  TdomStandalone Standalone() const { return FStandalone; }
  // Byte offset of the first byte after the declaration (after the byte
  // order mark when there is no declaration).
  std::int64_t ContentStart() const { return FContentStart; }
  const std::u16string& SystemId() const { return FSystemId; }
  const std::u16string& Version() const { return FVersion; }

  // Byte offset of the next character not yet delivered.
  std::int64_t Position();

  // The next code point as stored, without line-end normalization and
  // without moving the locator; false at the end with code -1. Decoding
  // errors raise EConvertError when the reading reaches the bad bytes.
  bool NextCodePoint(std::int32_t& code) {
    if (FUnitIndex == FUnitCount && !FillUnits(true)) {
      code = -1;
      return false;
    }
    code = TakeCodePoint();
    return true;
  }

  // The next code unit as stored, left unread; false at the end. Decoding
  // errors raise as in NextCodePoint.
  bool PeekUnit(char16_t& unit) {
    if (FUnitIndex == FUnitCount && !FillUnits(true)) return false;
    unit = FUnits[FUnitIndex];
    return true;
  }

  // The next character: CR LF and a lone CR both come out as one LF. Moves
  // the locator.
  bool NextChar(std::int32_t& code) {
    if (FUnitIndex == FUnitCount && !FillUnits(true)) {
      code = -1;
      return false;
    }
    code = TakeCodePoint();
    if (code == 0x0D) {
      code = 0x0A;
      if (FUnitIndex < FUnitCount || FillUnits(false)) {
        if (FUnits[FUnitIndex] == 0x0A) ++FUnitIndex;
      }
    }
    FLocator->Advance(static_cast<char32_t>(code));
    return true;
  }

  // Appends to text the characters up to the first one that needs NextChar's
  // full path or is in stops, moving the locator over them as NextChar
  // would; that character stays unread. The run takes XML characters of the
  // Basic Multilingual Plane below the surrogates, tab and line feed; a
  // carriage return, a surrogate or another control character ends it.
  void AppendPlainRun(std::u16string& text, const TdomAsciiSet& stops) {
    for (;;) {
      if (FUnitIndex == FUnitCount && !FillUnits(true)) return;
      const char16_t* units = FUnits.data();
      const std::int32_t start = FUnitIndex;
      std::int32_t i = start;
      while (i < FUnitCount) {
        const std::int32_t from = i;
        i = SkipOrdinaryUnits(units, i, FUnitCount, stops);
        FLocator->AdvanceColumns(i - from);
        if (i == FUnitCount) break;
        // A tab or a line feed goes on (unless stops holds it); whatever
        // else stopped the skip ends the run.
        const char16_t u = units[i];
        if ((u != 0x09 && u != 0x0A) || stops.Contains(u)) break;
        FLocator->Advance(u);
        ++i;
      }
      text.append(units + start, static_cast<std::size_t>(i - start));
      FUnitIndex = i;
      if (i < FUnitCount) return;
    }
  }

  // Appends to text the characters of markup up to and with the first
  // close outside a quoted literal, moving the locator as NextChar would;
  // quote is the quote of the literal open at the start and at the end (0
  // outside one). True when close was taken; false when the input ends or
  // a character that needs NextChar's full path (as in AppendPlainRun)
  // comes first, which stays unread.
  template <char close>
  bool AppendMarkupRun(std::u16string& text, char16_t& quote) {
    // The same stops inside a literal as outside, so that the comparison
    // is set up once; a stop that does not matter inside is passed over.
    static constexpr TdomAsciiSet kStops{close, '\'', '"'};
    for (;;) {
      if (FUnitIndex == FUnitCount && !FillUnits(true)) return false;
      const char16_t* units = FUnits.data();
      const std::int32_t start = FUnitIndex;
      std::int32_t i = start;
      bool closed = false;
      while (i < FUnitCount) {
        const std::int32_t from = i;
        i = SkipOrdinaryUnits(units, i, FUnitCount, kStops);
        FLocator->AdvanceColumns(i - from);
        if (i == FUnitCount) break;
        const char16_t u = units[i];
        if (u == 0x09 || u == 0x0A) {
          FLocator->Advance(u);
        } else if (u >= 0x20 && u < 0x80) {
          // A quote or close.
          FLocator->AdvanceColumns(1);
          if (quote) {
            if (u == quote) quote = 0;
          } else if (u == u'"' || u == u'\'') {
            quote = u;
          } else {
            closed = true;
            ++i;
            break;
          }
        } else {
          break;
        }
        ++i;
      }
      text.append(units + start, static_cast<std::size_t>(i - start));
      FUnitIndex = i;
      if (closed) return true;
      if (i < FUnitCount) return false;
    }
  }

  // The whole content from ContentStart to the end, line ends as stored,
  // without disturbing the reading position. Any decoding failure raises
  // EConvertError "Invalid character code error.".
  void GetContentText(std::u16string& text);

 private:
  std::int32_t TakeCodePoint() {
    char16_t unit = FUnits[FUnitIndex++];
    // A high surrogate is always followed by its low surrogate in the block.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      char16_t low = FUnits[FUnitIndex++];
      return 0x10000 + ((static_cast<std::int32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
    }
    return unit;
  }

  // Decodes the next block; false at the end of the input. A decoding error
  // found earlier is raised once the block before it is used up, unless
  // raiseError is false.
  bool FillUnits(bool raiseError);
  void DetectByteOrderMark();
  void ScanDeclaration();
  void ResolveDeclaredEncoding();
  void RestartAt(std::int64_t position);

  std::unique_ptr<TdomByteDecoder> FDecoder;
  TdomDeclarationType FDeclarationType = DT_NO_DECLARATION;
  TdomEncodingType FEncoding = etUTF_8;
  std::u16string FEncodingName;
  bool FHasMalformedDeclaration = false;
  bool FHasEncodingConflict = false;
  std::unique_ptr<TdomInputSourceLocator> FLocator;
  std::u16string FPublicId;
  TdomStandalone FStandalone = STANDALONE_UNSPECIFIED;
  std::int64_t FContentStart = 0;
  std::u16string FSystemId;
  std::u16string FVersion;

  // The byte order mark found: 0 none, else its length; and its byte order.
  int FByteOrderMarkLength = 0;
  bool FByteOrderMarkBigEndian = false;
  // Sixteen-bit text recognised by its first characters, without a mark.
  bool FUnmarkedUtf16 = false;
  // The declaration's extent in lines and the column it ends at (0, 0
  // without one), where the locator starts.
  std::int32_t FTabWidth = 1;
  std::int32_t FDeclarationLines = 0;
  std::int32_t FDeclarationColumn = 0;

  // The current block of decoded units.
  std::vector<char16_t> FUnits;
  std::int32_t FUnitIndex = 0;
  std::int32_t FUnitCount = 0;
  std::int64_t FBlockStart = 0;     // byte offset of FUnits[0]
  std::int32_t FPositionIndex = 0;  // a unit index whose byte offset is known
  std::int64_t FPositionByte = 0;
};
