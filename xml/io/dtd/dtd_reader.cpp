#include "xml/io/dtd/internal/dtd_reader.h"

#include <algorithm>
#include <vector>

#include "base/stream.h"
#include "unicode/utf16.h"
#include "xml/core/internal/error_codes.h"
#include "xml/core/internal/validation_limits.h"
#include "xml/core/internal/xml_chars.h"
#include "xml/core/locator.h"
#include "xml/core/xml_char_refs.h"
#include "xml/core/xml_names.h"
#include "xml/io/sources/input_source.h"

namespace {

bool isSpace(char16_t c) { return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0D; }

void appendCodePoint(std::u16string& text, std::int32_t code) {
  if (code > 0xFFFF) {
    text.push_back(HighSurrogateOf(static_cast<char32_t>(code)));
    text.push_back(LowSurrogateOf(static_cast<char32_t>(code)));
  } else {
    text.push_back(static_cast<char16_t>(code));
  }
}

// The bytes a wide string is read from: a byte order mark, then the code
// units least significant byte first.
std::string wideBytes(const std::u16string& text) { return Utf16Bytes(text, false, true); }

}  // namespace

bool TXmlStandardDtdReader::WithinBounds(size_t length) {
  if (FDepth >= static_cast<int>(domEntityDepthLimit)) return false;
  FBrought += length;
  return FBrought <= FLimit;
}

uint64_t TXmlStandardDtdReader::ExpandedLength(const std::u16string& name) {
  const uint64_t cap = FLimit + 1;
  auto known = FExpandedLengths.find(name);
  if (known != FExpandedLengths.end()) return known->second;
  struct TFrame {
    std::u16string name;
    std::u16string text;
    size_t next;
    uint64_t length;
  };
  std::vector<TFrame> stack;
  std::unordered_map<std::u16string, bool> open;
  auto push = [&](const std::u16string& entity) {
    std::u16string value;
    int code = 0;
    if (!Resolve(entity, value, code)) return false;
    try {
      value = ExpandCharRefsStrict(value);
    } catch (const EConvertError&) {
    }
    open[entity] = true;
    stack.push_back({entity, std::move(value), 0, 0});
    return true;
  };
  if (!push(name)) return 0;
  uint64_t result = 0;
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    size_t percent = frame.text.find(u'%', frame.next);
    size_t end =
        percent == std::u16string::npos ? std::u16string::npos : frame.text.find(u';', percent);
    std::u16string_view reference;
    if (end != std::u16string::npos)
      reference = std::u16string_view(frame.text).substr(percent + 1, end - percent - 1);
    if (end == std::u16string::npos || !MatchesName(reference)) {
      if (percent == std::u16string::npos || end == std::u16string::npos) {
        frame.length = std::min(cap, frame.length + (frame.text.size() - frame.next));
        uint64_t done = frame.length;
        open.erase(frame.name);
        FExpandedLengths[frame.name] = done;
        stack.pop_back();
        if (stack.empty())
          result = done;
        else
          stack.back().length = std::min(cap, stack.back().length + done);
      } else {
        frame.length = std::min(cap, frame.length + (percent + 1 - frame.next));
        frame.next = percent + 1;
      }
      continue;
    }
    frame.length = std::min(cap, frame.length + (percent - frame.next));
    frame.next = end + 1;
    std::u16string referenced(reference);
    if (open.count(referenced)) {
      frame.length = cap;  // a cycle never ends
      continue;
    }
    auto sub = FExpandedLengths.find(referenced);
    if (sub != FExpandedLengths.end()) {
      frame.length = std::min(cap, frame.length + sub->second);
      continue;
    }
    if (frame.length < cap) push(referenced);
  }
  return result;
}

bool TXmlStandardDtdReader::Resolve(const std::u16string& name, std::u16string& value, int& code) {
  value.clear();
  code = ecUnresolvableParameterEntityReference;
  if (!NextHandler()) return false;
  NextHandler()->ResolveParameterEntity(name, value, code);
  return code == 0;
}

