#include "xml/dom/named_node_map.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>

#include "xml/dom/attr.h"
#include "xml/dom/element.h"
#include "xml/dom/internal/same_units.h"

namespace {
struct TNsKey {
  std::u16string_view namespaceURI;
  std::u16string_view localName;
  bool operator==(const TNsKey&) const = default;
};

struct TNsKeyHash {
  std::size_t operator()(const TNsKey& k) const noexcept {
    const std::hash<std::u16string_view> h;
    return h(k.namespaceURI) * 31 ^ h(k.localName);
  }
};
}  // namespace

// Made only for a large map: most maps hold a few attributes and would
// carry the two tables for nothing.
struct TdomNodeItems::TIndex {
  std::unordered_map<std::u16string_view, int> names;
  std::unordered_map<TNsKey, int, TNsKeyHash> ns;
  std::size_t indexed = 0;
};

TdomNodeItems::THeap::~THeap() = default;

TdomNodeItems::~TdomNodeItems() {
  if (onHeap()) delete FHeap;
}

void TdomNodeItems::appendBeyondInline(TdomNode* node) {
  if (onHeap()) {
    FHeap->items.push_back(node);
  } else {
    auto heap = std::make_unique<THeap>();
    heap->items.reserve(2 * kInline);
    heap->items.assign(FInline, FInline + FSize);
    heap->items.push_back(node);
    FHeap = heap.release();
    FOnHeap = true;
  }
  ++FSize;
}

void TdomNodeItems::removeAt(std::size_t index) {
  if (onHeap())
    FHeap->items.erase(FHeap->items.begin() + static_cast<std::ptrdiff_t>(index));
  else
    std::copy(FInline + index + 1, FInline + FSize, FInline + index);
  --FSize;
}

void TdomNodeItems::clear() {
  if (onHeap()) FHeap->items.clear();
  FSize = 0;
}

std::unique_ptr<TdomNodeItems::TIndex>& TdomNodeItems::indexSlot() const {
  assert(onHeap());
  return FHeap->index;
}

void TdomNodeItems::dropHeapIndex() const { FHeap->index.reset(); }

void TdomNamedNodeMap::setNamespaceAware(bool value) {
  if (value == FNamespaceAware) return;
  if (!FItems.empty()) throw ENo_Modification_Allowed_Err();
  FNamespaceAware = value;
}

TdomNode* TdomNamedNodeMap::item(int index) const {
  if (index < 0 || index >= length()) return nullptr;
  return FItems[static_cast<size_t>(index)];
}

int TdomNamedNodeMap::positionOf(const TdomNode* node) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == node) return static_cast<int>(i);
  return -1;
}

TdomNodeItems::TIndex& TdomNamedNodeMap::syncIndex() const {
  // A map this large keeps its items on the heap.
  std::unique_ptr<TdomNodeItems::TIndex>& index = FItems.indexSlot();
  if (index && index->indexed > FItems.size()) index.reset();
  if (!index) index = std::make_unique<TdomNodeItems::TIndex>();
  for (std::size_t& i = index->indexed; i < FItems.size(); ++i) {
    const TdomNode* n = FItems[i];
    if (n->nodeType() != FAcceptedType) continue;
    // emplace keeps the first of equal names, as the scan below finds it.
    index->names.emplace(n->nodeName(), static_cast<int>(i));
    index->ns.emplace(TNsKey{n->namespaceURI(), n->localName()}, static_cast<int>(i));
  }
  return *index;
}

int TdomNamedNodeMap::indexOfName(std::u16string_view name) const {
  if (FItems.size() >= kIndexThreshold) {
    const TdomNodeItems::TIndex& index = syncIndex();
    auto it = index.names.find(name);
    return it == index.names.end() ? -1 : it->second;
  }
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TdomNode* n = FItems[i];
    if (n->nodeType() != FAcceptedType) continue;
    // An attribute's name needs no virtual call.
    const std::u16string& itemName =
        FAcceptedType == ATTRIBUTE_NODE ? static_cast<const TdomAttr*>(n)->name() : n->nodeName();
    if (domSameUnits(itemName, name)) return static_cast<int>(i);
  }
  return -1;
}

