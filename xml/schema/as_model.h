#pragma once
// Schema models: what a document type declaration says about a document.
// A model holds the element, entity and notation declarations of one DTD
// subset; a document's model collection asks its models in order, so the
// internal subset, added first, wins over the external one. Models are
// created and freed through the DOM implementation.

#include <string>
#include <string_view>
#include <vector>

#include "xml/dom/internal/document_schema.h"
#include "xml/schema/internal/as_declarations.h"
#include "xml/schema/internal/as_object_list.h"

class TdomDocument;
class TDomImplementation;
class TdomASModelCollection;

class TdomCustomASModel {
 public:
  explicit TdomCustomASModel(TDomImplementation* domImplementation)
      : FDomImplementation(domImplementation) {}
  virtual ~TdomCustomASModel() = default;
  TdomCustomASModel(const TdomCustomASModel&) = delete;
  TdomCustomASModel& operator=(const TdomCustomASModel&) = delete;

  TDomImplementation* domImplementation() const { return FDomImplementation; }

 private:
  TDomImplementation* FDomImplementation;
};

class TdomASModel : public TdomCustomASModel {
 public:
  explicit TdomASModel(TDomImplementation* domImplementation);
  ~TdomASModel() override;

  // The system identifier of the subset the model was read from; the parent
  // system identifier when an external entity is requested.
  const std::u16string& location() const { return FLocation; }
  void setLocation(const std::u16string& value) { FLocation = value; }

  // The collections that hold this model; a model no collection holds is an
  // orphan that freeOrphanedASModels frees.
  const std::vector<TdomASModelCollection*>& usedBy() const { return FUsedBy; }

  const TdomASNamedObjectMap<TdomASElementDecl>& elementDecls() const { return FElementDecls; }
  const TdomASNamedObjectMap<TdomASEntityDecl>& entityDecls() const { return FEntityDecls; }
  const TdomASNamedObjectMap<TdomASNotationDecl>& notationDecls() const { return FNotationDecls; }

  // Each answers whether something new was declared; decl is the declaration
  // of that name either way. An existing element declaration that is still
  // undeclared (made by an attribute list) takes the content type.
  bool declareElement(const std::u16string& name, TdomASContentType contentType,
                      TdomASElementDecl*& decl);
  bool declareEntity(const std::u16string& name, const std::u16string& replacementText,
                     const std::u16string& publicId, const std::u16string& systemId,
                     const std::u16string& notationName, TdomASEntityDecl*& decl);
  bool declareNotation(const std::u16string& name, const std::u16string& publicId,
                       const std::u16string& systemId, TdomASNotationDecl*& decl);

  TdomASElementDecl* findElementDecl(std::u16string_view name) const {
    return FElementDecls.getNamedItem(name);
  }
  TdomASAttributeDecl* findAttributeDecl(std::u16string_view elementName,
                                         std::u16string_view attributeName) const;
  TdomASEntityDecl* findEntityDecl(std::u16string_view name) const {
    return FEntityDecls.getNamedItem(name);
  }
  TdomASNotationDecl* findNotationDecl(std::u16string_view name) const {
    return FNotationDecls.getNamedItem(name);
  }

  bool removeElementDecl(std::u16string_view name);
  bool removeEntityDecl(std::u16string_view name);
  bool removeNotationDecl(std::u16string_view name);

  // Leaves every collection that holds it and frees all declarations.
  void clear();

 private:
  friend class TdomASModelCollection;
  std::u16string FLocation;
  std::vector<TdomASModelCollection*> FUsedBy;
  TdomASNamedObjectMap<TdomASElementDecl> FElementDecls;
  TdomASNamedObjectMap<TdomASEntityDecl> FEntityDecls;
  TdomASNamedObjectMap<TdomASNotationDecl> FNotationDecls;
  TdomASOwnedSet<TdomASElementDecl> FOwnedElementDecls;
  TdomASOwnedSet<TdomASEntityDecl> FOwnedEntityDecls;
  TdomASOwnedSet<TdomASNotationDecl> FOwnedNotationDecls;
};

