#include "display/cross_reference/comment_display.h"

#include "platform/browser.h"
#include "xml/core/uri.h"

namespace {

// The default file as the file URI the browser is sent to (ASCII: every
// other byte is escaped).
std::u16string FileUrl(const std::string& fileName) {
  const std::string uri = FilenameToFileUri(fileName, fuPlainDriveLetters);
  return std::u16string(uri.begin(), uri.end());
}

}  // namespace

std::u16string BuildNotePage(const std::u16string& markup, const std::u16string& fontFamily) {
  std::u16string page;
  page.reserve(markup.size() + 256);
  page += u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
          u"\"http://www.w3.org/TR/html4/strict.dtd\">";
  page += u"<html><head>";
  page += u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">";
  page += u"<title></title></head>";
  page += u"<body style=\"font-family:'" + fontFamily + u"'\" >";
  page += markup;
  page += u"</body></html>";
  return page;
}

bool TVekCommentDisplay::ShowNote(const std::u16string& markup, const std::u16string& fontFamily) {
  if (!FBrowser) return true;
  if (!FBrowser->HasDocument() && !FDefaultFile.empty()) FBrowser->Navigate(FileUrl(FDefaultFile));
  FPage = BuildNotePage(markup, fontFamily);
  if (FBrowser->HasDocument()) FBrowser->WriteDocument(FPage);
  return true;
}
