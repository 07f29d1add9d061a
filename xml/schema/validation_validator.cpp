#include "xml/schema/internal/validation_validator.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "xml/core/dom_error.h"
#include "xml/core/internal/entity_references.h"
#include "xml/core/internal/error_codes.h"
#include "xml/core/wide_string_list.h"
#include "xml/core/xml_names.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/dom/internal/document_type.h"
#include "xml/dom/named_node_map.h"
#include "xml/schema/as_model.h"
#include "xml/schema/internal/validation_entities.h"
#include "xml/schema/internal/validation_walk.h"

namespace {

// Calls visit on each child of parent as a tree walker with expanded entity
// references shows them: a reference's children stand in its place.
template <class Visit>
void forEachExpandedChild(TdomNode& parent, Visit visit) {
  TdomNode* node = parent.firstChild();
  while (node) {
    if (node->nodeType() == ENTITY_REFERENCE_NODE && node->firstChild()) {
      node = node->firstChild();
      continue;
    }
    if (node->nodeType() != ENTITY_REFERENCE_NODE && !visit(*node)) return;
    while (node && !node->nextSibling() && node->parentNode() != &parent) node = node->parentNode();
    node = node ? node->nextSibling() : nullptr;
  }
}

std::u16string collapseSpaces(const std::u16string& text) {
  std::u16string result;
  result.reserve(text.size());
  for (char16_t c : text) {
    if (c == u' ' && (result.empty() || result.back() == u' ')) continue;
    result.push_back(c);
  }
  if (!result.empty() && result.back() == u' ') result.pop_back();
  return result;
}

// The value of a literal without references, as value() computes it: white
// space turned into spaces, and for the tokenized types runs of spaces
// collapsed and the ends trimmed. Most literals need neither, so the
// literal itself is answered then; otherwise the value is built in buffer.
std::u16string_view valueWithoutReferences(std::u16string_view literal, bool collapse,
                                           std::u16string& buffer) {
  // Only units up to the space can need a change: one test for the others.
  bool plain = true;
  const size_t size = literal.size();
  for (size_t i = 0; i < size && plain; ++i) {
    const char16_t c = literal[i];
    if (c > u' ') continue;
    if (c == u' ')
      plain = !collapse || (i > 0 && i + 1 < size && literal[i - 1] != u' ');
    else
      plain = c != u'\t' && c != u'\n' && c != u'\r';
  }
  if (plain) return literal;
  buffer.clear();
  for (char16_t c : literal) {
    if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
    if (collapse && c == u' ' && (buffer.empty() || buffer.back() == u' ')) continue;
    buffer.push_back(c);
  }
  if (collapse && !buffer.empty() && buffer.back() == u' ') buffer.pop_back();
  return buffer;
}

// The number of units at the start of s that are characters from 0x20 to
// 0xD7FF other than "&": most attribute literals are made of those alone,
// and what follows them starts at a character boundary. Eight units at a
// time where the processor allows.
size_t plainUnits(std::u16string_view s) {
  const char16_t* units = s.data();
  const size_t size = s.size();
  size_t i = 0;
#if defined(__SSE2__)
  // Compared as signed units with the top bit flipped: below 0x20 is below
  // -0x7FE0, from 0xD800 on is above 0x57FF.
  const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i low = _mm_set1_epi16(static_cast<short>(0x20 ^ 0x8000));
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xD7FF ^ 0x8000));
  const __m128i amp = _mm_set1_epi16(static_cast<short>(u'&'));
  auto firstHit = [&](size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
    const __m128i x = _mm_xor_si128(v, flip);
    const __m128i hit = _mm_or_si128(
        _mm_or_si128(_mm_cmplt_epi16(x, low), _mm_cmpgt_epi16(x, high)), _mm_cmpeq_epi16(v, amp));
    const int bits = _mm_movemask_epi8(hit);
    return bits ? at + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(bits))) / 2 : size;
  };
  if (size >= 8) {
    for (; i + 8 <= size; i += 8)
      if (size_t hit = firstHit(i); hit < size) return hit;
    // The last units once more with some before them, which passed already.
    return i < size ? firstHit(size - 8) : size;
  }
