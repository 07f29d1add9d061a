#include "xml/dom/internal/owner_named_node_map.h"

#include "base/exception.h"
#include "xml/core/dom_exception.h"

TdomOwnerNamedNodeMap::TdomOwnerNamedNodeMap(TItemClassTest itemClass) : FItemClass(itemClass) {
  FNodeList.SetDuplicates(dupError);
  FNodeList.SetSorted(true);
}

TdomOwnerNamedNodeMap::~TdomOwnerNamedNodeMap() { Clear(); }

TdomCustomNode* TdomOwnerNamedNodeMap::Item(int i) const {
  return static_cast<TdomCustomNode*>(FNodeList.Objects(i));
}

void TdomOwnerNamedNodeMap::Add(TdomCustomNode* node) {
  if (node == nullptr || (FItemClass != nullptr && !FItemClass(node))) {
    throw EHierarchy_Request_Err();
  }
  FNodeList.AddObject(node->nodeName(), node);
}

void TdomOwnerNamedNodeMap::Delete(int i) {
  TdomCustomNode* node = Item(i);
  FNodeList.Delete(i);
  delete node;
}

void TdomOwnerNamedNodeMap::Remove(TdomCustomNode* node) {
  int i = IndexOfItem(node);
  if (i < 0) throw EStringListError("Item not found");
  FNodeList.Delete(i);
}

TdomCustomNode* TdomOwnerNamedNodeMap::GetNamedItem(std::u16string_view name) const {
  int i = IndexOfName(name);
  return i < 0 ? nullptr : Item(i);
}

int TdomOwnerNamedNodeMap::IndexOfItem(const TdomCustomNode* node) const {
  for (int i = 0; i < Count(); ++i) {
    if (FNodeList.Objects(i) == node) return i;
  }
  return -1;
}

void TdomOwnerNamedNodeMap::RemoveAndFree(TdomCustomNode* node) {
  Remove(node);
  delete node;
}

void TdomOwnerNamedNodeMap::RemoveAndFreeNamed(std::u16string_view name) {
  int i = IndexOfName(name);
  if (i < 0) throw EStringListError("Item not found");
  Delete(i);
}

void TdomOwnerNamedNodeMap::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}
