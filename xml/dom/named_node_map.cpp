#include "xml/dom/named_node_map.h"

#include <algorithm>

#include "xml/dom/attr.h"
#include "xml/dom/element.h"

TdomNodeItems::~TdomNodeItems() {
  if (FData != FInline) delete[] FData;
}

void TdomNodeItems::append(TdomNode* node) {
  if (FSize == FCapacity) {
    const std::uint32_t capacity = FCapacity * 2;
    auto* data = new TdomNode*[capacity];
    std::copy(FData, FData + FSize, data);
    if (FData != FInline) delete[] FData;
    FData = data;
    FCapacity = capacity;
  }
  FData[FSize++] = node;
}

void TdomNodeItems::removeAt(std::size_t index) {
  std::copy(FData + index + 1, FData + FSize, FData + index);
  --FSize;
}

TdomNamedNodeMap::TdomNamedNodeMap(TdomNode* owner, TdomNodeType acceptedType, bool namespaceAware)
    : FOwnerNode(owner), FAcceptedType(acceptedType), FNamespaceAware(namespaceAware) {}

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

std::size_t TdomNamedNodeMap::TNsKeyHash::operator()(const TNsKey& k) const noexcept {
  const std::hash<std::u16string_view> h;
  return h(k.namespaceURI) * 31 ^ h(k.localName);
}

void TdomNamedNodeMap::invalidateIndex() const { FIndex.reset(); }

void TdomNamedNodeMap::syncIndex() const {
  if (FIndex && FIndex->indexed > FItems.size()) invalidateIndex();
  if (!FIndex) FIndex = std::make_unique<TIndex>();
  for (std::size_t& i = FIndex->indexed; i < FItems.size(); ++i) {
    const TdomNode* n = FItems[i];
    if (n->nodeType() != FAcceptedType) continue;
    // emplace keeps the first of equal names, as the scan below finds it.
    FIndex->names.emplace(n->nodeName(), static_cast<int>(i));
    FIndex->ns.emplace(TNsKey{n->namespaceURI(), n->localName()}, static_cast<int>(i));
  }
}

int TdomNamedNodeMap::indexOfName(std::u16string_view name) const {
  if (FItems.size() >= kIndexThreshold) {
    syncIndex();
    auto it = FIndex->names.find(name);
    return it == FIndex->names.end() ? -1 : it->second;
  }
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->nodeType() == FAcceptedType && FItems[i]->nodeName() == name)
      return static_cast<int>(i);
  return -1;
}

int TdomNamedNodeMap::indexOfNS(std::u16string_view namespaceURI,
                                std::u16string_view localName) const {
  if (FItems.size() >= kIndexThreshold) {
    syncIndex();
    auto it = FIndex->ns.find(TNsKey{namespaceURI, localName});
    return it == FIndex->ns.end() ? -1 : it->second;
  }
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TdomNode* n = FItems[i];
    if (n->nodeType() == FAcceptedType && n->namespaceURI() == namespaceURI &&
        n->localName() == localName)
      return static_cast<int>(i);
  }
  return -1;
}

void TdomNamedNodeMap::checkFamily(bool namespaceFamily) const {
  if (namespaceFamily != FNamespaceAware) throw ENamespace_Err();
}

void TdomNamedNodeMap::checkInsertable(TdomNode* node) const {
  if (!node) throw ENot_Supported_Err();
  if (node->ownerDocument() != FOwnerNode->ownerDocument()) throw EWrong_Document_Err();
  if (node->nodeType() != FAcceptedType) throw EHierarchy_Request_Err();
  if (node->parentNode()) throw EInuse_Err();
  if (node->nodeType() == ATTRIBUTE_NODE) {
    TdomElement* owner = static_cast<TdomAttr*>(node)->ownerElement();
    if (owner && owner != FOwnerNode) throw EInuse_Err(dom_messages::InuseAttribute);
  }
}

void TdomNamedNodeMap::appendItem(TdomNode* node) {
  FItems.append(node);
  if (node->nodeType() == ATTRIBUTE_NODE && FOwnerNode->nodeType() == ELEMENT_NODE)
    static_cast<TdomAttr*>(node)->FOwnerElement = static_cast<TdomElement*>(FOwnerNode);
}

void TdomNamedNodeMap::removeItemAt(int index) {
  TdomNode* node = FItems[static_cast<size_t>(index)];
  FItems.removeAt(static_cast<size_t>(index));
  invalidateIndex();
  if (node->nodeType() == ATTRIBUTE_NODE) static_cast<TdomAttr*>(node)->FOwnerElement = nullptr;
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
