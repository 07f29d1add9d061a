#include "xml/schema/as_model.h"

#include <algorithm>
#include <unordered_set>

#include "xml/core/dom_exception.h"
#include "xml/core/internal/error_codes.h"
#include "xml/core/internal/validation_limits.h"
#include "xml/core/xml_char_refs.h"
#include "xml/core/xml_names.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"

TdomASModel::TdomASModel(TDomImplementation* domImplementation)
    : TdomCustomASModel(domImplementation) {}

TdomASModel::~TdomASModel() { clear(); }

bool TdomASModel::declareElement(const std::u16string& name, TdomASContentType contentType,
                                 TdomASElementDecl*& decl) {
  if (TdomASElementDecl* existing = FElementDecls.getNamedItem(name)) {
    decl = existing;
    if (existing->contentType() != AS_UNDECLARED_CONTENTTYPE) return false;
    if (contentType != AS_UNDECLARED_CONTENTTYPE) existing->setContentType(contentType);
    return true;
  }
  decl = FOwnedElementDecls.adopt(std::make_unique<TdomASElementDecl>(this, name, contentType));
  FElementDecls.setNamedItem(decl);
  return true;
}

bool TdomASModel::declareEntity(const std::u16string& name, const std::u16string& replacementText,
                                const std::u16string& publicId, const std::u16string& systemId,
                                const std::u16string& notationName, TdomASEntityDecl*& decl) {
  if (TdomASEntityDecl* existing = FEntityDecls.getNamedItem(name)) {
    decl = existing;
    return false;
  }
  decl = FOwnedEntityDecls.adopt(std::make_unique<TdomASEntityDecl>(
      this, name, replacementText, publicId, systemId, notationName));
  FEntityDecls.setNamedItem(decl);
  return true;
}

bool TdomASModel::declareNotation(const std::u16string& name, const std::u16string& publicId,
                                  const std::u16string& systemId, TdomASNotationDecl*& decl) {
  if (TdomASNotationDecl* existing = FNotationDecls.getNamedItem(name)) {
    decl = existing;
    return false;
  }
  decl = FOwnedNotationDecls.adopt(
      std::make_unique<TdomASNotationDecl>(this, name, publicId, systemId));
  FNotationDecls.setNamedItem(decl);
  return true;
}

TdomASAttributeDecl* TdomASModel::findAttributeDecl(std::u16string_view elementName,
                                                    std::u16string_view attributeName) const {
  TdomASElementDecl* element = findElementDecl(elementName);
  return element ? element->findAttributeDecl(attributeName) : nullptr;
}

namespace {

// The character of one of the five predefined entities (empty for others).
std::u16string predefinedCharacter(std::u16string_view name) {
  if (name == u"lt") return u"<";
  if (name == u"gt") return u">";
  if (name == u"amp") return u"&";
  if (name == u"apos") return u"'";
  if (name == u"quot") return u"\"";
  return {};
}

template <class T>
bool removeAndFree(TdomASNamedObjectMap<T>& map, TdomASOwnedSet<T>& owned,
                   std::u16string_view name) {
  T* decl = map.getNamedItem(name);
  if (!decl) return false;
  map.removeNamedItem(name);
  owned.free(decl);
  return true;
}

template <class T>
void freeAll(TdomASNamedObjectMap<T>& map, TdomASOwnedSet<T>& owned) {
  map.clear();
  owned.clear();
}

}  // namespace

bool TdomASModel::removeElementDecl(std::u16string_view name) {
  return removeAndFree(FElementDecls, FOwnedElementDecls, name);
}
bool TdomASModel::removeEntityDecl(std::u16string_view name) {
  return removeAndFree(FEntityDecls, FOwnedEntityDecls, name);
}
bool TdomASModel::removeNotationDecl(std::u16string_view name) {
  return removeAndFree(FNotationDecls, FOwnedNotationDecls, name);
}

void TdomASModel::clear() {
  while (!FUsedBy.empty()) FUsedBy.back()->removeASModel(this);
  freeAll(FElementDecls, FOwnedElementDecls);
  freeAll(FEntityDecls, FOwnedEntityDecls);
  freeAll(FNotationDecls, FOwnedNotationDecls);
}

// ---------------------------------------------------------------------------

TdomASModelCollection::TdomASModelCollection(TdomDocument* ownerDocument)
    : FOwnerDocument(ownerDocument) {
  if (!ownerDocument) throw ENot_Supported_Err();
}

TdomASModelCollection::~TdomASModelCollection() { clear(); }

TdomASModel* TdomASModelCollection::item(int index) const {
  if (index < 0 || index >= length()) return nullptr;
  return FModels[static_cast<size_t>(index)];
}

void TdomASModelCollection::appendASModel(TdomASModel* model) { insertASModel(length(), model); }

