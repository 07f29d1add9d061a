#include "xml/schema/internal/as_declarations.h"

#include "xml/core/dom_exception.h"
#include "xml/core/xml_char_refs.h"
#include "xml/core/xml_names.h"
#include "xml/schema/as_model.h"
#include "xml/schema/internal/validation_parse.h"

TdomASAttributeDecl::TdomASAttributeDecl(TdomASElementDecl* ownerElementDecl,
                                         const std::u16string& name)
    : FOwnerElementDecl(ownerElementDecl), FName(name) {
  if (!MatchesName(name)) throw EInvalid_Character_Err();
}

// ---------------------------------------------------------------------------

TdomASElementDecl::TdomASElementDecl(TdomASModel* ownerASModel, const std::u16string& name,
                                     TdomASContentType contentType)
    : FOwnerASModel(ownerASModel), FName(name), FContentType(contentType) {
  if (!MatchesName(name)) throw EInvalid_Character_Err();
}

TdomASElementDecl::~TdomASElementDecl() { clear(); }

void TdomASElementDecl::setContentType(TdomASContentType type) {
  if (FContentType != AS_UNDECLARED_CONTENTTYPE) throw ENo_Modification_Allowed_Err();
  FContentType = type;
  contentChanged();
}

bool TdomASElementDecl::allowsRootKind(TdomASContentModelType kind) const {
  switch (FContentType) {
    case AS_ELEMENT_CONTENTTYPE:
    case AS_MIXED_CONTENTTYPE:
    case AS_STRICT_MIXED_CONTENTTYPE:
      return kind == ctChoice || kind == ctSequence;
    default:
      return false;
  }
}

bool TdomASElementDecl::declareAttribute(const std::u16string& name, TdomASAttributeDecl*& decl) {
  if (TdomASAttributeDecl* existing = FAttributeDecls.getNamedItem(name)) {
    decl = existing;
    return false;
  }
  decl = FOwnedAttributeDecls.adopt(std::make_unique<TdomASAttributeDecl>(this, name));
  FAttributeDecls.setNamedItem(decl);
  return true;
}

bool TdomASElementDecl::removeAttributeDecl(std::u16string_view name) {
  TdomASAttributeDecl* decl = FAttributeDecls.getNamedItem(name);
  if (!decl) return false;
  FAttributeDecls.removeNamedItem(name);
  FOwnedAttributeDecls.free(decl);
  return true;
}

TdomASContentModel* TdomASElementDecl::createContentModel(const std::u16string& name,
                                                          TdomASContentModelType kind) {
  TdomASContentModel* model =
      FOwnedContentModels.adopt(std::make_unique<TdomASContentModel>(this, name, kind));
  FContentModels.append(model);
  return model;
}

TdomASContentModel* TdomASElementDecl::setContentModel(TdomASContentModel* model) {
  if (model == FContentModel) return FContentModel;
  if (model) {
    if (model->ownerElementDecl() != this) throw EAS_Wrong_Element_Decl_Err();
    if (!allowsRootKind(model->contentModelType())) throw ENot_Supported_Err();
    if (model->inUse()) throw EInuse_Err(dom_messages::ContentModelInuse);
    model->FInUse = true;
  }
  TdomASContentModel* previous = FContentModel;
  if (previous) previous->FInUse = false;
  FContentModel = model;
  contentChanged();
  return previous;
}

void TdomASElementDecl::freeContentModel(TdomASContentModel*& model) {
  if (!model) return;
  if (model->inUse()) throw EInuse_Err(dom_messages::ContentModelInuse);
  // Another declaration's model stays with the declaration that owns it.
  if (model->ownerElementDecl() != this) throw EAS_Wrong_Element_Decl_Err();
  // Free the subtree without recursion: detach sub-models, last first.
  std::vector<TdomASContentModel*> pending{model};
  while (!pending.empty()) {
    TdomASContentModel* current = pending.back();
    pending.pop_back();
    while (TdomASContentModel* sub = current->FSubModels.last()) {
      current->FSubModels.remove(sub);
      sub->FInUse = false;
      pending.push_back(sub);
    }
    FContentModels.remove(current);
    FOwnedContentModels.free(current);
  }
  model = nullptr;
  contentChanged();
}

