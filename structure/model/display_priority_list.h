#pragma once
// The display-role identifiers of a structure document's rendering
// statement, in order of priority: the list the display packets define.

#include "display/packet/display_priority_list.h"
