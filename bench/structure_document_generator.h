#pragma once
// Generates structure documents of any size for the benchmarks: levels of
// items with the given number of children each, every item with a caption,
// a note of two paragraphs and three URNs.

#include <string>
#include <vector>

// fanouts[0] top-level items, each with fanouts[1] children, and so on.
std::string GenerateStructureDocument(const std::vector<int>& fanouts);
// What every generated document begins with: the declaration, the
// workbench's document type, a file description and the opened top-level
// list; and what closes that list and the document.
std::string StructureDocumentOpening();
inline constexpr const char* kStructureDocumentClosing =
    "</vek:list></vek:body></vek:structureTable>\n";
// The number of items such a document holds.
long StructureDocumentItems(const std::vector<int>& fanouts);
