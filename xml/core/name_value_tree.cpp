#include "xml/core/name_value_tree.h"

#include <utility>

#include "base/exception.h"

TdomNameValueTree::~TdomNameValueTree() {
  if (FParentTree != nullptr) {
    TdomNameValueTree* parent = FParentTree;
    for (auto it = parent->FChildren.begin(); it != parent->FChildren.end(); ++it) {
      if (it->second == this) {
        int valueIndex = it->first;
        parent->FChildren.erase(it);
        parent->FValues.PutObject(valueIndex, nullptr);
        break;
      }
    }
    FParentTree = nullptr;
  }
  std::vector<TdomNameValueTree*> children;
  for (auto& [valueIndex, child] : FChildren) children.push_back(child);
  FChildren.clear();
  FreeTrees(std::move(children));
}

void TdomNameValueTree::FreeTrees(std::vector<TdomNameValueTree*> trees) {
  while (!trees.empty()) {
    TdomNameValueTree* tree = trees.back();
    trees.pop_back();
    if (tree == nullptr) continue;
    for (auto& [valueIndex, child] : tree->FChildren) trees.push_back(child);
    tree->FChildren.clear();
    tree->FParentTree = nullptr;
    delete tree;
  }
}

TdomNameValueTree* TdomNameValueTree::Child(int i) const {
  auto it = FChildren.find(ValueIndex(i));
  return it == FChildren.end() ? nullptr : it->second;
}

void TdomNameValueTree::CheckAttachable(const TdomNameValueTree* child) const {
  if (child->FParentTree != nullptr) {
    throw EStringListError("Child name-value tree is in use elsewhere");
  }
  // Only a tree with children can be above this one.
  if (child == this || (!child->FChildren.empty() && HasAncestorTree(child))) {
    throw EStringListError("Circular reference");
  }
}

void TdomNameValueTree::Attach(int valueIndex, TdomNameValueTree* child) {
  FValues.PutObject(valueIndex, child);
  FChildren[valueIndex] = child;
  child->FParentTree = this;
}

TdomNameValueTree* TdomNameValueTree::DetachAt(int valueIndex) {
  auto it = FChildren.find(valueIndex);
  if (it == FChildren.end()) return nullptr;
  TdomNameValueTree* child = it->second;
  FChildren.erase(it);
  child->FParentTree = nullptr;
  FValues.PutObject(valueIndex, nullptr);
  return child;
}

int TdomNameValueTree::AddObjectChild(std::u16string name, std::u16string value, void* obj,
                                      TdomNameValueTree* child) {
  if (child == nullptr) return AddObject(std::move(name), std::move(value), obj);
  CheckAttachable(child);
  int index = AddObject(std::move(name), std::move(value), child);
  // With dupIgnore an existing pair may come back: its old child gives way.
  int valueIndex = ValueIndex(index);
  FreeTrees({DetachAt(valueIndex)});
  Attach(valueIndex, child);
  return index;
}

void TdomNameValueTree::InsertChild(int i, std::u16string name, std::u16string value,
                                    TdomNameValueTree* child) {
  if (child != nullptr) CheckAttachable(child);
  Insert(i, std::move(name), std::move(value));
  if (child != nullptr) Attach(ValueIndex(i), child);
}

std::unique_ptr<TdomNameValueTree> TdomNameValueTree::SetChild(int i, TdomNameValueTree* child) {
  int valueIndex = ValueIndex(i);
  if (child != nullptr) CheckAttachable(child);
  std::unique_ptr<TdomNameValueTree> old(DetachAt(valueIndex));
  if (child != nullptr) Attach(valueIndex, child);
  return old;
}

int TdomNameValueTree::IndexOfChild(const TdomNameValueTree* child) const {
  if (child == nullptr) return -1;
  for (int i = 0; i < Count(); ++i) {
    if (Child(i) == child) return i;
  }
  return -1;
}

bool TdomNameValueTree::HasAncestorTree(const TdomNameValueTree* tree) const {
  for (const TdomNameValueTree* t = FParentTree; t != nullptr; t = t->FParentTree) {
    if (t == tree) return true;
  }
  return false;
}

void TdomNameValueTree::PutObject(int i, void* obj) {
  int valueIndex = ValueIndex(i);
  FreeTrees({DetachAt(valueIndex)});
  FValues.PutObject(valueIndex, obj);
}

void TdomNameValueTree::Delete(int i) {
  int valueIndex = ValueIndex(i);
  FreeTrees({DetachAt(valueIndex)});
  TdomNameValueList::Delete(i);
}

void TdomNameValueTree::FreeChildren() {
  std::vector<TdomNameValueTree*> children;
  for (auto& [valueIndex, child] : FChildren) {
    child->FParentTree = nullptr;
    children.push_back(child);
  }
  FChildren.clear();
  FreeTrees(std::move(children));
}

void TdomNameValueTree::Clear() {
  FreeChildren();
  TdomNameValueList::Clear();
}

void TdomNameValueTree::Empty() {
  FreeChildren();
  TdomNameValueList::Empty();
}

void TdomNameValueTree::Assign(const TdomNameValueList& other) {
  if (&other == this) return;
  const auto* source = dynamic_cast<const TdomNameValueTree*>(&other);
  if (source == nullptr) {
    TdomNameValueList::Assign(other);
    return;
  }
  if (HasAncestorTree(source) || source->HasAncestorTree(this)) {
    // Copy first: the source is above or below this tree, and clearing or
    // filling this tree must not change what is being copied.
    TdomNameValueTree copy;
    copy.Assign(*source);
    Assign(copy);
    return;
  }
  Clear();
  // Pairs of (source, destination) still to be copied, so that deep trees
  // need no recursion.
  std::vector<std::pair<const TdomNameValueTree*, TdomNameValueTree*>> work{{source, this}};
  while (!work.empty()) {
    auto [from, to] = work.back();
    work.pop_back();
    to->SetCapacity(to->Count() + from->Count());
    for (int j = 0; j < from->Count(); ++j) {
      TdomNameValueTree* fromChild = from->Child(j);
      if (fromChild == nullptr) {
        to->AddObject(from->Names(j), from->Values(j), from->Objects(j));
        continue;
      }
      auto toChild = std::make_unique<TdomNameValueTree>();
      toChild->SetDuplicates(fromChild->Duplicates());
      toChild->SetSorted(fromChild->Sorted());
      // A destination that ignores duplicate names hands the pair back and
      // frees the child it held; that copy must not be filled any more.
      int existing = -1;
      TdomNameValueTree* displaced =
          to->Sorted() && to->Duplicates() == dupIgnore && to->FindOfName(from->Names(j), existing)
              ? to->Child(existing)
              : nullptr;
      to->AddObjectChild(from->Names(j), from->Values(j), nullptr, toChild.get());
      if (displaced != nullptr) {
        std::erase_if(work, [displaced](const auto& entry) { return entry.second == displaced; });
      }
      work.emplace_back(fromChild, toChild.release());
    }
  }
}
