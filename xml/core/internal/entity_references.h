#pragma once
// The general entity references of a literal as written: "&name;" with the
// character references ("&#...;") left out. Checks on attribute values and
// entity texts walk them without building a node.

#include <string_view>

// Calls visit(name) for each reference in order; stops at an '&' without a
// later ';', or when visit answers false. Answers false when visit stopped
// the walk.
template <class Visit>
bool ForEachEntityReference(std::u16string_view literal, Visit&& visit) {
  std::size_t i = 0;
  while ((i = literal.find(u'&', i)) != std::u16string_view::npos) {
    const std::size_t end = literal.find(u';', i);
    if (end == std::u16string_view::npos) break;
    const std::u16string_view name = literal.substr(i + 1, end - i - 1);
    i = end + 1;
    if (name.empty() || name[0] == u'#') continue;
    if (!visit(name)) return false;
  }
  return true;
}
