#include "xml/dom/node.h"

#include <cassert>
#include <cstdlib>
#include <vector>

#include "base/ascii_text.h"
#include "xml/core/namespaces.h"
#include "xml/core/uri.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/dom/internal/document_type.h"
#include "xml/dom/named_node_map.h"
#include "xml/dom/node_list.h"

namespace {
const std::u16string kEmpty;

// The next node after n in document order within the subtree of root.
const TdomNode* nextInSubtree(const TdomNode* n, const TdomNode* root) {
  if (n->firstChild()) return n->firstChild();
  while (n != root) {
    if (n->nextSibling()) return n->nextSibling();
    n = n->parentNode();
  }
  return nullptr;
}

// Whether attr is xml:base: by namespace when namespaceAware, else by name.
bool isXmlBaseAttr(const TdomNode* attr, bool namespaceAware) {
  if (namespaceAware) return attr->namespaceURI() == XML_NAMESPACE && attr->localName() == u"base";
  return attr->nodeName() == u"xml:base";
}

bool isXmlBaseAttr(const TdomNode* attr) { return isXmlBaseAttr(attr, attr->isNamespaceNode()); }

// The step upwards used by relativePosition: an attribute goes to its owner.
const TdomNode* upwards(const TdomNode* n) {
  if (n->nodeType() == ATTRIBUTE_NODE) return static_cast<const TdomAttr*>(n)->ownerElement();
  return n->parentNode();
}
}  // namespace

// The view behind childNodes(). It remembers the last position asked for,
// so that item(i) in a loop over i costs one step per call.
class TdomChildNodeList : public TdomNodeList {
 public:
  explicit TdomChildNodeList(const TdomNode* owner) : FOwner(owner) {}

  int length() const override { return FOwner->childCount(); }

  TdomNode* item(int index) const override {
    const int count = FOwner->childCount();
    if (index < 0 || index >= count) return nullptr;
    int at;
    TdomNode* n;
    // Start from whichever known position is nearest: first, last or cursor.
    if (index < count - 1 - index) {
      at = 0;
      n = FOwner->firstChild();
    } else {
      at = count - 1;
      n = FOwner->lastChild();
    }
    if (FCursorNode && std::abs(FCursorIndex - index) < std::abs(at - index)) {
      at = FCursorIndex;
      n = FCursorNode;
    }
    while (at < index) {
      n = n->FNextSibling;
      ++at;
    }
    // Never past the first child, whose link goes to the last.
    while (at > index) {
      n = n->FPreviousOrLast;
      --at;
    }
    FCursorIndex = index;
    FCursorNode = n;
    return n;
  }

  int positionOf(const TdomNode* node) const override {
    if (!node || node->FParentNode != FOwner) return -1;
    // Asking for the neighbours of the last answer, as a loop does, is one step.
    int index = -1;
    if (FCursorNode) {
      if (node == FCursorNode)
        index = FCursorIndex;
      else if (node == FCursorNode->FNextSibling)
        index = FCursorIndex + 1;
      else if (node == FCursorNode->previousSibling())
        index = FCursorIndex - 1;
    }
    if (index < 0) {
      index = 0;
      for (TdomNode* n = FOwner->firstChild(); n != node; n = n->FNextSibling) ++index;
    }
    FCursorIndex = index;
    FCursorNode = const_cast<TdomNode*>(node);
    return index;
  }

  void reset() {
    FCursorNode = nullptr;
    FCursorIndex = -1;
  }

 private:
  const TdomNode* FOwner;
  mutable int FCursorIndex = -1;
  mutable TdomNode* FCursorNode = nullptr;
};

TdomNode::~TdomNode() = default;

std::u16string_view TdomNode::nodeValueView() const {
  switch (FNodeType) {
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
    case COMMENT_NODE:
      return static_cast<const TdomCharacterData*>(this)->dataView();
    case ATTRIBUTE_NODE:
      return static_cast<const TdomAttr*>(this)->nodeValueView();
    default:
      return nodeValue();
  }
}