#endif
  while (i < size && units[i] >= 0x20 && units[i] <= 0xD7FF && units[i] != u'&') ++i;
  return i;
}

// Tokens of a normalized value are apart by single blanks: a tab or line
// end from a character reference separates nothing.
bool blankSeparated(std::u16string_view value) {
  return value.find_first_of(u"\t\n\r") == std::u16string_view::npos;
}

// The blank-separated names of an IDREFS or ENTITIES value.
template <class Each>
bool forEachName(std::u16string_view value, Each each) {
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = value.find(u' ', start);
    if (end == std::u16string_view::npos) end = value.size();
    if (!each(value.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

// The lookups of the walk: the first answer for a name is computed out of
// line, every later one is a probe of the table.
inline TdomValidator::TElementType& TdomValidator::elementType(const std::u16string& name) {
  if (TElementType** known = FTypeOfName.find(&name, nullptr)) return **known;
  return addElementType(name);
}

inline const TdomValidator::TAttributeUse& TdomValidator::attributeUse(
    const std::u16string& elementName, const std::u16string& attrName) {
  if (const TAttributeUse* known = FAttributeUses.find(&elementName, &attrName)) return *known;
  return addAttributeUse(elementName, attrName);
}

inline int TdomValidator::symbolOf(const TdomASContentMatcher& matcher,
                                   const std::u16string& name) {
  if (const int* known = FSymbols.find(&matcher, &name)) return *known;
  return addSymbol(matcher, name);
}

TdomValidator::TdomValidator(TdomDocument& document, TdomEntityResolver& resolver)
    : FDocument(document), FModels(*document.asModels()), FResolver(resolver) {
  TdomWideStringList* table = document.idTable();
  for (int i = 0; i < table->Count(); ++i) FIds.insert(table->Get(i));
  for (int m = 0; m < FModels.length() && !FHasIdReferences; ++m)
    for (const TdomASElementDecl* decl : FModels.item(m)->elementDecls())
      for (const TdomASAttributeDecl* attr : decl->attributeDecls())
        if (attr->attrType() == atIDREF || attr->attrType() == atIDREFS) FHasIdReferences = true;
}

TdomValidator::TElementType& TdomValidator::addElementType(const std::u16string& name) {
  // An attribute-list declaration in one subset leaves a placeholder
  // there; the element declaration may stand in another.
  const TdomASElementDecl* found = nullptr;
  for (int m = 0; m < FModels.length(); ++m) {
    const TdomASElementDecl* decl = FModels.item(m)->findElementDecl(name);
    if (!decl) continue;
    if (!found) found = decl;
    if (decl->contentType() != AS_UNDECLARED_CONTENTTYPE) {
      found = decl;
      break;
    }
  }
  auto type = std::make_unique<TElementType>(TElementType{found, {}});
  // With several models each one's attribute list counts, the first
  // declaration of a name binding.
  const bool severalModels = FModels.length() > 1;
  std::unordered_set<std::u16string_view> handled;
  for (int m = 0; m < FModels.length() && (found || severalModels); ++m) {
    const TdomASElementDecl* decl = severalModels ? FModels.item(m)->findElementDecl(name) : found;
    if (!decl) continue;
    for (const TdomASAttributeDecl* attrDecl : decl->attributeDecls()) {
      if (severalModels && !handled.insert(attrDecl->name()).second) continue;
      if (attrDecl->defaultKind() != dkImplied) type->defaults.push_back({attrDecl, -1, false, {}});
    }
    if (!severalModels) break;
  }
  TElementType* result = type.get();
  FTypes.push_back(std::move(type));
  FTypeOfName.insert(&name, nullptr, result);
  return *result;
}

const TdomValidator::TAttributeUse& TdomValidator::addAttributeUse(
    const std::u16string& elementName, const std::u16string& attrName) {
  TAttributeUse use{FModels.findAttributeDecl(elementName, attrName), -1};
  const std::vector<TDefaultUse>& defaults = elementType(elementName).defaults;
  for (size_t i = 0; i < defaults.size() && use.defaultIndex < 0; ++i)
    if (defaults[i].decl->name() == attrName) use.defaultIndex = static_cast<int>(i);
  return FAttributeUses.insert(&elementName, &attrName, use);
}

TdomValidator::TValueEntityFindings& TdomValidator::valueEntityFindings(
    const TdomASEntityDecl& entity) {
  if (TValueEntityFindings* known = FValueEntityFindings.find(&entity, nullptr)) return *known;
  // The test for external entities reads declarations only; an undeclared
  // entity below counts as external.
  TValueEntityFindings found{true, false, false};
  try {
    found.external = FModels.refersToExternalEntity(&entity, false);
  } catch (const EConvertError&) {
  }
  return FValueEntityFindings.insert(&entity, nullptr, found);
}

int TdomValidator::addSymbol(const TdomASContentMatcher& matcher, const std::u16string& name) {
  return FSymbols.insert(&matcher, &name, matcher.symbolOf(name));
}

TdomValidator::~TdomValidator() = default;

bool TdomValidator::report(int code, TdomNode* node) {
  node->reportError(code, node);
  return false;
}

bool TdomValidator::report(int code, const std::u16string& text, TdomNode* node) {
  TdomError error(static_cast<std::uint8_t>(code), text, -1, -1, -1, -1, -1, node,
                  FDocument.systemId());
  if (TDomImplementation* impl = FDocument.implementation()) impl->handleError(node, &error);
  return false;
}

bool TdomValidator::reportUnexpandable(std::u16string_view literal, TdomNode* node) {
  // Name the entity, not the attribute the record's node already gives:
  // the first one without a declaration, else the first one at all.
  std::u16string first;
  std::u16string_view undeclared;
  ForEachEntityReference(literal, [&](std::u16string_view name) {
    if (!FModels.findEntityDecl(name) && !IsPredefinedEntityName(name)) {
      undeclared = name;
      return false;
    }
    if (first.empty()) first.assign(name);
    return true;
  });
  if (!undeclared.empty())
    return report(ecEntityDeclarationNotFound, std::u16string(undeclared), node);
  return report(ecUnresolvableEntityReference, first, node);
}

bool TdomValidator::chargeLiteral(std::u16string_view literal, TdomNode* node) {
  if (literal.find(u'&') == std::u16string_view::npos) return true;
  std::u16string refused;
  switch (FResolver.chargeLiteral(literal, &refused)) {
    case TdomEntityResolver::lcCharged:
      return true;
    case TdomEntityResolver::lcEndless:
      return report(ecRecursiveReference, refused, node);
    case TdomEntityResolver::lcTooLarge:
      break;
  }
  if (FBudgetReported) return false;
  FBudgetReported = true;
  return report(ecUnresolvableEntityReference, refused, node);
}

bool TdomValidator::validate(TdomNode& root) {
  bool ok = true;
  TdomNode* node = &root;
  while (node) {
    switch (node->nodeType()) {
      case ELEMENT_NODE:
        if (!validateElement(*static_cast<TdomElement*>(node))) ok = false;
        break;
      case ATTRIBUTE_NODE:
        if (!validateAttribute(*static_cast<TdomAttr*>(node))) ok = false;
        break;
      case ENTITY_REFERENCE_NODE:
        if (!validateEntityReference(*static_cast<TdomEntityReference*>(node))) ok = false;
        break;
      default:
        break;
    }
    node = nextInPreorder(node, &root);
  }
  storeIds();
  return ok;
}

bool TdomValidator::validateElement(TdomElement& element) {
  bool ok = true;
  TElementType& type = elementType(element.nodeName());
  const TdomASElementDecl* decl = type.decl;
  if (!decl || decl->contentType() == AS_UNDECLARED_CONTENTTYPE) {
    // An attribute-list declaration alone does not declare the element type.
    ok = report(ecElementTypeDeclarationNotFound, &element);
    if (decl && !type.defaults.empty() && !addDefaults(element, type)) ok = false;
  } else {
    if (!checkContent(element, *decl)) ok = false;
    if (!type.defaults.empty() && !addDefaults(element, type)) ok = false;
  }
  // Asking an element without attributes for its map would make one.
  if (TdomNamedNodeMap* attributes = element.hasAttributes() ? element.attributes() : nullptr) {
    const std::u16string& elementName = element.nodeName();
    for (TdomNode* attr : attributes->items()) {
      const TdomASAttributeDecl* attrDecl = attributeUse(elementName, attr->nodeName()).decl;
      if (!validateAttribute(*static_cast<TdomAttr*>(attr), attrDecl)) ok = false;
    }
  }
  return ok;
}

bool TdomValidator::checkContent(TdomElement& element, const TdomASElementDecl& decl) {
  const TdomASContentMatcher& matcher = decl.matcher();
  switch (matcher.kind()) {
    case TdomASContentMatcher::mkAny:
      return true;
    case TdomASContentMatcher::mkUnsupported:
      throw EParserException(
          "AS_STRICT_MIXED_CONTENTTYPE is currently not supported by TdomElement.validate.");
    case TdomASContentMatcher::mkEmpty: {
      // No content at all, not even a reference to an empty entity.
      bool empty = !FResolver.expandedInto(element);
      for (TdomNode* child = element.firstChild(); child && empty; child = child->nextSibling())
        if (child->nodeType() == ENTITY_REFERENCE_NODE) empty = false;
      forEachExpandedChild(element, [&](TdomNode& child) {
        empty = child.nodeType() == TEXT_NODE && child.nodeValueView().empty();
        return empty;
      });
      return empty ? true : report(ecEmptyElementNotEmpty, &element);
    }
    case TdomASContentMatcher::mkMixed:
    case TdomASContentMatcher::mkElements:
      break;
  }

  const bool mixed = matcher.textAllowed();
  bool acceptable = true;
  bool matches = true;
  bool ambiguous = false;
  int state = matcher.start();
  forEachExpandedChild(element, [&](TdomNode& child) {
    switch (child.nodeType()) {
      case ELEMENT_NODE:
        if (matcher.kind() == TdomASContentMatcher::mkMixed) {
          int symbol = symbolOf(matcher, child.nodeName());
          if (symbol < 0) matches = false;
          if (matcher.ambiguousInMixed(symbol)) ambiguous = true;
        } else if (matches) {
          state = matcher.move(state, symbolOf(matcher, child.nodeName()));
          if (state < 0) matches = false;
        }
        return true;
      case TEXT_NODE:
        // White space (or nothing) is known from how the text was stored.
        if (mixed || static_cast<TdomText&>(child).dataIsWhiteSpace()) return true;
        break;
      case CDATA_SECTION_NODE:
        if (mixed) return true;
        break;
      case PROCESSING_INSTRUCTION_NODE:
      case COMMENT_NODE:
        return true;
      default:
        break;
    }
    acceptable = false;
    return false;
  });
  if (!mixed && FResolver.charactersByReferenceInto(element)) acceptable = false;
  if (!acceptable) return report(ecElementContentMismatch, &element);
  if (matcher.missingRoot()) throw EParserException("Internal Parser error.");
  if (!matcher.deterministic() || ambiguous)
    return report(ecNondeterministicContentModel, &element);
  if (matcher.kind() == TdomASContentMatcher::mkElements && matches && !matcher.accepts(state))
    matches = false;
  return matches ? true : report(ecElementContentMismatch, &element);
}

bool TdomValidator::addDefaults(TdomElement& element, TElementType& type) {
  // The attributes present, matched to the defaults once; a map of the
  // namespace-aware family answers the plain lookups itself (it refuses them).
  TdomNamedNodeMap* map = element.hasAttributes() ? element.attributes() : nullptr;
  const bool matched = map && !map->namespaceAware();
  if (matched) {
    FPresent.assign(type.defaults.size(), nullptr);
    const std::u16string& elementName = element.nodeName();
    for (TdomNode* item : map->items()) {
      if (item->nodeType() != ATTRIBUTE_NODE) continue;
      int i = attributeUse(elementName, item->nodeName()).defaultIndex;
      if (i >= 0 && !FPresent[static_cast<size_t>(i)])
        FPresent[static_cast<size_t>(i)] = static_cast<TdomAttr*>(item);
    }
  }
  bool ok = true;
  for (size_t i = 0; i < type.defaults.size(); ++i) {
    TDefaultUse& use = type.defaults[i];
    const TdomASAttributeDecl* attrDecl = use.decl;
    TdomAttr* present = matched ? FPresent[i] : element.getAttributeNode(attrDecl->name());
    TdomASDefaultKind kind = attrDecl->defaultKind();
    if (kind == dkRequired) {
      if (!present) ok = report(ecRequiredAttributeNotFound, &element);
      continue;
    }
    if (present && kind == dkDefault) continue;
    if (use.code < 0) {
      auto [known, first] = FDefaultCodes.try_emplace(attrDecl, 0);
      if (first) FModels.normalizeAttributeDefault(attrDecl, known->second);
      use.code = known->second;
    }
    if (use.code) {
      ok = report(use.code, &element);
      continue;
    }
    if (!present) {
      if (!FResolver.chargeDefault(attrDecl->defaultValue())) {
        // The rest of this element's defaults, and every later one, would
        // only spend more of what is gone.
        ok = false;
        if (!FBudgetReported) {
          FBudgetReported = true;
          report(ecUnresolvableEntityReference, attrDecl->name(), &element);
        }
        break;
      }
      // The declared literal is stored as is: it is a well-formed attribute
      // literal, and value() expands it the same way as a written one.
      TdomAttr* attr = FDocument.createAttribute(attrDecl->name());
      attr->setNodeValue(attrDecl->defaultValue());
      attr->setSpecified(false);
      element.setAttributeNode(attr);
    } else if (kind == dkFixed && !checkFixed(*present, use)) {
      ok = false;
    }
  }
  return ok;
}

bool TdomValidator::checkFixed(TdomAttr& present, TDefaultUse& use) {
  const TdomASAttributeDecl& attrDecl = *use.decl;
  const std::u16string_view literal = present.nodeValueView();
  const std::u16string& fixed = attrDecl.defaultValue();
  // The value() of either is its literal normalized after the declared type,
  // the one that present's own lookup finds: without references that needs
  // no lookup, and the default's is the same on every element.
  const bool collapse = attrDecl.attrType() != atCDATA;
  if (fixed.find(u'&') == std::u16string::npos && literal.find(u'&') == std::u16string::npos) {
    if (!use.fixedKnown) {
      use.fixedValue = valueWithoutReferences(fixed, collapse, FValue);
      use.fixedKnown = true;
    }
    if (valueWithoutReferences(literal, collapse, FActual) != use.fixedValue)
      return report(ecFixedAttributeMismatch, &present);
    return true;
  }
  if (!chargeLiteral(fixed, &present)) return false;
  std::u16string expected;
  std::u16string actual;
  try {
    expected = present.expandLiteral(fixed);
    actual = present.value();
  } catch (const EConvertError&) {
    return report(ecFixedAttributeMismatch, &present);
  }
  // value() collapses spaces for tokenized types; so must the default.
  if (collapse) expected = collapseSpaces(expected);
  return actual == expected ? true : report(ecFixedAttributeMismatch, &present);
}

bool TdomValidator::validateAttribute(TdomAttr& attr) {
  TdomElement* owner = attr.ownerElement();
  return validateAttribute(attr,
                           owner ? attributeUse(owner->nodeName(), attr.nodeName()).decl : nullptr);
}

bool TdomValidator::validateAttribute(TdomAttr& attr, const TdomASAttributeDecl* decl) {
  const std::u16string_view literal = attr.nodeValueView();
  const size_t plain = plainUnits(literal);
  if (plain == literal.size() || literal.find(u'&', plain) == std::u16string::npos) {
    // Nothing to charge or expand: the value is the literal with white space
    // turned into spaces, collapsed for the tokenized types, which is what
    // value() computes, without its lookups.
    if (!decl) return report(ecAttributeDefinitionNotFound, &attr);
    // Spaces and white space are characters alike: a CDATA value is checked
    // on its literal.
    if (decl->attrType() == atCDATA) {
      const bool chars =
          plain == literal.size() || MatchesChars(std::u16string_view(literal).substr(plain));
      return chars ? true : report(ecAttributeTypeValueMismatch, &attr);
    }
    return checkValue(attr, *decl, valueWithoutReferences(literal, true, FValue));
  }
  if (!chargeLiteral(literal, &attr)) return false;
  std::u16string value;
  try {
    value = attr.value();
  } catch (const Exception&) {
    return reportUnexpandable(literal, &attr);
  }

  // Entities a value refers to may not be external nor hold markup.
  bool external = false;
  bool markup = false;
  ForEachEntityReference(literal, [&](std::u16string_view name) {
    const TdomASEntityDecl* entity = FModels.findEntityDecl(name);
    if (!entity) return true;
    TValueEntityFindings& found = valueEntityFindings(*entity);
    external = external || found.external;
    if (markup) return true;
    if (found.external) {
      // Testing for markup may load the external entities below: each time,
      // as long as one cannot be loaded.
      try {
        markup = FModels.refersToMarkupInEntity(entity, false);
      } catch (const EConvertError&) {
        markup = true;
      }
      return true;
    }
    // Only internal entities below, whose text is known: the answer holds.
    if (!found.markupKnown) {
      try {
        found.markup = FModels.refersToMarkupInEntity(entity, false);
      } catch (const EConvertError&) {
        found.markup = true;
      }
      found.markupKnown = true;
    }
    markup = found.markup;
    return true;
  });
  bool ok = true;
  if (external) ok = report(ecAttributeValueRefersToExternalEntity, &attr);
  if (markup) ok = report(ecLessThanInAttributeEntity, &attr);

  if (!decl) return report(ecAttributeDefinitionNotFound, &attr);
  if (!checkValue(attr, *decl, value)) ok = false;
  return ok;
}

bool TdomValidator::checkValue(TdomAttr& attr, const TdomASAttributeDecl& decl,
                               std::u16string_view value) {
  bool ok = true;
  bool syntax = true;
  switch (decl.attrType()) {
    case atCDATA:
      syntax = MatchesChars(value);
      break;
    case atNOTATION: {
      const auto& tokens = decl.enumeration();
      syntax = std::find(tokens.begin(), tokens.end(), value) != tokens.end();
      break;
    }
    case atIDREF:
    case atIDREFS:
      break;
    case atID:
      syntax = MatchesName(value);
      if (std::u16string id(value); FIds.insert(id).second)
        FNewIds.emplace_back(std::move(id), &attr);
      else
        ok = report(ecDuplicateIDValue, &attr);
      break;
    case atENTITY:
    case atENTITIES: {
      // The syntax and the target are separate findings.
      syntax = decl.attrType() == atENTITY ? MatchesName(value)
                                           : MatchesNames(value) && blankSeparated(value);
      bool declared = forEachName(value, [&](std::u16string_view name) {
        const TdomASEntityDecl* entity = FModels.findEntityDecl(name);
        return entity && !entity->isParsed();
      });
      if (!declared) ok = report(ecEntityTargetNotFound, &attr);
      break;
    }
    case atNMTOKEN: {
      syntax = MatchesNmtoken(value);
      const auto& tokens = decl.enumeration();
      if (syntax && !tokens.empty())
        syntax = std::find(tokens.begin(), tokens.end(), value) != tokens.end();
      break;
    }
    case atNMTOKENS:
      syntax = MatchesNmtokens(value) && blankSeparated(value);
      break;
  }
  if (!syntax) ok = report(ecAttributeTypeValueMismatch, &attr);
  return ok;
}

bool TdomValidator::validateEntityReference(TdomEntityReference& reference) {
  const std::u16string& name = reference.nodeName();
  TdomASEntityDecl* decl = FModels.findEntityDecl(name);
  if (!decl)
    return IsPredefinedEntityName(name) ? true : report(ecEntityDeclarationNotFound, &reference);
  if (!decl->isParsed()) return report(ecUnparsedEntityReference, &reference);
  if (!decl->resolveEntity()) return report(ecUnresolvableEntityReference, &reference);
  auto found = FEntityFindings.find(decl);
  if (found == FEntityFindings.end()) {
    found = FEntityFindings
                .emplace(decl, TEntityFindings{FModels.refersToUnparsedEntity(decl, true),
                                               FModels.refersToCircularEntity(decl, true)})
                .first;
  }
  bool ok = true;
  if (found->second.refersToUnparsed) ok = report(ecUnparsedEntityReference, &reference);
  if (found->second.refersToCircular) ok = report(ecRecursiveReference, &reference);
  if (decl->status() == esNotWellFormed) ok = report(ecEntityWithoutProperMarkup, &reference);
  return ok;
}

bool TdomValidator::validateIdReferences(TdomNode& root) {
  if (!FHasIdReferences && (root.nodeType() == ATTRIBUTE_NODE || root.nodeType() == ELEMENT_NODE))
    return true;
  if (root.nodeType() == ATTRIBUTE_NODE) return checkIdReferences(static_cast<TdomAttr&>(root));
  if (root.nodeType() != ELEMENT_NODE) throw ENot_Supported_Err();
  bool ok = true;
  for (TdomNode* node = &root; node; node = nextInPreorder(node, &root)) {
    if (node->nodeType() != ELEMENT_NODE) continue;
    if (TdomNamedNodeMap* attributes = node->hasAttributes() ? node->attributes() : nullptr)
      for (TdomNode* attr : attributes->items())
        if (!checkIdReferences(*static_cast<TdomAttr*>(attr))) ok = false;
  }
  return ok;
}

bool TdomValidator::checkIdReferences(TdomAttr& attr) {
  TdomElement* owner = attr.ownerElement();
  const TdomASAttributeDecl* decl =
      owner ? attributeUse(owner->nodeName(), attr.nodeName()).decl : nullptr;
  if (!decl || (decl->attrType() != atIDREF && decl->attrType() != atIDREFS)) return true;
  const std::u16string_view literal = attr.nodeValueView();
  std::u16string expanded;
  std::u16string_view value;
  const size_t plain = plainUnits(literal);
  if (plain == literal.size() || literal.find(u'&', plain) == std::u16string::npos) {
    // What value() gives for a tokenized type, without its lookups.
    value = valueWithoutReferences(literal, true, FValue);
  } else {
    if (!chargeLiteral(literal, &attr)) return false;
    try {
      expanded = attr.value();
    } catch (const Exception&) {
      return reportUnexpandable(literal, &attr);
    }
    value = expanded;
  }
  const bool single = decl->attrType() == atIDREF;
  if (!(single ? MatchesName(value) : MatchesNames(value) && blankSeparated(value)))
    return report(ecAttributeTypeValueMismatch, &attr);
  bool found =
      forEachName(value, [&](std::u16string_view name) { return FIds.find(name) != FIds.end(); });
  return found ? true : report(ecIDREFTargetNotFound, &attr);
}

void TdomValidator::storeIds() {
  if (FNewIds.empty()) return;
  TdomWideStringList* table = FDocument.idTable();
  // IDs often come in order (numbered in document order): then there is
  // nothing to sort.
  auto before = [](const auto& a, const auto& b) { return CompareOrdinal(a.first, b.first) < 0; };
  if (!std::is_sorted(FNewIds.begin(), FNewIds.end(), before))
    std::sort(FNewIds.begin(), FNewIds.end(), before);
  if (table->Count() == 0) {
    // Appending in order and then marking the list sorted avoids an
    // insertion per value into a sorted array.
    table->SetSorted(false);
    table->BeginUpdate();
    for (auto& [value, attr] : FNewIds) table->AddObject(std::move(value), attr);
    table->EndUpdate();
    table->SetSorted(true);
  } else {
    for (auto& [value, attr] : FNewIds) table->AddObject(std::move(value), attr);
  }
  FNewIds.clear();
}
