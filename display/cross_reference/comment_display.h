#pragma once
// The note page of the secondary display: the focused item's note written
// as one HTML page straight into the browser's document, no file involved.
// The browser it writes to runs no script and loads nothing (see the
// browser's Notes settings), since the markup comes from the document.

#include <string>

class TVekBrowser;

// The page for a note: an HTML 4.01 Strict frame with UTF-8 declared, the
// font family in the body's style, and the markup as it is.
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
