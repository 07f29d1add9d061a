#include "xml/dom/node_list.h"

#include "xml/dom/document.h"
#include "xml/dom/element.h"

int TdomNodeList::length() const { return 0; }

TdomNode* TdomNodeList::item(int) const { return nullptr; }

int TdomNodeList::positionOf(const TdomNode*) const { return -1; }

int TdomNodeVectorList::length() const { return FItems ? static_cast<int>(FItems->size()) : 0; }

TdomNode* TdomNodeVectorList::item(int index) const {
  if (index < 0 || index >= length()) return nullptr;
  return (*FItems)[static_cast<size_t>(index)];
}

int TdomNodeVectorList::positionOf(const TdomNode* node) const {
  for (int i = 0; i < length(); ++i)
    if ((*FItems)[static_cast<size_t>(i)] == node) return i;
  return -1;
}

// Element lists.

bool TdomElementsNodeListBase::cacheValid() const {
  const TdomDocument* doc = FStartElement->ownerDocument();
  if (FCached && doc && FVersion == doc->structureVersion()) return true;
  FCached = doc != nullptr;
  FVersion = doc ? doc->structureVersion() : 0;
  FLength = -1;
  FCursorIndex = -1;
  FCursorNode = nullptr;
  return false;
}

TdomNode* TdomElementsNodeListBase::nextMatch(TdomNode* node) const {
  // Pre-order within the start node's subtree; node is the start node or a
  // descendant of it.
  for (;;) {
    if (node->firstChild()) {
      node = node->firstChild();
    } else {
      while (node != FStartElement && !node->nextSibling()) node = node->parentNode();
      if (node == FStartElement) return nullptr;
      node = node->nextSibling();
    }
    if (node->nodeType() == ELEMENT_NODE && matches(*static_cast<TdomElement*>(node))) return node;
  }
}

int TdomElementsNodeListBase::length() const {
  cacheValid();
  if (FLength < 0) {
    int count = 0;
    for (TdomNode* n = nextMatch(FStartElement); n; n = nextMatch(n)) ++count;
    FLength = count;
  }
  return FLength;
}

TdomNode* TdomElementsNodeListBase::item(int index) const {
  if (index < 0) return nullptr;
  cacheValid();
  if (FLength >= 0 && index >= FLength) return nullptr;
  int at = -1;
  TdomNode* n = FStartElement;
  if (FCursorNode && FCursorIndex <= index) {
    at = FCursorIndex;
    n = FCursorNode;
  }
  while (at < index) {
    n = nextMatch(n);
    if (!n) {
      FLength = at + 1;
      return nullptr;
    }
    ++at;
  }
  FCursorIndex = at;
  FCursorNode = n;
  return n;
}

int TdomElementsNodeListBase::positionOf(const TdomNode* node) const {
  if (!node || node->nodeType() != ELEMENT_NODE) return -1;
  int i = 0;
  for (TdomNode* n = nextMatch(FStartElement); n; n = nextMatch(n), ++i)
    if (n == node) return i;
  return -1;
}

bool TdomElementsNodeList::matches(const TdomElement& element) const {
  return FQueryName == u"*" || element.nodeName() == FQueryName;
}

bool TdomElementsNodeListNS::matches(const TdomElement& element) const {
  return (FQueryNamespaceURI == u"*" || element.namespaceURI() == FQueryNamespaceURI) &&
         (FQueryLocalName == u"*" || element.localName() == FQueryLocalName);
}

TdomElementsNodeList* TdomElementListCache::byTagName(TdomNode* start, std::u16string_view name) {
  for (auto& list : FByName)
    if (list->queryName() == name) return list.get();
  FByName.push_back(std::make_unique<TdomElementsNodeList>(start, std::u16string(name)));
  return FByName.back().get();
}

TdomElementsNodeListNS* TdomElementListCache::byTagNameNS(TdomNode* start,
                                                          std::u16string_view namespaceURI,
                                                          std::u16string_view localName) {
  for (auto& list : FByNameNS)
    if (list->queryNamespaceURI() == namespaceURI && list->queryLocalName() == localName)
      return list.get();
  FByNameNS.push_back(std::make_unique<TdomElementsNodeListNS>(start, std::u16string(namespaceURI),
                                                               std::u16string(localName)));
  return FByNameNS.back().get();
}

void TdomElementListCache::clear() {
  FByName.clear();
  FByNameNS.clear();
}

TdomElementListCache::~TdomElementListCache() { clear(); }