TdomDocument* TdomNode::heapOwnerDocument() const {
  if (FNodeType == DOCUMENT_NODE)
    return const_cast<TdomDocument*>(static_cast<const TdomDocument*>(this));
  if (FNodeType == DOCUMENT_TYPE_NODE)
    return static_cast<const TdomDocumentType*>(this)->FOwnerDocument;
  return nullptr;
}

const std::u16string& TdomNode::nodeValue() const { return kEmpty; }

void TdomNode::setNodeValue(const std::u16string&) {}

std::unique_ptr<TdomNodeList>& TdomNode::childListSlot() const {
  // A document type exists before a document takes it, so it keeps its
  // list itself; every other node has the document that created it.
  if (FNodeType == DOCUMENT_TYPE_NODE)
    return static_cast<const TdomDocumentType*>(this)->FChildNodes;
  return ownerDocument()->FChildLists[this];
}

TdomNodeList* TdomNode::childNodes() const {
  std::unique_ptr<TdomNodeList>& list = childListSlot();
  if (!list) list = std::make_unique<TdomChildNodeList>(this);
  FHasChildList = true;
  return list.get();
}

const std::u16string& TdomNode::namespaceURI() const { return kEmpty; }
const std::u16string& TdomNode::prefix() const { return kEmpty; }
void TdomNode::setPrefix(const std::u16string&) {}
const std::u16string& TdomNode::localName() const { return kEmpty; }

std::u16string TdomNode::baseURI() const {
  // Climb until a node fixes the base, remembering the relative xml:base
  // values met on the way; then resolve them from the outermost inwards.
  std::vector<std::u16string> relative;
  std::u16string base;
  const TdomNode* n = this;
  while (n) {
    switch (n->FNodeType) {
      case ATTRIBUTE_NODE: {
        const TdomElement* owner = static_cast<const TdomAttr*>(n)->ownerElement();
        n = !owner ? nullptr : isXmlBaseAttr(n) ? owner->parentNode() : owner;
        continue;
      }
      case ELEMENT_NODE: {
        // An element created with a namespace finds xml:base by namespace URI
        // and local name, a plain one by its name.
        const TdomNode* attr = nullptr;
        if (n->hasAttributes()) {
          for (const TdomNode* a : n->attributes()->items())
            if (isXmlBaseAttr(a, n->FIsNamespaceNode)) {
              attr = a;
              break;
            }
        }
        if (attr) {
          std::u16string value;
          try {
            value = static_cast<const TdomAttr*>(attr)->value();
          } catch (const Exception&) {
            value = attr->nodeValue();
          }
          TUriWideStrAnalyzer analyzer;
          if (analyzer.Analyze(value) && analyzer.HasScheme()) {
            base = value;
            n = nullptr;
            continue;
          }
          relative.push_back(std::move(value));
        }
        n = n->FParentNode;
        continue;
      }
      case ENTITY_NODE:
      case NOTATION_NODE:
        n = n->ownerDocument();
        continue;
      case DOCUMENT_NODE:
        base = static_cast<const TdomDocument*>(n)->documentURI();
        n = nullptr;
        continue;
      case DOCUMENT_FRAGMENT_NODE:
      case DOCUMENT_TYPE_NODE:
        n = nullptr;
        continue;
      default:
        n = n->FParentNode;
        continue;
    }
  }
  for (auto it = relative.rbegin(); it != relative.rend(); ++it) {
    std::u16string resolved;
    // A reference that cannot be resolved (no base with a scheme) stays as it is.
    base = ResolveRelativeUri(base, *it, resolved) ? resolved : *it;
  }
  return base;
}

