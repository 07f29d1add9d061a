#pragma once
// The display roles a structure document prefers, most preferred first (the
// uid values of its rendering statement). The resource display shows the
// first mapping of a packet whose identifier comes earliest in the list.

#include "xml/core/wide_string_list.h"

class TVekDisplayPriorityList : public TdomWideStringList {};