void TdomASModelCollection::insertASModel(int index, TdomASModel* model) {
  if (!model) throw ENot_Supported_Err();
  if (model->domImplementation() != FOwnerDocument->implementation())
    throw EWrong_DOM_Implementation_Err();
  if (std::find(FModels.begin(), FModels.end(), model) != FModels.end())
    throw EInuse_Err(dom_messages::InuseASModel);
  index = std::clamp(index, 0, length());
  FModels.insert(FModels.begin() + index, model);
  model->FUsedBy.push_back(this);
}

void TdomASModelCollection::removeASModel(TdomASModel* model) {
  if (!model) throw ENot_Supported_Err();
  auto it = std::find(FModels.begin(), FModels.end(), model);
  if (it == FModels.end()) return;
  FModels.erase(it);
  std::erase(model->FUsedBy, this);
}

void TdomASModelCollection::clear() {
  for (TdomASModel* model : FModels) std::erase(model->FUsedBy, this);
  FModels.clear();
}

TdomASElementDecl* TdomASModelCollection::findElementDecl(std::u16string_view name) const {
  for (TdomASModel* model : FModels)
    if (TdomASElementDecl* decl = model->findElementDecl(name)) return decl;
  return nullptr;
}

TdomASAttributeDecl* TdomASModelCollection::findAttributeDecl(
    std::u16string_view elementName, std::u16string_view attributeName) const {
  for (TdomASModel* model : FModels)
    if (TdomASAttributeDecl* decl = model->findAttributeDecl(elementName, attributeName))
      return decl;
  return nullptr;
}

TdomASEntityDecl* TdomASModelCollection::findEntityDecl(std::u16string_view name) const {
  for (TdomASModel* model : FModels)
    if (TdomASEntityDecl* decl = model->findEntityDecl(name)) return decl;
  return nullptr;
}

TdomASNotationDecl* TdomASModelCollection::findNotationDecl(std::u16string_view name) const {
  for (TdomASModel* model : FModels)
    if (TdomASNotationDecl* decl = model->findNotationDecl(name)) return decl;
  return nullptr;
}

bool TdomASModelCollection::getEntityValue(std::u16string_view name, std::u16string& text) const {
  if (TdomASEntityDecl* decl = findEntityDecl(name)) {
    text = decl->replacementText();
    return true;
  }
  text.clear();
  return false;
}

// The reference tests walk the entity-reference pieces depth-first with an
// explicit stack. Each entity is explored once: the answer of the external,
// unparsed, unusable and markup tests does not depend on the path, and a
// cycle shows as a reference to an entity still on the path. Exploring once
// keeps a DAG of entities that expands exponentially ("billion laughs")
// linear to test.
bool TdomASModelCollection::refersToXyz(TdomEntityReferenceTest test,
                                        const TdomASEntityDecl* entityDecl,
                                        bool ignoreUndeclared) const {
  if (!entityDecl) throw ENot_Supported_Err();
  if (test < ertCircular || test > ertMarkup) throw ESyntax_Err(dom_messages::SyntaxRefersToXyz);

  auto hit = [&](TdomASEntityDecl* decl) {
    switch (test) {
      case ertCircular:
        return false;
      case ertExternal:
        return decl->isExternal();
      case ertUnparsed:
        return !decl->isParsed();
      case ertUnusable:
      case ertMarkup: {
        decl->resolveEntity();
        if (decl->status() != esUsable) return true;
        if (test == ertUnusable) return false;
        return std::any_of(
            decl->pieces().begin(), decl->pieces().end(), [](const TdomASEntityModel& piece) {
              return piece.kind == emText && piece.text.find(u'<') != std::u16string::npos;
            });
      }
    }
    return false;
  };

  struct TFrame {
    TdomASEntityDecl* decl;
    size_t next;
  };
  std::unordered_set<const TdomASEntityDecl*> onPath;
  std::unordered_set<const TdomASEntityDecl*> done;
  auto* start = const_cast<TdomASEntityDecl*>(entityDecl);
  if (hit(start)) return true;
  std::vector<TFrame> stack{{start, 0}};
  onPath.insert(start);
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    const auto& pieces = frame.decl->pieces();
    if (frame.next >= pieces.size()) {
      onPath.erase(frame.decl);
      done.insert(frame.decl);
      stack.pop_back();
      continue;
    }
    const TdomASEntityModel& piece = pieces[frame.next++];
    if (piece.kind != emEntityRef) continue;
    TdomASEntityDecl* referenced = findEntityDecl(piece.text);
    if (!referenced) {
      if (ignoreUndeclared || IsPredefinedEntityName(piece.text)) continue;
      throw EConvertError("Invalid entity reference error.");
    }
    if (onPath.count(referenced)) {
      if (test == ertCircular) return true;
      continue;
    }
    if (done.count(referenced)) continue;
    if (hit(referenced)) return true;
    onPath.insert(referenced);
    stack.push_back({referenced, 0});
  }
  return false;
}

