// The document reader's scanner: a state machine over the characters of an
// input source, and the splitting of tags, processing instructions and
// document type declarations into events.

#include "xml/io/parser/document_reader.h"

#include "base/exception.h"
#include "unicode/utf16.h"
#include "xml/core/internal/error_codes.h"
#include "xml/core/internal/xml_chars.h"
#include "xml/core/name_value_list.h"
#include "xml/core/xml_names.h"
#include "xml/io/sources/input_source.h"

namespace {

enum class TScanState : std::uint8_t {
  Idle,
  Text,
  Reference,
  EntityName,
  CharRef,
  DecimalDigits,
  HexDigits,
  Markup,
  ProcessingInstruction,
  Comment,
  CDATA,
  Doctype,
};

inline void AppendCodePoint(std::u16string& s, std::int32_t c) {
  if (c > 0xFFFF) {
    s.push_back(HighSurrogateOf(static_cast<char32_t>(c)));
    s.push_back(LowSurrogateOf(static_cast<char32_t>(c)));
  } else {
    s.push_back(static_cast<char16_t>(c));
  }
}

// Appends plain characters to buffer until one needs the full path (it is
// left in c) or the input ends (false).
inline bool TakePlain(TXmlInputSource* source, std::u16string& buffer, std::int32_t& c,
                      const TdomAsciiSet& stops) {
  source->AppendPlainRun(buffer, stops);
  return source->NextChar(c);
}

// ">" stops too: after "]]" it ends character data that must not hold "]]>".
constexpr TdomAsciiSet kTextStops{'<', '&', '>'};

// The value of a character reference's digits, or -1 when they do not
// convert. Values beyond the code space stop early so nothing overflows.
std::int32_t CharRefValue(const std::u16string& digits, bool hex) {
  if (digits.empty()) return -1;
  std::int32_t value = 0;
  for (char16_t d : digits) {
    int v;
    if (d >= u'0' && d <= u'9') {
      v = d - u'0';
    } else if (hex && d >= u'a' && d <= u'f') {
      v = d - u'a' + 10;
    } else if (hex && d >= u'A' && d <= u'F') {
      v = d - u'A' + 10;
    } else {
      return -1;
    }
    value = value * (hex ? 16 : 10) + v;
    if (value > 0x10FFFF) return -1;
  }
  return value;
}

// The index of the first unit of text from i on (at most its size) that
// is white space or also; eight units at a time where the processor allows.
std::size_t FindSpaceOr(const std::u16string& text, std::size_t i, char16_t also) {
  const char16_t* p = text.data();
  const std::size_t n = text.size();
#if defined(__SSE2__)
  // White space lies below 0x21; compared signed with the top bit flipped.
  const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i limit = _mm_set1_epi16(static_cast<short>(0x21 ^ 0x8000));
  const __m128i mark = _mm_set1_epi16(static_cast<short>(also));
  auto hits = [&](std::size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    return _mm_movemask_epi8(
        _mm_or_si128(_mm_cmplt_epi16(_mm_xor_si128(v, flip), limit), _mm_cmpeq_epi16(v, mark)));
  };
  // A hit is a candidate (below 0x21 lie other controls too); the loop
  // below decides from there on.
  int bits = 0;
  for (; i + 8 <= n; i += 8) {
    if ((bits = hits(i)) != 0) break;
  }
  // Fewer than eight left: the block that ends with the text, overlapping
  // the units already passed, when the text holds eight or more.
  if (!bits && i < n && n >= 8) {
    bits = hits(n - 8) >> (2 * (8 - (n - i)));
    if (!bits) return n;
  }
  if (bits) i += static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bits)) / 2);
#endif
  while (i < n && p[i] != also && !CharIsSpace(p[i])) ++i;
  return i;
}

// The index of the first unit from i on that is unit, or the text's size;
// eight units at a time where the processor allows.
std::size_t FindUnit(const std::u16string& text, std::size_t i, char16_t unit) {
  const char16_t* p = text.data();
  const std::size_t n = text.size();
#if defined(__SSE2__)
  const __m128i mark = _mm_set1_epi16(static_cast<short>(unit));
  auto hits = [&](std::size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(v, mark));
  };
  for (; i + 8 <= n; i += 8) {
    if (const int bits = hits(i))
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bits)) / 2);
  }
  // As FindSpaceOr ends.
  if (i < n && n >= 8) {
    const int bits = hits(n - 8) >> (2 * (8 - (n - i)));
    return bits ? i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bits)) / 2) : n;
  }
#endif
  while (i < n && p[i] != unit) ++i;
  return i;
}

