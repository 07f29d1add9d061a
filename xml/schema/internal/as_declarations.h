#pragma once
// The declarations a schema model holds: element types with their attribute
// lists and content models, entities and notations.

#include <memory>
#include <string>
#include <vector>

#include "xml/dom/internal/document_schema.h"
#include "xml/schema/internal/as_content_model.h"
#include "xml/schema/internal/as_object_list.h"

class TdomASModel;

enum TdomASContentType : int {
  AS_ANY_CONTENTTYPE = 0,
  AS_EMPTY_CONTENTTYPE = 1,
  AS_ELEMENT_CONTENTTYPE = 2,
  AS_MIXED_CONTENTTYPE = 3,
  AS_STRICT_MIXED_CONTENTTYPE = 4,
  AS_UNDECLARED_CONTENTTYPE = 5
};

// A default value, "#FIXED" with a value, "#IMPLIED", "#REQUIRED".
enum TdomASDefaultKind : int { dkDefault = 0, dkFixed = 1, dkImplied = 2, dkRequired = 3 };

class TdomASElementDecl;

class TdomASAttributeDecl {
 public:
  // A name that is not an XML Name raises EInvalid_Character_Err.
  TdomASAttributeDecl(TdomASElementDecl* ownerElementDecl, const std::u16string& name);

  const std::u16string& name() const { return FName; }
  TdomASElementDecl* ownerElementDecl() const { return FOwnerElementDecl; }
  TdomASAttributeType attrType() const { return FAttrType; }
  void setAttrType(TdomASAttributeType type) { FAttrType = type; }
  // The default literal as declared, references unexpanded.
  const std::u16string& defaultValue() const { return FDefaultValue; }
  void setDefaultValue(const std::u16string& value) { FDefaultValue = value; }
  TdomASDefaultKind defaultKind() const { return FDefaultKind; }
  void setDefaultKind(TdomASDefaultKind kind) { FDefaultKind = kind; }
  // Enumeration or notation tokens, in declaration order, duplicates kept.
  const std::vector<std::u16string>& enumeration() const { return FEnumeration; }
  void appendToken(const std::u16string& token) { FEnumeration.push_back(token); }

 private:
  TdomASElementDecl* FOwnerElementDecl;
  std::u16string FName;
  TdomASAttributeType FAttrType = atCDATA;
  std::u16string FDefaultValue;
  TdomASDefaultKind FDefaultKind = dkImplied;
  std::vector<std::u16string> FEnumeration;
};

class TdomASElementDecl {
 public:
  // A name that is not an XML Name raises EInvalid_Character_Err.
  TdomASElementDecl(TdomASModel* ownerASModel, const std::u16string& name,
                    TdomASContentType contentType);
  ~TdomASElementDecl();
  TdomASElementDecl(const TdomASElementDecl&) = delete;
  TdomASElementDecl& operator=(const TdomASElementDecl&) = delete;

  const std::u16string& name() const { return FName; }
  TdomASModel* ownerASModel() const { return FOwnerASModel; }
  TdomASContentType contentType() const { return FContentType; }
  // Allowed only while undeclared, else ENo_Modification_Allowed_Err.
  void setContentType(TdomASContentType type);
  // Whether the root model may be of that kind under the current content type.
  bool allowsRootKind(TdomASContentModelType kind) const;

  const TdomASNamedObjectMap<TdomASAttributeDecl>& attributeDecls() const {
    return FAttributeDecls;
  }
  // False when the name is declared already: the first declaration binds.
  bool declareAttribute(const std::u16string& name, TdomASAttributeDecl*& decl);
  TdomASAttributeDecl* findAttributeDecl(std::u16string_view name) const {
    return FAttributeDecls.getNamedItem(name);
  }
  bool removeAttributeDecl(std::u16string_view name);

