// The well-formedness test handler. Each operation fires its event property,
// runs its checks while the go-on flag holds and forwards only when it still
// holds at the end.

#include "xml/io/parser/wellformedness_handler.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "base/exception.h"
#include "unicode/utf16.h"
#include "xml/core/dom_error.h"
#include "xml/core/dom_exception.h"
#include "xml/core/internal/error_codes.h"
#include "xml/core/internal/xml_chars.h"
#include "xml/core/locator.h"
#include "xml/core/name_value_list.h"
#include "xml/core/xml_names.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/dtd_to_as_parser.h"
#include "xml/io/parser/internal/xml_reader.h"
#include "xml/io/sources/input_source.h"
#include "xml/schema/as_model.h"
#include "xml/schema/internal/as_declarations.h"

namespace {

const char* const kInternalParserException = "Internal Parser Exception";

bool IsXmlLiteral(const std::u16string& target) {
  if (target.size() != 3) return false;
  auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
  return lower(target[0]) == u'x' && lower(target[1]) == u'm' && lower(target[2]) == u'l';
}

// "#" then decimal digits, or "#x" then hexadecimal digits, naming a Char.
bool IsGoodCharRef(std::u16string_view ref) {
  bool hex = ref.size() > 1 && ref[1] == u'x';
  std::size_t i = hex ? 2 : 1;
  if (i >= ref.size()) return false;
  std::uint32_t value = 0;
  for (; i < ref.size(); ++i) {
    char16_t d = ref[i];
    std::uint32_t v;
    if (d >= u'0' && d <= u'9') {
      v = d - u'0';
    } else if (hex && d >= u'a' && d <= u'f') {
      v = d - u'a' + 10;
    } else if (hex && d >= u'A' && d <= u'F') {
      v = d - u'A' + 10;
    } else {
      return false;
    }
    value = value * (hex ? 16 : 10) + v;
    if (value > 0x10FFFF) return false;
  }
  return CharIsXmlChar(static_cast<char32_t>(value));
}

constexpr TdomAsciiSet kNoStops{};
constexpr TdomAsciiSet kValueStops{'<', '&'};

// Chars in one quick pass for the usual text, which holds only characters
// of the Basic Multilingual Plane below the surrogates; anything else gets
// the full test.
bool IsChars(std::u16string_view s) {
  const auto n = static_cast<std::int32_t>(s.size());
  std::int32_t i = 0;
  while ((i = SkipOrdinaryUnits(s.data(), i, n, kNoStops)) < n) {
    const char16_t u = s[static_cast<std::size_t>(i)];
    if (u != 0x09 && u != 0x0A && u != 0x0D) return MatchesChars(s);
    ++i;
  }
  return true;
}

// An attribute value that the value check would pass without a look at a
// reference: characters of the Basic Multilingual Plane from U+0020 below
// the surrogates, without "<" and "&".
bool IsPlainValue(std::u16string_view s) {
  const auto n = static_cast<std::int32_t>(s.size());
  return SkipOrdinaryUnits(s.data(), 0, n, kValueStops) == n;
}

bool SameText(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

// The attribute value check, walking the literal once;
// report is called for each failure and answers the go-on flag.
template <class Report>
bool ScanAttributeValue(const std::u16string& value, Report report) {
  bool go = true;
  const std::size_t n = value.size();
  if (value.find(u'&') == std::u16string::npos) {
    if (!IsChars(value) || value.find(u'<') != std::u16string::npos)
      go = report(ecInvalidAttributeValue, value);
    return go;
  }
  std::size_t i = 0;
  while (go && i < n) {
    char16_t c = value[i];
    if (c == u'&') {
      std::size_t end = value.find(u';', i + 1);
      if (end == std::u16string::npos) {
        go = report(ecInvalidAttributeValue, value);
        break;
      }
      std::u16string_view ref(value.data() + i + 1, end - i - 1);
      std::u16string text(value, i, end - i + 1);
      if (!ref.empty() && ref[0] == u'#') {
        if (!IsGoodCharRef(ref)) go = report(ecInvalidCharacterReference, text);
      } else if (!MatchesName(ref)) {
        go = report(ecInvalidEntityName, text);
      }
      i = end + 1;
      continue;
    }
    if (c == u'<') {
      go = report(ecInvalidAttributeValue, value);
    } else if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(value[i + 1])) {
      ++i;
    } else if (!UnitIsXmlChar(c) || IsHighSurrogate(c) || IsLowSurrogate(c)) {
      go = report(ecInvalidAttributeValue, value);
    }
    ++i;
  }
  return go;
}

// Whether the internal subset refers to a parameter entity anywhere: such a
// reference may bring declarations the reader does not see. Literals,
// comments and processing instructions are passed over; "<!ENTITY %" is a
// declaration, not a reference.
bool HasParameterEntityReference(std::u16string_view subset) {
  const std::size_t n = subset.size();
  std::size_t i = 0;
  while (i < n) {
    const char16_t c = subset[i];
    if (subset.substr(i, 4) == u"<!--") {
      std::size_t end = subset.find(u"-->", i + 4);
      if (end == std::u16string_view::npos) return false;
      i = end + 3;
    } else if (subset.substr(i, 2) == u"<?") {
      std::size_t end = subset.find(u"?>", i + 2);
      if (end == std::u16string_view::npos) return false;
      i = end + 2;
    } else if (c == u'"' || c == u'\'') {
      std::size_t end = subset.find(c, i + 1);
      if (end == std::u16string_view::npos) return false;
      i = end + 1;
    } else if (c == u'%' && i + 1 < n && !CharIsSpace(subset[i + 1])) {
      return true;
    } else {
      ++i;
    }
  }
  return false;
}

// Follows the schema builder in the chain that reads the internal subset,
// so that each attribute default is checked with the entities declared
// before it, at the place of its declaration.
class TSubsetDefaultsCheck : public TXmlCustomDTDHandler {
 public:
  explicit TSubsetDefaultsCheck(TXmlWFTestContentHandler& owner) : FOwner(owner) {}
  bool AttributeDefinition(TXmlCustomReader* sender, const TdomLocator* locator,
                           std::u16string& name, std::u16string& attType, std::u16string& bracket,
                           std::u16string& defaultDecl, std::u16string& attValue) override {
    if (!FOwner.CheckAttributeReferences(sender, locator, attValue)) return false;
    return TXmlCustomDTDHandler::AttributeDefinition(sender, locator, name, attType, bracket,
                                                     defaultDecl, attValue);
  }