// The states of the document type declaration's collector.
struct TDoctypeScan {
  bool singleQuote = false;
  bool doubleQuote = false;
  bool inSubset = false;
  std::u16string_view awaited;  // "?>" or "-->" while inside a PI or comment
};

}  // namespace

TXmlStandardDocReader::TXmlStandardDocReader()
    : FAttributes(std::make_unique<TdomNameValueList>()) {
  FAttributes->SetSorted(true);
}

TXmlStandardDocReader::~TXmlStandardDocReader() = default;

void TXmlStandardDocReader::ClearPrefixStack() { FPrefixStack.clear(); }

// One run of Scan over a source: the scanner's state, and one step per
// state that takes the character c.
struct TXmlStandardDocReader::TScanRun {
  TScanRun(TXmlStandardDocReader& reader, TXmlInputSource* source)
      : Reader(reader), Source(source), Locator(source->Locator()) {}

  TXmlStandardDocReader& Reader;
  TXmlInputSource* Source;
  TdomInputSourceLocator* Locator;
  TScanState State = TScanState::Idle;
  std::u16string Buffer;
  std::u16string Digits;
  TDoctypeScan Doctype;
  bool SingleQuote = false;
  bool DoubleQuote = false;
  bool Go = true;
  std::int32_t C = 0;
  // Set by a fast loop that read a character it leaves to the full path.
  bool Reuse = false;
  bool AtEnd = false;
  // Where the characters written as such begin in Buffer, after the last
  // character reference: "]]>" counts only among them.
  std::size_t LiteralFrom = 0;
  // The position of the "&" that opened the reference being read.
  std::int32_t AmpLine = 0;
  std::int32_t AmpColumn = 0;
  // The reader's string a tag's text is taken into after the "<" in
  // Buffer, while it is read and sent; and how many units of its end
  // ("/>" or ">") were cut off before it was sent.
  std::u16string* DirectText = nullptr;
  int DirectTail = 0;

  // Appends plain characters until one needs the full path.
  void TakePlainRun(const TdomAsciiSet& stops) {
    Reuse = TakePlain(Source, Buffer, C, stops);
    AtEnd = !Reuse;
  }
  // Character data up to the next character that needs the full path; the
  // "<" that usually ends it opens the markup here, without a trip
  // through Run (it is a character, so Run would report nothing for it).
  void TakeText() {
    TakePlainRun(kTextStops);
    if (Reuse && C == '<') {
      Reuse = false;
      OpenMarkup();
    }
  }
  // The "<" after character data.
  void OpenMarkup() {
    if (!Buffer.empty()) Go = Reader.SendPCDATA(Locator, Buffer);
    Locator->MarkStart();
    StartMarkup();
    TakeTag();
  }
  // After "<": what begins with neither "!" nor "?" is a tag, whose run
  // starts at once, as Markup would start it after that first character.
  void TakeTag() {
    char16_t next;
    if (Go && Source->PeekUnit(next) && next != u'!' && next != u'?') TagRun();
  }
  void StartMarkup() {
    Buffer.assign(1, u'<');
    SingleQuote = DoubleQuote = false;
    State = TScanState::Markup;
  }
  void EndPiece() {
    Buffer.clear();
    State = TScanState::Idle;
  }

  void Step() {
    switch (State) {
      case TScanState::Idle:
        return Idle();
      case TScanState::Text:
        return Text();
      case TScanState::Reference:
        return Reference();
      case TScanState::EntityName:
        return EntityName();
      case TScanState::CharRef:
        return CharRef();
      case TScanState::DecimalDigits:
      case TScanState::HexDigits:
        return CharRefDigits();
      case TScanState::Markup:
        return Markup();
      case TScanState::ProcessingInstruction:
        return ProcessingInstruction();
      case TScanState::Comment:
        return Comment();
      case TScanState::CDATA:
        return CDATA();
      case TScanState::Doctype:
        return DoctypeDeclaration();
    }
  }

  void Idle() {
    Locator->MarkStart();
    if (C == '<') {
      StartMarkup();
      TakeTag();
    } else if (C == '&') {
      AmpLine = Locator->StartLine();
      AmpColumn = Locator->StartColumn();
      State = TScanState::Reference;
    } else {
      Buffer.clear();
      LiteralFrom = 0;
      Reader.FTextHasCharacterReference = false;
      AppendCodePoint(Buffer, C);
      State = TScanState::Text;
      TakeText();
    }
  }

