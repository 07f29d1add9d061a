#include "xml/io/dtd/internal/as_builder.h"

#include <vector>

#include "base/stream.h"
#include "unicode/codecs.h"
#include "xml/core/dom_exception.h"
#include "xml/core/internal/error_codes.h"
#include "xml/core/internal/xml_chars.h"
#include "xml/core/xml_char_refs.h"
#include "xml/core/xml_names.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/parser/internal/xml_reader.h"
#include "xml/io/sources/input_source.h"
#include "xml/schema/as_model.h"

namespace {

constexpr const char* kInternalParserException = "Internal Parser Exception";

[[noreturn]] void parserError() { throw EParserException("Parser error."); }

}  // namespace

// ---------------------------------------------------------------------------

TdomParameterEntityInfoObject::TdomParameterEntityInfoObject(const std::u16string& name,
                                                             const std::u16string& value)
    : FName(name), FValue(value) {
  if (!MatchesName(name)) throw EInvalid_Character_Err();
}

TdomParameterEntityInfoObject::TdomParameterEntityInfoObject(const std::u16string& name,
                                                             const std::u16string& publicId,
                                                             const std::u16string& systemId,
                                                             const std::u16string& baseUri)
    : FName(name), FPublicId(publicId), FSystemId(systemId), FBaseUri(baseUri), FExternal(true) {
  if (!MatchesName(name) || !MatchesPubidChars(publicId) || !MatchesSystemLiteralBody(systemId))
    throw EInvalid_Character_Err();
}

std::u16string TdomParameterEntityInfoObject::value(TDomImplementation* impl) const {
  if (!FExternal) return FValue;
  std::u16string publicId = FPublicId;
  std::u16string systemId = FSystemId;
  TStream* stream = nullptr;
  if (impl) impl->requestExternalEntity(FBaseUri, publicId, systemId, stream);
  std::unique_ptr<TStream> owned(stream);
  if (!stream) throw EParserException("Unresolveable parameter entity.");
  TXmlInputSource source(stream, publicId, systemId, 4096, 1);
  if (source.HasMalformedDeclaration() || source.DeclarationType() == DT_XML_DECLARATION)
    throw EParserException("Invalid text declaration.");
  if (source.HasEncodingConflict()) throw EParserException("Encoding not supported.");
  std::u16string text;
  source.GetContentText(text);
  return text;
}

// ---------------------------------------------------------------------------

int AttTypeOf(const std::u16string& text) {
  if (text.empty() || text == u"NMTOKEN") return atNMTOKEN;
  if (text == u"CDATA") return atCDATA;
  if (text == u"NOTATION") return atNOTATION;
  if (text == u"ID") return atID;
  if (text == u"IDREF") return atIDREF;
  if (text == u"IDREFS") return atIDREFS;
  if (text == u"ENTITY") return atENTITY;
  if (text == u"ENTITIES") return atENTITIES;
  if (text == u"NMTOKENS") return atNMTOKENS;
  throw EConvertError(WideToUTF8(text) + " is not a valid attribute type.");
}

int DefaultKindOf(const std::u16string& text) {
  if (text == u"#REQUIRED") return dkRequired;
  if (text == u"#IMPLIED") return dkImplied;
  if (text == u"#FIXED") return dkFixed;
  return dkDefault;
}

TXmlASBuilder::~TXmlASBuilder() = default;

void TXmlASBuilder::SetASModel(TdomASModel* model) {
  if (FActive) throw EParserException("TXmlASBuilder -- Content Model is active.");
  FASModel = model;
}

const TdomParameterEntityInfoObject* TXmlASBuilder::FindParameterEntity(
    const std::u16string& name) const {
  auto it = FParameterEntities.find(name);
  return it == FParameterEntities.end() ? nullptr : it->second.get();
}

void TXmlASBuilder::RequireActive() const {
  if (!FActive) throw EParserException(kInternalParserException);
}

