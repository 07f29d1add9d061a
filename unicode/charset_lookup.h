#pragma once
// Direct access to the character-set registry behind TCSMIB, for lookups
// that need no component (and fire no events).

#include <string_view>

// Equal names, ignoring the case of ASCII letters only.
bool SameCharsetName(std::string_view a, std::string_view b);

// The MIB number of the first entry (in ascending MIB order) with that name;
// 0 when the registry has no such name.
int CharsetMibOfName(std::string_view name);

// The registry's MIB numbers in ascending order.
int CharsetMibCount();
int CharsetMibAt(int index);
