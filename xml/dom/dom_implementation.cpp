#include "xml/dom/dom_implementation.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "base/exception.h"
#include "xml/core/dom_error.h"
#include "xml/core/namespaces.h"
#include "xml/core/xml_names.h"
#include "xml/dom/document.h"
#include "xml/dom/internal/document_type.h"

namespace {

TdomSchemaStoreFactory gSchemaStoreFactory = nullptr;

std::unique_ptr<TdomSchemaStore> CreateSchemaStore(TDomImplementation& implementation) {
  if (!gSchemaStoreFactory) {
    throw EInvalidOperation("No schema layer: link the XML library through vek_xml.");
  }
  return gSchemaStoreFactory(implementation);
}

}  // namespace

TDomImplementation::TDomImplementation()
    : FSchemaStore(CreateSchemaStore(*this)),
      FDocumentsView(std::make_unique<TdomNodeVectorList>(&FDocuments)),
      FDocumentTypesView(std::make_unique<TdomNodeVectorList>(&FDocumentTypes)) {}

TDomImplementation::~TDomImplementation() { clear(); }

void domSetSchemaStoreFactory(TdomSchemaStoreFactory factory) { gSchemaStoreFactory = factory; }

void TDomImplementation::checkDocumentQName(const std::u16string& namespaceURI,
                                            const std::u16string& qualifiedName) {
  std::u16string prefix, localName;
  if (!SplitQName(qualifiedName, prefix, localName)) {
    if (MatchesName(qualifiedName)) throw ENamespace_Err();
    throw EInvalid_Character_Err();
  }
  if ((prefix == u"xmlns" || qualifiedName == u"xmlns") && namespaceURI != XMLNS_NAMESPACE)
    throw ENamespace_Err();
  if (namespaceURI.empty() && !prefix.empty()) throw ENamespace_Err();
  if (prefix == u"xml" && namespaceURI != XML_NAMESPACE) throw ENamespace_Err();
}

bool TDomImplementation::holdsDocumentType(const TdomDocumentType* doctype) const {
  return std::find(FDocumentTypes.begin(), FDocumentTypes.end(), doctype) != FDocumentTypes.end();
}

TdomDocument* TDomImplementation::registerDocument(std::unique_ptr<TdomDocument> doc) {
  FDocuments.push_back(doc.get());
  FOwnedDocuments.push_back(std::move(doc));
  return FOwnedDocuments.back().get();
}

TdomDocument* TDomImplementation::createDocument(const std::u16string& tagName,
                                                 TdomDocumentType* doctype) {
  if (!MatchesName(tagName)) throw EInvalid_Character_Err();
  if (doctype && (doctype->ownerDocument() || !holdsDocumentType(doctype)))
    throw EWrong_Document_Err();
  std::unique_ptr<TdomDocument> doc(new TdomDocument(this, doctype));
  doc->initDocumentElement(tagName);
  return registerDocument(std::move(doc));
}

TdomDocument* TDomImplementation::createDocumentNS(const std::u16string& namespaceURI,
                                                   const std::u16string& qualifiedName,
                                                   TdomDocumentType* doctype) {
  if (doctype && (doctype->ownerDocument() || !holdsDocumentType(doctype)))
    throw EWrong_Document_Err();
  checkDocumentQName(namespaceURI, qualifiedName);
  std::unique_ptr<TdomDocument> doc(new TdomDocument(this, doctype));
  doc->initDocumentElementNS(namespaceURI, qualifiedName);
  return registerDocument(std::move(doc));
}

TdomDocument* TDomImplementation::createEmptyDocument(const std::u16string& uri) {
  std::unique_ptr<TdomDocument> doc(new TdomDocument(this, nullptr));
  doc->setSystemId(uri);
  return registerDocument(std::move(doc));
}

TdomDocumentType* TDomImplementation::createDocumentType(const std::u16string& qualifiedName,
                                                         const std::u16string& publicId,
                                                         const std::u16string& systemId) {
  if (!MatchesName(qualifiedName)) throw EInvalid_Character_Err();
  if (!MatchesQName(qualifiedName)) throw ENamespace_Err();
  std::unique_ptr<TdomDocumentType> doctype(
      new TdomDocumentType(this, qualifiedName, publicId, systemId));
  FDocumentTypes.push_back(doctype.get());
  FOwnedDocumentTypes.push_back(std::move(doctype));
  return static_cast<TdomDocumentType*>(FDocumentTypes.back());
}

