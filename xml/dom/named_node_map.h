#pragma once
// The map that holds an element's attributes, or a document type's entities
// or notations, in insertion order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/dom/node.h"
#include "xml/dom/node_list.h"

// The items of a named node map, in order. Most maps hold an attribute or
// two, which stay in the map itself; more go to the heap, together with the
// name indexes that only a large map has.
class TdomNodeItems {
 public:
  using value_type = TdomNode*;
  using const_iterator = TdomNode* const*;

  TdomNodeItems() = default;
  ~TdomNodeItems();
  TdomNodeItems(const TdomNodeItems&) = delete;
  TdomNodeItems& operator=(const TdomNodeItems&) = delete;

  std::size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  TdomNode* operator[](std::size_t index) const { return data()[index]; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + FSize; }

 private:
  friend class TdomNamedNodeMap;
  friend class TdomDocument;

  // The name indexes of a large map (defined with the map).
  struct TIndex;
  struct THeap {
    ~THeap();
    std::vector<TdomNode*> items;
    std::unique_ptr<TIndex> index;
  };

  // Where the items are: a flag, not a pointer of its own, tells, which
  // keeps the items (and the small fields of the map in their padding) in
  // 24 bytes.
  TdomNode* const* data() const { return FOnHeap ? FHeap->items.data() : FInline; }
  void append(TdomNode* node) {
    if (FSize < kInline && !FOnHeap)
      FInline[FSize++] = node;
    else
      appendBeyondInline(node);
  }
  void appendBeyondInline(TdomNode* node);
  void removeAt(std::size_t index);
  void clear();
  bool onHeap() const { return FOnHeap; }
  // The slot of the name indexes; only items on the heap have one.
  std::unique_ptr<TIndex>& indexSlot() const;
  void dropIndex() const {
    if (onHeap()) dropHeapIndex();
  }
  void dropHeapIndex() const;

  static constexpr std::uint32_t kInline = 2;
  union {
    TdomNode* FInline[kInline];
    THeap* FHeap;
  };
  std::uint32_t FSize = 0;
  bool FOnHeap = false;
};

// The map itself does not hold its owner: a map that is part of its
// element's block answers it without a pointer of its own
// (TdomElementWithMap), one apart from its owner keeps a pointer
// (TdomNamedNodeMapWithOwner).
class TdomNamedNodeMap : public TdomNodeList {
 public:
  // The element or document type whose map this is.
  virtual TdomNode* ownerNode() const = 0;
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

  const TdomNodeItems& items() const { return FItems; }

 protected:
  TdomNamedNodeMap(TdomNodeType acceptedType, bool namespaceAware)
      : FAcceptedType(acceptedType), FNamespaceAware(namespaceAware) {}

 private:
  friend class TdomElement;
  friend class TdomDocument;

  int indexOfName(std::u16string_view name) const;
  int indexOfNS(std::u16string_view namespaceURI, std::u16string_view localName) const;
  void checkFamily(bool namespaceFamily) const {
    if (namespaceFamily != FNamespaceAware) refuseFamily();
  }
  [[noreturn]] static void refuseFamily();
  void checkInsertable(TdomNode* node) const;
  // Adds or takes out an item without checks; attributes follow their owner.
  void appendItem(TdomNode* node);
  void removeItemAt(int index);

  // A large map finds names through hash indexes over its items, so an
  // element with very many attributes still builds in linear time. The
  // indexes cover the items before TIndex::indexed and catch up on the
  // next lookup; a removal, or a renamed item, drops them.
  static constexpr std::size_t kIndexThreshold = 16;
  // The indexes after they caught up with the items.
  TdomNodeItems::TIndex& syncIndex() const;
  void invalidateIndex() const { FItems.dropIndex(); }
  friend class TdomAttr;

  // The small fields below share the padding at the end of the items.
  [[no_unique_address]] TdomNodeItems FItems;
  TdomNodeType FAcceptedType;
  bool FReadOnly = false;
  bool FNamespaceAware;
};

// A map held apart from its owner: a document type's, or the map of an
// element made without one.
class TdomNamedNodeMapWithOwner final : public TdomNamedNodeMap {
 public:
  TdomNamedNodeMapWithOwner(TdomNode* owner, TdomNodeType acceptedType, bool namespaceAware)
      : TdomNamedNodeMap(acceptedType, namespaceAware), FOwnerNode(owner) {}
  TdomNode* ownerNode() const override { return FOwnerNode; }

 private:
  TdomNode* FOwnerNode;
};