bool TXmlStandardDtdReader::ScanText(const std::u16string& text, const std::u16string& publicId,
                                     const std::u16string& systemId, int tabWidth, bool external,
                                     bool resolvePEs, bool checkDeclaration) {
  TStringStream stream(wideBytes(text));
  TXmlInputSource source(&stream, publicId, systemId, 4096, tabWidth);
  if (source.HasMalformedDeclaration() ||
      (checkDeclaration ? source.DeclarationType() == DT_XML_DECLARATION
                        : source.DeclarationType() != DT_NO_DECLARATION))
    return ReportError(ecInvalidTextDeclaration, source.Locator(), u"");
  if (source.HasEncodingConflict())
    return ReportError(ecEncodingNotSupported, source.Locator(), u"");
  ++FDepth;
  bool go;
  try {
    go = Scan(&source, external, resolvePEs);
  } catch (...) {
    --FDepth;
    throw;
  }
  --FDepth;
  return go;
}

bool TXmlStandardDtdReader::ReadParameterEntityText(TXmlInputSource* source,
                                                    const std::u16string& reference,
                                                    bool external) {
  const TdomLocator* locator = source->Locator();
  std::u16string name = reference.substr(1, reference.size() - 2);
  std::u16string value;
  int code = 0;
  if (Resolve(name, value, code)) {
    try {
      value = ExpandCharRefsStrict(value);
    } catch (const EConvertError&) {
      code = ecInvalidCharacter;
    }
  }
  if (code != 0) return ReportError(code, locator, reference);
  if (value.empty()) return true;
  if (FBrought + ExpandedLength(name) > FLimit || !WithinBounds(value.size()))
    return ReportError(ecUnresolvableParameterEntityReference, locator, reference);
  return ScanText(value, u"", u"", 1, external, true, true);
}

bool TXmlStandardDtdReader::ExpandInDeclaration(std::u16string& text, bool entityDeclaration,
                                                const TdomLocator* locator) {
  std::u16string result;
  char16_t quote = 0;
  bool go = true;
  size_t i = 0;
  while (i < text.size()) {
    char16_t c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    }
    if (c == u'%' && (!quote || entityDeclaration)) {
      size_t end = text.find(u';', i);
      if (end != std::u16string::npos &&
          MatchesName(std::u16string_view(text).substr(i + 1, end - i - 1))) {
        std::u16string reference = text.substr(i, end + 1 - i);
        std::u16string value;
        go = quote ? ReadParameterEntityReference(reference, value)
                   : IncludeParameterEntity(reference, value);
        // An unresolved reference comes back as itself.
        if (value != reference && !WithinBounds(value.size())) {
          value = reference;
          go = ReportError(ecUnresolvableParameterEntityReference, locator, reference);
        }
        result += value;
        i = end + 1;
        if (!go) break;
        continue;
      }
    }
    result.push_back(c);
    ++i;
  }
  text = std::move(result);
  return go;
}

bool TXmlStandardDtdReader::IncludeParameterEntity(const std::u16string& reference,
                                                   std::u16string& text) {
  std::u16string value;
  int code = 0;
  if (!Resolve(reference.substr(1, reference.size() - 2), value, code)) {
    text = reference;
    return ReportError(code, nullptr, reference);
  }
  text = u" " + value + u" ";
  return true;
}

bool TXmlStandardDtdReader::ReadParameterEntityReference(const std::u16string& reference,
                                                         std::u16string& text) {
  std::u16string value;
  int code = 0;
  if (!Resolve(reference.substr(1, reference.size() - 2), value, code)) {
    text = reference;
    return ReportError(code, nullptr, reference);
  }
  text = EscapeQuotes(value);
  return true;
}

