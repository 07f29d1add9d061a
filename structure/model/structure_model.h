#pragma once
// The structure model of one open structure document, without any widget:
// the item tree (each item holding its detached vek:item element in the
// model's internal document), the file description, the display
// priority list, the document's system identifier and the modified flag,
// with the editing operations on the focused item and an undo history of
// every edit. The modified flag follows the history: undoing back to the
// state that was loaded or saved leaves the document unmodified.
//
// The structure tree widget is a thin view over this class.

#include <memory>
#include <string>
#include <vector>

#include "display/packet/display_priority_list.h"
#include "structure/model/structure_events.h"
#include "structure/model/structure_item.h"
#include "structure/model/structure_open_result.h"

class TDomImplementation;
class TStream;
class TdomDocument;
class TdomElement;
class TVekStructureObserver;
class TVekStructureCommand;

class TVekStructureModel {
 public:
  TVekStructureModel();
  ~TVekStructureModel();
  TVekStructureModel(const TVekStructureModel&) = delete;
  TVekStructureModel& operator=(const TVekStructureModel&) = delete;

  // Loading and writing.
  // Replaces the whole model by the content of a namespace-aware document;
  // clears the history and the modified flag and reports a focus change.
  void LoadFromDocument(TdomDocument* document);
  // The same for a document the model takes over: its item elements and
  // file description are kept where the read put them (nothing is copied)
  // and the document becomes the internal one. The rest of it is freed.
  void AdoptDocument(TVekOwnedDocument document);
  // The model as XML text in UTF-8 / UTF-16; empty when it cannot be
  // written (a model without items).
  std::string GetXml();
  std::u16string GetXmlWide();

  // Items. The root is invisible: its children are the top-level items.
  TVekStructureItem* Root() const { return FRoot; }
  int TopLevelCount() const { return FRoot->ChildCount(); }
  TVekStructureItem* TopLevelItem(int i) const { return FRoot->Child(i); }
  // The number of items in the tree (counted: a walk over the tree).
  int ItemCount() const;
  // Pre-order walk over the tree: the first item, and the one after item
  // (none at the end). Loops, no recursion.
  TVekStructureItem* FirstItem() const { return FRoot->FirstChild(); }
  static TVekStructureItem* NextItem(const TVekStructureItem* item);
  // The internal document that owns every item element and the file
  // description (it has no document element).
  TdomDocument* InternalDocument() const { return FDocument; }

  // File description and document data.
  TdomElement* FileDesc() const { return FFileDesc; }
  TVekDisplayPriorityList& DisplayPriorityList() { return FDisplayPriorityList; }
  const std::u16string& SystemId() const { return FSystemId; }
  void SetSystemId(const std::u16string& uri) { FSystemId = uri; }
  std::u16string GetAuthor() const;
  // Not an edit: not in the history, the modified flag stays.
  void SetAuthor(const std::u16string& text);

  // Modified flag: true when the model differs from the state last loaded
  // or marked saved. SetModified(false) marks the present state as saved;
  // SetModified(true) marks the document modified until it is saved.
  bool Modified() const;
  void SetModified(bool flag);

  // Focus. Setting the focus to an item that is not Attached clears it.
  TVekStructureItem* FocusedItem() const { return FFocused; }
  void SetFocusedItem(TVekStructureItem* item);
  TdomElement* FocusedElement() const { return FFocused ? FFocused->Element() : nullptr; }

  // Preconditions of the operations on the focused item.
  bool CanAddItem() const;
  bool CanDeleteItem() const;
  bool CanMoveItemUp() const;
  bool CanMoveItemDown() const;
  bool CanIndentItem() const;
  bool CanPullOutItem() const;
  bool CanEditItem() const;

  // The operations; each does nothing when its precondition fails.
  // AddItem appends an empty item as the last child of the focused item and
  // focuses it (the view then opens the item editor on it).
  void AddItem();
  void DeleteItem();
  void MoveItemUp();
  void MoveItemDown();
  void IndentItem();
  void PullOutItem();

  // What the editors' confirmation does, also for callers without a
  // dialog: import a copy of element (which stays the caller's) and make it
  // the item's element / the file description, as one undoable edit. A
  // null element changes nothing.
  void ReplaceItemElement(TVekStructureItem* item, TdomElement* element);
  void ReplaceFileDesc(TdomElement* fileDesc);

  // Undo history.
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  // What Undo / Redo would do, as a menu shows it ("Move Item Up"); empty
  // when there is nothing.
  std::string UndoText() const;
  std::string RedoText() const;
  void ClearHistory();

  // Observers (not owned; remove before destroying one): the one way to
  // follow the model, for the tree that shows it as for an index over its
  // items.
  void AddObserver(TVekStructureObserver* observer);
  void RemoveObserver(TVekStructureObserver* observer);

 private:
  friend class TVekStructureCommand;
  friend class TVekAddItemCommand;
  friend class TVekDeleteItemCommand;
  friend class TVekMoveItemCommand;
  friend class TVekReplaceItemCommand;
  friend class TVekReplaceInfoCommand;
  friend struct TVekDetachedItemDeleter;

  // The history: FCommands[0 .. FDone-1] are done; FClean is the count of
  // done commands at the saved state, -1 when no state of the history is.
  void Push(std::unique_ptr<TVekStructureCommand> command);
  void ModifiedMayHaveChanged(bool before);
  void DoFocusChanged();
  void DoModifiedChanged();
  void HistoryChanged();

  // Tree primitives, each telling the observers.
  TVekStructureItem* NewItem(TdomElement* element);
  // Frees a detached item with its subtree and their elements.
  void FreeItem(TVekStructureItem* item);
  void InsertItem(TVekStructureItem* parent, int row, TVekStructureItem* item);
  // Takes item out of the tree; it stays alive.
  void TakeItem(TVekStructureItem* item);
  void MoveItem(TVekStructureItem* item, TVekStructureItem* newParent, int newRow);
  // Swaps item's element for element; answers the old one.
  TdomElement* SwapElement(TVekStructureItem* item, TdomElement* element);
  TdomElement* SwapFileDesc(TdomElement* fileDesc);
  void FillDisplayPriorityList();
  bool WriteXml(TStream* stream, const std::u16string& encodingName);
  void Clear();
  // LoadFromDocument and AdoptDocument: with adopted, its document replaces
  // the internal one and source is that document.
  void Load(TdomDocument* source, TVekOwnedDocument* adopted);
  int CountSubtree(const TVekStructureItem* item) const;

  // The implementation first: the handle frees the document before it.
  std::unique_ptr<TDomImplementation> FImpl;
  TdomDocumentHandle FDocumentHandle;
  TdomDocument* FDocument = nullptr;
  TVekStructureItem* FRoot = nullptr;
  TVekStructureItem* FFocused = nullptr;
  TdomElement* FFileDesc = nullptr;
  TVekDisplayPriorityList FDisplayPriorityList;
  std::u16string FSystemId;
  bool FForcedModified = false;
  std::vector<std::unique_ptr<TVekStructureCommand>> FCommands;
  int FDone = 0;
  int FClean = 0;
  std::vector<TVekStructureObserver*> FObservers;
};