  void Text() {
    if (C == '&') {
      AmpLine = Locator->EndLine();
      AmpColumn = Locator->EndColumn();
      State = TScanState::Reference;
    } else if (C == '<') {
      OpenMarkup();
    } else {
      if (C == '>' && Buffer.size() >= LiteralFrom + 2 && Buffer.ends_with(u"]]")) {
        Locator->MarkStartAt(Locator->EndLine(), Locator->EndColumn() - 2);
        Go = Reader.ReportError(ecInvalidCharacter, Locator, u"]]>");
        if (!Go) return;
      }
      // The bulk of character data: take plain characters in one loop.
      AppendCodePoint(Buffer, C);
      TakeText();
    }
  }

  void Reference() {
    if (C == '#') {
      State = TScanState::CharRef;
      return;
    }
    if (!Buffer.empty()) {
      Go = Reader.SendPCDATA(Locator, Buffer);
      Buffer.clear();
    }
    AppendCodePoint(Buffer, C);
    Locator->MarkStartAt(AmpLine, AmpColumn);
    State = TScanState::EntityName;
  }

  void EntityName() {
    if (C == ';') {
      Go = Reader.SendEntityRef(Locator, Buffer);
      EndPiece();
    } else {
      AppendCodePoint(Buffer, C);
    }
  }

  void CharRef() {
    Digits.clear();
    if (C == 'x') {
      State = TScanState::HexDigits;
    } else {
      AppendCodePoint(Digits, C);
      State = TScanState::DecimalDigits;
    }
  }

  void CharRefDigits() {
    if (C != ';') {
      AppendCodePoint(Digits, C);
      return;
    }
    const bool hex = State == TScanState::HexDigits;
    std::int32_t value = CharRefValue(Digits, hex);
    const std::u16string written = (hex ? u"&#x" : u"&#") + Digits + u";";
    if (value >= 0 && CharIsXmlChar(static_cast<char32_t>(value))) {
      if (Reader.FDocumentMode && Reader.FDepth == 0) {
        // Only markup and white space may stand outside the root, and a
        // reference is neither, whatever character it gives.
        Locator->MarkStartAt(AmpLine, AmpColumn);
        Go = Reader.ReportError(ecCharactersOutsideRootElement, Locator, written);
      }
      if (Buffer.empty()) Reader.FTextHasCharacterReference = false;
      AppendCodePoint(Buffer, value);
      LiteralFrom = Buffer.size();
      Reader.FTextHasCharacterReference = true;
    } else {
      Locator->MarkStartAt(AmpLine, AmpColumn);
      Go = Reader.ReportError(ecInvalidCharacterReference, Locator, written);
    }
    Digits.clear();
    State = TScanState::Text;
  }

  void Markup() {
    AppendCodePoint(Buffer, C);
    const std::size_t n = Buffer.size();
    if (n == 2 && Buffer == u"<?") {
      State = TScanState::ProcessingInstruction;
    } else if (n == 4 && Buffer == u"<!--") {
      State = TScanState::Comment;
    } else if (n == 9 && Buffer == u"<![CDATA[") {
      State = TScanState::CDATA;
    } else if (n == 9 && Buffer == u"<!DOCTYPE") {
      Doctype = TDoctypeScan();
      State = TScanState::Doctype;
    } else if (C == '\'') {
      if (!DoubleQuote) SingleQuote = !SingleQuote;
    } else if (C == '"') {
      if (!SingleQuote) DoubleQuote = !DoubleQuote;
    } else if (C != '>' && (n >= 9 || Buffer[1] != u'!')) {
      // Past the special openings (all of them begin with "<!" once "<?"
      // has gone its own way): the rest of the tag in one loop.
      TagRun();
    } else if (C == '>' && !SingleQuote && !DoubleQuote) {
      Tag(n);
    }
  }

  // The rest of a tag past its opening, up to its ">" outside quoted
  // literals, in one run as Markup would take it character by character; a
  // character that needs the full path goes back to Run. A tag right after
  // it is taken as Idle and TakeTag would take it.
  void TagRun() {
    // With only the "<" of a tag in Buffer, its text goes straight into the
    // string it is sent in.
    bool direct = Buffer.size() == 1;
    if (!direct) [[unlikely]] {
      if (!BufferedTag()) return;
    }
    for (;;) {
      if (direct && !DirectTag()) return;
      direct = true;
      char16_t next;
      if (!Go || !Source->PeekUnit(next) || next != u'<') return;
      Source->NextChar(C);
      Locator->MarkStart();
      StartMarkup();
      if (!Source->PeekUnit(next) || next == u'!' || next == u'?') return;
    }
  }

  // A tag whose opening Markup took character by character: true when it
  // was closed and sent.
  bool BufferedTag() {
    char16_t quote = SingleQuote ? u'\'' : DoubleQuote ? u'"' : 0;
    const bool closed = Source->AppendMarkupRun<'>'>(Buffer, quote);
    SingleQuote = quote == u'\'';
    DoubleQuote = quote == u'"';
    if (!closed) {
      Reuse = Source->NextChar(C);
      AtEnd = !Reuse;
      return false;
    }
    Tag(Buffer.size());
    return true;
  }