bool TXmlStandardDtdReader::Scan(TXmlInputSource* source, bool external, bool resolvePEs) {
  enum TState {
    sBetween,
    sMarkup,
    sPI,
    sComment,
    sEntity,
    sElement,
    sAttList,
    sNotation,
    sPERef,
    sCond
  };
  TState state = sBetween;
  std::u16string buffer;
  char16_t quote = 0;
  int condDepth = 0;
  bool condBracket = false;
  bool condComment = false;
  bool go = true;
  TdomInputSourceLocator* locator = source->Locator();

  auto finish = [&](bool result) {
    go = result;
    buffer.clear();
    quote = 0;
    state = sBetween;
  };

  try {
    std::int32_t code;
    while (go && source->NextChar(code)) {
      if (!CharIsXmlChar(static_cast<char32_t>(code))) {
        locator->MarkStart();
        if (!(go = ReportError(ecInvalidCharacter, locator, u""))) break;
      }
      if (state == sBetween) {
        if (code == '<' || code == '%') {
          locator->MarkStart();
          buffer.assign(1, static_cast<char16_t>(code));
          state = code == '<' ? sMarkup : sPERef;
        } else if (!isSpace(static_cast<char16_t>(code))) {
          locator->MarkStart();
          go = ReportError(ecInvalidCharacter, locator, u"");
        }
        continue;
      }
      appendCodePoint(buffer, code);
      switch (state) {
        case sBetween:
          break;
        case sMarkup:
          if (buffer.size() == 2 && buffer == u"<?")
            state = sPI;
          else if (buffer.size() == 4 && buffer == u"<!--")
            state = sComment;
          else if (buffer.size() == 8 && buffer == u"<!ENTITY")
            state = sEntity;
          else if (buffer.size() == 9 && buffer == u"<!ELEMENT")
            state = sElement;
          else if (buffer.size() == 9 && buffer == u"<!ATTLIST")
            state = sAttList;
          else if (buffer.size() == 10 && buffer == u"<!NOTATION")
            state = sNotation;
          else if (external && buffer.size() == 3 && buffer == u"<![") {
            state = sCond;
            condDepth = 1;
            condBracket = false;
            condComment = false;
          }
          break;
        case sPI:
          if (code == '>' && buffer.size() >= 4 && buffer[buffer.size() - 2] == u'?')
            finish(SendDtdProcessingInstruction(locator, buffer.substr(2, buffer.size() - 4)));
          break;
        case sComment:
          if (code == '>' && buffer.size() >= 7 && buffer.ends_with(u"-->"))
            finish(SendDtdComment(locator, buffer.substr(4, buffer.size() - 7)));
          break;
        case sEntity:
        case sAttList:
        case sNotation:
          if (code == '"' || code == '\'') {
            if (!quote)
              quote = static_cast<char16_t>(code);
            else if (quote == code)
              quote = 0;
          } else if (code == '>' && !quote) {
            std::u16string text = std::move(buffer);
            bool ok = true;
            if (external) ok = ExpandInDeclaration(text, state == sEntity, locator);
            if (!ok)
              finish(false);
            else if (state == sEntity)
              finish(SendEntityDeclaration(locator, text));
            else if (state == sAttList)
              finish(SendAttListDeclaration(locator, text));
            else
              finish(SendNotationDeclaration(locator, text));
          }
          break;
        case sElement:
          if (code == '>') {
            std::u16string text = std::move(buffer);
            bool ok = !external || ExpandInDeclaration(text, false, locator);
            finish(ok && SendElementTypeDeclaration(locator, text));
          }
          break;
        case sPERef:
          if (code == ';') {
            std::u16string reference = std::move(buffer);
            if (!MatchesPEReference(reference))
              finish(ReportError(ecInvalidEntityName, locator, reference));
            else if (!external && !resolvePEs)
              finish(SendParameterEntityRef(locator, reference));
            else
              finish(ReadParameterEntityText(source, reference, external));
          }
          break;
        case sCond:
          if (!condBracket) {
            if (code == '[') condBracket = true;
          } else if (condComment) {
            if (buffer.ends_with(u"-->")) condComment = false;
          } else if (buffer.ends_with(u"<!--")) {
            condComment = true;
          } else if (buffer.ends_with(u"<![")) {
            ++condDepth;
          } else if (buffer.ends_with(u"]]>") && --condDepth == 0) {
            std::u16string text = std::move(buffer);
            finish(SendConditionalSection(source, locator, text));
          }
          break;
      }
    }
  } catch (const EConvertError&) {
    ReportError(ecInvalidCharacter, locator, buffer);
    return false;
  }
  if (go && !buffer.empty() && !MatchesWhiteSpace(buffer))
    go = ReportError(ecUnknownDeclarationType, locator, buffer);
  return go;
}

