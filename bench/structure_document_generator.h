#pragma once
// Generates structure documents of any size for the benchmarks: levels of
// items with the given number of children each, every item with a caption,
// a note of two paragraphs and three URNs.

#include <string>
#include <vector>

// fanouts[0] top-level items, each with fanouts[1] children, and so on.
std::string GenerateStructureDocument(const std::vector<int>& fanouts);
// The number of items such a document holds.
long StructureDocumentItems(const std::vector<int>& fanouts);
