#pragma once
// The edits of a structure model as commands of its undo history. Each
// command does its edit in Redo and takes it back in Undo; the history runs
// them strictly in order, so a command always finds the model exactly as
// it left it. A command owns what its edit took out of the tree (a deleted
// subtree, a replaced element) and frees it when the history drops it.

#include <memory>
#include <string>

class TdomDocument;
class TdomElement;
class TVekStructureItem;
class TVekStructureModel;

// An item out of the tree, with its subtree and their elements, freed
// through its model.
struct TVekDetachedItemDeleter {
  void operator()(TVekStructureItem* item) const;
};
using TVekDetachedItem = std::unique_ptr<TVekStructureItem, TVekDetachedItemDeleter>;

// An element of the model's internal document outside the tree.
struct TVekDetachedElementDeleter {
  TdomDocument* Document = nullptr;
  void operator()(TdomElement* element) const;
};
using TVekDetachedElement = std::unique_ptr<TdomElement, TVekDetachedElementDeleter>;

class TVekStructureCommand {
 public:
  explicit TVekStructureCommand(TVekStructureModel* model) : FModel(model) {}
  virtual ~TVekStructureCommand() = default;
  TVekStructureCommand(const TVekStructureCommand&) = delete;
  TVekStructureCommand& operator=(const TVekStructureCommand&) = delete;

  virtual void Redo() = 0;
  virtual void Undo() = 0;
  virtual const char* Text() const = 0;

  // The focus after Redo and after Undo.
  TVekStructureItem* FocusAfter = nullptr;
  TVekStructureItem* FocusBefore = nullptr;

 protected:
  TVekStructureModel* FModel;
};

class TVekAddItemCommand : public TVekStructureCommand {
 public:
  // item is new, not yet in the tree: the command owns it until Redo.
  TVekAddItemCommand(TVekStructureModel* model, TVekStructureItem* parent, TVekStructureItem* item);
  void Redo() override;
  void Undo() override;
  const char* Text() const override { return "Insert New Item"; }

 private:
  TVekStructureItem* FParent;
  TVekStructureItem* FItem;
  // FItem while it is out of the tree (before Redo, after Undo).
  TVekDetachedItem FDetached;
};

class TVekDeleteItemCommand : public TVekStructureCommand {
 public:
  TVekDeleteItemCommand(TVekStructureModel* model, TVekStructureItem* item);
  void Redo() override;
  void Undo() override;
  const char* Text() const override { return "Remove Item"; }

 private:
  TVekStructureItem* FItem;
  TVekStructureItem* FParent;
  int FRow;
  // FItem while it is out of the tree (after Redo).
  TVekDetachedItem FDetached;
};

// The four moves: item goes under newParent at newRow (its row after the
// move); Undo puts it back.
class TVekMoveItemCommand : public TVekStructureCommand {
 public:
  TVekMoveItemCommand(TVekStructureModel* model, const char* text, TVekStructureItem* item,
                      TVekStructureItem* newParent, int newRow);
  void Redo() override;
  void Undo() override;
  const char* Text() const override { return FText; }

 private:
  const char* FText;
  TVekStructureItem* FItem;
  TVekStructureItem* FOldParent;
  int FOldRow;
  TVekStructureItem* FNewParent;
  int FNewRow;
};

class TVekReplaceItemCommand : public TVekStructureCommand {
 public:
  // element: the imported replacement, owned by the command until Redo.
  TVekReplaceItemCommand(TVekStructureModel* model, TVekStructureItem* item, TdomElement* element);
  void Redo() override;
  void Undo() override;
  const char* Text() const override { return "Edit Item"; }

 private:
  void Swap();
  TVekStructureItem* FItem;
  // The element not in force: the new one before Redo, the old one after.
  TVekDetachedElement FSpare;
};

class TVekReplaceInfoCommand : public TVekStructureCommand {
 public:
  TVekReplaceInfoCommand(TVekStructureModel* model, TdomElement* fileDesc);
  void Redo() override;
  void Undo() override;
  const char* Text() const override { return "Edit Info"; }

 private:
  void Swap();
  TVekDetachedElement FSpare;
};
