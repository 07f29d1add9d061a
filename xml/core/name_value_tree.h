#pragma once
// A name-value list whose pairs can own a child tree (the mapping catalog is
// a three-level tree of this kind).
//
// A tree owns and frees its children. Handing a child to AddChild,
// AddObjectChild, InsertChild or SetChild passes ownership when the call
// succeeds; when it raises, the caller keeps the child.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "xml/core/name_value_list.h"

class TdomNameValueTree : public TdomNameValueList {
 public:
  TdomNameValueTree() = default;
  // Detaches itself from its parent (the parent keeps the pair, without
  // child) and frees its children.
  ~TdomNameValueTree() override;

  TdomNameValueTree* ParentTree() const { return FParentTree; }

  TdomNameValueTree* Child(int i) const;
  bool HasChild(int i) const { return Child(i) != nullptr; }

  int AddChild(std::u16string name, std::u16string value, TdomNameValueTree* child) {
    return AddObjectChild(std::move(name), std::move(value), nullptr, child);
  }
  // Without child: AddObject. A child that has a parent raises
  // EStringListError "Child name-value tree is in use elsewhere"; this tree
  // or one of its ancestors raises "Circular reference".
  int AddObjectChild(std::u16string name, std::u16string value, void* obj,
                     TdomNameValueTree* child);
  void InsertChild(int i, std::u16string name, std::u16string value, TdomNameValueTree* child);
  // Attaches child (may be null) to pair i and hands back the old child,
  // detached.
  std::unique_ptr<TdomNameValueTree> SetChild(int i, TdomNameValueTree* child);
  int IndexOfChild(const TdomNameValueTree* child) const;
  // Whether tree is a proper ancestor of this one.
  bool HasAncestorTree(const TdomNameValueTree* tree) const;

  // Replacing the object of a pair that holds a child frees that child.
  void PutObject(int i, void* obj) override;
  // Frees the child of pair i, then deletes the pair.
  void Delete(int i) override;
  // Frees every child, then clears both lists.
  void Clear() override;
  // Frees every child, then empties both lists.
  void Empty() override;
  // From another tree: a deep copy, each new child taking the sorting and
  // duplicate rules of the child it copies; from a plain list: as the list does.
  void Assign(const TdomNameValueList& other) override;

 private:
  void CheckAttachable(const TdomNameValueTree* child) const;
  void Attach(int valueIndex, TdomNameValueTree* child);
  // Takes the child off the value's pair; null when it has none.
  TdomNameValueTree* DetachAt(int valueIndex);
  // Frees every child of this tree.
  void FreeChildren();
  // Frees whole subtrees without recursion.
  static void FreeTrees(std::vector<TdomNameValueTree*> trees);

  TdomNameValueTree* FParentTree = nullptr;
  // The attached children by value index. A pair's object is its child only
  // when listed here, so a plain object is never taken for a tree.
  std::unordered_map<int, TdomNameValueTree*> FChildren;
};