 private:
  TXmlWFTestContentHandler& FOwner;
};

}  // namespace

TXmlWFTestContentHandler::TXmlWFTestContentHandler() = default;

TXmlWFTestContentHandler::~TXmlWFTestContentHandler() { DropSubset(); }

void TXmlWFTestContentHandler::DropSubset() {
  if (FSubset && FSubsetImpl) FSubsetImpl->freeASModel(FSubset);
  FSubset = nullptr;
  FSubsetRead = false;
  FFindings[0].clear();
  FFindings[1].clear();
}

bool TXmlWFTestContentHandler::ReadInternalSubset(TXmlCustomReader* sender,
                                                  const TdomLocator* locator,
                                                  const std::u16string& subset) {
  if (!FSubsetImpl) FSubsetImpl = std::make_unique<TDomImplementation>();
  std::int32_t subsetLine = -1;
  std::int32_t subsetColumn = -1;
  const bool positioned = sender && sender->InternalSubsetStart(subsetLine, subsetColumn);
  const std::u16string uri = locator ? locator->Uri() : std::u16string();
  bool go = true;
  // Positions in the subset count from its first character; in the
  // document it follows the "[". Only fatal records are passed on: the
  // others concern validity, which the schema preparation reports.
  FSubsetImpl->OnError = [&](TDomImplementation*, TdomError* error, bool& next) {
    if (error->Severity() != SEVERITY_FATAL_ERROR) return;
    const TdomLocator& at = error->Location();
    auto place = [&](std::int32_t line, std::int32_t column, std::int32_t& l, std::int32_t& c) {
      if (!positioned || line <= 0) {
        l = locator ? locator->StartLine() : -1;
        c = locator ? locator->StartColumn() : -1;
      } else {
        l = subsetLine + line - 1;
        c = line == 1 ? subsetColumn + column : column;
      }
    };
    std::int32_t sl, sc, el, ec;
    place(at.StartLine(), at.StartColumn(), sl, sc);
    place(at.EndLine(), at.EndColumn(), el, ec);
    TdomLocator where(sl, sc, el, ec, -1, nullptr, uri);
    next = go = ReportError(sender, error->Code(), &where, error->RelatedText());
  };
  FSubset = FSubsetImpl->createASModel();
  FSubset->setLocation(uri);
  TDtdToASParser parser;
  parser.SetDOMImpl(FSubsetImpl.get());
  TSubsetDefaultsCheck defaults(*this);
  parser.ASBuilder().SetNextHandler(&defaults);
  FReadingSubset = true;
  try {
    parser.IntWideStringToAS(subset, u"", uri, FSubset);
    FSubsetRead = true;
  } catch (const Exception&) {
    // What could not be read may have declared entities.
    FEntitiesKnown = false;
  }
  FReadingSubset = false;
  FSubsetImpl->OnError = nullptr;
  FFindings[0].clear();
  FFindings[1].clear();
  if (!FInDocument) DropSubset();  // reset while it was read
  return go;
}