bool TXmlStandardDtdReader::ScanExternalSubset(TXmlInputSource* source) {
  return Scan(source, true, true);
}

bool TXmlStandardDtdReader::ScanInternalSubset(TXmlInputSource* source, bool resolvePEs) {
  return Scan(source, false, resolvePEs);
}

// ---------------------------------------------------------------------------
// Declarations

bool TXmlStandardDtdReader::SendEntityDeclaration(const TdomLocator* locator,
                                                  const std::u16string& text) {
  if (!text.starts_with(u"<!ENTITY") || text.size() < 14 || !text.ends_with(u">") ||
      !isSpace(text[8]))
    return ReportError(ecInvalidEntityDeclaration, locator, text);
  std::u16string inside = TrimWhiteSpace(std::u16string_view(text).substr(8, text.size() - 9));
  bool parameter = false;
  if (!inside.empty() && inside[0] == u'%') {
    if (inside.size() < 2 || !isSpace(inside[1]))
      return ReportError(ecInvalidEntityDeclaration, locator, text);
    parameter = true;
    inside = TrimWhiteSpace(std::u16string_view(inside).substr(1));
  }
  std::u16string name, definition;
  SplitAtWhiteSpace(inside, name, definition);
  std::u16string value, publicId, systemId, notationName;
  bool ok;
  if (!definition.empty() && (definition[0] == u'"' || definition[0] == u'\'')) {
    std::u16string rest;
    ok = ParseQuotedLiteral(definition, value, rest) && rest.empty() &&
         MatchesEntityValueBody(value);
  } else {
    ok = ParseExternalId(definition, !parameter, publicId, systemId, notationName);
  }
  if (!ok) return ReportError(ecInvalidEntityDeclaration, locator, name.empty() ? text : name);
  if (!NextHandler()) return true;
  if (parameter)
    return NextHandler()->ParameterEntityDeclaration(this, locator, name, value, publicId,
                                                     systemId);
  return NextHandler()->EntityDeclaration(this, locator, name, value, publicId, systemId,
                                          notationName);
}

bool TXmlStandardDtdReader::SendElementTypeDeclaration(const TdomLocator* locator,
                                                       const std::u16string& text) {
  if (text.size() <= 15 || !text.starts_with(u"<!ELEMENT") || !text.ends_with(u">") ||
      !isSpace(text[9]))
    return ReportError(ecInvalidElementDeclaration, locator, text);
  std::u16string name, data;
  SplitAtWhiteSpace(TrimWhiteSpace(std::u16string_view(text).substr(9, text.size() - 10)), name,
                    data);
  if (!NextHandler()) return true;
  return NextHandler()->ElementTypeDeclaration(this, locator, name, data);
}

bool TXmlStandardDtdReader::ParseAttributeDefinition(const std::u16string& text,
                                                     std::u16string& name, std::u16string& attType,
                                                     std::u16string& bracket,
                                                     std::u16string& defaultDecl,
                                                     std::u16string& attValue,
                                                     std::u16string& rest) {
  name.clear(), attType.clear(), bracket.clear(), defaultDecl.clear(), attValue.clear();
  rest.clear();
  size_t i = 0;
  const size_t n = text.size();
  auto skipSpace = [&] {
    size_t start = i;
    while (i < n && isSpace(text[i])) ++i;
    return i > start;
  };
  auto word = [&] {
    size_t start = i;
    while (i < n && !isSpace(text[i])) ++i;
    return text.substr(start, i - start);
  };
  auto quoted = [&](std::u16string& out) {
    if (i >= n || (text[i] != u'"' && text[i] != u'\'')) return false;
    char16_t q = text[i];
    size_t end = text.find(q, i + 1);
    if (end == std::u16string::npos) return false;
    out = text.substr(i + 1, end - i - 1);
    i = end + 1;
    return true;
  };
  auto enumeration = [&] {
    size_t end = text.find(u')', i);
    if (end == std::u16string::npos) return false;
    bracket = text.substr(i, end + 1 - i);
    i = end + 1;
    return skipSpace();
  };

  skipSpace();
  name = word();
  if (name.empty() || !skipSpace() || i >= n) return false;
  if (text[i] == u'(') {
    if (!enumeration()) return false;
  } else {
    attType = word();
    if (!skipSpace() || i >= n) return false;
    if (attType == u"NOTATION") {
      if (text[i] != u'(' || !enumeration()) return false;
    }
  }
  if (i >= n) return false;
  if (text[i] == u'#') {
    defaultDecl = word();
    if (defaultDecl == u"#FIXED") {
      if (!skipSpace() || !quoted(attValue)) return false;
    }
  } else if (!quoted(attValue)) {
    return false;
  }
  // Definitions are apart: a blank must follow the value.
  if (i < n && !isSpace(text[i])) return false;
  rest = text.substr(i);
  return true;
}