std::u16string TdomNode::textContent() const {
  switch (FNodeType) {
    case ELEMENT_NODE:
    case ENTITY_REFERENCE_NODE:
    case ENTITY_NODE:
    case DOCUMENT_FRAGMENT_NODE:
      break;
    case ATTRIBUTE_NODE:
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
    case PROCESSING_INSTRUCTION_NODE:
    case COMMENT_NODE:
      return nodeValue();
    default:
      return {};
  }
  std::u16string text;
  for (const TdomNode* n = nextInSubtree(this, this); n; n = nextInSubtree(n, this))
    if (n->FNodeType == TEXT_NODE || n->FNodeType == CDATA_SECTION_NODE) text += n->nodeValue();
  return text;
}

void TdomNode::refuseModification() { throw ENo_Modification_Allowed_Err(); }

// Asked on every change, so answered here without a call: a document that
// has not yet recorded a change always notifies (the first one marks it
// modified), one that has only when a handler listens.
inline bool TdomNode::notificationWanted() const {
  const TdomDocument* doc = ownerDocument();
  if (!doc) return false;
  if (!doc->FModified) return true;
  const TDomImplementation* impl = doc->FImplementation;
  return impl && (impl->OnAttrModified || impl->OnCharacterDataModified || impl->OnNodeInserted ||
                  impl->OnNodeRemoved);
}

void TdomNode::checkInsertionFully(TdomNode* newChild, TdomNode* refChild) const {
  if (!newChild) throw ENot_Supported_Err();
  if (!(allowedChildTypes() & (1u << newChild->FNodeType))) throw EHierarchy_Request_Err();
  if (newChild->ownerDocument() != ownerDocument()) throw EWrong_Document_Err();
  if (newChild == this || newChild == refChild) throw EHierarchy_Request_Err();
  // A node without children cannot be an ancestor of this one.
  if (newChild->firstChild() && hasAncestor(newChild)) throw EHierarchy_Request_Err();
  checkNotReadOnly();
  if (newChild->FParentNode && newChild->FParentNode->FReadOnly)
    throw ENo_Modification_Allowed_Err();
}

void TdomNode::linkChild(TdomNode* newChild, TdomNode* refChild) {
  // Only a kind that accepts children gets here.
  assert(hasChildLinks());
  TdomNode*& first = parentLinks()->FFirstChild;
  newChild->FParentNode = this;
  newChild->FNextSibling = refChild;
  if (!first) {
    newChild->FPreviousOrLast = newChild;
    first = newChild;
  } else if (!refChild) {
    TdomNode* last = first->FPreviousOrLast;
    newChild->FPreviousOrLast = last;
    last->FNextSibling = newChild;
    first->FPreviousOrLast = newChild;
  } else {
    // Before the first child newChild takes over its link to the last.
    newChild->FPreviousOrLast = refChild->FPreviousOrLast;
    if (refChild == first)
      first = newChild;
    else
      refChild->FPreviousOrLast->FNextSibling = newChild;
    refChild->FPreviousOrLast = newChild;
  }
  ++parentLinks()->FChildCount;
  resetChildCursor();
  if (TdomDocument* doc = ownerDocument()) {
    doc->changed();
    doc->FLastLinked = newChild;
    doc->FLastLinkVersion = doc->FStructureVersion;
  }
}

void TdomNode::unlinkChild(TdomNode* oldChild) {
  TdomNode*& first = parentLinks()->FFirstChild;
  TdomNode* next = oldChild->FNextSibling;
  // The previous sibling, or the last child when oldChild is the first.
  TdomNode* link = oldChild->FPreviousOrLast;
  if (oldChild == first) {
    first = next;
    if (next) next->FPreviousOrLast = link;
  } else {
    link->FNextSibling = next;
    if (next)
      next->FPreviousOrLast = link;
    else
      first->FPreviousOrLast = link;
  }
  oldChild->FParentNode = oldChild->FPreviousOrLast = oldChild->FNextSibling = nullptr;
  --parentLinks()->FChildCount;
  resetChildCursor();
  if (TdomDocument* doc = ownerDocument()) doc->changed();
}

void TdomNode::resetChildCursor() {
  if (FHasChildList) static_cast<TdomChildNodeList*>(childListSlot().get())->reset();
}