void TdomASElementDecl::clear() {
  FAttributeDecls.clear();
  FOwnedAttributeDecls.clear();
  FContentModels.clear();
  FOwnedContentModels.clear();
  FContentModel = nullptr;
  contentChanged();
}

void TdomASElementDecl::compileMatcher() const {
  FMatcher = std::make_unique<TdomASContentMatcher>(*this);
}

// ---------------------------------------------------------------------------

TdomASEntityDecl::TdomASEntityDecl(TdomASModel* ownerASModel, const std::u16string& name,
                                   const std::u16string& replacementText,
                                   const std::u16string& publicId, const std::u16string& systemId,
                                   const std::u16string& notationName)
    : FOwnerASModel(ownerASModel),
      FName(name),
      FPublicId(publicId),
      FSystemId(systemId),
      FNotationName(notationName) {
  if (!MatchesName(name)) throw EInvalid_Character_Err();
  if (!isExternal()) setReplacementText(replacementText);
}

namespace {

// Cuts well-formed content into literal runs, character references and
// entity references. CDATA sections, comments and processing instructions
// are literal runs: an "&" inside them refers to nothing.
std::vector<TdomASEntityModel> cutPieces(const std::u16string& text) {
  std::vector<TdomASEntityModel> pieces;
  std::u16string run;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == u'<') {
      const std::u16string_view rest = std::u16string_view(text).substr(i);
      std::u16string_view close;
      if (rest.starts_with(u"<![CDATA["))
        close = u"]]>";
      else if (rest.starts_with(u"<!--"))
        close = u"-->";
      else if (rest.starts_with(u"<?"))
        close = u"?>";
      if (!close.empty()) {
        size_t end = text.find(close, i + 2);
        end = end == std::u16string::npos ? text.size() : end + close.size();
        run.append(text, i, end - i);
        i = end;
        continue;
      }
    }
    if (text[i] == u'&') {
      size_t end = text.find(u';', i);
      if (end != std::u16string::npos) {
        std::u16string_view reference(text.data() + i, end + 1 - i);
        if (MatchesCharRef(reference)) {
          if (!run.empty()) pieces.push_back({std::move(run), emText}), run.clear();
          pieces.push_back({CharRefToString(reference), emCharRef});
          i = end + 1;
          continue;
        }
        if (MatchesEntityRef(reference)) {
          if (!run.empty()) pieces.push_back({std::move(run), emText}), run.clear();
          pieces.push_back(
              {std::u16string(reference.substr(1, reference.size() - 2)), emEntityRef});
          i = end + 1;
          continue;
        }
      }
    }
    run.push_back(text[i++]);
  }
  if (!run.empty()) pieces.push_back({std::move(run), emText});
  return pieces;
}

}  // namespace

void TdomASEntityDecl::setReplacementText(const std::u16string& text) {
  FReplacementText = text;
  FPieces.clear();
  if (text.empty()) {
    FStatus = esUsable;
    return;
  }
  TDomImplementation* impl = FOwnerASModel ? FOwnerASModel->domImplementation() : nullptr;
  FStatus = domIsWellFormedContent(impl, text) ? esUsable : esNotWellFormed;
  if (FStatus == esUsable) {
    try {
      FPieces = cutPieces(text);
    } catch (const EConvertError&) {
      FStatus = esNotWellFormed;
    }
  }
}

bool TdomASEntityDecl::resolveEntity() {
  if (FStatus != esUndetermined) return true;
  if (!isParsed() || !FOwnerASModel) return false;
  std::u16string text;
  if (!domLoadExternalEntity(FOwnerASModel->domImplementation(), FOwnerASModel->location(),
                             FPublicId, FSystemId, text))
    return false;
  setReplacementText(text);
  return true;
}

// ---------------------------------------------------------------------------

TdomASNotationDecl::TdomASNotationDecl(TdomASModel* ownerASModel, const std::u16string& name,
                                       const std::u16string& publicId,
                                       const std::u16string& systemId)
    : FOwnerASModel(ownerASModel), FName(name), FPublicId(publicId), FSystemId(systemId) {
  if (!MatchesName(name) || !MatchesPubidChars(publicId) || !MatchesSystemLiteralBody(systemId))
    throw EInvalid_Character_Err();
}
