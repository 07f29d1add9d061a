// The document's entry points into the schema models: schema preparation,
// document validation, and the hooks the object model asks for entity
// text, declared attribute types, validation and entity expansion.

#include <memory>

#include "base/stream.h"
#include "xml/schema/as_model.h"
#include "xml/dom/document.h"
#include "xml/dom/document_type.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/schema/validation_entities.h"
#include "xml/core/validation_limits.h"
#include "xml/schema/validation_validator.h"
#include "xml/core/wide_string_list.h"
#include "xml/core/dom_error.h"
#include "xml/io/dtd_to_as_parser.h"

namespace {

TdomASModelCollection* modelsOf(TdomNode& node) {
  TdomDocument* document =
      node.nodeType() == DOCUMENT_NODE ? static_cast<TdomDocument*>(&node) : node.ownerDocument();
  return document ? document->asModels() : nullptr;
}

TdomDocument& documentOf(TdomNode& node) {
  return node.nodeType() == DOCUMENT_NODE ? static_cast<TdomDocument&>(node)
                                          : *node.ownerDocument();
}

bool hookEntityReplacementText(TdomDocument& document, std::u16string_view name,
                               std::u16string& text) {
  TdomASModelCollection* models = document.asModels();
  TdomASEntityDecl* decl = models ? models->findEntityDecl(name) : nullptr;
  if (!decl || !decl->isParsed() || !decl->resolveEntity() || decl->status() != esUsable)
    return false;
  // An attribute value read outside validation: bounded by the fixed floor.
  TdomEntityResolver resolver(document, domEntityExpansionFloor);
  if (!resolver.withinBounds(*decl)) return false;
  text = decl->replacementText();
  return true;
}

int hookAttributeType(TdomDocument& document, std::u16string_view elementName,
                      std::u16string_view attrName) {
  TdomASModelCollection* models = document.asModels();
  const TdomASAttributeDecl* decl =
      models ? models->findAttributeDecl(elementName, attrName) : nullptr;
  return decl ? decl->attrType() : -1;
}

bool hookHasElementContent(TdomDocument& document, std::u16string_view elementName) {
  TdomASModelCollection* models = document.asModels();
  const TdomASElementDecl* decl = models ? models->findElementDecl(elementName) : nullptr;
  return decl && decl->contentType() == AS_ELEMENT_CONTENTTYPE;
}

bool hookValidate(TdomNode& node) {
  if (!modelsOf(node)) return true;
  TdomDocument& document = documentOf(node);
  TdomEntityResolver resolver(document);
  return TdomValidator(document, resolver).validate(node);
}

bool hookValidateIdReferences(TdomNode& node) {
  if (!modelsOf(node)) return true;
  TdomDocument& document = documentOf(node);
  TdomEntityResolver resolver(document);
  return TdomValidator(document, resolver).validateIdReferences(node);
}

bool hookResolveEntityReferences(TdomNode& node, int mode) {
  if (!modelsOf(node)) return true;
  TdomEntityResolver resolver(documentOf(node));
  return resolver.resolve(node, mode);
}

void hookRebuildEntityReference(TdomEntityReference& reference) {
  if (!modelsOf(reference)) return;
  TdomEntityResolver resolver(*reference.ownerDocument(), domEntityExpansionFloor);
  resolver.rebuild(reference);
}

// The object model asks these from the first document on; the models
// register them when the library is loaded.
const bool hooksInstalled = [] {
  TdomSchemaHooks hooks;
  hooks.entityReplacementText = hookEntityReplacementText;
  hooks.attributeType = hookAttributeType;
  hooks.hasElementContent = hookHasElementContent;
  hooks.validate = hookValidate;
  hooks.validateIdReferences = hookValidateIdReferences;
  hooks.resolveEntityReferences = hookResolveEntityReferences;
  hooks.rebuildEntityReference = hookRebuildEntityReference;
  domSetSchemaHooks(hooks);
  return true;
}();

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
    document.reportError(32, fallback);
    return;
  }
  TdomError error(32, reference->nodeName(), -1, -1, -1, -1, -1, reference, document.systemId());
  if (TDomImplementation* impl = document.implementation()) impl->handleError(&document, &error);
}

}  // namespace

void domInstallSchemaHooks() { (void)hooksInstalled; }

bool domPrepareSchema(TdomDocument& document) {
  domInstallSchemaHooks();
  TdomASModelCollection& models = *document.asModels();
  if (models.length() > 0) throw EInvalid_State_Err();
  TdomDocumentTypeDecl* declaration = document.doctypeDeclaration();
  if (!declaration) return true;
  TDomImplementation* impl = document.implementation();
  if (!impl) return false;

  TDtdToASParser parser;
  parser.SetDOMImpl(impl);
  parser.SetBufferSize(4096);
  parser.SetTabWidth(1);
  bool result = true;
  if (!declaration->internalSubset().empty()) {
    TdomASModel* model = impl->createASModel();
    model->setLocation(document.systemId());
    models.appendASModel(model);
    try {
      parser.IntWideStringToAS(declaration->internalSubset(), u"", document.systemId(), model);
    } catch (const Exception&) {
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
      reportToImplementation(document, 24, systemId);
      return false;
    }
    TdomASModel* model = impl->createASModel();
    model->setLocation(systemId);
    models.appendASModel(model);
    try {
      // The parameter entities of the internal subset, read first, stay
      // visible in the external one and take precedence there.
      parser.ExtStreamToAS(stream, publicId, systemId, model, false);
    } catch (const Exception&) {
      impl->freeASModel(model);
      result = false;
    }
  }
  return result;
}

bool domValidateDocument(TdomDocument& document, int mode) {
  domInstallSchemaHooks();
  TdomASModelCollection& models = *document.asModels();
  bool result = models.validateDeclarations();
  TdomElement* root = document.documentElement();
  if (!root) {
    document.reportError(60, &document);
    result = false;
  }
  TdomEntityResolver resolver(document);
  if (root && !resolver.resolve(*root, mode)) {
    reportUnresolved(document, resolver.failedReference(), root);
    result = false;
  }
  TdomDocumentTypeDecl* declaration = document.doctypeDeclaration();
  if (declaration && root && declaration->name() != root->nodeName()) {
    document.reportError(35, root);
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
