#pragma once
// The map that holds an element's attributes, or a document type's entities
// or notations, in insertion order.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/dom/node.h"
#include "xml/dom/node_list.h"

class TdomNamedNodeMap : public TdomNodeList {
 public:
  TdomNamedNodeMap(TdomNode* owner, TdomNodeType acceptedType, bool namespaceAware);

  TdomNode* ownerNode() const { return FOwnerNode; }
  TdomNodeType acceptedType() const { return FAcceptedType; }
  bool isReadOnly() const { return FReadOnly; }
  void setReadOnly(bool value) { FReadOnly = value; }
  bool namespaceAware() const { return FNamespaceAware; }
  // Changes only while the map is empty.
  void setNamespaceAware(bool value);

  int length() const override { return static_cast<int>(FItems.size()); }
  TdomNode* item(int index) const override;
  int positionOf(const TdomNode* node) const override;

  // Plain family; the namespace-aware family raises ENamespace_Err on a plain map and back.
  TdomNode* getNamedItem(std::u16string_view name) const;
  TdomNode* setNamedItem(TdomNode* node);
  TdomNode* removeNamedItem(std::u16string_view name);
  TdomNode* getNamedItemNS(std::u16string_view namespaceURI, std::u16string_view localName) const;
  TdomNode* setNamedItemNS(TdomNode* node);
  TdomNode* removeNamedItemNS(std::u16string_view namespaceURI, std::u16string_view localName);

  const std::vector<TdomNode*>& items() const { return FItems; }

 private:
  friend class TdomElement;
  friend class TdomDocument;

  int indexOfName(std::u16string_view name) const;
  int indexOfNS(std::u16string_view namespaceURI, std::u16string_view localName) const;
  void checkFamily(bool namespaceFamily) const;
  void checkInsertable(TdomNode* node) const;
  // Adds or takes out an item without checks; attributes follow their owner.
  void appendItem(TdomNode* node);
  void removeItemAt(int index);

  // A large map finds names through hash indexes over its items, so an
  // element with very many attributes still builds in linear time. The
  // indexes cover the items before FIndex->indexed and catch up on the next
  // lookup;
  // a removal, or a renamed item, drops them.
  static constexpr std::size_t kIndexThreshold = 16;
  struct TNsKey {
    std::u16string_view namespaceURI;
    std::u16string_view localName;
    bool operator==(const TNsKey&) const = default;
  };
  struct TNsKeyHash {
    std::size_t operator()(const TNsKey& k) const noexcept;
  };
  void syncIndex() const;
  void invalidateIndex() const;
  friend class TdomAttr;

  std::vector<TdomNode*> FItems;
  TdomNode* FOwnerNode;
  TdomNodeType FAcceptedType;
  bool FReadOnly = false;
  bool FNamespaceAware;
  // Made only for a large map: most maps hold a few attributes and would
  // carry the two tables for nothing.
  struct TIndex {
    std::unordered_map<std::u16string_view, int> names;
    std::unordered_map<TNsKey, int, TNsKeyHash> ns;
    std::size_t indexed = 0;
  };
  mutable std::unique_ptr<TIndex> FIndex;
};
