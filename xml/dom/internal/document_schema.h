#pragma once
// What the object model asks of the schema layer, which lies above it: the
// answers of a document's schema models (declared entities, attribute
// types, element content), validation and entity expansion, and the schema
// models a DOM implementation creates and owns.
//
// A document holds its TdomDocumentSchema; the implementation holds a
// TdomSchemaStore, which makes them. Both are made by the schema layer,
// which gives the object model its store maker (domSetSchemaStoreFactory)
// when it is linked in; a document without a schema is never valid.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/dom/node.h"

class TDomImplementation;
class TdomASModel;
class TdomASModelCollection;
class TdomCMObject;
class TdomDocument;
class TdomEntityReference;
class TdomNode;

// The declared type of an attribute.
enum TdomASAttributeType : int {
  atCDATA = 0,
  atNOTATION = 1,
  atID = 2,
  atIDREF = 3,
  atIDREFS = 4,
  atENTITY = 5,
  atENTITIES = 6,
  atNMTOKEN = 7,  // also every enumerated type
  atNMTOKENS = 8
};

class TdomDocumentSchema {
 public:
  virtual ~TdomDocumentSchema() = default;

  // The document's model collection.
  virtual TdomASModelCollection* models() = 0;
  // The replacement text of the parsed entity declared under name; false
  // when there is no usable declaration.
  virtual bool entityReplacementText(std::u16string_view name, std::u16string& text) = 0;
  // The declared type of attrName on elementName; none when undeclared.
  virtual std::optional<TdomASAttributeType> attributeType(std::u16string_view elementName,
                                                           std::u16string_view attrName) = 0;
  // True when elementName is declared with element content.
  virtual bool hasElementContent(std::u16string_view elementName) = 0;

  virtual bool validate(TdomNode& node) = 0;
  virtual bool validateIdReferences(TdomNode& node) = 0;
  virtual bool resolveEntityReferences(TdomNode& node, TdomResolveMode mode) = 0;
  // Rebuilds an entity reference's children from the declarations.
  virtual void rebuildEntityReference(TdomEntityReference& reference) = 0;
  virtual bool prepareSchema() = 0;
  virtual bool validateDocument(TdomResolveMode mode) = 0;
  // The models forget the document (it is being emptied).
  virtual void clear() = 0;
};

class TdomSchemaStore {
 public:
  virtual ~TdomSchemaStore() = default;

  virtual std::unique_ptr<TdomDocumentSchema> createDocumentSchema(TdomDocument& document) = 0;
  virtual TdomASModel* createASModel() = 0;
  virtual void freeASModel(TdomASModel*& model) = 0;
  virtual void freeOrphanedASModels() = 0;
  virtual TdomCMObject* createCMObject() = 0;
  virtual void freeCMObject(TdomCMObject*& object) = 0;
  virtual const std::vector<TdomASModel*>& asModels() const = 0;
  // Frees every model and content-model object.
  virtual void clear() = 0;
};

// Makes the store every DOM implementation holds. The schema layer sets it
// during start-up, before any implementation exists; an implementation
// made without one raises EInvalidOperation.
using TdomSchemaStoreFactory = std::unique_ptr<TdomSchemaStore> (*)(TDomImplementation&);
void domSetSchemaStoreFactory(TdomSchemaStoreFactory factory);