TdomNode* TdomNode::insertOne(TdomNode* newChild, TdomNode* refChild) {
  if (newChild->FParentNode) newChild->FParentNode->removeChild(newChild);
  linkChild(newChild, refChild);
  newChild->notifyNodeInserted();
  return newChild;
}

TdomNode* TdomNode::appendChild(TdomNode* newChild) {
  checkInsertion(newChild, nullptr);
  if (newChild->FNodeType == DOCUMENT_FRAGMENT_NODE) {
    while (TdomNode* first = newChild->firstChild()) appendChild(first);
    return newChild;
  }
  return insertOne(newChild, nullptr);
}

TdomNode* TdomNode::insertBefore(TdomNode* newChild, TdomNode* refChild) {
  checkInsertion(newChild, refChild);
  if (refChild && refChild->FParentNode != this) throw ENot_Found_Err();
  if (newChild->FNodeType == DOCUMENT_FRAGMENT_NODE) {
    while (TdomNode* first = newChild->firstChild()) insertBefore(first, refChild);
    return newChild;
  }
  return insertOne(newChild, refChild);
}

TdomNode* TdomNode::replaceChild(TdomNode* newChild, TdomNode* oldChild) {
  if (!newChild || !oldChild) throw ENot_Supported_Err();
  checkInsertion(newChild, nullptr);
  if (oldChild->FParentNode != this) throw ENot_Found_Err();
  if (newChild == oldChild) return oldChild;
  if (newChild->FParentNode) newChild->FParentNode->removeChild(newChild);
  TdomNode* next = oldChild->FNextSibling;
  removeChild(oldChild);
  if (next)
    insertBefore(newChild, next);
  else
    appendChild(newChild);
  return oldChild;
}

TdomNode* TdomNode::removeChild(TdomNode* oldChild) {
  if (!oldChild) throw ENot_Supported_Err();
  checkNotReadOnly();
  if (oldChild->FParentNode != this) throw ENot_Found_Err();
  oldChild->notifyNodeRemoved();
  if (TdomDocument* doc = ownerDocument()) doc->nodeRemoving(oldChild);
  unlinkChild(oldChild);
  return oldChild;
}

void TdomNode::clearChildren() {
  checkNotReadOnly();
  while (TdomNode* child = firstChild()) {
    child->setReadOnly(false);
    removeChild(child);
    ownerDocument()->freeTreeNode(child);
  }
}

TdomNode* TdomNode::cloneNode(bool deep) {
  // A document type not yet taken by a document has no document to copy into;
  // importNode would refuse it anyway.
  TdomDocument* doc = ownerDocument();
  if (!doc) throw ENot_Supported_Err();
  return doc->importNode(this, deep);
}

void TdomNode::normalize() {
  // Every element of the subtree merges its adjacent text children; the
  // walk descends only after the merge, so it never meets a freed node.
  for (TdomNode* n = this; n; n = const_cast<TdomNode*>(nextInSubtree(n, this))) {
    if (n->FNodeType != ELEMENT_NODE) continue;
    TdomNode* child = n->lastChild();
    while (child) {
      TdomNode* prev = child->previousSibling();
      TdomNode* next = child->FNextSibling;
      if (child->FNodeType == TEXT_NODE && next && next->FNodeType == TEXT_NODE) {
        // Refused before merging, or the data would be doubled when the removal fails.
        n->checkNotReadOnly();
        static_cast<TdomText*>(child)->appendData(next->nodeValue());
        n->removeChild(next);
        ownerDocument()->freeTreeNode(next);
      }
      child = prev;
    }
  }
}

// Element navigation.