bool TXmlASBuilder::Start(TXmlCustomReader* sender) {
  if (FActive) throw EParserException(kInternalParserException);
  if (!sender) throw EParserException("Internal Parser Exception: Sender not specified");
  if (!sender->DOMImpl())
    throw EParserException("Internal Parser Exception: sender.DOMImpl not specified");
  FDOMImpl = sender->DOMImpl();
  FCurrentAttListDecl = nullptr;
  FActive = true;
  return true;
}

bool TXmlASBuilder::StartIntDtd(TXmlCustomReader* sender, const TdomLocator* locator) {
  if (OnStartIntDtd) OnStartIntDtd(sender, locator);
  Start(sender);
  return !NextHandler() || NextHandler()->StartIntDtd(sender, locator);
}

bool TXmlASBuilder::StartExtDtd(TXmlCustomReader* sender, const TdomLocator* locator,
                                std::u16string& pubId, std::u16string& version,
                                std::u16string& encDl) {
  if (OnStartExtDtd) OnStartExtDtd(sender, locator, pubId, version, encDl);
  Start(sender);
  return !NextHandler() || NextHandler()->StartExtDtd(sender, locator, pubId, version, encDl);
}

bool TXmlASBuilder::End(TXmlCustomReader* sender, const TdomLocator* locator) {
  RequireActive();
  if (!FASModel) return true;
  if (FCurrentAttListDecl)
    return ReportError(sender, ecInvalidAttributeDeclaration, locator, FCurrentAttListDecl->name());
  FActive = false;
  return true;
}

bool TXmlASBuilder::EndIntDtd(TXmlCustomReader* sender, const TdomLocator* locator) {
  if (OnEndIntDtd) OnEndIntDtd(sender, locator);
  return End(sender, locator) && (!NextHandler() || NextHandler()->EndIntDtd(sender, locator));
}

bool TXmlASBuilder::EndExtDtd(TXmlCustomReader* sender, const TdomLocator* locator) {
  if (OnEndExtDtd) OnEndExtDtd(sender, locator);
  return End(sender, locator) && (!NextHandler() || NextHandler()->EndExtDtd(sender, locator));
}

bool TXmlASBuilder::DtdComment(TXmlCustomReader* sender, const TdomLocator* locator,
                               std::u16string& data) {
  if (OnDtdComment) OnDtdComment(sender, locator, data);
  RequireActive();
  bool go = true;
  if (FASModel && FCurrentAttListDecl)
    go = ReportError(sender, ecInvalidAttributeDeclaration, locator, data);
  return go && (!NextHandler() || NextHandler()->DtdComment(sender, locator, data));
}

bool TXmlASBuilder::DtdProcessingInstruction(TXmlCustomReader* sender, const TdomLocator* locator,
                                             std::u16string& targ, std::u16string& data) {
  if (OnDtdProcessingInstruction) OnDtdProcessingInstruction(sender, locator, targ, data);
  RequireActive();
  bool go = true;
  if (FASModel && FCurrentAttListDecl)
    go = ReportError(sender, ecInvalidAttributeDeclaration, locator, targ);
  return go &&
         (!NextHandler() || NextHandler()->DtdProcessingInstruction(sender, locator, targ, data));
}

