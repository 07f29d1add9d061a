#include "structure/model/structure_commands.h"

#include "structure/model/structure_model.h"
#include "xml/dom/document.h"

TVekAddItemCommand::TVekAddItemCommand(TVekStructureModel* model, TVekStructureItem* parent,
                                       TVekStructureItem* item)
    : TVekStructureCommand(model), FParent(parent), FItem(item) {}

void TVekAddItemCommand::Redo() { FModel->InsertItem(FParent, FParent->ChildCount(), FItem); }

void TVekAddItemCommand::Undo() { FModel->TakeItem(FItem); }

void TVekAddItemCommand::Discard(bool done) {
  // An undone addition leaves its item outside the tree, alone.
  if (!done) FModel->FreeItem(FItem);
}

TVekDeleteItemCommand::TVekDeleteItemCommand(TVekStructureModel* model, TVekStructureItem* item)
    : TVekStructureCommand(model), FItem(item), FParent(item->ParentOrRoot()), FRow(item->Row()) {}

void TVekDeleteItemCommand::Redo() { FModel->TakeItem(FItem); }

void TVekDeleteItemCommand::Undo() { FModel->InsertItem(FParent, FRow, FItem); }

void TVekDeleteItemCommand::Discard(bool done) {
  if (done) FModel->FreeItem(FItem);
}

TVekMoveItemCommand::TVekMoveItemCommand(TVekStructureModel* model, const char* text,
                                         TVekStructureItem* item, TVekStructureItem* newParent,
                                         int newRow)
    : TVekStructureCommand(model),
      FText(text),
      FItem(item),
      FOldParent(item->ParentOrRoot()),
      FOldRow(item->Row()),
      FNewParent(newParent),
      FNewRow(newRow) {
  FocusBefore = item;
  FocusAfter = item;
}

void TVekMoveItemCommand::Redo() { FModel->MoveItem(FItem, FNewParent, FNewRow); }

void TVekMoveItemCommand::Undo() { FModel->MoveItem(FItem, FOldParent, FOldRow); }

TVekReplaceItemCommand::TVekReplaceItemCommand(TVekStructureModel* model, TVekStructureItem* item,
                                               TdomElement* element)
    : TVekStructureCommand(model), FItem(item), FSpare(element) {}

void TVekReplaceItemCommand::Swap() { FSpare = FModel->SwapElement(FItem, FSpare); }

void TVekReplaceItemCommand::Redo() { Swap(); }
void TVekReplaceItemCommand::Undo() { Swap(); }

void TVekReplaceItemCommand::Discard(bool) {
  if (FSpare) FModel->InternalDocument()->freeTreeNode(FSpare);
}

TVekReplaceInfoCommand::TVekReplaceInfoCommand(TVekStructureModel* model, TdomElement* fileDesc)
    : TVekStructureCommand(model), FSpare(fileDesc) {}

void TVekReplaceInfoCommand::Swap() { FSpare = FModel->SwapFileDesc(FSpare); }

void TVekReplaceInfoCommand::Redo() { Swap(); }
void TVekReplaceInfoCommand::Undo() { Swap(); }

void TVekReplaceInfoCommand::Discard(bool) {
  if (FSpare) FModel->InternalDocument()->freeTreeNode(FSpare);
}