namespace {
// The first element from start on, stepping with step, that satisfies match.
template <class Step, class Match>
TdomElement* findElement(const TdomNode* start, Step step, Match match) {
  for (const TdomNode* n = start; n; n = step(n))
    if (n->nodeType() == ELEMENT_NODE && match(n))
      return static_cast<TdomElement*>(const_cast<TdomNode*>(n));
  return nullptr;
}

constexpr auto nextStep = [](const TdomNode* n) { return n->nextSibling(); };
constexpr auto previousStep = [](const TdomNode* n) { return n->previousSibling(); };
constexpr auto parentStep = [](const TdomNode* n) { return n->parentNode(); };
constexpr auto anyElement = [](const TdomNode*) { return true; };

auto named(std::u16string_view name) {
  return [name](const TdomNode* n) { return n->nodeName() == name; };
}

auto namedNS(std::u16string_view namespaceURI, std::u16string_view localName) {
  return [namespaceURI, localName](const TdomNode* n) {
    return n->namespaceURI() == namespaceURI && n->localName() == localName;
  };
}
}  // namespace

TdomElement* TdomNode::firstElementChild() const {
  return findElement(firstChild(), nextStep, anyElement);
}
TdomElement* TdomNode::lastElementChild() const {
  return findElement(lastChild(), previousStep, anyElement);
}
TdomElement* TdomNode::nextElementSibling() const {
  return findElement(FNextSibling, nextStep, anyElement);
}
TdomElement* TdomNode::previousElementSibling() const {
  return findElement(previousSibling(), previousStep, anyElement);
}
TdomElement* TdomNode::parentElement() const {
  return findElement(FParentNode, parentStep, anyElement);
}

TdomElement* TdomNode::firstElementChildNamed(std::u16string_view name) const {
  return findElement(firstChild(), nextStep, named(name));
}
TdomElement* TdomNode::lastElementChildNamed(std::u16string_view name) const {
  return findElement(lastChild(), previousStep, named(name));
}
TdomElement* TdomNode::nextElementSiblingNamed(std::u16string_view name) const {
  return findElement(FNextSibling, nextStep, named(name));
}
TdomElement* TdomNode::previousElementSiblingNamed(std::u16string_view name) const {
  return findElement(previousSibling(), previousStep, named(name));
}
TdomElement* TdomNode::ancestorElementNamed(std::u16string_view name) const {
  return findElement(FParentNode, parentStep, named(name));
}

TdomElement* TdomNode::firstElementChildNS(std::u16string_view namespaceURI,
                                           std::u16string_view localName) const {
  return findElement(firstChild(), nextStep, namedNS(namespaceURI, localName));
}
TdomElement* TdomNode::lastElementChildNS(std::u16string_view namespaceURI,
                                          std::u16string_view localName) const {
  return findElement(lastChild(), previousStep, namedNS(namespaceURI, localName));
}
TdomElement* TdomNode::nextElementSiblingNS(std::u16string_view namespaceURI,
                                            std::u16string_view localName) const {
  return findElement(FNextSibling, nextStep, namedNS(namespaceURI, localName));
}
TdomElement* TdomNode::previousElementSiblingNS(std::u16string_view namespaceURI,
                                                std::u16string_view localName) const {
  return findElement(previousSibling(), previousStep, namedNS(namespaceURI, localName));
}
TdomElement* TdomNode::ancestorElementNS(std::u16string_view namespaceURI,
                                         std::u16string_view localName) const {
  return findElement(FParentNode, parentStep, namedNS(namespaceURI, localName));
}

bool TdomNode::isSupported(std::u16string_view feature, std::u16string_view version) const {
  if (version == u"1.0" || version.empty() || version == u"2.0")
    return EqualsIgnoringAsciiCase(feature, u"XML");
  return false;
}

