// The document reader's scanner: a state machine over the characters of an
// input source, and the splitting of tags, processing instructions and
// document type declarations into events.

#include "xml/io/document_reader.h"

#include "base/exception.h"
#include "unicode/utf16.h"
#include "xml/core/error_codes.h"
#include "xml/core/name_value_list.h"
#include "xml/core/xml_chars.h"
#include "xml/core/xml_names.h"
#include "xml/io/input_source.h"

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
                      TdomAsciiSet stops) {
  source->AppendPlainRun(buffer, stops);
  return source->NextChar(c);
}

// ">" stops too: after "]]" it ends character data that must not hold "]]>".
constexpr TdomAsciiSet kTextStops{'<', '&', '>'};
constexpr TdomAsciiSet kTagStops{'>', '\'', '"'};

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

bool TXmlStandardDocReader::Scan(TXmlInputSource* source) {
  TdomInputSourceLocator* locator = source->Locator();
  TScanState state = TScanState::Idle;
  std::u16string buffer;
  std::u16string digits;
  TDoctypeScan doctype;
  bool singleQuote = false;
  bool doubleQuote = false;
  bool go = true;
  std::int32_t c = 0;
  // Set by a fast loop that read a character it leaves to the full path.
  bool reuse = false;
  bool atEnd = false;
  // Where the characters written as such begin in a text buffer, after the
  // last character reference: "]]>" counts only among them.
  std::size_t literalFrom = 0;
  // The position of the "&" that opened the reference being read.
  std::int32_t ampLine = 0;
  std::int32_t ampColumn = 0;
  try {
    while (go && !atEnd) {
      if (!reuse && !source->NextChar(c)) break;
      reuse = false;
      if (!CharIsXmlChar(static_cast<char32_t>(c))) {
        locator->MarkStart();
        go = ReportError(ecInvalidCharacter, locator, u"");
        if (!go) break;
      }
      switch (state) {
        case TScanState::Idle:
          locator->MarkStart();
          if (c == '<') {
            buffer.assign(1, u'<');
            singleQuote = doubleQuote = false;
            state = TScanState::Markup;
          } else if (c == '&') {
            ampLine = locator->StartLine();
            ampColumn = locator->StartColumn();
            state = TScanState::Reference;
          } else {
            buffer.clear();
            literalFrom = 0;
            AppendCodePoint(buffer, c);
            state = TScanState::Text;
            reuse = TakePlain(source, buffer, c, kTextStops);
            atEnd = !reuse;
          }
          break;
        case TScanState::Text:
          if (c == '&') {
            ampLine = locator->EndLine();
            ampColumn = locator->EndColumn();
            state = TScanState::Reference;
          } else if (c == '<') {
            if (!buffer.empty()) go = SendPCDATA(locator, buffer);
            buffer.assign(1, u'<');
            locator->MarkStart();
            singleQuote = doubleQuote = false;
            state = TScanState::Markup;
          } else {
            if (c == '>' && buffer.size() >= literalFrom + 2 && buffer.ends_with(u"]]")) {
              locator->MarkStartAt(locator->EndLine(), locator->EndColumn() - 2);
              go = ReportError(ecInvalidCharacter, locator, u"]]>");
              if (!go) break;
            }
            // The bulk of character data: take plain characters in one loop.
            AppendCodePoint(buffer, c);
            reuse = TakePlain(source, buffer, c, kTextStops);
            atEnd = !reuse;
          }
          break;
        case TScanState::Reference:
          if (c == '#') {
            state = TScanState::CharRef;
          } else {
            if (!buffer.empty()) {
              go = SendPCDATA(locator, buffer);
              buffer.clear();
            }
            AppendCodePoint(buffer, c);
            locator->MarkStartAt(ampLine, ampColumn);
            state = TScanState::EntityName;
          }
          break;
        case TScanState::EntityName:
          if (c == ';') {
            go = SendEntityRef(locator, buffer);
            buffer.clear();
            state = TScanState::Idle;
          } else {
            AppendCodePoint(buffer, c);
          }
          break;
        case TScanState::CharRef:
          digits.clear();
          if (c == 'x') {
            state = TScanState::HexDigits;
          } else {
            AppendCodePoint(digits, c);
            state = TScanState::DecimalDigits;
          }
          break;
        case TScanState::DecimalDigits:
        case TScanState::HexDigits:
          if (c == ';') {
            const bool hex = state == TScanState::HexDigits;
            std::int32_t value = CharRefValue(digits, hex);
            const std::u16string written = (hex ? u"&#x" : u"&#") + digits + u";";
            if (value >= 0 && CharIsXmlChar(static_cast<char32_t>(value))) {
              if (FDocumentMode && FDepth == 0) {
                // Only markup and white space may stand outside the root, and
                // a reference is neither, whatever character it gives.
                locator->MarkStartAt(ampLine, ampColumn);
                go = ReportError(ecCharactersOutsideRootElement, locator, written);
              }
              AppendCodePoint(buffer, value);
              literalFrom = buffer.size();
            } else {
              locator->MarkStartAt(ampLine, ampColumn);
              go = ReportError(ecInvalidCharacterReference, locator, written);
            }
            digits.clear();
            state = TScanState::Text;
          } else {
            AppendCodePoint(digits, c);
          }
          break;
        case TScanState::Markup: {
          AppendCodePoint(buffer, c);
          std::size_t n = buffer.size();
          if (n == 2 && buffer == u"<?") {
            state = TScanState::ProcessingInstruction;
            break;
          }
          if (n == 4 && buffer == u"<!--") {
            state = TScanState::Comment;
            break;
          }
          if (n == 9 && buffer == u"<![CDATA[") {
            state = TScanState::CDATA;
            break;
          }
          if (n == 9 && buffer == u"<!DOCTYPE") {
            doctype = TDoctypeScan();
            state = TScanState::Doctype;
            break;
          }
          if (c == '\'') {
            if (!doubleQuote) singleQuote = !singleQuote;
          } else if (c == '"') {
            if (!singleQuote) doubleQuote = !doubleQuote;
          } else if (c != '>' && (n >= 9 || buffer[1] != u'!')) {
            // Past the special openings (all of them begin with "<!" once "<?"
            // has gone its own way): take the tag's plain characters in one loop.
            reuse = TakePlain(source, buffer, c, kTagStops);
            atEnd = !reuse;
          } else if (c == '>' && !singleQuote && !doubleQuote) {
            if (n >= 3 && buffer[1] == u'/') {
              std::size_t end = n - 1;
              while (end > 2 && CharIsSpace(buffer[end - 1])) --end;
              FTagName.assign(buffer, 2, end - 2);
              go = SendEndTag(locator, FTagName);
            } else if (n >= 3 && buffer[n - 2] == u'/') {
              FTagText.assign(buffer, 1, n - 3);
              go = SendEmptyElementTag(locator, FTagText);
            } else {
              FTagText.assign(buffer, 1, n - 2);
              go = SendStartTag(locator, FTagText);
            }
            buffer.clear();
            state = TScanState::Idle;
          }
          break;
        }
        case TScanState::ProcessingInstruction:
          AppendCodePoint(buffer, c);
          // At least "<?" and "?>" apart: "<?>" does not close itself.
          if (c == '>' && buffer.size() >= 4 && buffer[buffer.size() - 2] == u'?') {
            go = SendProcessingInstruction(locator, buffer.substr(2, buffer.size() - 4));
            buffer.clear();
            state = TScanState::Idle;
          }
          break;
        case TScanState::Comment:
          AppendCodePoint(buffer, c);
          if (c == '>' && buffer.size() >= 7 && buffer.ends_with(u"-->")) {
            std::u16string data = buffer.substr(4, buffer.size() - 7);
            go = SendComment(locator, data);
            buffer.clear();
            state = TScanState::Idle;
          }
          break;
        case TScanState::CDATA:
          AppendCodePoint(buffer, c);
          if (c == '>' && buffer.size() >= 12 && buffer.ends_with(u"]]>")) {
            std::u16string data = buffer.substr(9, buffer.size() - 12);
            go = SendCDATA(locator, data);
            buffer.clear();
            state = TScanState::Idle;
          }
          break;
        case TScanState::Doctype:
          AppendCodePoint(buffer, c);
          if (!doctype.awaited.empty()) {
            if (buffer.ends_with(doctype.awaited)) doctype.awaited = {};
            break;
          }
          if (c == '\'') {
            if (!doctype.doubleQuote) doctype.singleQuote = !doctype.singleQuote;
            break;
          }
          if (c == '"') {
            if (!doctype.singleQuote) doctype.doubleQuote = !doctype.doubleQuote;
            break;
          }
          if (doctype.singleQuote || doctype.doubleQuote) break;
          if (doctype.inSubset) {
            if (buffer.ends_with(u"<?")) {
              doctype.awaited = u"?>";
              break;
            }
            if (buffer.ends_with(u"<!--")) {
              doctype.awaited = u"-->";
              break;
            }
          }
          if (c == '[') {
            doctype.inSubset = true;
          } else if (c == ']') {
            doctype.inSubset = false;
          } else if (c == '>' && !doctype.inSubset) {
            go = SendDoctype(locator, buffer);
            buffer.clear();
            state = TScanState::Idle;
          }
          break;
      }
    }
    if (go) {
      if (state == TScanState::Text) {
        if (!buffer.empty()) go = SendPCDATA(locator, buffer);
      } else if (state != TScanState::Idle) {
        // An unfinished piece: also a bare "&" or "&#..." at the very end,
        // which leaves the text buffer empty.
        std::u16string piece = buffer;
        if (state == TScanState::Reference) piece += u"&";
        if (state == TScanState::CharRef) piece += u"&#";
        if (state == TScanState::DecimalDigits) piece += u"&#" + digits;
        if (state == TScanState::HexDigits) piece += u"&#x" + digits;
        go = ReportError(ecInvalidCharacter, locator, piece);
        // Truncated input is never a success, whatever an error event asks.
        go = false;
      }
    }
  } catch (const EConvertError&) {
    ReportError(ecInvalidCharacter, locator, buffer);
    go = false;
  } catch (...) {
    ClearPrefixStack();
    throw;
  }
  ClearPrefixStack();
  return go;
}