bool TXmlStandardDtdReader::SendAttListDeclaration(const TdomLocator* locator,
                                                   const std::u16string& text) {
  if (text.size() <= 11 || !text.starts_with(u"<!ATTLIST") || !text.ends_with(u">") ||
      !isSpace(text[9]))
    return ReportError(ecInvalidAttributeDeclaration, locator, text);
  std::u16string elementName, definitions;
  SplitAtWhiteSpace(TrimWhiteSpace(std::u16string_view(text).substr(9, text.size() - 10)),
                    elementName, definitions);
  if (!NextHandler()) return true;
  bool go = NextHandler()->StartAttListDeclaration(this, locator, elementName);
  std::u16string rest = TrimWhiteSpace(definitions);
  while (go && !rest.empty()) {
    std::u16string name, attType, bracket, defaultDecl, attValue, after;
    if (!ParseAttributeDefinition(rest, name, attType, bracket, defaultDecl, attValue, after)) {
      go = ReportError(ecInvalidAttributeDeclaration, locator, text);
      break;
    }
    go = NextHandler()->AttributeDefinition(this, locator, name, attType, bracket, defaultDecl,
                                            attValue);
    rest = TrimWhiteSpace(after);
  }
  if (go) go = NextHandler()->EndAttListDeclaration(this, locator);
  return go;
}

bool TXmlStandardDtdReader::SendNotationDeclaration(const TdomLocator* locator,
                                                    const std::u16string& text) {
  if (text.size() <= 21 || !text.starts_with(u"<!NOTATION") || !text.ends_with(u">") ||
      !isSpace(text[10]))
    return ReportError(ecInvalidNotationDeclaration, locator, text);
  std::u16string name, externalId;
  SplitAtWhiteSpace(TrimWhiteSpace(std::u16string_view(text).substr(10, text.size() - 11)), name,
                    externalId);
  std::u16string keyword, literals, publicId, systemId, rest;
  SplitAtWhiteSpace(externalId, keyword, literals);
  bool ok = false;
  if (keyword == u"SYSTEM") {
    ok = ParseQuotedLiteral(literals, systemId, rest) && rest.empty();
  } else if (keyword == u"PUBLIC") {
    ok = ParseQuotedLiteral(literals, publicId, rest) && MatchesPubidChars(publicId);
    if (ok && !rest.empty()) {
      std::u16string after;
      ok = MatchesSystemLiteral(rest) && ParseQuotedLiteral(rest, systemId, after) && after.empty();
    }
  }
  if (!ok) return ReportError(ecInvalidNotationDeclaration, locator, name.empty() ? text : name);
  if (!NextHandler()) return true;
  return NextHandler()->NotationDeclaration(this, locator, name, publicId, systemId);
}

