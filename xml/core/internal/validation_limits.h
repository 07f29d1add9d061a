#pragma once
// Bounds on entity expansion. A DTD can declare entities that expand
// exponentially ("billion laughs"); expanding them without bound would let a
// small file exhaust memory and time. The total expansion of a document may
// reach ten times its own size or the fixed floor, whichever is larger, and
// references may nest this deep.

#include <algorithm>
#include <cstddef>

inline constexpr size_t domEntityExpansionFloor = 1'000'000;  // UTF-16 code units
inline constexpr size_t domEntityExpansionRatio = 10;
inline constexpr size_t domEntityDepthLimit = 64;
// Each piece an expansion produces (a text node, a reference) counts this
// many units beside its text, so that many tiny pieces cannot fill memory
// with nodes while staying under the bound on characters.
inline constexpr size_t domEntityPieceCost = 16;

inline size_t domEntityExpansionLimit(size_t inputSize) {
  return std::max(domEntityExpansionFloor, domEntityExpansionRatio * inputSize);
}