bool TXmlStandardDocReader::SendProcessingInstruction(TdomLocator* locator,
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

bool TXmlStandardDocReader::SendComment(TdomLocator* locator, std::u16string& data) {
  return NextHandler() ? NextHandler()->Comment(this, locator, data) : true;
}

bool TXmlStandardDocReader::SendCDATA(TdomLocator* locator, std::u16string& data) {
  return NextHandler() ? NextHandler()->CDATA(this, locator, data) : true;
}

bool TXmlStandardDocReader::SendPCDATA(TdomLocator* locator, std::u16string& data) {
  return NextHandler() ? NextHandler()->PCDATA(this, locator, data) : true;
}

bool TXmlStandardDocReader::SendStartDocument(TdomLocator* locator, const std::u16string& version,
                                              const std::u16string& encodingName,
                                              TdomStandalone standalone) {
  ClearPrefixStack();
  if (!NextHandler()) return true;
  std::u16string v = version;
  std::u16string e = encodingName;
  return NextHandler()->StartDocument(this, locator, v, e, standalone);
}

bool TXmlStandardDocReader::SendStartDocumentFragment(TdomLocator* locator,
                                                      const std::u16string& version,
                                                      const std::u16string& encodingName,
                                                      TdomStandalone standalone) {
  ClearPrefixStack();
  if (!NextHandler()) return true;
  std::u16string v = version;
  std::u16string e = encodingName;
  return NextHandler()->StartDocumentFragment(this, locator, v, e, standalone);
}

bool TXmlStandardDocReader::SendStartTagName(TdomLocator* locator, const std::u16string& tagText,
                                             std::u16string& tagName) {
  TdomNameValueList* list = FAttributes.get();
  list->Empty();
  bool go = (FPrefixMapping || FSuppressXmlns) ? ParseAttributesNS(locator, tagText, list, tagName)
                                               : ParseAttributes(locator, tagText, list, tagName);
  if (go) go = NextHandler()->StartElement(this, locator, tagName, list);
  if (go) ++FDepth;
  list->Empty();
  return go;
}

bool TXmlStandardDocReader::SendStartTag(TdomLocator* locator, const std::u16string& tagText) {
  if (!NextHandler()) return true;
  return SendStartTagName(locator, tagText, FTagName);
}

bool TXmlStandardDocReader::ParseAttributes(TdomLocator* locator, const std::u16string& tagText,
                                            TdomNameValueList* list, std::u16string& tagName) {
  return ParseTag(locator, tagText, list, tagName, false);
}

bool TXmlStandardDocReader::ParseAttributesNS(TdomLocator* locator, const std::u16string& tagText,
                                              TdomNameValueList* list, std::u16string& tagName) {
  return ParseTag(locator, tagText, list, tagName, true);
}

bool TXmlStandardDocReader::ParseTag(TdomLocator* locator, const std::u16string& tagText,
                                     TdomNameValueList* list, std::u16string& tagName,
                                     bool withNS) {
  const std::size_t n = tagText.size();
  std::size_t i = 0;
  while (i < n && !CharIsSpace(tagText[i])) ++i;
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
    while (i < n && !CharIsSpace(tagText[i]) && tagText[i] != u'=') ++i;
    const std::u16string_view name(tagText.data() + nameStart, i - nameStart);
    skipSpace();
    if (i >= n || tagText[i] != u'=') return ReportError(ecMissingEqualitySign, locator, std::u16string(name));
    ++i;
    skipSpace();
    if (i >= n || (tagText[i] != u'"' && tagText[i] != u'\'')) {
      return ReportError(ecMissingQuotationMarks, locator, std::u16string(name));
    }
    char16_t quote = tagText[i++];
    std::size_t valueStart = i;
    while (i < n && tagText[i] != quote) ++i;
    if (i >= n) return ReportError(ecMissingQuotationMarks, locator, std::u16string(name));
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
      if (list->FindOfName(name, found)) return ReportError(ecDoubleAttributeName, locator, std::u16string(name));
      list->AddCopy(name, value);
    }
    if (i < n && !CharIsSpace(tagText[i])) {
      return ReportError(ecMissingWhiteSpace, locator, std::u16string(tagText, i));
    }
    skipSpace();
  }
  return true;
}

