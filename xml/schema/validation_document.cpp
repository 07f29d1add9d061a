// The document's schema: schema preparation, document validation, and the
// answers the object model asks of the models (entity text, declared
// attribute types, validation and entity expansion).

#include <memory>

#include "base/stream.h"
#include "xml/core/dom_error.h"
#include "xml/core/internal/validation_limits.h"
#include "xml/core/wide_string_list.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/dom/internal/document_type.h"
#include "xml/schema/as_model.h"
#include "xml/schema/internal/schema_reader.h"
#include "xml/schema/internal/validation_entities.h"
#include "xml/schema/internal/validation_validator.h"

namespace {

bool reportToImplementation(TdomDocument& document, int code, const std::u16string& relatedText) {
  TdomError error(static_cast<std::uint8_t>(code), relatedText, nullptr);
  if (TDomImplementation* impl = document.implementation())
    return impl->handleError(&document, &error);
  return error.Severity() != SEVERITY_FATAL_ERROR;
}

// Code 32 for a reference that could not be expanded, naming the entity and
// carrying the reference node, so the record says which one was refused.
void reportUnresolved(TdomDocument& document, TdomEntityReference* reference, TdomNode* fallback) {
  if (!reference) {
    document.reportError(ecUnresolvableEntityReference, fallback);
    return;
  }
  TdomError error(ecUnresolvableEntityReference, reference->nodeName(), -1, -1, -1, -1, -1,
                  reference, document.systemId());
  if (TDomImplementation* impl = document.implementation()) impl->handleError(&document, &error);
}

}  // namespace

bool TdomASModelCollection::entityReplacementText(std::u16string_view name, std::u16string& text) {
  TdomASEntityDecl* decl = findEntityDecl(name);
  if (!decl || !decl->isParsed() || !decl->resolveEntity() || decl->status() != esUsable)
    return false;
  // An attribute value read outside validation: bounded by the fixed floor.
  TdomEntityResolver resolver(*FOwnerDocument, domEntityExpansionFloor);
  if (!resolver.withinBounds(*decl)) return false;
  text = decl->replacementText();
  return true;
}

std::optional<TdomASAttributeType> TdomASModelCollection::attributeType(
    std::u16string_view elementName, std::u16string_view attrName) {
  const TdomASAttributeDecl* decl = findAttributeDecl(elementName, attrName);
  if (!decl) return std::nullopt;
  return decl->attrType();
}

bool TdomASModelCollection::hasElementContent(std::u16string_view elementName) {
  const TdomASElementDecl* decl = findElementDecl(elementName);
  return decl && decl->contentType() == AS_ELEMENT_CONTENTTYPE;
}

bool TdomASModelCollection::validate(TdomNode& node) {
  TdomEntityResolver resolver(*FOwnerDocument);
  return TdomValidator(*FOwnerDocument, resolver).validate(node);
}

bool TdomASModelCollection::validateIdReferences(TdomNode& node) {
  TdomEntityResolver resolver(*FOwnerDocument);
  return TdomValidator(*FOwnerDocument, resolver).validateIdReferences(node);
}

bool TdomASModelCollection::resolveEntityReferences(TdomNode& node, TdomResolveMode mode) {
  TdomEntityResolver resolver(*FOwnerDocument);
  return resolver.resolve(node, mode);
}

void TdomASModelCollection::rebuildEntityReference(TdomEntityReference& reference) {
  TdomEntityResolver resolver(*FOwnerDocument, domEntityExpansionFloor);
  resolver.rebuild(reference);
}

bool TdomASModelCollection::prepareSchema() {
  TdomDocument& document = *FOwnerDocument;
  TdomASModelCollection& models = *this;
  if (models.length() > 0) throw EInvalid_State_Err();
  TdomDocumentTypeDecl* declaration = document.doctypeDeclaration();
  if (!declaration) return true;
  TDomImplementation* impl = document.implementation();
  if (!impl) return false;

  std::unique_ptr<TdomSchemaReader> reader = domCreateSchemaReader();
  bool result = true;
  if (!declaration->internalSubset().empty()) {
    TdomASModel* model = impl->createASModel();
    model->setLocation(document.systemId());
    models.appendASModel(model);
    if (!reader->readInternalSubset(*impl, declaration->internalSubset(), document.systemId(),
                                    model)) {
      impl->freeASModel(model);
      result = false;
    }
  }
  if (result && (!declaration->publicId().empty() || !declaration->systemId().empty())) {
    std::u16string publicId = declaration->publicId();
    std::u16string systemId = declaration->systemId();
    TStream* stream = nullptr;
    TXmlParserAction action =
        impl->requestExternalEntity(document.systemId(), publicId, systemId, stream);
    std::unique_ptr<TStream> owned(stream);
    if (action == paFail || !stream) {
      reportToImplementation(document, ecExternalSubsetNotFound, systemId);
      return false;
    }
    TdomASModel* model = impl->createASModel();
    model->setLocation(systemId);
    models.appendASModel(model);
    // The parameter entities of the internal subset, read first, stay
    // visible in the external one and take precedence there.
    if (!reader->readExternalSubset(*impl, stream, publicId, systemId, model)) {
      impl->freeASModel(model);
      result = false;
    }
  }
  return result;
}

bool TdomASModelCollection::validateDocument(TdomResolveMode mode) {
  TdomDocument& document = *FOwnerDocument;
  TdomASModelCollection& models = *this;
  bool result = models.validateDeclarations();
  TdomElement* root = document.documentElement();
  if (!root) {
    document.reportError(ecRootElementNotFound, &document);
    result = false;
  }
  TdomEntityResolver resolver(document);
  if (root && !resolver.resolve(*root, mode)) {
    reportUnresolved(document, resolver.failedReference(), root);
    result = false;
  }
  TdomDocumentTypeDecl* declaration = document.doctypeDeclaration();
  if (declaration && root && declaration->name() != root->nodeName()) {
    document.reportError(ecRootElementTypeMismatch, root);
    result = false;
  }
  document.idTable()->Clear();
  TdomValidator validator(document, resolver);
  for (TdomNode* child = document.firstChild(); child; child = child->nextSibling())
    if (!validator.validate(*child)) result = false;
  if (result && root) result = validator.validateIdReferences(*root);
  if (!result) document.idTable()->Clear();
  return result;
}