TXmlWFTestContentHandler::TFinding TXmlWFTestContentHandler::FindingOf(const TdomASEntityDecl* decl,
                                                                       bool inAttribute) {
  auto& cache = FFindings[inAttribute ? 1 : 0];
  if (auto it = cache.find(decl); it != cache.end()) return it->second;
  // While the subset is read, an entity may refer to one declared later.
  const bool undeclaredIsFinding = FEntitiesKnown && !FReadingSubset;
  auto own = [&](const TdomASEntityDecl* d) -> TFinding {
    if (inAttribute) {
      if (d->isExternal()) return {ecAttributeValueRefersToExternalEntity, d->name()};
      if (d->replacementText().find(u'<') != std::u16string::npos)
        return {ecLessThanInAttributeEntity, d->name()};
    } else if (!d->isParsed()) {
      return {ecUnparsedEntityReference, d->name()};
    }
    if (d->status() == esNotWellFormed) return {ecEntityWithoutProperMarkup, d->name()};
    return {};
  };
  TFinding found = own(decl);
  if (found.code) return cache[decl] = found;
  struct TFrame {
    const TdomASEntityDecl* decl;
    std::size_t next;
  };
  std::vector<TFrame> stack{{decl, 0}};
  std::unordered_set<const TdomASEntityDecl*> onPath{decl};
  while (!stack.empty() && !found.code) {
    TFrame& frame = stack.back();
    const auto& pieces = frame.decl->pieces();
    if (frame.next >= pieces.size()) {
      cache.emplace(frame.decl, TFinding{});
      onPath.erase(frame.decl);
      stack.pop_back();
      continue;
    }
    const TdomASEntityModel& piece = pieces[frame.next++];
    if (piece.kind != emEntityRef) continue;
    const TdomASEntityDecl* sub = FSubset->findEntityDecl(piece.text);
    if (!sub) {
      if (undeclaredIsFinding && !IsPredefinedEntityName(piece.text))
        found = {ecInvalidEntityName, piece.text};
      continue;
    }
    if (onPath.count(sub)) {
      found = {ecRecursiveReference, sub->name()};
      continue;
    }
    if (auto it = cache.find(sub); it != cache.end()) {
      found = it->second;
      continue;
    }
    found = own(sub);
    if (found.code) continue;
    onPath.insert(sub);
    stack.push_back({sub, 0});
  }
  for (const TFrame& frame : stack) cache[frame.decl] = found;
  return found;
}

