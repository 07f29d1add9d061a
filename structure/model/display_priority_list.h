#pragma once
// The display-role identifiers of a structure document's rendering
// statement, in order of priority.

#include "xml/dom/wide_string_list.h"

class TVekDisplayPriorityList : public TdomWideStringList {
 public:
  TVekDisplayPriorityList() = default;
};