bool TXmlASBuilder::ElementTypeDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                                           std::u16string& name, std::u16string& data) {
  if (OnElementTypeDeclaration) OnElementTypeDeclaration(sender, locator, name, data);
  RequireActive();
  bool go = true;
  if (FASModel) {
    if (FCurrentAttListDecl) {
      go = ReportError(sender, ecInvalidAttributeDeclaration, locator, name);
    } else if (!MatchesName(name)) {
      go = ReportError(sender, ecInvalidElementDeclaration, locator, name);
    } else {
      std::u16string contentSpec = TrimWhiteSpace(data);
      TdomASContentType type = contentSpec == u"EMPTY" ? AS_EMPTY_CONTENTTYPE
                               : contentSpec == u"ANY" ? AS_ANY_CONTENTTYPE
                               : contentSpec.find(u"#PCDATA") != std::u16string::npos
                                   ? AS_MIXED_CONTENTTYPE
                                   : AS_ELEMENT_CONTENTTYPE;
      auto build = [&](TdomASElementDecl* decl) {
        try {
          if (type == AS_ELEMENT_CONTENTTYPE) BuildChildrenContent(sender, decl, contentSpec);
          if (type == AS_MIXED_CONTENTTYPE) BuildMixedContent(sender, decl, contentSpec);
        } catch (const Exception&) {
          return false;
        }
        return true;
      };
      TdomASElementDecl* decl = nullptr;
      if (!FASModel->declareElement(name, type, decl)) {
        // The first declaration stays as it was; the second must still be
        // well-formed, which building it on the side shows.
        TdomASElementDecl scratch(FASModel, name, type);
        go = build(&scratch) ? ReportError(sender, ecDoubleElementTypeDeclaration, locator, name)
                             : ReportError(sender, ecInvalidElementDeclaration, locator, name);
      } else if (!build(decl)) {
        go = ReportError(sender, ecInvalidElementDeclaration, locator, name);
      }
    }
  }
  return go &&
         (!NextHandler() || NextHandler()->ElementTypeDeclaration(sender, locator, name, data));
}

void TXmlASBuilder::BuildMixedContent(TXmlCustomReader*, TdomASElementDecl* elementDecl,
                                      const std::u16string& text) {
  std::u16string contentSpec = TrimWhiteSpace(text);
  TdomASFrequency frequency = frOnce;
  if (!contentSpec.empty() && contentSpec.back() == u'*') {
    frequency = frZeroOrMore;
    contentSpec.pop_back();
  }
  std::u16string inside;
  if (contentSpec.empty() || contentSpec.back() != u')' || !StripParentheses(contentSpec, inside))
    parserError();
  inside = TrimWhiteSpace(inside);
  if (inside.empty()) parserError();
  TdomASContentModel* choice = elementDecl->createContentModel(u"", ctChoice);
  choice->setFrequency(frequency);
  elementDecl->setContentModel(choice);
  if (inside == u"#PCDATA") return;
  size_t bar = inside.find(u'|');
  if (frequency != frZeroOrMore || bar == std::u16string::npos) parserError();
  if (TrimWhiteSpace(std::u16string_view(inside).substr(0, bar)) != u"#PCDATA") parserError();
  size_t start = bar + 1;
  while (true) {
    size_t next = inside.find(u'|', start);
    std::u16string name = TrimWhiteSpace(std::u16string_view(inside).substr(
        start, next == std::u16string::npos ? std::u16string::npos : next - start));
    if (!MatchesName(name)) parserError();
    choice->appendSubModel(elementDecl->createContentModel(name, ctElementName));
    if (next == std::u16string::npos) break;
    start = next + 1;
  }
}