bool TXmlWFTestContentHandler::ReportAtAttribute(TXmlCustomReader* sender, int code,
                                                 const TdomLocator* locator,
                                                 const std::u16string* attribute,
                                                 const std::u16string& text) {
  std::int32_t line = 0;
  std::int32_t column = 0;
  if (attribute && sender && sender->AttributeStart(*attribute, line, column)) {
    TdomLocator place(line, column, line, column, -1, nullptr,
                      locator ? locator->Uri() : std::u16string());
    return ReportError(sender, code, &place, text);
  }
  return ReportError(sender, code, locator, text);
}

bool TXmlWFTestContentHandler::CheckEntityReference(TXmlCustomReader* sender,
                                                    const TdomLocator* locator,
                                                    const std::u16string& name, bool inAttribute,
                                                    const std::u16string* attribute) {
  const TdomASEntityDecl* decl = FSubset ? FSubset->findEntityDecl(name) : nullptr;
  if (!decl) {
    if (!FEntitiesKnown || IsPredefinedEntityName(name)) return true;
    return ReportAtAttribute(sender, ecInvalidEntityName, locator, attribute, name);
  }
  TFinding finding = FindingOf(decl, inAttribute);
  return finding.code ? ReportAtAttribute(sender, finding.code, locator, attribute, finding.name)
                      : true;
}

bool TXmlWFTestContentHandler::CheckAttributeReferences(TXmlCustomReader* sender,
                                                        const TdomLocator* locator,
                                                        const std::u16string& value,
                                                        const std::u16string* attribute) {
  bool go = true;
  std::size_t i = 0;
  while (go && (i = value.find(u'&', i)) != std::u16string::npos) {
    std::size_t end = value.find(u';', i + 1);
    if (end == std::u16string::npos) break;
    if (value[i + 1] != u'#')
      go = CheckEntityReference(sender, locator, value.substr(i + 1, end - i - 1), true, attribute);
    i = end + 1;
  }
  return go;
}

int TXmlWFTestContentHandler::CheckAttributeValue(const std::u16string& value) {
  int first = 0;
  ScanAttributeValue(value, [&first](int code, const std::u16string&) {
    if (!first) first = code;
    return true;
  });
  return first;
}

bool TXmlWFTestContentHandler::NameMatches(const std::u16string& name) {
  if (name.empty()) return false;
  const std::size_t n = name.size();
  const std::size_t slot = n + name[n - 1] * 5u + (n > 1 ? name[n - 2] * 3u : 0u);
  std::u16string& known = FKnownNames[slot % FKnownNames.size()];
  if (SameText(known, name)) return true;
  if (!MatchesName(name)) return false;
  known = name;
  return true;
}

void TXmlWFTestContentHandler::CheckInDocument() const {
  if (!FInDocument) throw EParserException(kInternalParserException);
}

bool TXmlWFTestContentHandler::Start(TXmlCustomReader* sender, const TdomLocator* locator,
                                     const std::u16string& version, const std::u16string& encDl,
                                     bool documentMode) {
  if (FInDocument) throw EParserException(kInternalParserException);
  DropSubset();
  FEntitiesKnown = true;
  FElementStack.clear();
  FDepth = 0;
  FDocumentMode = documentMode;
  FInDocument = true;
  FDoctypeSeen = false;
  FRootSeen = false;
  if (!encDl.empty() && !MatchesEncName(encDl))
    return ReportError(sender, ecInvalidXMLDeclaration, locator, encDl);
  if (!version.empty() && !MatchesVersionNum(version)) {
    return ReportError(sender, ecInvalidXMLDeclaration, locator, version);
  }
  return true;
}