  TdomASContentModel* contentModel() const { return FContentModel; }
  // A new, detached content model owned by this declaration.
  TdomASContentModel* createContentModel(const std::u16string& name, TdomASContentModelType kind);
  // Makes model the root and answers the previous root.
  TdomASContentModel* setContentModel(TdomASContentModel* model);
  // Frees a model that is not in use, its sub-models first; model becomes none.
  // A model of another declaration raises EAS_Wrong_Element_Decl_Err.
  void freeContentModel(TdomASContentModel*& model);
  const TdomASObjectList<TdomASContentModel>& contentModels() const { return FContentModels; }

  // Frees the attribute declarations and content models; no root afterwards.
  void clear();

  // The compiled content, built on first use after a change.
  const TdomASContentMatcher& matcher() const {
    if (!FMatcher) compileMatcher();
    return *FMatcher;
  }
  void contentChanged() { FMatcher.reset(); }

 private:
  TdomASModel* FOwnerASModel;
  std::u16string FName;
  TdomASContentType FContentType;
  TdomASNamedObjectMap<TdomASAttributeDecl> FAttributeDecls;
  TdomASOwnedSet<TdomASAttributeDecl> FOwnedAttributeDecls;
  TdomASContentModel* FContentModel = nullptr;
  TdomASObjectList<TdomASContentModel> FContentModels;
  TdomASOwnedSet<TdomASContentModel> FOwnedContentModels;
  void compileMatcher() const;
  mutable std::unique_ptr<TdomASContentMatcher> FMatcher;
};

// One piece of an entity's replacement text.
enum TdomASEntityModelKind : int { emText = 0, emCharRef = 1, emEntityRef = 2 };

struct TdomASEntityModel {
  std::u16string text;  // the literal text, the character, or the entity name
  TdomASEntityModelKind kind;
};

// Not yet determined, not well-formed, usable.
enum TdomASEntityStatus : int { esUndetermined = 0, esNotWellFormed = 1, esUsable = 2 };

class TdomASEntityDecl {
 public:
  // A name that is not an XML Name raises EInvalid_Character_Err. An internal
  // entity gets its replacement text at once.
  TdomASEntityDecl(TdomASModel* ownerASModel, const std::u16string& name,
                   const std::u16string& replacementText, const std::u16string& publicId,
                   const std::u16string& systemId, const std::u16string& notationName);

  const std::u16string& name() const { return FName; }
  TdomASModel* ownerASModel() const { return FOwnerASModel; }
  const std::u16string& publicId() const { return FPublicId; }
  const std::u16string& systemId() const { return FSystemId; }
  const std::u16string& notationName() const { return FNotationName; }
  const std::u16string& replacementText() const { return FReplacementText; }
  TdomASEntityStatus status() const { return FStatus; }
  const std::vector<TdomASEntityModel>& pieces() const { return FPieces; }

  bool isExternal() const {
    return !FPublicId.empty() || !FSystemId.empty() || !FNotationName.empty();
  }
  bool isParsed() const { return FNotationName.empty(); }

  // Stores the text, decides whether it is well-formed content and cuts it
  // into pieces.
  void setReplacementText(const std::u16string& text);
  // Loads an external parsed entity through the implementation's external
  // entity event; true once the status is determined.
  bool resolveEntity();

 private:
  TdomASModel* FOwnerASModel;
  std::u16string FName;
  std::u16string FPublicId;
  std::u16string FSystemId;
  std::u16string FNotationName;
  std::u16string FReplacementText;
  TdomASEntityStatus FStatus = esUndetermined;
  std::vector<TdomASEntityModel> FPieces;
};

class TdomASNotationDecl {
 public:
  // Raises EInvalid_Character_Err for a bad name, public or system identifier.
  TdomASNotationDecl(TdomASModel* ownerASModel, const std::u16string& name,
                     const std::u16string& publicId, const std::u16string& systemId);

  const std::u16string& name() const { return FName; }
  TdomASModel* ownerASModel() const { return FOwnerASModel; }
  const std::u16string& publicId() const { return FPublicId; }
  const std::u16string& systemId() const { return FSystemId; }

 private:
  TdomASModel* FOwnerASModel;
  std::u16string FName;
  std::u16string FPublicId;
  std::u16string FSystemId;
};
