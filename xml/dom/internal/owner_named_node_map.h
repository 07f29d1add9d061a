#pragma once
// A map from names to the nodes it owns, kept sorted by name (ordinal order)
// and free of duplicate names. It accepts only nodes of one class, fixed
// when the map is created, and frees its items.

#include <string_view>

#include "xml/core/wide_string_list.h"
#include "xml/dom/node.h"

class TdomOwnerNamedNodeMap {
 public:
  // Answers whether a node belongs to the map's item class.
  using TItemClassTest = bool (*)(const TdomCustomNode* node);

  // The test for class T and the classes derived from it.
  template <class T>
  static TItemClassTest ClassOf() {
    return [](const TdomCustomNode* node) { return dynamic_cast<const T*>(node) != nullptr; };
  }

  explicit TdomOwnerNamedNodeMap(TItemClassTest itemClass);
  virtual ~TdomOwnerNamedNodeMap();
  TdomOwnerNamedNodeMap(const TdomOwnerNamedNodeMap&) = delete;
  TdomOwnerNamedNodeMap& operator=(const TdomOwnerNamedNodeMap&) = delete;

  int Count() const { return FNodeList.Count(); }
  // Index errors raise EStringListError "List index out of bounds (<i>)".
  TdomCustomNode* Item(int i) const;
  // Takes ownership. A node of another class raises EHierarchy_Request_Err
  // and a name already held EStringListError "String list does not allow
  // duplicates"; the caller then keeps the node.
  void Add(TdomCustomNode* node);
  // Frees item i.
  void Delete(int i);
  // Gives the node back to the caller without freeing it; EStringListError
  // "Item not found" when it is not held.
  void Remove(TdomCustomNode* node);
  TdomCustomNode* GetNamedItem(std::u16string_view name) const;
  bool HasNamedItem(std::u16string_view name) const { return IndexOfName(name) >= 0; }
  int IndexOfItem(const TdomCustomNode* node) const;
  int IndexOfName(std::u16string_view name) const { return FNodeList.IndexOf(name); }
  void RemoveAndFree(TdomCustomNode* node);
  void RemoveAndFreeNamed(std::u16string_view name);
  // Frees every item.
  void Clear();

 private:
  TItemClassTest FItemClass;
  TdomWideStringList FNodeList;
};