  // The tag after the "<" in Buffer, taken into the reader's tag text and
  // sent as Tag would send it, without the copy from Buffer: true when it
  // was closed and sent. A tag that does not close here goes back to
  // Buffer, as Markup would have collected it.
  bool DirectTag() {
    std::u16string& text = Reader.FTagText;
    text.clear();
    DirectText = &text;
    DirectTail = 0;
    char16_t quote = 0;
    if (!Source->AppendMarkupRun<'>'>(text, quote)) {
      DirectText = nullptr;
      Buffer.append(text);
      SingleQuote = quote == u'\'';
      DoubleQuote = quote == u'"';
      Reuse = Source->NextChar(C);
      AtEnd = !Reuse;
      return false;
    }
    // text is Buffer after its "<", up to and with the ">".
    const std::size_t n = text.size();
    if (n >= 2 && text[0] == u'/') {
      std::size_t end = n - 1;
      while (end > 1 && CharIsSpace(text[end - 1])) --end;
      Reader.FTagName.clear();
      Reader.FTagName.append(text.data() + 1, end - 1);
      Go = Reader.SendEndTag(Locator, Reader.FTagName);
    } else if (n >= 2 && text[n - 2] == u'/') {
      text.resize(n - 2);
      DirectTail = 2;
      Go = Reader.SendEmptyElementTag(Locator, text);
    } else {
      text.resize(n - 1);
      DirectTail = 1;
      Go = Reader.SendStartTag(Locator, text);
    }
    DirectText = nullptr;
    EndPiece();
    return true;
  }

  // What the scanner has collected of the piece it reads, for a record
  // made when the input cannot be decoded.
  std::u16string PieceText() const {
    std::u16string piece = Buffer;
    if (DirectText) {
      piece.append(*DirectText);
      // The tag was sent: its text lost the "/>" or ">" that closed it.
      if (DirectTail == 2) piece.push_back(u'/');
      if (DirectTail > 0) piece.push_back(u'>');
    }
    return piece;
  }

  // The tag in Buffer (n units, "<" to ">") sent as an end, empty-element
  // or start tag.
  void Tag(std::size_t n) {
    if (n >= 3 && Buffer[1] == u'/') {
      std::size_t end = n - 1;
      while (end > 2 && CharIsSpace(Buffer[end - 1])) --end;
      Reader.FTagName.assign(Buffer, 2, end - 2);
      Go = Reader.SendEndTag(Locator, Reader.FTagName);
    } else if (n >= 3 && Buffer[n - 2] == u'/') {
      Reader.FTagText.assign(Buffer, 1, n - 3);
      Go = Reader.SendEmptyElementTag(Locator, Reader.FTagText);
    } else {
      Reader.FTagText.assign(Buffer, 1, n - 2);
      Go = Reader.SendStartTag(Locator, Reader.FTagText);
    }
    EndPiece();
  }

  void ProcessingInstruction() {
    AppendCodePoint(Buffer, C);
    // At least "<?" and "?>" apart: "<?>" does not close itself.
    if (C == '>' && Buffer.size() >= 4 && Buffer[Buffer.size() - 2] == u'?') {
      Go = Reader.SendProcessingInstruction(Locator, Buffer.substr(2, Buffer.size() - 4));
      EndPiece();
    }
  }

  void Comment() {
    AppendCodePoint(Buffer, C);
    if (C == '>' && Buffer.size() >= 7 && Buffer.ends_with(u"-->")) {
      std::u16string data = Buffer.substr(4, Buffer.size() - 7);
      Go = Reader.SendComment(Locator, data);
      EndPiece();
    }
  }

  void CDATA() {
    AppendCodePoint(Buffer, C);
    if (C == '>' && Buffer.size() >= 12 && Buffer.ends_with(u"]]>")) {
      std::u16string data = Buffer.substr(9, Buffer.size() - 12);
      Go = Reader.SendCDATA(Locator, data);
      EndPiece();
    }
  }

