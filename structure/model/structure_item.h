#pragma once
// One entry of a structure document's item tree. The item holds its
// detached vek:item element (vek:caption, vek:comment, vek:resourceMap, in
// this order), which belongs to the model's internal document. Items are
// created, linked and freed by TVekStructureModel only.

#include <string>
#include <vector>

class TdomElement;
class TVekStructureModel;

class TVekStructureItem {
 public:
  TVekStructureItem(const TVekStructureItem&) = delete;
  TVekStructureItem& operator=(const TVekStructureItem&) = delete;

  // The parent item; none for a top-level item (and for the model's root).
  TVekStructureItem* Parent() const;
  // The parent as the tree holds it: the model's root for a top-level item;
  // none for the root and for an item out of the tree.
  TVekStructureItem* ParentOrRoot() const { return FParent; }
  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  // The i-th sub-item, or none outside 0 .. ChildCount()-1.
  TVekStructureItem* Child(int i) const;
  TVekStructureItem* FirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
  TVekStructureItem* LastChild() const { return FChildren.empty() ? nullptr : FChildren.back(); }
  TVekStructureItem* PreviousSibling() const;
  TVekStructureItem* NextSibling() const;
  // The position among the siblings (0 for the root).
  int Row() const;
  // The number of ancestors: top-level items have level 0.
  int Level() const;
  bool IsRoot() const { return FParent == nullptr; }
  // True while the item is part of its model's tree (false for an item a
  // deletion took out, which the undo history keeps).
  bool Attached() const;
  TVekStructureModel* Model() const { return FModel; }

  // Kept by the tree view that shows the model: whether the item is shown
  // collapsed, and how many rows its sub-items take when it is expanded.
  // The view finds the row at a scroll position from these counts alone.
  struct TViewState {
    int RowsBelow = 0;
    bool Collapsed = false;
  };
  TViewState& ViewState() const { return FViewState; }

  // The item's vek:item element (none for the root).
  TdomElement* Element() const { return FElement; }
  TdomElement* CaptionElement() const;
  TdomElement* CommentElement() const;
  TdomElement* ResourceMapElement() const;
  // The text content of the caption.
  std::u16string Caption() const;
  // The vek:p children of the comment: the note's paragraphs.
  std::vector<TdomElement*> NoteParagraphs() const;
  // The xlink:href values of the resource map's vek:resource children that
  // carry one, in order.
  std::vector<std::u16string> Urns() const;

 private:
  friend class TVekStructureModel;
  TVekStructureItem(TVekStructureModel* model, TdomElement* element)
      : FModel(model), FElement(element) {}
  ~TVekStructureItem() = default;

  TVekStructureModel* FModel;
  TdomElement* FElement;
  TVekStructureItem* FParent = nullptr;
  std::vector<TVekStructureItem*> FChildren;
  // The last known row; checked against the parent's list before use.
  mutable int FRow = 0;
  mutable TViewState FViewState;
};
