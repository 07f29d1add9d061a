#pragma once
// The component that creates, owns and frees documents, document types,
// schema models and content-model objects, and turns tree changes and
// validation errors into events.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/core/internal/dom_base_component.h"
#include "xml/dom/internal/document_schema.h"
#include "xml/dom/node.h"
#include "xml/dom/node_list.h"

class TStream;
class TdomASModel;
class TdomCMObject;
class TdomDocument;
class TdomDocumentType;
class TdomError;

enum TXmlParserAction : uint8_t { paFail, paRetry, paOK };

class TDomImplementation;
using TdomAttrModifiedDocEvent =
    std::function<void(TDomImplementation* sender, TdomDocument* modifiedDoc,
                       TdomNode* modifiedNode, TdomAttrChange attrChange, TdomAttr* relatedAttr)>;
using TdomNodeModifiedDocEvent = std::function<void(
    TDomImplementation* sender, TdomDocument* modifiedDoc, TdomNode* modifiedNode)>;
using TdomErrorEvent = std::function<void(TDomImplementation* sender, TdomError* error, bool& go)>;
// Asks for an external entity or the external DTD subset: the handler may
// change the identifiers, hands back a stream (which the caller frees) and
// sets action; paRetry fires the event again.
using TXmlParserEvent = std::function<void(
    TDomImplementation* sender, const std::u16string& parentSystemId, std::u16string& publicId,
    std::u16string& systemId, TStream*& stream, TXmlParserAction& action)>;

class TDomImplementation : public TdomBaseComponent {
 public:
  TDomImplementation();
  ~TDomImplementation() override;

  TdomDocument* createDocument(const std::u16string& tagName, TdomDocumentType* doctype);
  TdomDocument* createDocumentNS(const std::u16string& namespaceURI,
                                 const std::u16string& qualifiedName, TdomDocumentType* doctype);
  TdomDocument* createEmptyDocument(const std::u16string& uri);
  TdomDocumentType* createDocumentType(const std::u16string& qualifiedName,
                                       const std::u16string& publicId,
                                       const std::u16string& systemId);
  void freeDocument(TdomDocument*& doc);
  void freeDocumentType(TdomDocumentType*& doctype);
  TdomASModel* createASModel() { return FSchemaStore->createASModel(); }
  void freeASModel(TdomASModel*& model) { FSchemaStore->freeASModel(model); }
  // Frees, last first, every model no document's collection uses.
  void freeOrphanedASModels() { FSchemaStore->freeOrphanedASModels(); }
  TdomCMObject* createCMObject() { return FSchemaStore->createCMObject(); }
  void freeCMObject(TdomCMObject*& object) { FSchemaStore->freeCMObject(object); }
  // Frees every document, document type, content-model object and model.
  void clear();

  TdomNodeList* documents() const { return FDocumentsView.get(); }
  TdomNodeList* documentTypes() const { return FDocumentTypesView.get(); }
  const std::vector<TdomASModel*>& asModels() const { return FSchemaStore->asModels(); }
  bool hasFeature(std::u16string_view feature, std::u16string_view version) const;
  // Fires OnError; answers whether to go on (preset by the error's severity).
  bool handleError(void* sender, TdomError* error);
  // Fires OnExternalParsedEntity as long as the handler answers paRetry.
  TXmlParserAction requestExternalEntity(const std::u16string& parentSystemId,
                                         std::u16string& publicId, std::u16string& systemId,
                                         TStream*& stream);

  TdomAttrModifiedDocEvent OnAttrModified;
  TdomNodeModifiedDocEvent OnCharacterDataModified;
  TdomErrorEvent OnError;
  TXmlParserEvent OnExternalParsedEntity;
  TdomNodeModifiedDocEvent OnNodeInserted;
  TdomNodeModifiedDocEvent OnNodeRemoved;

  void DoAttrModified(TdomDocument* modifiedDoc, TdomNode* modifiedNode, TdomAttrChange attrChange,
                      TdomAttr* relatedAttr);
  void DoCharacterDataModified(TdomDocument* modifiedDoc, TdomNode* modifiedNode);
  void DoError(TdomError* error, bool& go);
  void DoExternalParsedEntity(const std::u16string& parentSystemId, std::u16string& publicId,
                              std::u16string& systemId, TStream*& stream, TXmlParserAction& action);
  void DoNodeInserted(TdomDocument* modifiedDoc, TdomNode* modifiedNode);
  void DoNodeRemoved(TdomDocument* modifiedDoc, TdomNode* modifiedNode);

 private:
  friend class TdomDocument;
  TdomDocument* registerDocument(std::unique_ptr<TdomDocument> doc);
  bool holdsDocumentType(const TdomDocumentType* doctype) const;
  // The one teardown of a document: its nodes, then the document, then its
  // document type.
  void destroyDocument(size_t index);
  static void checkDocumentQName(const std::u16string& namespaceURI,
                                 const std::u16string& qualifiedName);

  // The schema models and content-model objects, made by the schema layer.
  std::unique_ptr<TdomSchemaStore> FSchemaStore;
  std::vector<std::unique_ptr<TdomDocument>> FOwnedDocuments;
  std::vector<std::unique_ptr<TdomDocumentType>> FOwnedDocumentTypes;
  // The same, in the same order, as documents() and documentTypes() show them.
  std::vector<TdomNode*> FDocuments;
  std::vector<TdomNode*> FDocumentTypes;
  std::unique_ptr<TdomNodeList> FDocumentsView;
  std::unique_ptr<TdomNodeList> FDocumentTypesView;
};
