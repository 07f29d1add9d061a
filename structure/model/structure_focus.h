#pragma once
// What the workbench learns when the focused item of the active structure
// document changes: its resource URNs, its note as HTML paragraphs and the
// active document's display priority list, built once here and handed on
// as one value, so that no receiver has to call back for them.

#include <string>
#include <vector>

class TVekStructureModel;
class TdomElement;

struct TVekStructureFocus {
  // The xlink:href values of the resource children of the item's first
  // resourceMap, in document order; an empty value stays, a missing one
  // gives nothing. Empty when no item is focused.
  std::vector<std::u16string> ResourceUrns;
  // For each vek:p child of the item's first comment (the prefix counts),
  // "<p>", the paragraph's content serialized, "</p>". Empty when no item
  // is focused.
  std::u16string NoteHtml;
  // There is an active document; DisplayPriority is its list.
  bool HasDocument = false;
  std::vector<std::u16string> DisplayPriority;

  bool operator==(const TVekStructureFocus&) const = default;
};

// The rules above, on an item element of a namespace-aware document (none
// gives empty answers).
std::vector<std::u16string> VekResourceUrns(const TdomElement* item);
std::u16string VekNoteHtml(const TdomElement* item);

// The focus of model, the active document's model; none for no document.
TVekStructureFocus VekStructureFocus(TVekStructureModel* model);