  // The document type declaration is collected whole: quoted literals, and
  // processing instructions and comments in the internal subset, may hold
  // the "]" and ">" that would otherwise end it.
  void DoctypeDeclaration() {
    AppendCodePoint(Buffer, C);
    if (!Doctype.awaited.empty()) {
      if (Buffer.ends_with(Doctype.awaited)) Doctype.awaited = {};
      return;
    }
    if (C == '\'') {
      if (!Doctype.doubleQuote) Doctype.singleQuote = !Doctype.singleQuote;
      return;
    }
    if (C == '"') {
      if (!Doctype.singleQuote) Doctype.doubleQuote = !Doctype.doubleQuote;
      return;
    }
    if (Doctype.singleQuote || Doctype.doubleQuote) return;
    if (Doctype.inSubset) {
      if (Buffer.ends_with(u"<?")) {
        Doctype.awaited = u"?>";
        return;
      }
      if (Buffer.ends_with(u"<!--")) {
        Doctype.awaited = u"-->";
        return;
      }
    }
    if (C == '[') {
      Doctype.inSubset = true;
    } else if (C == ']') {
      Doctype.inSubset = false;
    } else if (C == '>' && !Doctype.inSubset) {
      Go = Reader.SendDoctype(Locator, Buffer);
      EndPiece();
    }
  }

  // At the end of the input: the last text goes out; any other unfinished
  // piece fails the scan.
  void Finish() {
    if (State == TScanState::Text) {
      if (!Buffer.empty()) Go = Reader.SendPCDATA(Locator, Buffer);
      return;
    }
    if (State == TScanState::Idle) return;
    // Also a bare "&" or "&#..." at the very end, which leaves the text
    // buffer empty.
    std::u16string piece = Buffer;
    if (State == TScanState::Reference) piece += u"&";
    if (State == TScanState::CharRef) piece += u"&#";
    if (State == TScanState::DecimalDigits) piece += u"&#" + Digits;
    if (State == TScanState::HexDigits) piece += u"&#x" + Digits;
    Reader.ReportError(ecInvalidCharacter, Locator, piece);
    // Truncated input is never a success, whatever an error event asks.
    Go = false;
  }

  bool Run() {
    while (Go && !AtEnd) {
      if (!Reuse && !Source->NextChar(C)) break;
      Reuse = false;
      if (!CharIsXmlChar(static_cast<char32_t>(C))) {
        Locator->MarkStart();
        Go = Reader.ReportError(ecInvalidCharacter, Locator, u"");
        if (!Go) break;
      }
      Step();
    }
    if (Go) Finish();
    return Go;
  }
};

bool TXmlStandardDocReader::Scan(TXmlInputSource* source) {
  TScanRun run(*this, source);
  const TdomInputSourceLocator* outerLocator = FScanLocator;
  FScanLocator = run.Locator;
  bool go = false;
  try {
    go = run.Run();
  } catch (const EConvertError&) {
    ReportError(ecInvalidCharacter, run.Locator, run.PieceText());
    go = false;
  } catch (...) {
    FScanLocator = outerLocator;
    ClearPrefixStack();
    throw;
  }
  FScanLocator = outerLocator;
  ClearPrefixStack();
  return go;
}

bool TXmlStandardDocReader::SendProcessingInstruction(const TdomLocator* locator,
                                                      const std::u16string& content) {
  if (!NextHandler()) return true;
  std::u16string target;
  std::u16string data;
  // The data runs from the first character after the blanks that follow
  // the target up to the "?>": white space at its end belongs to it.
  std::size_t i = 0;
  while (i < content.size() && !CharIsSpace(content[i])) ++i;
  target.assign(content, 0, i);
  while (i < content.size() && CharIsSpace(content[i])) ++i;
  data.assign(content, i);
  return NextHandler()->ProcessingInstruction(this, locator, target, data);
}

bool TXmlStandardDocReader::SendComment(const TdomLocator* locator, std::u16string& data) {
  return NextHandler() ? NextHandler()->Comment(this, locator, data) : true;
}

bool TXmlStandardDocReader::SendCDATA(const TdomLocator* locator, std::u16string& data) {
  return NextHandler() ? NextHandler()->CDATA(this, locator, data) : true;
}

bool TXmlStandardDocReader::SendPCDATA(const TdomLocator* locator, std::u16string& data) {
  return NextHandler() ? NextHandler()->PCDATA(this, locator, data) : true;
}

bool TXmlStandardDocReader::SendStartDocument(const TdomLocator* locator,
                                              const std::u16string& version,
                                              const std::u16string& encodingName,
                                              TdomStandalone standalone) {
  ClearPrefixStack();
  if (!NextHandler()) return true;
  std::u16string v = version;
  std::u16string e = encodingName;
  return NextHandler()->StartDocument(this, locator, v, e, standalone);
}

bool TXmlStandardDocReader::SendStartDocumentFragment(const TdomLocator* locator,
                                                      const std::u16string& version,
                                                      const std::u16string& encodingName,
                                                      TdomStandalone standalone) {
  ClearPrefixStack();
  if (!NextHandler()) return true;
  std::u16string v = version;
  std::u16string e = encodingName;
  return NextHandler()->StartDocumentFragment(this, locator, v, e, standalone);
}

