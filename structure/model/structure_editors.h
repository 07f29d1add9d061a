#pragma once
// What the structure tree asks of the item editor and the document info
// editor. The tree hands over the current element; an editor works on a
// private copy and, when the user confirms, answers its edited copy, which
// the model's replace operation imports at once (the copy stays the
// editor's). Cancel answers none and changes nothing. The Qt dialogs
// implement this; tests script it.
//
// The model knows no editor: the view that shows it opens one through the
// functions below, which then call the model's replace operations.

#include <string>

class TVekStructureModel;
class TdomElement;

class TVekStructureEditors {
 public:
  virtual ~TVekStructureEditors() = default;

  // The item editor for item (a vek:item element of the structure model).
  virtual TdomElement* EditItem(TdomElement* item, const std::string& displayFontName) = 0;
  // The document info editor for a file description, which may be none.
  virtual TdomElement* EditInfo(TdomElement* fileDesc, const std::string& displayFontName) = 0;
};

// The item editor on model's focused item; true when its answer replaced
// the item (one undoable edit). Nothing without a focused item.
bool VekEditFocusedItem(TVekStructureModel& model, TVekStructureEditors& editors,
                        const std::string& displayFontName);
// The info editor on model's file description (which may be none).
bool VekEditInfo(TVekStructureModel& model, TVekStructureEditors& editors,
                 const std::string& displayFontName);
// Insert new item: an empty item as the last child of the focused one,
// then the item editor on it (Cancel keeps it, empty). editors may be none.
void VekAddItemAndEdit(TVekStructureModel& model, TVekStructureEditors* editors,
                       const std::string& displayFontName);