bool TdomASModelCollection::refersToCircularEntity(const TdomASEntityDecl* entityDecl,
                                                   bool ignoreUndeclared) const {
  return refersToXyz(ertCircular, entityDecl, ignoreUndeclared);
}
bool TdomASModelCollection::refersToExternalEntity(const TdomASEntityDecl* entityDecl,
                                                   bool ignoreUndeclared) const {
  return refersToXyz(ertExternal, entityDecl, ignoreUndeclared);
}
bool TdomASModelCollection::refersToUnparsedEntity(const TdomASEntityDecl* entityDecl,
                                                   bool ignoreUndeclared) const {
  return refersToXyz(ertUnparsed, entityDecl, ignoreUndeclared);
}
bool TdomASModelCollection::refersToUnusableEntity(const TdomASEntityDecl* entityDecl,
                                                   bool ignoreUndeclared) const {
  return refersToXyz(ertUnusable, entityDecl, ignoreUndeclared);
}
bool TdomASModelCollection::refersToMarkupInEntity(const TdomASEntityDecl* entityDecl,
                                                   bool ignoreUndeclared) const {
  return refersToXyz(ertMarkup, entityDecl, ignoreUndeclared);
}

std::u16string TdomASModelCollection::getReplacementText(std::u16string_view name) const {
  TdomASEntityDecl* decl = findEntityDecl(name);
  if (!decl) throw ENot_Found_Err(dom_messages::EntityDeclNotFound);
  bool circular;
  try {
    circular = refersToCircularEntity(decl, false);
  } catch (const EConvertError&) {
    circular = true;
  }
  if (circular) throw EInvalid_Access_Err(dom_messages::CircularEntity);
  if (refersToUnparsedEntity(decl, true)) throw EInvalid_Access_Err(dom_messages::UnparsedEntity);
  if (refersToExternalEntity(decl, true)) throw EInvalid_Access_Err(dom_messages::ExternalEntity);
  if (!decl->resolveEntity()) throw EInvalid_Access_Err(dom_messages::UnresolvableEntity);
  if (refersToUnusableEntity(decl, true)) throw EInvalid_Access_Err(dom_messages::UnusableEntity);

  // No cycle is left, so the expansion ends; its size is bounded all the same.
  const size_t limit = domEntityExpansionFloor;
  std::u16string result;
  struct TFrame {
    const TdomASEntityDecl* decl;
    size_t next;
  };
  std::vector<TFrame> stack{{decl, 0}};
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    if (frame.next >= frame.decl->pieces().size()) {
      stack.pop_back();
      continue;
    }
    const TdomASEntityModel& piece = frame.decl->pieces()[frame.next++];
    if (piece.kind == emEntityRef) {
      if (const TdomASEntityDecl* referenced = findEntityDecl(piece.text)) {
        if (stack.size() >= domEntityDepthLimit)
          throw EInvalid_Access_Err(dom_messages::UnusableEntity);
        stack.push_back({referenced, 0});
      } else {
        // An undeclared predefined entity stands for its character.
        result += predefinedCharacter(piece.text);
      }
      continue;
    }
    result += piece.text;
    if (result.size() > limit) throw EInvalid_Access_Err(dom_messages::UnusableEntity);
  }
  return result;
}

std::u16string TdomASModelCollection::normalizeAttributeDefault(const TdomASAttributeDecl* attrDecl,
                                                                int& code) const {
  code = 0;
  if (!attrDecl) return {};
  const std::u16string& raw = attrDecl->defaultValue();
  std::u16string result;
  result.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    char16_t c = raw[i];
    if (c == u'&') {
      size_t end = raw.find(u';', i);
      if (end == std::u16string::npos) {
        code = ecInvalidAttributeDeclaration;
        return {};
      }
      std::u16string_view reference(raw.data() + i, end + 1 - i);
      if (MatchesEntityRef(reference)) {
        std::u16string_view name = reference.substr(1, reference.size() - 2);
        TdomASEntityDecl* decl = findEntityDecl(name);
        if (!decl && IsPredefinedEntityName(name)) {
          // The five predefined entities need no declaration.
          result += predefinedCharacter(name);
          i = end;
          continue;
        }
        if (!decl)
          code = ecInvalidAttributeDeclaration;
        else if (decl->isExternal())
          code = ecAttributeValueRefersToExternalEntity;
        else if (decl->status() != esUsable)
          code = ecEntityWithoutProperMarkup;
        else if (decl->replacementText().find(u'<') != std::u16string::npos)
          code = ecLessThanInAttributeEntity;
        if (code) return {};
        result += decl->replacementText();
      } else if (MatchesCharRef(reference)) {
        try {
          result += CharRefToString(reference);
        } catch (const EConvertError&) {
          code = ecInvalidAttributeDeclaration;
          return {};
        }
      } else {
        code = ecInvalidAttributeDeclaration;
        return {};
      }
      i = end;
    } else if (c == u'\t' || c == u'\n' || c == u'\r') {
      result.push_back(u' ');
    } else {
      result.push_back(c);
    }
  }
  return result;
}