bool TXmlStandardDocReader::SendStartTagName(const TdomLocator* locator,
                                             const std::u16string& tagText,
                                             std::u16string& tagName) {
  TdomNameValueList* list = FAttributes.get();
  // Emptied after every tag; a tag without attributes leaves it empty.
  if (list->Count() > 0) list->Empty();
  FCurrentTag = &tagText;
  FTagLine = locator ? locator->StartLine() : -1;
  FTagColumn = locator ? locator->StartColumn() : -1;
  if (locator && locator == FScanLocator) {
    FTagTabWidth = FScanLocator->TabWidth();
  } else if (auto* follower = dynamic_cast<const TdomInputSourceLocator*>(locator)) {
    FTagTabWidth = follower->TabWidth();
  }
  bool go = (FPrefixMapping || FSuppressXmlns) ? ParseAttributesNS(locator, tagText, list, tagName)
                                               : ParseAttributes(locator, tagText, list, tagName);
  if (go) go = NextHandler()->StartElement(this, locator, tagName, list);
  FCurrentTag = nullptr;
  if (go) ++FDepth;
  if (list->Count() > 0) list->Empty();
  return go;
}

// Asked only when a record is made: the tag's attributes are walked again
// as ParseTag walks them, and the characters before the one found advance
// the position from the tag's "<".
bool TXmlStandardDocReader::AttributeStart(std::u16string_view name, std::int32_t& line,
                                           std::int32_t& column) const {
  if (!FCurrentTag || FTagLine < 0) return false;
  const std::u16string& text = *FCurrentTag;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && !CharIsSpace(text[i])) ++i;
  std::size_t found = std::u16string::npos;
  while (i < n && found == std::u16string::npos) {
    while (i < n && CharIsSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < n && !CharIsSpace(text[i]) && text[i] != u'=') ++i;
    if (std::u16string_view(text).substr(start, i - start) == name) {
      found = start;
      break;
    }
    while (i < n && text[i] != u'"' && text[i] != u'\'') ++i;
    if (i >= n) break;
    const std::size_t close = text.find(text[i], i + 1);
    if (close == std::u16string::npos) break;
    i = close + 1;
  }
  if (found == std::u16string::npos) return false;
  return TagOffsetPosition(found, line, column);
}

bool TXmlStandardDocReader::TagOffsetPosition(std::size_t offset, std::int32_t& line,
                                              std::int32_t& column) const {
  if (!FCurrentTag || FTagLine < 0 || offset >= FCurrentTag->size()) return false;
  const std::u16string& text = *FCurrentTag;
  line = FTagLine;
  column = FTagColumn;
  // text[0] follows the "<" at (FTagLine, FTagColumn).
  for (std::size_t k = 0; k <= offset; ++k) {
    if (k > 0 && text[k - 1] == u'\n') {
      ++line;
      column = 0;
    }
    column += text[k] == u'\t' ? FTagTabWidth : 1;
  }
  return true;
}

bool TXmlStandardDocReader::ReportInTag(TdomErrorCode code, const TdomLocator* locator,
                                        const std::u16string& tagText, std::size_t offset,
                                        const std::u16string& text) {
  std::int32_t line = 0;
  std::int32_t column = 0;
  if (&tagText == FCurrentTag && TagOffsetPosition(offset, line, column)) {
    TdomLocator place(line, column, line, column, -1, nullptr,
                      locator ? locator->Uri() : std::u16string());
    return ReportError(code, &place, text);
  }
  return ReportError(code, locator, text);
}

bool TXmlStandardDocReader::SendStartTag(const TdomLocator* locator,
                                         const std::u16string& tagText) {
  if (!NextHandler()) return true;
  return SendStartTagName(locator, tagText, FTagName);
}

bool TXmlStandardDocReader::ParseAttributes(const TdomLocator* locator,
                                            const std::u16string& tagText, TdomNameValueList* list,
                                            std::u16string& tagName) {
  return ParseTag(locator, tagText, list, tagName, false);
}

bool TXmlStandardDocReader::ParseAttributesNS(const TdomLocator* locator,
                                              const std::u16string& tagText,
                                              TdomNameValueList* list, std::u16string& tagName) {
  return ParseTag(locator, tagText, list, tagName, true);
}