int TdomNamedNodeMap::indexOfNS(std::u16string_view namespaceURI,
                                std::u16string_view localName) const {
  if (FItems.size() >= kIndexThreshold) {
    const TdomNodeItems::TIndex& index = syncIndex();
    auto it = index.ns.find(TNsKey{namespaceURI, localName});
    return it == index.ns.end() ? -1 : it->second;
  }
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TdomNode* n = FItems[i];
    if (n->nodeType() == FAcceptedType && n->namespaceURI() == namespaceURI &&
        n->localName() == localName)
      return static_cast<int>(i);
  }
  return -1;
}

void TdomNamedNodeMap::refuseFamily() { throw ENamespace_Err(); }

void TdomNamedNodeMap::checkInsertable(TdomNode* node) const {
  if (!node) throw ENot_Supported_Err();
  if (node->ownerDocument() != ownerNode()->ownerDocument()) throw EWrong_Document_Err();
  if (node->nodeType() != FAcceptedType) throw EHierarchy_Request_Err();
  if (node->parentNode()) throw EInuse_Err();
  if (node->nodeType() == ATTRIBUTE_NODE) {
    TdomElement* owner = static_cast<TdomAttr*>(node)->ownerElement();
    if (owner && owner != ownerNode()) throw EInuse_Err(dom_messages::InuseAttribute);
  }
}

void TdomNamedNodeMap::appendItem(TdomNode* node) {
  FItems.append(node);
  if (node->nodeType() == ATTRIBUTE_NODE && FAcceptedType == ATTRIBUTE_NODE)
    static_cast<TdomAttr*>(node)->setOwnerElement(static_cast<TdomElement*>(ownerNode()));
}

void TdomNamedNodeMap::removeItemAt(int index) {
  TdomNode* node = FItems[static_cast<size_t>(index)];
  FItems.removeAt(static_cast<size_t>(index));
  invalidateIndex();
  if (node->nodeType() == ATTRIBUTE_NODE) static_cast<TdomAttr*>(node)->setOwnerElement(nullptr);
}

TdomNode* TdomNamedNodeMap::getNamedItem(std::u16string_view name) const {
  checkFamily(false);
  int i = indexOfName(name);
  return i < 0 ? nullptr : FItems[static_cast<size_t>(i)];
}

TdomNode* TdomNamedNodeMap::getNamedItemNS(std::u16string_view namespaceURI,
                                           std::u16string_view localName) const {
  checkFamily(true);
  int i = indexOfNS(namespaceURI, localName);
  return i < 0 ? nullptr : FItems[static_cast<size_t>(i)];
}

TdomNode* TdomNamedNodeMap::setNamedItem(TdomNode* node) {
  if (FReadOnly) throw ENo_Modification_Allowed_Err();
  checkFamily(false);
  checkInsertable(node);
  int i = indexOfName(node->nodeName());
  TdomNode* old = nullptr;
  if (i >= 0) {
    old = FItems[static_cast<size_t>(i)];
    if (old == node) return nullptr;
    removeItemAt(i);
  }
  appendItem(node);
  return old;
}

TdomNode* TdomNamedNodeMap::setNamedItemNS(TdomNode* node) {
  if (FReadOnly) throw ENo_Modification_Allowed_Err();
  checkFamily(true);
  checkInsertable(node);
  int i = indexOfNS(node->namespaceURI(), node->localName());
  TdomNode* old = nullptr;
  if (i >= 0) {
    old = FItems[static_cast<size_t>(i)];
    if (old == node) return nullptr;
    removeItemAt(i);
  }
  appendItem(node);
  return old;
}

TdomNode* TdomNamedNodeMap::removeNamedItem(std::u16string_view name) {
  if (FReadOnly) throw ENo_Modification_Allowed_Err();
  checkFamily(false);
  int i = indexOfName(name);
  if (i < 0) throw ENot_Found_Err();
  TdomNode* node = FItems[static_cast<size_t>(i)];
  removeItemAt(i);
  return node;
}

TdomNode* TdomNamedNodeMap::removeNamedItemNS(std::u16string_view namespaceURI,
                                              std::u16string_view localName) {
  if (FReadOnly) throw ENo_Modification_Allowed_Err();
  checkFamily(true);
  int i = indexOfNS(namespaceURI, localName);
  if (i < 0) throw ENot_Found_Err();
  TdomNode* node = FItems[static_cast<size_t>(i)];
  removeItemAt(i);
  return node;
}