TdomPositions TdomNode::relativePosition(const TdomNode* other) const {
  if (!other) throw ENot_Supported_Err();
  if (other == this) return domPositions({posEquivalent, posSameNode});
  auto pathOf = [](const TdomNode* n) {
    std::vector<const TdomNode*> path;
    for (; n; n = upwards(n)) path.push_back(n);
    return std::vector<const TdomNode*>(path.rbegin(), path.rend());
  };
  const std::vector<const TdomNode*> mine = pathOf(this);
  const std::vector<const TdomNode*> theirs = pathOf(other);
  if (mine.front() != theirs.front()) return domPositions({posDisconnected});
  size_t common = 0;
  while (common < mine.size() && common < theirs.size() && mine[common] == theirs[common]) ++common;
  if (common == theirs.size()) return domPositions({posAncestor, posPreceding});
  if (common == mine.size()) return domPositions({posDescendant, posFollowing});
  const TdomNode* myBranch = mine[common];
  const TdomNode* theirBranch = theirs[common];
  const bool myAttr = myBranch->FNodeType == ATTRIBUTE_NODE;
  const bool theirAttr = theirBranch->FNodeType == ATTRIBUTE_NODE;
  if (myAttr && theirAttr) return domPositions({posEquivalent});
  if (myAttr) return domPositions({posFollowing});
  if (theirAttr) return domPositions({posPreceding});
  for (const TdomNode* n = mine[common - 1]->firstChild(); n; n = n->FNextSibling) {
    if (n == myBranch) return domPositions({posFollowing});
    if (n == theirBranch) return domPositions({posPreceding});
  }
  return domPositions({posDisconnected});
}

bool TdomNode::hasAncestor(const TdomNode* node) const {
  for (const TdomNode* n = FParentNode; n; n = n->FParentNode)
    if (n == node) return true;
  return false;
}

void TdomNode::setReadOnly(bool value) { FReadOnly = value; }

void TdomNode::setDescendantsReadOnly() {
  for (TdomNode* n = firstChild(); n; n = const_cast<TdomNode*>(nextInSubtree(n, this)))
    n->setReadOnly(true);
}

bool TdomNode::refersToEntity(std::u16string_view name) const {
  for (const TdomNode* n = this; n; n = nextInSubtree(n, this))
    if (n->FNodeType == ENTITY_REFERENCE_NODE && n->nodeName() == name) return true;
  return false;
}

// A node outside any document's schema is never valid.
TdomDocumentSchema* TdomNode::schemaOfDocument() const {
  const TdomDocument* document =
      FNodeType == DOCUMENT_NODE ? static_cast<const TdomDocument*>(this) : ownerDocument();
  return document ? document->schema() : nullptr;
}

bool TdomNode::validate() {
  TdomDocumentSchema* schema = schemaOfDocument();
  return schema && schema->validate(*this);
}

bool TdomNode::validateIdReferences() {
  TdomDocumentSchema* schema = schemaOfDocument();
  return schema && schema->validateIdReferences(*this);
}

bool TdomNode::resolveEntityReferences(TdomResolveMode mode) {
  TdomDocumentSchema* schema = schemaOfDocument();
  return schema && schema->resolveEntityReferences(*this, mode);
}

// Change notifications.

TdomDocument* TdomNode::treeDocument() const {
  const TdomNode* n = this;
  if (n->FNodeType == ATTRIBUTE_NODE) n = static_cast<const TdomAttr*>(n)->ownerElement();
  TdomDocument* doc = ownerDocument();
  if (!n || !doc) return nullptr;
  return doc->treeDocumentOf(n);
}

void TdomNode::notifyNodeInserted() {
  if (!notificationWanted()) return;
  if (TdomDocument* doc = treeDocument()) doc->doNodeInserted(this);
}

void TdomNode::notifyNodeRemoved() {
  if (!notificationWanted()) return;
  if (TdomDocument* doc = treeDocument()) doc->doNodeRemoved(this);
}

void TdomNode::notifyCharacterDataModified() {
  if (!notificationWanted()) return;
  if (TdomDocument* doc = treeDocument()) doc->doCharacterDataModified(this);
}

void TdomNode::notifyAttrModified(TdomAttrChange change, TdomAttr* attr) {
  if (!notificationWanted()) return;
  if (TdomDocument* doc = treeDocument())
    doc->doAttrModified(static_cast<TdomElement*>(this), change, attr);
}