void TXmlASBuilder::BuildChildrenContent(TXmlCustomReader*, TdomASElementDecl* parent,
                                         const std::u16string& text) {
  // A group is created, with its kind, as soon as it is met so siblings keep
  // their order; its items are read afterwards from a work list, not by
  // recursion, so nesting depth does not matter. Groups are ranges of text,
  // and each "(" knows its ")" from one pass beforehand, so a scan at depth 0
  // jumps over nested groups and every character is looked at a bounded
  // number of times, however deep the nesting.
  const size_t none = std::u16string::npos;
  std::vector<size_t> closing(text.size(), none);
  {
    std::vector<size_t> open;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'(') {
        open.push_back(i);
      } else if (text[i] == u')' && !open.empty()) {
        closing[open.back()] = i;
        open.pop_back();
      }
    }
  }
  auto trim = [&](size_t& begin, size_t& end) {
    while (begin < end && CharIsSpace(text[begin])) ++begin;
    while (end > begin && CharIsSpace(text[end - 1])) --end;
  };
  auto frequencyAt = [&](size_t& end, size_t begin) {
    if (end == begin) return frOnce;
    switch (text[end - 1]) {
      case u'?':
        --end;
        return frOptional;
      case u'+':
        --end;
        return frOneOrMore;
      case u'*':
        --end;
        return frZeroOrMore;
      default:
        return frOnce;
    }
  };
  // Visits the positions of [begin, end) at depth 0, jumping over nested
  // groups; an unbalanced ")" fails, an unclosed "(" answers false at once.
  auto scanDepthZero = [&](size_t begin, size_t end, auto visit) {
    for (size_t i = begin; i < end; ++i) {
      if (text[i] == u'(') {
        if (closing[i] == none || closing[i] >= end) return false;
        i = closing[i];
      } else if (text[i] == u')') {
        parserError();
      } else if (!visit(i)) {
        return true;
      }
    }
    return true;
  };

  struct TPending {
    TdomASContentModel* model;
    size_t begin, end;  // the inside of its parentheses
    char16_t separator;
  };
  std::vector<TPending> pending;
  auto openGroup = [&](size_t begin, size_t end, TdomASContentModel* owner) {
    trim(begin, end);
    TdomASFrequency frequency = frequencyAt(end, begin);
    if (end - begin < 2 || text[begin] != u'(' || text[end - 1] != u')') parserError();
    size_t insideBegin = begin + 1, insideEnd = end - 1;
    size_t b = insideBegin, e = insideEnd;
    trim(b, e);
    if (b == e) parserError();
    char16_t separator = u',';
    scanDepthZero(insideBegin, insideEnd, [&](size_t i) {
      if (text[i] != u',' && text[i] != u'|') return true;
      separator = text[i];
      return false;
    });
    TdomASContentModel* model =
        parent->createContentModel(u"", separator == u',' ? ctSequence : ctChoice);
    model->setFrequency(frequency);
    if (owner)
      owner->appendSubModel(model);
    else
      parent->setContentModel(model);
    pending.push_back({model, insideBegin, insideEnd, separator});
  };

  openGroup(0, text.size(), nullptr);
  while (!pending.empty()) {
    TPending group = pending.back();
    pending.pop_back();
    std::vector<std::pair<size_t, size_t>> items;
    size_t itemBegin = group.begin;
    bool balanced = scanDepthZero(group.begin, group.end, [&](size_t i) {
      if (text[i] == group.separator) {
        items.emplace_back(itemBegin, i);
        itemBegin = i + 1;
      }
      return true;
    });
    if (!balanced) parserError();
    items.emplace_back(itemBegin, group.end);
    for (auto [begin, end] : items) {
      trim(begin, end);
      if (begin < end && text[begin] == u'(') {
        openGroup(begin, end, group.model);
        continue;
      }
      TdomASFrequency frequency = frequencyAt(end, begin);
      std::u16string name = text.substr(begin, end - begin);
      if (!MatchesName(name)) parserError();
      TdomASContentModel* element = parent->createContentModel(name, ctElementName);
      element->setFrequency(frequency);
      group.model->appendSubModel(element);
    }
  }
}

void TXmlASBuilder::BuildEnumeration(TXmlCustomReader*, TdomASAttributeDecl* attributeDecl,
                                     const std::u16string& text) {
  std::u16string inside;
  if (!StripParentheses(TrimWhiteSpace(text), inside) || TrimWhiteSpace(inside).empty())
    parserError();
  size_t start = 0;
  while (true) {
    size_t next = inside.find(u'|', start);
    std::u16string token = TrimWhiteSpace(std::u16string_view(inside).substr(
        start, next == std::u16string::npos ? std::u16string::npos : next - start));
    bool ok = attributeDecl->attrType() == atNOTATION ? MatchesName(token) : MatchesNmtoken(token);
    if (!ok) parserError();
    attributeDecl->appendToken(token);
    if (next == std::u16string::npos) break;
    start = next + 1;
  }
}

