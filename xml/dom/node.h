#pragma once
// The node of the object model: the tree every XML document is read into,
// edited in and written from.
//
// Children are held in an intrusive doubly linked list whose first link
// back goes to the last child, so sibling steps, appending and removing
// take constant time without a last-child pointer in every node;
// childNodes() keeps a cursor so a sequential walk by index is constant
// time per step as well. Only the kinds that can have children carry the
// link to them (TdomParentNode): texts and attributes, most of a tree, go
// without. Every node belongs to the document that created it and is freed
// by that document; a node in the document's arena finds the document from
// the page it lies in instead of holding a pointer to it.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "xml/core/dom_exception.h"

// How resolveEntityReferences treats the entity references of a tree.
enum TdomResolveMode : int {
  rmExpand = 0,   // each reference replaced by its content
  rmRebuild = 1,  // each reference's children rebuilt from its declaration
};

class TdomAttr;
class TdomDocument;
class TdomDocumentSchema;
class TdomElement;
class TdomNamedNodeMap;
class TdomNode;
class TdomNodeList;
class TdomParentNode;

enum TdomNodeType : uint8_t {
  ELEMENT_NODE = 1,
  ATTRIBUTE_NODE = 2,
  TEXT_NODE = 3,
  CDATA_SECTION_NODE = 4,
  ENTITY_REFERENCE_NODE = 5,
  ENTITY_NODE = 6,
  PROCESSING_INSTRUCTION_NODE = 7,
  COMMENT_NODE = 8,
  DOCUMENT_NODE = 9,
  DOCUMENT_TYPE_NODE = 10,
  DOCUMENT_FRAGMENT_NODE = 11,
  NOTATION_NODE = 12,
  // The document type declaration standing as a child of a document.
  DOCTYPE_DECLARATION_NODE = 13,
};

// A set of node types, bit n for type n.
using TdomNodeTypeSet = uint16_t;
constexpr TdomNodeTypeSet domNodeTypes(std::initializer_list<TdomNodeType> types) {
  TdomNodeTypeSet set = 0;
  for (TdomNodeType t : types) set = static_cast<TdomNodeTypeSet>(set | (1u << t));
  return set;
}

enum TdomAttrChange : uint8_t { AC_MODIFICATION = 1, AC_ADDITION = 2, AC_REMOVAL = 3 };

// The answer of relativePosition is a set of these (bit 0 to bit 6).
enum TdomPosition : uint8_t {
  posAncestor,
  posDescendant,
  posDisconnected,
  posEquivalent,
  posFollowing,
  posPreceding,
  posSameNode,
};
using TdomPositions = uint8_t;
constexpr TdomPositions domPositions(std::initializer_list<TdomPosition> positions) {
  TdomPositions set = 0;
  for (TdomPosition p : positions) set = static_cast<TdomPositions>(set | (1u << p));
  return set;
}

// The child types of elements, entity references, entities and fragments.
inline constexpr TdomNodeTypeSet kContentChildTypes =
    domNodeTypes({ELEMENT_NODE, TEXT_NODE, CDATA_SECTION_NODE, ENTITY_REFERENCE_NODE,
                  PROCESSING_INSTRUCTION_NODE, COMMENT_NODE, DOCUMENT_FRAGMENT_NODE});
// The child types of a document (its own rules come on top).
inline constexpr TdomNodeTypeSet kDocumentChildTypes =
    domNodeTypes({ELEMENT_NODE, PROCESSING_INSTRUCTION_NODE, COMMENT_NODE, DOCUMENT_FRAGMENT_NODE,
                  DOCTYPE_DECLARATION_NODE});

// The types of child a node of the given type accepts.
constexpr TdomNodeTypeSet domAllowedChildTypes(TdomNodeType type) {
  switch (type) {
    case ELEMENT_NODE:
    case ENTITY_REFERENCE_NODE:
    case ENTITY_NODE:
    case DOCUMENT_FRAGMENT_NODE:
      return kContentChildTypes;
    case DOCUMENT_NODE:
      return kDocumentChildTypes;
    default:
      return 0;
  }
}

// The abstract base shared with the declaration-tree classes.
class TdomCustomNode {
 public:
  virtual ~TdomCustomNode() = default;
  virtual const std::u16string& nodeName() const = 0;
};

class TdomNode : public TdomCustomNode {
 public:
  ~TdomNode() override;
  TdomNode(const TdomNode&) = delete;
  TdomNode& operator=(const TdomNode&) = delete;

