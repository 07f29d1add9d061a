#include "structure/model/structure_commands.h"

#include "structure/model/structure_model.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"

void TVekDetachedItemDeleter::operator()(TVekStructureItem* item) const {
  if (item) item->Model()->FreeItem(item);
}

void TVekDetachedElementDeleter::operator()(TdomElement* element) const {
  if (element && Document) Document->freeTreeNode(element);
}

TVekAddItemCommand::TVekAddItemCommand(TVekStructureModel* model, TVekStructureItem* parent,
                                       TVekStructureItem* item)
    : TVekStructureCommand(model), FParent(parent), FItem(item), FDetached(item) {}

void TVekAddItemCommand::Redo() {
  FModel->InsertItem(FParent, FParent->ChildCount(), FDetached.release());
}

void TVekAddItemCommand::Undo() {
  FModel->TakeItem(FItem);
  FDetached.reset(FItem);
}

TVekDeleteItemCommand::TVekDeleteItemCommand(TVekStructureModel* model, TVekStructureItem* item)
    : TVekStructureCommand(model), FItem(item), FParent(item->ParentOrRoot()), FRow(item->Row()) {}

void TVekDeleteItemCommand::Redo() {
  FModel->TakeItem(FItem);
  FDetached.reset(FItem);
}

void TVekDeleteItemCommand::Undo() { FModel->InsertItem(FParent, FRow, FDetached.release()); }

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
    : TVekStructureCommand(model),
      FItem(item),
      FSpare(element, TVekDetachedElementDeleter{model->InternalDocument()}) {}

void TVekReplaceItemCommand::Swap() { FSpare.reset(FModel->SwapElement(FItem, FSpare.release())); }

void TVekReplaceItemCommand::Redo() { Swap(); }
void TVekReplaceItemCommand::Undo() { Swap(); }

TVekReplaceInfoCommand::TVekReplaceInfoCommand(TVekStructureModel* model, TdomElement* fileDesc)
    : TVekStructureCommand(model),
      FSpare(fileDesc, TVekDetachedElementDeleter{model->InternalDocument()}) {}

void TVekReplaceInfoCommand::Swap() { FSpare.reset(FModel->SwapFileDesc(FSpare.release())); }

void TVekReplaceInfoCommand::Redo() { Swap(); }
void TVekReplaceInfoCommand::Undo() { Swap(); }