bool TXmlASBuilder::StartAttListDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                                            std::u16string& name) {
  if (OnStartAttListDeclaration) OnStartAttListDeclaration(sender, locator, name);
  RequireActive();
  bool go = true;
  if (FASModel) {
    if (FCurrentAttListDecl) {
      go = ReportError(sender, ecInvalidAttributeDeclaration, locator, FCurrentAttListDecl->name());
    } else {
      try {
        TdomASElementDecl* decl = nullptr;
        FASModel->declareElement(name, AS_UNDECLARED_CONTENTTYPE, decl);
        FCurrentAttListDecl = decl;
      } catch (const Exception&) {
        go = ReportError(sender, ecInvalidAttributeDeclaration, locator, name);
      }
    }
  }
  return go && (!NextHandler() || NextHandler()->StartAttListDeclaration(sender, locator, name));
}

bool TXmlASBuilder::AttributeDefinition(TXmlCustomReader* sender, const TdomLocator* locator,
                                        std::u16string& name, std::u16string& attType,
                                        std::u16string& bracket, std::u16string& defaultDecl,
                                        std::u16string& attValue) {
  if (OnAttributeDefinition)
    OnAttributeDefinition(sender, locator, name, attType, bracket, defaultDecl, attValue);
  RequireActive();
  bool go = true;
  if (FASModel) {
    TdomASAttributeDecl* decl = nullptr;
    if (!FCurrentAttListDecl) {
      go = ReportError(sender, ecInvalidAttributeDeclaration, locator, name);
    } else if (attValue.find(u'<') != std::u16string::npos) {
      go = ReportError(sender, ecLessThanInAttributeEntity, locator, name);
    } else {
      try {
        if (!FCurrentAttListDecl->declareAttribute(name, decl)) {
          go = ReportError(sender, ecDoubleAttributeDefinition, locator, name);
        } else {
          try {
            decl->setAttrType(static_cast<TdomASAttributeType>(AttTypeOf(attType)));
            decl->setDefaultValue(attValue);
            decl->setDefaultKind(static_cast<TdomASDefaultKind>(DefaultKindOf(defaultDecl)));
            if (!bracket.empty()) BuildEnumeration(sender, decl, bracket);
          } catch (const Exception&) {
            // A definition that cannot be read declares nothing.
            FCurrentAttListDecl->removeAttributeDecl(name);
            throw;
          }
        }
      } catch (const Exception&) {
        go = ReportError(sender, ecInvalidAttributeDeclaration, locator, name);
      }
    }
  }
  return go &&
         (!NextHandler() || NextHandler()->AttributeDefinition(sender, locator, name, attType,
                                                               bracket, defaultDecl, attValue));
}

bool TXmlASBuilder::EndAttListDeclaration(TXmlCustomReader* sender, const TdomLocator* locator) {
  if (OnEndAttListDeclaration) OnEndAttListDeclaration(sender, locator);
  RequireActive();
  bool go = true;
  if (FASModel) {
    if (!FCurrentAttListDecl) go = ReportError(sender, ecInvalidAttributeDeclaration, locator, u"");
    FCurrentAttListDecl = nullptr;
  }
  return go && (!NextHandler() || NextHandler()->EndAttListDeclaration(sender, locator));
}

