#pragma once
// Listens to every change of a structure model's item tree, so that a view
// (the tree's item model) or an index over the items (the search) stays in
// step. The calls come in pairs around the change; between the two the
// model is in its old state for the "about to" call and in its new state
// for the other. Several observers may watch one model.

class TdomElement;
class TVekStructureItem;
class TVekStructureModel;

class TVekStructureObserver {
 public:
  virtual ~TVekStructureObserver() = default;

  // A load replaces everything (also the file description).
  virtual void ModelAboutToBeReset(TVekStructureModel&) {}
  virtual void ModelReset(TVekStructureModel&) {}
  // item, with its whole subtree, is inserted under parent (the model's
  // root for a top-level item) at row.
  virtual void ItemAboutToBeInserted(TVekStructureModel&, TVekStructureItem* /*parent*/,
                                     int /*row*/) {}
  virtual void ItemInserted(TVekStructureModel&, TVekStructureItem* /*item*/) {}
  // item, with its whole subtree, leaves the tree; it stays alive (the undo
  // history keeps it) but is no longer Attached afterwards.
  virtual void ItemAboutToBeRemoved(TVekStructureModel&, TVekStructureItem* /*item*/) {}
  virtual void ItemRemoved(TVekStructureModel&, TVekStructureItem* /*parent*/, int /*row*/) {}
  // item moves under newParent; destinationRow is the row before which it
  // goes, counted before the move (as item views count it).
  virtual void ItemAboutToBeMoved(TVekStructureModel&, TVekStructureItem* /*item*/,
                                  TVekStructureItem* /*newParent*/, int /*destinationRow*/) {}
  virtual void ItemMoved(TVekStructureModel&, TVekStructureItem* /*item*/) {}
  // item's element was replaced (an edit of the item, or its undo or redo);
  // oldElement is still alive during the call.
  virtual void ItemReplaced(TVekStructureModel&, TVekStructureItem* /*item*/,
                            TdomElement* /*oldElement*/) {}
  // The file description (and with it the display priority list) changed:
  // an edit of the info, its undo or redo, or a new author.
  virtual void FileDescReplaced(TVekStructureModel&) {}
  // The focused item changed (to none, possibly).
  virtual void FocusChanged(TVekStructureModel&) {}
  // Modified() changed its answer.
  virtual void ModifiedChanged(TVekStructureModel&) {}
  // What can be undone or redone changed.
  virtual void HistoryChanged(TVekStructureModel&) {}
  // The model is being destroyed (its page closed): forget it and its
  // items. The observer need not remove itself.
  virtual void ModelDestroyed(TVekStructureModel&) {}
};