void TDomImplementation::freeDocument(TdomDocument*& doc) {
  if (!doc) return;
  auto it = std::find(FDocuments.begin(), FDocuments.end(), doc);
  if (it == FDocuments.end()) throw ENot_Found_Err(dom_messages::DocumentNotFound);
  destroyDocument(static_cast<size_t>(it - FDocuments.begin()));
  doc = nullptr;
}

void TDomImplementation::destroyDocument(size_t index) {
  auto* doc = static_cast<TdomDocument*>(FDocuments[index]);
  doc->freeAllNodes();
  TdomDocumentType* doctype = doc->FDoctype;
  if (doctype) {
    doc->FDoctype = nullptr;
    doctype->FOwnerDocument = nullptr;
  }
  FDocuments.erase(FDocuments.begin() + static_cast<std::ptrdiff_t>(index));
  FOwnedDocuments.erase(FOwnedDocuments.begin() + static_cast<std::ptrdiff_t>(index));
  if (doctype) freeDocumentType(doctype);
}

void TDomImplementation::freeDocumentType(TdomDocumentType*& doctype) {
  if (!doctype) return;
  auto it = std::find(FDocumentTypes.begin(), FDocumentTypes.end(), doctype);
  if (it == FDocumentTypes.end()) throw ENot_Found_Err(dom_messages::DocumentTypeNotFound);
  if (doctype->ownerDocument()) throw EInuse_Err(dom_messages::InuseDocumentType);
  const auto index = it - FDocumentTypes.begin();
  FDocumentTypes.erase(it);
  FOwnedDocumentTypes.erase(FOwnedDocumentTypes.begin() + index);
  doctype = nullptr;
}

void TDomImplementation::clear() {
  while (!FDocuments.empty()) destroyDocument(FDocuments.size() - 1);
  FDocumentTypes.clear();
  FOwnedDocumentTypes.clear();
  FSchemaStore->clear();
}

bool TDomImplementation::hasFeature(std::u16string_view feature,
                                    std::u16string_view version) const {
  if (version == u"1.0" || version.empty()) return EqualsIgnoringAsciiCase(feature, u"XML");
  if (version == u"2.0")
    return EqualsIgnoringAsciiCase(feature, u"XML") || EqualsIgnoringAsciiCase(feature, u"VIEWS") ||
           EqualsIgnoringAsciiCase(feature, u"TRAVERSAL");
  return false;
}

bool TDomImplementation::handleError(void* sender, TdomError* error) {
  (void)sender;
  if (!error) throw ENot_Supported_Err();
  bool go = error->Severity() != SEVERITY_FATAL_ERROR;
  DoError(error, go);
  return go;
}

TXmlParserAction TDomImplementation::requestExternalEntity(const std::u16string& parentSystemId,
                                                           std::u16string& publicId,
                                                           std::u16string& systemId,
                                                           TStream*& stream) {
  TXmlParserAction action = paFail;
  do {
    action = paFail;
    DoExternalParsedEntity(parentSystemId, publicId, systemId, stream, action);
  } while (action == paRetry);
  return action;
}

void TDomImplementation::DoAttrModified(TdomDocument* modifiedDoc, TdomNode* modifiedNode,
                                        TdomAttrChange attrChange, TdomAttr* relatedAttr) {
  if (OnAttrModified) OnAttrModified(this, modifiedDoc, modifiedNode, attrChange, relatedAttr);
}

void TDomImplementation::DoCharacterDataModified(TdomDocument* modifiedDoc,
                                                 TdomNode* modifiedNode) {
  if (OnCharacterDataModified) OnCharacterDataModified(this, modifiedDoc, modifiedNode);
}

void TDomImplementation::DoError(TdomError* error, bool& go) {
  if (OnError) OnError(this, error, go);
}

void TDomImplementation::DoExternalParsedEntity(const std::u16string& parentSystemId,
                                                std::u16string& publicId, std::u16string& systemId,
                                                TStream*& stream, TXmlParserAction& action) {
  if (OnExternalParsedEntity)
    OnExternalParsedEntity(this, parentSystemId, publicId, systemId, stream, action);
}

void TDomImplementation::DoNodeInserted(TdomDocument* modifiedDoc, TdomNode* modifiedNode) {
  if (OnNodeInserted) OnNodeInserted(this, modifiedDoc, modifiedNode);
}

void TDomImplementation::DoNodeRemoved(TdomDocument* modifiedDoc, TdomNode* modifiedNode) {
  if (OnNodeRemoved) OnNodeRemoved(this, modifiedDoc, modifiedNode);
}