bool TXmlASBuilder::EntityDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                                      std::u16string& name, std::u16string& entityValue,
                                      std::u16string& pubId, std::u16string& sysId,
                                      std::u16string& notaName) {
  if (OnEntityDeclaration)
    OnEntityDeclaration(sender, locator, name, entityValue, pubId, sysId, notaName);
  RequireActive();
  bool go = true;
  if (FASModel) {
    if (FCurrentAttListDecl) {
      go = ReportError(sender, ecInvalidAttributeDeclaration, locator, name);
    } else {
      try {
        std::u16string value = ExpandCharRefsStrict(entityValue);
        TdomASEntityDecl* decl = nullptr;
        if (!FASModel->declareEntity(name, value, pubId, sysId, notaName, decl))
          go = ReportError(sender, ecDoubleEntityDeclaration, locator, name);
        else if (decl->status() == esNotWellFormed)
          go = ReportError(sender, ecUnusableEntityDeclared, locator, name);
      } catch (const Exception&) {
        go = ReportError(sender, ecInvalidEntityDeclaration, locator, name);
      }
    }
  }
  return go && (!NextHandler() || NextHandler()->EntityDeclaration(
                                      sender, locator, name, entityValue, pubId, sysId, notaName));
}

bool TXmlASBuilder::NotationDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                                        std::u16string& name, std::u16string& pubId,
                                        std::u16string& sysId) {
  if (OnNotationDeclaration) OnNotationDeclaration(sender, locator, name, pubId, sysId);
  RequireActive();
  bool go = true;
  if (FASModel) {
    if (FCurrentAttListDecl) {
      go = ReportError(sender, ecInvalidAttributeDeclaration, locator, name);
    } else {
      try {
        TdomASNotationDecl* decl = nullptr;
        if (!FASModel->declareNotation(name, pubId, sysId, decl))
          go = ReportError(sender, ecDuplicateNotationDeclaration, locator, name);
      } catch (const Exception&) {
        go = ReportError(sender, ecInvalidNotationDeclaration, locator, name);
      }
    }
  }
  return go && (!NextHandler() ||
                NextHandler()->NotationDeclaration(sender, locator, name, pubId, sysId));
}

bool TXmlASBuilder::ParameterEntityDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                                               std::u16string& name, std::u16string& entityValue,
                                               std::u16string& pubId, std::u16string& sysId) {
  if (OnParameterEntityDeclaration)
    OnParameterEntityDeclaration(sender, locator, name, entityValue, pubId, sysId);
  RequireActive();
  bool go = true;
  if (FASModel) {
    if (FParameterEntities.count(name)) {
      go = ReportError(sender, ecDoubleParameterEntityDeclaration, locator, name);
    } else {
      try {
        std::unique_ptr<TdomParameterEntityInfoObject> record;
        if (!pubId.empty() || !sysId.empty())
          record = std::make_unique<TdomParameterEntityInfoObject>(name, pubId, sysId,
                                                                   FASModel->location());
        else
          record = std::make_unique<TdomParameterEntityInfoObject>(name, entityValue);
        FParameterEntities.emplace(name, std::move(record));
      } catch (const Exception&) {
        go = ReportError(sender, ecInvalidEntityDeclaration, locator, name);
      }
    }
  }
  return go && (!NextHandler() || NextHandler()->ParameterEntityDeclaration(
                                      sender, locator, name, entityValue, pubId, sysId));
}

bool TXmlASBuilder::ParameterEntityRef(TXmlCustomReader* sender, const TdomLocator* locator,
                                       std::u16string& name) {
  if (OnParameterEntityRef) OnParameterEntityRef(sender, locator, name);
  RequireActive();
  return !NextHandler() || NextHandler()->ParameterEntityRef(sender, locator, name);
}

bool TXmlASBuilder::ResolveParameterEntity(const std::u16string& name, std::u16string& value,
                                           int& errorCode) {
  RequireActive();
  value.clear();
  const TdomParameterEntityInfoObject* record = FindParameterEntity(name);
  if (!record) {
    errorCode = ecParameterEntityDeclarationNotFound;
    return false;
  }
  try {
    value = record->value(FDOMImpl);
    errorCode = 0;
  } catch (const Exception&) {
    errorCode = ecUnresolvableParameterEntityReference;
  }
  return errorCode == 0;
}

void TXmlASBuilder::Reset() {
  FCurrentAttListDecl = nullptr;
  FActive = false;
  TXmlCustomContentHandler::Reset();
}
