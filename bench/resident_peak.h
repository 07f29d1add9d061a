#pragma once
// The peak of one read is the growth of the process's resident set above
// what it held before: the high-water mark is put back to the current size
// (after the heap has given back what it could) and read again afterwards,
// the same way for every reader measured.

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "xml/dom/node_arena.h"

namespace resident {

inline long long Kilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0) return std::atoll(line.c_str() + n);
  return 0;
}

// Answers the resident bytes now, with the high-water mark set to them.
inline long long Begin() {
  // Pages kept for the next document would count as already there.
  TdomNodeArena::releasePooledPages();
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return Kilobytes("VmRSS:") * 1024;
}

inline long long Peak() { return Kilobytes("VmHWM:") * 1024; }

// The peak bytes of one read over its input's bytes.
template <class Read>
double PeakPerByte(const std::string& text, Read read) {
  const long long before = Begin();
  read(text);
  return static_cast<double>(Peak() - before) / static_cast<double>(text.size());
}

}  // namespace resident