// The kinds of entity reference tests.
enum TdomEntityReferenceTest {
  ertCircular,
  ertExternal,
  ertUnparsed,
  ertUnusable,
  ertMarkup,
};

// One per document, created with it: the document's schema.
class TdomASModelCollection final : public TdomDocumentSchema {
 public:
  // Without an owner document: ENot_Supported_Err.
  explicit TdomASModelCollection(TdomDocument* ownerDocument);
  ~TdomASModelCollection() override;
  TdomASModelCollection(const TdomASModelCollection&) = delete;
  TdomASModelCollection& operator=(const TdomASModelCollection&) = delete;

  TdomDocument* ownerDocument() const { return FOwnerDocument; }
  int length() const { return static_cast<int>(FModels.size()); }
  TdomASModel* item(int index) const;

  // A model of another implementation: EWrong_DOM_Implementation_Err; one
  // already held: EInuse_Err "Inuse ASModel error.".
  void appendASModel(TdomASModel* model);
  void insertASModel(int index, TdomASModel* model);
  void removeASModel(TdomASModel* model);
  // Every model forgets this collection; the models are not freed.
  void clear() override;

  // The first answer over the models in order.
  TdomASElementDecl* findElementDecl(std::u16string_view name) const;
  TdomASAttributeDecl* findAttributeDecl(std::u16string_view elementName,
                                         std::u16string_view attributeName) const;
  TdomASEntityDecl* findEntityDecl(std::u16string_view name) const;
  TdomASNotationDecl* findNotationDecl(std::u16string_view name) const;

  bool getEntityValue(std::u16string_view name, std::u16string& text) const;
  // The fully expanded replacement text; raises for undeclared, circular,
  // unparsed, external and unusable entities.
  std::u16string getReplacementText(std::u16string_view name) const;
  // The default with references replaced and white space turned into
  // spaces; empty with code set when it cannot be.
  std::u16string normalizeAttributeDefault(const TdomASAttributeDecl* attrDecl, int& code) const;

  bool refersToCircularEntity(const TdomASEntityDecl* entityDecl, bool ignoreUndeclared) const;
  bool refersToExternalEntity(const TdomASEntityDecl* entityDecl, bool ignoreUndeclared) const;
  bool refersToUnparsedEntity(const TdomASEntityDecl* entityDecl, bool ignoreUndeclared) const;
  bool refersToUnusableEntity(const TdomASEntityDecl* entityDecl, bool ignoreUndeclared) const;
  bool refersToMarkupInEntity(const TdomASEntityDecl* entityDecl, bool ignoreUndeclared) const;
  bool refersToXyz(TdomEntityReferenceTest test, const TdomASEntityDecl* entityDecl,
                   bool ignoreUndeclared) const;

  // The checks of the declarations themselves, reported through the
  // implementation's error handling.
  bool validateDeclarations() const;

  // The document's schema (validation_document.cpp).
  TdomASModelCollection* models() override { return this; }
  bool entityReplacementText(std::u16string_view name, std::u16string& text) override;
  std::optional<TdomASAttributeType> attributeType(std::u16string_view elementName,
                                                   std::u16string_view attrName) override;
  bool hasElementContent(std::u16string_view elementName) override;
  bool validate(TdomNode& node) override;
  bool validateIdReferences(TdomNode& node) override;
  bool resolveEntityReferences(TdomNode& node, TdomResolveMode mode) override;
  void rebuildEntityReference(TdomEntityReference& reference) override;
  // Builds the models from the document type declaration's subsets.
  bool prepareSchema() override;
  bool validateDocument(TdomResolveMode mode) override;

 private:
  TdomDocument* FOwnerDocument;
  std::vector<TdomASModel*> FModels;
};

// A content-model object; created and freed through the DOM implementation.
// Validation does not use these.
class TdomCMObject {
 public:
  explicit TdomCMObject(TDomImplementation* domImplementation)
      : FDomImplementation(domImplementation) {}
  virtual ~TdomCMObject() = default;
  TDomImplementation* domImplementation() const { return FDomImplementation; }

 private:
  TDomImplementation* FDomImplementation;
};
