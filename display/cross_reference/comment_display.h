#pragma once
// The note page of the secondary display: the focused item's note written
// as one HTML page straight into the browser's document, no file involved.
// The markup comes from the document, whose own DTD may let anything into a
// paragraph: the page keeps only the markup a note is meant to carry, and
// the browser it writes to runs no script and loads nothing besides (see
// the browser's Notes settings).

#include <string>
#include <string_view>

class TVekBrowser;

// The markup a note page shows of a note: paragraphs, emphasis (em, strong,
// i, b, u), line breaks, spans, sub- and superscripts, whatever their
// prefix, written anew without attributes but the language; a link's text
// without the link. Every other element goes with its content, and so do
// comments and processing instructions; text stays escaped.
std::u16string VekNoteMarkup(std::u16string_view markup);

// The page for a note: an HTML 4.01 Strict frame with UTF-8 declared, the
// font family in the body's style, and the note's markup (VekNoteMarkup).
std::u16string BuildNotePage(const std::u16string& markup, const std::u16string& fontFamily);

class TVekCommentDisplay {
 public:
  explicit TVekCommentDisplay(TVekBrowser* browser) : FBrowser(browser) {}

  // A page to load first so that the browser has a document.
  const std::string& DefaultFile() const { return FDefaultFile; }
  void SetDefaultFile(const std::string& fileName) { FDefaultFile = fileName; }

  bool ShowNote(const std::u16string& markup, const std::u16string& fontFamily);
  // The page written last; empty before the first note.
  const std::u16string& Page() const { return FPage; }

 private:
  TVekBrowser* FBrowser;
  std::string FDefaultFile;
  std::u16string FPage;
};