  TdomNodeType nodeType() const { return FNodeType; }
  // The stored value; empty for the kinds that have none.
  virtual const std::u16string& nodeValue() const;
  // Ignored for the kinds without a value; refused on read-only nodes.
  virtual void setNodeValue(const std::u16string& value);
  // The stored value without making a string of it (nodeValue() may have
  // to), valid until the node changes.
  std::u16string_view nodeValueView() const;

  inline TdomDocument* ownerDocument() const;
  TdomNode* parentNode() const { return FParentNode; }
  TdomNodeList* childNodes() const;
  inline TdomNode* firstChild() const;
  TdomNode* lastChild() const {
    TdomNode* first = firstChild();
    return first ? first->FPreviousOrLast : nullptr;
  }
  // The first child's link points to the last one, whose next is none.
  TdomNode* previousSibling() const {
    return FPreviousOrLast && FPreviousOrLast->FNextSibling == this ? FPreviousOrLast : nullptr;
  }
  TdomNode* nextSibling() const { return FNextSibling; }
  inline int childCount() const;
  // The element's attribute map; none for every other kind.
  virtual TdomNamedNodeMap* attributes() const { return nullptr; }

  virtual const std::u16string& namespaceURI() const;
  virtual const std::u16string& prefix() const;
  virtual void setPrefix(const std::u16string& prefix);
  virtual const std::u16string& localName() const;
  virtual std::u16string baseURI() const;
  std::u16string textContent() const;

  // True when created with a namespace URI (createElementNS, createAttributeNS).
  bool isNamespaceNode() const { return FIsNamespaceNode; }
  bool isReadOnly() const { return FReadOnly; }
  TdomNodeTypeSet allowedChildTypes() const { return domAllowedChildTypes(FNodeType); }

  // Tree operations.
  virtual TdomNode* appendChild(TdomNode* newChild);
  virtual TdomNode* insertBefore(TdomNode* newChild, TdomNode* refChild);
  virtual TdomNode* replaceChild(TdomNode* newChild, TdomNode* oldChild);
  TdomNode* removeChild(TdomNode* oldChild);
  virtual void clearChildren();
  bool hasChildNodes() const { return firstChild() != nullptr; }
  virtual bool hasAttributes() const { return false; }
  TdomNode* cloneNode(bool deep);
  virtual void normalize();

  // Element navigation; every operation skips nodes that are not elements.
  TdomElement* firstElementChild() const;
  TdomElement* lastElementChild() const;
  TdomElement* nextElementSibling() const;
  TdomElement* previousElementSibling() const;
  TdomElement* parentElement() const;
  TdomElement* firstElementChildNamed(std::u16string_view name) const;
  TdomElement* lastElementChildNamed(std::u16string_view name) const;
  TdomElement* nextElementSiblingNamed(std::u16string_view name) const;
  TdomElement* previousElementSiblingNamed(std::u16string_view name) const;
  TdomElement* ancestorElementNamed(std::u16string_view name) const;
  TdomElement* firstElementChildNS(std::u16string_view namespaceURI,
                                   std::u16string_view localName) const;
  TdomElement* lastElementChildNS(std::u16string_view namespaceURI,
                                  std::u16string_view localName) const;
  TdomElement* nextElementSiblingNS(std::u16string_view namespaceURI,
                                    std::u16string_view localName) const;
  TdomElement* previousElementSiblingNS(std::u16string_view namespaceURI,
                                        std::u16string_view localName) const;
  TdomElement* ancestorElementNS(std::u16string_view namespaceURI,
                                 std::u16string_view localName) const;

  bool isSupported(std::u16string_view feature, std::u16string_view version) const;
  TdomPositions relativePosition(const TdomNode* other) const;
  bool hasAncestor(const TdomNode* node) const;
  virtual void setReadOnly(bool value);
  void setDescendantsReadOnly();
  bool refersToEntity(std::u16string_view name) const;
  // Reports a validity finding through the document's implementation;
  // answers whether to go on.
  bool reportError(int code, TdomNode* relatedNode);
  // Validity checks and entity expansion, provided by the schema models.
  bool validate();
  bool validateIdReferences();
  bool resolveEntityReferences(TdomResolveMode mode);

 protected:
  // A node in a document's arena finds ownerDocument from its page; the
  // document and the document type, on the heap, answer for themselves.
  TdomNode(TdomDocument* /*ownerDocument*/, TdomNodeType type) : FNodeType(type) {}

  // Whether the node is of a kind with child links (a TdomParentNode).
  bool hasChildLinks() const { return allowedChildTypes() != 0; }
  inline TdomParentNode* parentLinks();
  inline const TdomParentNode* parentLinks() const;