bool TXmlStandardDtdReader::SendConditionalSection(TXmlInputSource* source,
                                                   const TdomLocator* locator,
                                                   const std::u16string& text) {
  size_t second = text.find(u'[', 3);
  if (!text.starts_with(u"<![") || !text.ends_with(u"]]>") || second == std::u16string::npos)
    return ReportError(ecInvalidConditionalSection, locator, text);
  std::u16string keyword = TrimWhiteSpace(std::u16string_view(text).substr(3, second - 3));
  if (MatchesPEReference(keyword)) {
    std::u16string value;
    int code = 0;
    if (!Resolve(keyword.substr(1, keyword.size() - 2), value, code))
      return ReportError(code, locator, keyword);
    keyword = TrimWhiteSpace(value);
  }
  if (keyword == u"IGNORE") return true;
  if (keyword != u"INCLUDE") return ReportError(ecInvalidConditionalSection, locator, text);
  std::u16string body =
      TrimWhiteSpace(std::u16string_view(text).substr(second + 1, text.size() - second - 4));
  if (body.empty()) return true;
  if (!WithinBounds(0)) return ReportError(ecInvalidConditionalSection, locator, text);
  return ScanText(body, source->PublicId(), source->SystemId(), source->Locator()->TabWidth(), true,
                  true, false);
}

bool TXmlStandardDtdReader::SendDtdProcessingInstruction(const TdomLocator* locator,
                                                         const std::u16string& text) {
  std::u16string target, data;
  SplitAtWhiteSpace(text, target, data);
  return !NextHandler() || NextHandler()->DtdProcessingInstruction(this, locator, target, data);
}

bool TXmlStandardDtdReader::SendDtdComment(const TdomLocator* locator, const std::u16string& text) {
  std::u16string data = text;
  return !NextHandler() || NextHandler()->DtdComment(this, locator, data);
}

bool TXmlStandardDtdReader::SendParameterEntityRef(const TdomLocator* locator,
                                                   const std::u16string& text) {
  std::u16string name = text.substr(1, text.size() >= 2 ? text.size() - 2 : 0);
  return !NextHandler() || NextHandler()->ParameterEntityRef(this, locator, name);
}

bool TXmlStandardDtdReader::SendEndExtDtd(const TdomLocator* locator) {
  return !NextHandler() || NextHandler()->EndExtDtd(this, locator);
}

bool TXmlStandardDtdReader::SendEndIntDtd(const TdomLocator* locator) {
  return !NextHandler() || NextHandler()->EndIntDtd(this, locator);
}

bool TXmlStandardDtdReader::SendStartExtDtd(const TdomLocator* locator,
                                            const std::u16string& publicId,
                                            const std::u16string& version,
                                            const std::u16string& encoding) {
  std::u16string pub = publicId, ver = version, enc = encoding;
  return !NextHandler() || NextHandler()->StartExtDtd(this, locator, pub, ver, enc);
}

bool TXmlStandardDtdReader::SendStartIntDtd(const TdomLocator* locator) {
  return !NextHandler() || NextHandler()->StartIntDtd(this, locator);
}

void TXmlStandardDtdReader::Reset() {
  FExpandedLengths.clear();
  FDepth = 0;
  FBrought = 0;
  if (NextHandler()) NextHandler()->Reset();
}

bool TXmlStandardDtdReader::ParseExternalSubset(TXmlInputSource* source) {
  FExpandedLengths.clear();
  FDepth = 0;
  FBrought = 0;
  FLimit =
      domEntityExpansionLimit(static_cast<size_t>(std::max<int64>(0, source->Stream()->Size())));
  try {
    bool go = SendStartExtDtd(source->Locator(), source->PublicId(), source->Version(),
                              source->EncodingName());
    if (go) go = ScanExternalSubset(source);
    if (go) go = SendEndExtDtd(source->Locator());
    return go;
  } catch (...) {
    Reset();
    throw;
  }
}

bool TXmlStandardDtdReader::ParseInternalSubset(TXmlInputSource* source, bool resolvePEs) {
  FExpandedLengths.clear();
  FDepth = 0;
  FBrought = 0;
  FLimit =
      domEntityExpansionLimit(static_cast<size_t>(std::max<int64>(0, source->Stream()->Size())));
  try {
    bool go = SendStartIntDtd(source->Locator());
    if (go) go = ScanInternalSubset(source, resolvePEs);
    if (go) go = SendEndIntDtd(source->Locator());
    return go;
  } catch (...) {
    Reset();
    throw;
  }
}