bool TXmlStandardDocReader::ParseTag(const TdomLocator* locator, const std::u16string& tagText,
                                     TdomNameValueList* list, std::u16string& tagName,
                                     bool withNS) {
  const std::size_t n = tagText.size();
  std::size_t i = FindSpaceOr(tagText, 0, u' ');
  tagName.assign(tagText, 0, i);
  auto skipSpace = [&] {
    while (i < n && CharIsSpace(tagText[i])) ++i;
  };
  skipSpace();
  std::vector<std::u16string>* prefixes = nullptr;
  if (withNS && FPrefixMapping) {
    FPrefixStack.emplace_back();
    prefixes = &FPrefixStack.back();
  }
  while (i < n) {
    // Name and value are views into the tag text; the list copies them into
    // strings it keeps between tags.
    std::size_t nameStart = i;
    i = FindSpaceOr(tagText, i, u'=');
    const std::u16string_view name(tagText.data() + nameStart, i - nameStart);
    skipSpace();
    if (i >= n || tagText[i] != u'=')
      return ReportInTag(ecMissingEqualitySign, locator, tagText, nameStart, std::u16string(name));
    ++i;
    skipSpace();
    if (i >= n || (tagText[i] != u'"' && tagText[i] != u'\'')) {
      return ReportInTag(ecMissingQuotationMarks, locator, tagText, nameStart,
                         std::u16string(name));
    }
    char16_t quote = tagText[i++];
    std::size_t valueStart = i;
    i = FindUnit(tagText, i, quote);
    if (i >= n)
      return ReportInTag(ecMissingQuotationMarks, locator, tagText, nameStart,
                         std::u16string(name));
    const std::u16string_view value(tagText.data() + valueStart, i - valueStart);
    ++i;
    bool declaration = false;
    std::u16string_view prefix;
    if (withNS) {
      if (name == u"xmlns") {
        declaration = true;
      } else if (name.size() > 6 && name.substr(0, 6) == u"xmlns:") {
        declaration = true;
        prefix = name.substr(6);
      }
    }
    if (declaration && FPrefixMapping) {
      prefixes->emplace_back(prefix);
      if (!SendStartPrefixMapping(locator, std::u16string(prefix), std::u16string(value))) {
        return false;
      }
    }
    if (!declaration || !FSuppressXmlns) {
      int found;
      if (list->Count() > 0 && list->FindOfName(name, found))
        return ReportInTag(ecDoubleAttributeName, locator, tagText, nameStart,
                           std::u16string(name));
      list->AddCopy(name, value);
    }
    if (i < n && !CharIsSpace(tagText[i])) {
      return ReportInTag(ecMissingWhiteSpace, locator, tagText, i, std::u16string(tagText, i));
    }
    skipSpace();
  }
  return true;
}

bool TXmlStandardDocReader::SendStartPrefixMapping(const TdomLocator* locator,
                                                   const std::u16string& prefix,
                                                   const std::u16string& uri) {
  if (!NextHandler()) return true;
  std::u16string p = prefix;
  std::u16string u = uri;
  return NextHandler()->StartPrefixMapping(this, locator, p, u);
}

bool TXmlStandardDocReader::SendEndDocument(const TdomLocator* locator) {
  return NextHandler() ? NextHandler()->EndDocument(this, locator) : true;
}

bool TXmlStandardDocReader::SendEndDocumentFragment(const TdomLocator* locator) {
  return NextHandler() ? NextHandler()->EndDocumentFragment(this, locator) : true;
}

bool TXmlStandardDocReader::SendEndTag(const TdomLocator* locator, const std::u16string& tagName) {
  if (FDepth > 0) --FDepth;
  if (!NextHandler()) return true;
  // The scanner's own name buffer goes on as it is; others are copied,
  // since handlers may change what they are given.
  bool go;
  if (&tagName == &FTagName) {
    go = NextHandler()->EndElement(this, locator, FTagName);
  } else {
    std::u16string name = tagName;
    go = NextHandler()->EndElement(this, locator, name);
  }
  if (!go) return false;
  return SendEndPrefixMappings(locator);
}

bool TXmlStandardDocReader::SendEndPrefixMappings(const TdomLocator* locator) {
  if (!FPrefixMapping || FPrefixStack.empty()) return true;
  // Most elements declare no prefix.
  if (FPrefixStack.back().empty()) {
    FPrefixStack.pop_back();
    return true;
  }
  std::vector<std::u16string> prefixes = std::move(FPrefixStack.back());
  FPrefixStack.pop_back();
  if (!NextHandler()) return true;
  for (auto it = prefixes.rbegin(); it != prefixes.rend(); ++it) {
    if (!NextHandler()->EndPrefixMapping(this, locator, *it)) return false;
  }
  return true;
}

bool TXmlStandardDocReader::SendEmptyElementTag(const TdomLocator* locator,
                                                const std::u16string& tagText) {
  if (!NextHandler()) return true;
  // The name goes to the end tag in the reader's own buffer, uncopied.
  if (!SendStartTagName(locator, tagText, FTagName)) return false;
  return SendEndTag(locator, FTagName);
}

