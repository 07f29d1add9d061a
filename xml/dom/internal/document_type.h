#pragma once
// The node kinds around document types: the document type a DOM
// implementation creates, the declaration that stands as a document's child,
// entities, notations, entity references and document fragments.

#include <memory>
#include <string>

#include "xml/dom/node.h"

class TDomImplementation;
class TdomNodeList;

// The DOCTYPE declaration as a child of a document; schema preparation reads it.
class TdomDocumentTypeDecl : public TdomNode {
 public:
  const std::u16string& nodeName() const override { return FName; }
  const std::u16string& name() const { return FName; }
  const std::u16string& publicId() const { return FPublicId; }
  const std::u16string& systemId() const { return FSystemId; }
  const std::u16string& internalSubset() const { return FInternalSubset; }

 private:
  friend class TdomDocument;
  TdomDocumentTypeDecl(TdomDocument* ownerDocument, std::u16string name, std::u16string publicId,
                       std::u16string systemId, std::u16string internalSubset);

  std::u16string FName;
  std::u16string FPublicId;
  std::u16string FSystemId;
  std::u16string FInternalSubset;
};

// Created by a DOM implementation without owner document; a document given
// it at creation takes it.
class TdomDocumentType : public TdomNode {
 public:
  ~TdomDocumentType() override;

  const std::u16string& nodeName() const override { return FName; }
  const std::u16string& name() const { return FName; }
  const std::u16string& publicId() const { return FPublicId; }
  const std::u16string& systemId() const { return FSystemId; }
  TDomImplementation* domImplementation() const { return FDomImplementation; }
  TdomNamedNodeMap* entities() const { return FEntities.get(); }
  TdomNamedNodeMap* notations() const { return FNotations.get(); }

 private:
  friend class TDomImplementation;
  friend class TdomDocument;
  friend class TdomNode;
  TdomDocumentType(TDomImplementation* domImplementation, std::u16string name,
                   std::u16string publicId, std::u16string systemId);

  std::u16string FName;
  std::u16string FPublicId;
  std::u16string FSystemId;
  TDomImplementation* FDomImplementation;
  std::unique_ptr<TdomNamedNodeMap> FEntities;
  std::unique_ptr<TdomNamedNodeMap> FNotations;
  // The childNodes() list (see TdomNode::childListSlot).
  mutable std::unique_ptr<TdomNodeList> FChildNodes;
  // The document that took it, or none (see TdomNode::ownerDocument).
  TdomDocument* FOwnerDocument = nullptr;
};

// Its children are the replacement content.
class TdomEntity : public TdomParentNode {
 public:
  const std::u16string& nodeName() const override { return FName; }
  const std::u16string& publicId() const { return FPublicId; }
  const std::u16string& systemId() const { return FSystemId; }
  const std::u16string& notationName() const { return FNotationName; }
  // An external entity (one with a public or system identifier) refuses
  // new children whatever its read-only flag.
  TdomNode* appendChild(TdomNode* newChild) override;
  TdomNode* insertBefore(TdomNode* newChild, TdomNode* refChild) override;
  TdomNode* replaceChild(TdomNode* newChild, TdomNode* oldChild) override;

 private:
  friend class TdomDocument;
  TdomEntity(TdomDocument* ownerDocument, std::u16string name, std::u16string publicId,
             std::u16string systemId, std::u16string notationName);
  void checkInternal() const;

  std::u16string FName;
  std::u16string FPublicId;
  std::u16string FSystemId;
  std::u16string FNotationName;
};

class TdomNotation : public TdomNode {
 public:
  const std::u16string& nodeName() const override { return FName; }
  const std::u16string& publicId() const { return FPublicId; }
  const std::u16string& systemId() const { return FSystemId; }

 private:
  friend class TdomDocument;
  TdomNotation(TdomDocument* ownerDocument, std::u16string name, std::u16string publicId,
               std::u16string systemId);

  std::u16string FName;
  std::u16string FPublicId;
  std::u16string FSystemId;
};

// Created read-only; its children mirror the entity's replacement content.
class TdomEntityReference : public TdomParentNode {
 public:
  const std::u16string& nodeName() const override { return FName; }

 private:
  friend class TdomDocument;
  TdomEntityReference(TdomDocument* ownerDocument, std::u16string name);

  std::u16string FName;
};

class TdomDocumentFragment : public TdomParentNode {
 public:
  const std::u16string& nodeName() const override;

 private:
  friend class TdomDocument;
  explicit TdomDocumentFragment(TdomDocument* ownerDocument);
};