bool TXmlWFTestContentHandler::StartDocument(TXmlCustomReader* sender, const TdomLocator* locator,
                                             std::u16string& version, std::u16string& encDl,
                                             TdomStandalone& sdDl) {
  if (OnStartDocument) OnStartDocument(sender, locator, version, encDl, sdDl);
  FStandalone = sdDl;
  if (!Start(sender, locator, version, encDl, true)) return false;
  return NextHandler() ? NextHandler()->StartDocument(sender, locator, version, encDl, sdDl) : true;
}

bool TXmlWFTestContentHandler::StartDocumentFragment(TXmlCustomReader* sender,
                                                     const TdomLocator* locator,
                                                     std::u16string& version, std::u16string& encDl,
                                                     TdomStandalone& sdDl) {
  if (OnStartDocumentFragment) OnStartDocumentFragment(sender, locator, version, encDl, sdDl);
  FStandalone = sdDl;
  if (!Start(sender, locator, version, encDl, false)) return false;
  return NextHandler() ? NextHandler()->StartDocumentFragment(sender, locator, version, encDl, sdDl)
                       : true;
}

bool TXmlWFTestContentHandler::EndDocument(TXmlCustomReader* sender, const TdomLocator* locator) {
  if (OnEndDocument) OnEndDocument(sender, locator);
  CheckInDocument();
  FInDocument = false;
  bool go = true;
  if (FDepth > 0) go = ReportError(sender, ecMissingEndTag, locator, FElementStack[FDepth - 1]);
  if (go && !FRootSeen) go = ReportError(sender, ecRootElementNotFound, locator, u"");
  FDoctypeSeen = false;
  FRootSeen = false;
  if (!go) return false;
  return NextHandler() ? NextHandler()->EndDocument(sender, locator) : true;
}

bool TXmlWFTestContentHandler::EndDocumentFragment(TXmlCustomReader* sender,
                                                   const TdomLocator* locator) {
  if (OnEndDocumentFragment) OnEndDocumentFragment(sender, locator);
  CheckInDocument();
  FInDocument = false;
  bool go = true;
  if (FDepth > 0) go = ReportError(sender, ecMissingEndTag, locator, FElementStack[FDepth - 1]);
  FDoctypeSeen = false;
  FRootSeen = false;
  if (!go) return false;
  return NextHandler() ? NextHandler()->EndDocumentFragment(sender, locator) : true;
}

// Kept out of StartElement, so that an element without attributes pays
// nothing for their checks.
bool TXmlWFTestContentHandler::CheckAttributes(TXmlCustomReader* sender, const TdomLocator* locator,
                                               const TdomNameValueList& attributes) {
  const int count = attributes.Count();
  const bool sorted = attributes.Sorted();
  bool go = true;
  // Unsorted lists of many attributes are checked through a set, so the
  // check stays linear.
  std::optional<std::unordered_set<std::u16string_view>> seen;
  if (!sorted && count > 16) seen.emplace();
  for (int i = 0; go && i < count; ++i) {
    const std::u16string& name = attributes.Names(i);
    bool duplicate = false;
    if (sorted) {
      duplicate = i > 0 && SameText(attributes.Names(i - 1), name);
    } else if (seen) {
      duplicate = !seen->insert(name).second;
    } else {
      for (int j = 0; j < i && !duplicate; ++j) duplicate = attributes.Names(j) == name;
    }
    if (duplicate) go = ReportError(sender, ecDoubleAttributeName, locator, name);
    if (go && !NameMatches(name))
      go = ReportAtAttribute(sender, ecInvalidAttributeName, locator, &name, name);
    // A plain value passes both of the value's checks.
    const std::u16string& value = attributes.Values(i);
    if (!go || IsPlainValue(value)) continue;
    go = ScanAttributeValue(value, [&](int code, const std::u16string& text) {
      return ReportAtAttribute(sender, code, locator, &name, text);
    });
    if (go && FDocumentMode && FChecksEntities && value.find(u'&') != std::u16string::npos)
      go = CheckAttributeReferences(sender, locator, value, &name);
  }
  return go;
}