bool TXmlStandardDocReader::SendEntityRef(const TdomLocator* locator, const std::u16string& name) {
  if (!NextHandler()) return true;
  std::u16string n = name;
  return NextHandler()->EntityRef(this, locator, n);
}

// The declaration text begins at the locator's start; the subset's "["
// lies as far into it as the characters before it advance a locator.
void TXmlStandardDocReader::NoteSubsetStart(const TdomLocator* locator,
                                            const std::u16string& text) {
  if (!locator || locator->StartLine() < 0) return;
  std::int32_t tabWidth = 1;
  if (auto* follower = dynamic_cast<const TdomInputSourceLocator*>(locator))
    tabWidth = follower->TabWidth();
  char16_t quote = 0;
  std::int32_t line = locator->StartLine();
  std::int32_t column = locator->StartColumn();
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char16_t previous = text[i - 1];
    if (previous == u'\n') {
      ++line;
      column = 0;
    }
    column += text[i] == u'\t' ? tabWidth : 1;
    const char16_t ch = text[i];
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == u'"' || ch == u'\'') {
      quote = ch;
    } else if (ch == u'[') {
      FSubsetLine = line;
      FSubsetColumn = column;
      return;
    }
  }
}

bool TXmlStandardDocReader::InternalSubsetStart(std::int32_t& line, std::int32_t& column) const {
  if (FSubsetLine < 0) return false;
  line = FSubsetLine;
  column = FSubsetColumn;
  return true;
}

bool TXmlStandardDocReader::SendDoctype(const TdomLocator* locator,
                                        const std::u16string& declarationText) {
  const std::u16string& text = declarationText;
  if (text.size() < 11 || text.compare(0, 9, u"<!DOCTYPE") != 0 || text.back() != u'>' ||
      !CharIsSpace(text[9])) {
    return ReportError(ecInvalidDoctypeDeclaration, locator, text);
  }
  std::u16string content = TrimWhiteSpace(std::u16string_view(text).substr(10, text.size() - 11));
  // The first "[" outside a quoted literal opens the internal subset.
  std::size_t bracket = std::u16string::npos;
  char16_t quote = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    char16_t ch = content[i];
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == u'"' || ch == u'\'') {
      quote = ch;
    } else if (ch == u'[') {
      bracket = i;
      break;
    }
  }
  std::u16string head = content;
  std::u16string subset;
  FSubsetLine = FSubsetColumn = -1;
  if (bracket != std::u16string::npos) {
    NoteSubsetStart(locator, text);
    head = content.substr(0, bracket);
    std::u16string rest = TrimWhiteSpace(std::u16string_view(content).substr(bracket));
    if (rest.size() < 2 || rest.front() != u'[' || rest.back() != u']') {
      return ReportError(ecInvalidDoctypeDeclaration, locator, text);
    }
    subset = rest.substr(1, rest.size() - 2);
  }
  std::u16string name;
  std::u16string externalId;
  SplitAtWhiteSpace(TrimWhiteSpace(head), name, externalId);
  if (!MatchesName(name)) return ReportError(ecInvalidDoctypeDeclaration, locator, text);
  std::u16string pubId;
  std::u16string sysId;
  if (!externalId.empty()) {
    std::u16string notation;
    if (!ParseExternalId(externalId, false, pubId, sysId, notation)) {
      return ReportError(ecInvalidDoctypeDeclaration, locator, text);
    }
  }
  if (!NextHandler()) return true;
  return NextHandler()->Doctype(this, locator, name, pubId, sysId, subset);
}

void TXmlStandardDocReader::Reset() {
  ClearPrefixStack();
  if (NextHandler()) NextHandler()->Reset();
}

bool TXmlStandardDocReader::ParseDocument(TXmlInputSource* source) {
  try {
    const TdomLocator* locator = source->Locator();
    FDocumentMode = true;
    FDepth = 0;
    bool go =
        SendStartDocument(locator, source->Version(), source->EncodingName(), source->Standalone());
    if (go) go = Scan(source);
    if (go) go = SendEndDocument(locator);
    return go;
  } catch (...) {
    Reset();
    throw;
  }
}

bool TXmlStandardDocReader::ParseFragment(TXmlInputSource* source) {
  try {
    const TdomLocator* locator = source->Locator();
    FDocumentMode = false;
    FDepth = 0;
    bool go = SendStartDocumentFragment(locator, source->Version(), source->EncodingName(),
                                        source->Standalone());
    if (go) go = Scan(source);
    if (go) go = SendEndDocumentFragment(locator);
    return go;
  } catch (...) {
    Reset();
    throw;
  }
}
