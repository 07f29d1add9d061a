#pragma once
// The active structure written out for reading elsewhere: as plain text
// (one item a line, indented by level, its URNs and note below it) and as
// an HTML outline of nested lists.

#include <string>

class TVekStructureModel;

// UTF-8 text; title heads it when not empty.
std::string VekStructureOutlineText(const TVekStructureModel& model, const std::u16string& title);
// A complete UTF-8 HTML page. Captions, URNs and notes are written as text
// (escaped), so that nothing in a document becomes markup of the page.
std::string VekStructureOutlineHtml(const TVekStructureModel& model, const std::u16string& title);