bool TXmlWFTestContentHandler::StartElement(TXmlCustomReader* sender, const TdomLocator* locator,
                                            std::u16string& tagName,
                                            const TdomNameValueList* attributes) {
  if (OnStartElement) OnStartElement(sender, locator, tagName, attributes);
  CheckInDocument();
  bool go = true;
  if (!NameMatches(tagName)) go = ReportError(sender, ecInvalidElementName, locator, tagName);
  if (go && FDepth == 0 && FDocumentMode && FRootSeen) {
    go = ReportError(sender, ecDoubleRootElement, locator, tagName);
  }
  FRootSeen = true;
  // The slots of closed elements are reused, so a name costs no allocation
  // once the tree has been that deep.
  if (FDepth < FElementStack.size()) {
    FElementStack[FDepth].assign(tagName);
  } else {
    FElementStack.push_back(tagName);
  }
  ++FDepth;
  if (go && attributes && attributes->Count() > 0)
    go = CheckAttributes(sender, locator, *attributes);
  if (!go) return false;
  return NextHandler() ? NextHandler()->StartElement(sender, locator, tagName, attributes) : true;
}

bool TXmlWFTestContentHandler::EndElement(TXmlCustomReader* sender, const TdomLocator* locator,
                                          std::u16string& tagName) {
  if (OnEndElement) OnEndElement(sender, locator, tagName);
  CheckInDocument();
  bool go = true;
  // A name equal to the innermost open element's was checked at its start tag.
  const bool matches = FDepth > 0 && SameText(FElementStack[FDepth - 1], tagName);
  if (!matches && !MatchesName(tagName))
    go = ReportError(sender, ecInvalidElementName, locator, tagName);
  if (go) {
    if (!matches) {
      go = ReportError(sender, ecEndTagWithoutStartTag, locator, tagName);
    } else {
      --FDepth;
    }
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->EndElement(sender, locator, tagName) : true;
}

bool TXmlWFTestContentHandler::PCDATA(TXmlCustomReader* sender, const TdomLocator* locator,
                                      std::u16string& data) {
  if (OnPCDATA) OnPCDATA(sender, locator, data);
  CheckInDocument();
  bool go = true;
  if (!IsChars(data)) go = ReportError(sender, ecInvalidCharacter, locator, data);
  if (go && FDocumentMode && !FRootSeen && !MatchesWhiteSpace(data)) {
    go = ReportError(sender, ecCharactersOutsideRootElement, locator, data);
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->PCDATA(sender, locator, data) : true;
}

bool TXmlWFTestContentHandler::CDATA(TXmlCustomReader* sender, const TdomLocator* locator,
                                     std::u16string& data) {
  if (OnCDATA) OnCDATA(sender, locator, data);
  CheckInDocument();
  bool go = true;
  if (!MatchesCDataContent(data)) go = ReportError(sender, ecInvalidCDATASection, locator, data);
  if (go && FDocumentMode && !FRootSeen)
    go = ReportError(sender, ecCharactersOutsideRootElement, locator, data);
  if (!go) return false;
  return NextHandler() ? NextHandler()->CDATA(sender, locator, data) : true;
}

bool TXmlWFTestContentHandler::Comment(TXmlCustomReader* sender, const TdomLocator* locator,
                                       std::u16string& data) {
  if (OnComment) OnComment(sender, locator, data);
  CheckInDocument();
  bool go = true;
  if (data.find(u"--") != std::u16string::npos)
    go = ReportError(sender, ecInvalidComment, locator, u"--");
  if (go && !data.empty() && data.back() == u'-')
    go = ReportError(sender, ecInvalidComment, locator, u"-");
  if (go && !IsChars(data)) go = ReportError(sender, ecInvalidCharacter, locator, data);
  if (!go) return false;
  return NextHandler() ? NextHandler()->Comment(sender, locator, data) : true;
}

bool TXmlWFTestContentHandler::ProcessingInstruction(TXmlCustomReader* sender,
                                                     const TdomLocator* locator,
                                                     std::u16string& targ, std::u16string& data) {
  if (OnProcessingInstruction) OnProcessingInstruction(sender, locator, targ, data);
  CheckInDocument();
  bool go = true;
  if (!MatchesName(targ) || IsXmlLiteral(targ))
    go = ReportError(sender, ecInvalidProcessingInstruction, locator, targ);
  if (go && data.find(u"?>") != std::u16string::npos)
    go = ReportError(sender, ecInvalidProcessingInstruction, locator, u"?>");
  if (go && !IsChars(data)) go = ReportError(sender, ecInvalidCharacter, locator, data);
  if (!go) return false;
  return NextHandler() ? NextHandler()->ProcessingInstruction(sender, locator, targ, data) : true;
}

bool TXmlWFTestContentHandler::EntityRef(TXmlCustomReader* sender, const TdomLocator* locator,
                                         std::u16string& name) {
  if (OnEntityRef) OnEntityRef(sender, locator, name);
  CheckInDocument();
  bool go = true;
  if (!MatchesName(name)) go = ReportError(sender, ecInvalidEntityName, locator, name);
  if (go && FDocumentMode && (!FRootSeen || FDepth == 0)) {
    go = ReportError(sender, ecCharactersOutsideRootElement, locator, u"&" + name + u";");
  }
  if (go && FDocumentMode && FChecksEntities)
    go = CheckEntityReference(sender, locator, name, false);
  if (!go) return false;
  return NextHandler() ? NextHandler()->EntityRef(sender, locator, name) : true;
}

bool TXmlWFTestContentHandler::Doctype(TXmlCustomReader* sender, const TdomLocator* locator,
                                       std::u16string& name, std::u16string& pubId,
                                       std::u16string& sysId, std::u16string& data) {
  if (OnDoctype) OnDoctype(sender, locator, name, pubId, sysId, data);
  CheckInDocument();
  bool go = true;
  if (FDoctypeSeen) go = ReportError(sender, ecDoubleDoctypeDeclaration, locator, name);
  if (go && FRootSeen) go = ReportError(sender, ecWrongOrder, locator, name);
  if (go && (!MatchesName(name) || !MatchesPubidChars(pubId) || !MatchesSystemLiteralBody(sysId))) {
    go = ReportError(sender, ecInvalidDoctypeDeclaration, locator, name);
  }
  FDoctypeSeen = true;
  if (go && FDocumentMode && FChecksEntities) {
    DropSubset();
    FEntitiesKnown = FStandalone == STANDALONE_YES ||
                     (pubId.empty() && sysId.empty() && !HasParameterEntityReference(data));
    if (!data.empty()) go = ReadInternalSubset(sender, locator, data);
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->Doctype(sender, locator, name, pubId, sysId, data) : true;
}

bool TXmlWFTestContentHandler::SkippedEntity(TXmlCustomReader* sender, const TdomLocator* locator,
                                             std::u16string& name) {
  if (OnSkippedEntity) OnSkippedEntity(sender, locator, name);
  CheckInDocument();
  return NextHandler() ? NextHandler()->SkippedEntity(sender, locator, name) : true;
}

bool TXmlWFTestContentHandler::StartPrefixMapping(TXmlCustomReader* sender,
                                                  const TdomLocator* locator,
                                                  std::u16string& prefix, std::u16string& uri) {
  return TXmlStandardHandler::StartPrefixMapping(sender, locator, prefix, uri);
}

bool TXmlWFTestContentHandler::EndPrefixMapping(TXmlCustomReader* sender,
                                                const TdomLocator* locator,
                                                std::u16string& prefix) {
  return TXmlStandardHandler::EndPrefixMapping(sender, locator, prefix);
}

void TXmlWFTestContentHandler::Reset() {
  if (!FReadingSubset) DropSubset();
  FInDocument = false;
  FDoctypeSeen = false;
  FRootSeen = false;
  FElementStack.clear();
  FDepth = 0;
  TXmlStandardHandler::Reset();
}
