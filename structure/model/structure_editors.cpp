#include "structure/model/structure_editors.h"

#include "structure/model/structure_model.h"

bool VekEditFocusedItem(TVekStructureModel& model, TVekStructureEditors& editors,
                        const std::string& displayFontName) {
  TVekStructureItem* item = model.FocusedItem();
  if (!item) return false;
  TdomElement* edited = editors.EditItem(item->Element(), displayFontName);
  if (!edited) return false;
  model.ReplaceItemElement(item, edited);
  return true;
}

bool VekEditInfo(TVekStructureModel& model, TVekStructureEditors& editors,
                 const std::string& displayFontName) {
  TdomElement* edited = editors.EditInfo(model.FileDesc(), displayFontName);
  if (!edited) return false;
  model.ReplaceFileDesc(edited);
  return true;
}

void VekAddItemAndEdit(TVekStructureModel& model, TVekStructureEditors* editors,
                       const std::string& displayFontName) {
  model.AddItem();
  if (editors) VekEditFocusedItem(model, *editors, displayFontName);
}
