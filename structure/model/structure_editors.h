#pragma once
// What the structure tree asks of the item editor and the document info
// editor. The tree hands over the current element; an editor works on a
// private copy and, when the user confirms, answers its edited copy, which
// the tree imports at once (the copy stays the editor's). Cancel answers
// none and changes nothing. The Qt dialogs implement this; tests script it.

#include <string>

class TdomElement;

class TVekStructureEditors {
 public:
  virtual ~TVekStructureEditors() = default;

  // The item editor for item (a vek:item element of the structure model).
  virtual TdomElement* EditItem(TdomElement* item, const std::string& displayFontName) = 0;
  // The document info editor for a file description, which may be none.
  virtual TdomElement* EditInfo(TdomElement* fileDesc, const std::string& displayFontName) = 0;
};