  // Refuses the change on a read-only node.
  void checkNotReadOnly() const {
    if (FReadOnly) refuseModification();
  }
  [[noreturn]] static void refuseModification();
  // The checks an insertion runs before anything changes: a node of an
  // allowed type and of this document, not this node, refChild or an
  // ancestor, and neither this node nor the new child's parent read-only.
  void checkInsertion(TdomNode* newChild, TdomNode* refChild) const {
    // The usual insertion, a node of this document without children or
    // parent into a writable node that accepts it, passes in a few compares;
    // anything else goes through every check in order.
    if (newChild && newChild != this && newChild != refChild && !newChild->firstChild() &&
        !newChild->FParentNode && !FReadOnly &&
        (allowedChildTypes() & (1u << newChild->FNodeType)) &&
        newChild->ownerDocument() == ownerDocument())
      return;
    checkInsertionFully(newChild, refChild);
  }
  void checkInsertionFully(TdomNode* newChild, TdomNode* refChild) const;
  // Change notifications, sent towards the document.
  void notifyNodeInserted();
  void notifyNodeRemoved();
  void notifyCharacterDataModified();
  void notifyAttrModified(TdomAttrChange change, TdomAttr* attr);

 private:
  friend class TDomImplementation;
  friend class TdomDocument;
  friend class TdomChildNodeList;
  friend class TdomAttr;

  // The schema of the document this node belongs to, or none.
  TdomDocumentSchema* schemaOfDocument() const;

  // Links newChild (already detached) before refChild, or at the end.
  void linkChild(TdomNode* newChild, TdomNode* refChild);
  void unlinkChild(TdomNode* oldChild);
  // Forgets the childNodes cursor after the children changed.
  void resetChildCursor();
  // Where the childNodes() list of this node is kept.
  std::unique_ptr<TdomNodeList>& childListSlot() const;
  TdomNode* insertOne(TdomNode* newChild, TdomNode* refChild);
  // The document whose tree holds this node, or none.
  TdomDocument* treeDocument() const;
  bool notificationWanted() const;
  // ownerDocument of a node on the heap.
  TdomDocument* heapOwnerDocument() const;

  TdomNode* FParentNode = nullptr;
  // The previous sibling; for the first child the last child, so that a
  // parent finds its last child without a pointer of its own.
  TdomNode* FPreviousOrLast = nullptr;
  TdomNode* FNextSibling = nullptr;
  TdomNodeType FNodeType;
  // Granules (TdomNodeArena::kGranule bytes) taken from the owner
  // document's arena; 0 for nodes on the heap.
  uint8_t FArenaGranules = 0;
  // Whether childNodes() was asked for: few nodes ever are, so the lists
  // are kept by the owner document (by a document type itself), not here.
  mutable bool FHasChildList : 1 = false;

 protected:
  // Bits in the last byte; a derived class puts small fields of its own
  // after them, in the padding of the node.
  bool FIsNamespaceNode : 1 = false;
  bool FReadOnly : 1 = false;
  // An element's: its attribute map is part of its block (TdomElementWithMap),
  // or one made on first use that the document keeps.
  bool FMapInBlock : 1 = false;
  mutable bool FMapInDocument : 1 = false;
};

// The kinds that can have children: elements, documents, fragments,
// entities and entity references. The count sits in the padding after the
// node's fields.
class TdomParentNode : public TdomNode {
 protected:
  using TdomNode::TdomNode;

 private:
  friend class TdomNode;
  friend class TdomDocument;
  friend class TdomChildNodeList;

  int FChildCount = 0;
  TdomNode* FFirstChild = nullptr;
};

// The pages of a document's arena are aligned to this and start with the
// document they belong to (see TdomNodeArena).
inline constexpr std::uintptr_t kDomArenaPageAlignment = std::uintptr_t{2} * 1024 * 1024;

inline TdomDocument* TdomNode::ownerDocument() const {
  if (!FArenaGranules) return heapOwnerDocument();
  const std::uintptr_t page =
      reinterpret_cast<std::uintptr_t>(this) & ~(kDomArenaPageAlignment - 1);
  return *reinterpret_cast<TdomDocument* const*>(page + sizeof(std::uintptr_t));
}

inline TdomParentNode* TdomNode::parentLinks() { return static_cast<TdomParentNode*>(this); }
inline const TdomParentNode* TdomNode::parentLinks() const {
  return static_cast<const TdomParentNode*>(this);
}
inline TdomNode* TdomNode::firstChild() const {
  return hasChildLinks() ? parentLinks()->FFirstChild : nullptr;
}
inline int TdomNode::childCount() const { return hasChildLinks() ? parentLinks()->FChildCount : 0; }