bool TXmlStandardDocReader::SendStartPrefixMapping(TdomLocator* locator,
                                                   const std::u16string& prefix,
                                                   const std::u16string& uri) {
  if (!NextHandler()) return true;
  std::u16string p = prefix;
  std::u16string u = uri;
  return NextHandler()->StartPrefixMapping(this, locator, p, u);
}

bool TXmlStandardDocReader::SendEndDocument(TdomLocator* locator) {
  return NextHandler() ? NextHandler()->EndDocument(this, locator) : true;
}

bool TXmlStandardDocReader::SendEndDocumentFragment(TdomLocator* locator) {
  return NextHandler() ? NextHandler()->EndDocumentFragment(this, locator) : true;
}

bool TXmlStandardDocReader::SendEndTag(TdomLocator* locator, const std::u16string& tagName) {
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

bool TXmlStandardDocReader::SendEndPrefixMappings(TdomLocator* locator) {
  if (!FPrefixMapping || FPrefixStack.empty()) return true;
  std::vector<std::u16string> prefixes = std::move(FPrefixStack.back());
  FPrefixStack.pop_back();
  if (!NextHandler()) return true;
  for (auto it = prefixes.rbegin(); it != prefixes.rend(); ++it) {
    if (!NextHandler()->EndPrefixMapping(this, locator, *it)) return false;
  }
  return true;
}

bool TXmlStandardDocReader::SendEmptyElementTag(TdomLocator* locator,
                                                const std::u16string& tagText) {
  if (!NextHandler()) return true;
  std::u16string tagName;
  if (!SendStartTagName(locator, tagText, tagName)) return false;
  return SendEndTag(locator, tagName);
}

bool TXmlStandardDocReader::SendEntityRef(TdomLocator* locator, const std::u16string& name) {
  if (!NextHandler()) return true;
  std::u16string n = name;
  return NextHandler()->EntityRef(this, locator, n);
}

// The declaration text begins at the locator's start; the subset's "["
// lies as far into it as the characters before it advance a locator.
void TXmlStandardDocReader::NoteSubsetStart(TdomLocator* locator, const std::u16string& text) {
  if (!locator || locator->StartLine() < 0) return;
  std::int32_t tabWidth = 1;
  if (auto* follower = dynamic_cast<TdomInputSourceLocator*>(locator))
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

bool TXmlStandardDocReader::SendDoctype(TdomLocator* locator,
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
    TdomLocator* locator = source->Locator();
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
    TdomLocator* locator = source->Locator();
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
