#include "display/cross_reference/help_display.h"

#include "base/exception.h"
#include "platform/browser.h"
#include "xml/core/uri.h"

namespace {

std::u16string Ascii(const std::string& s) {
  // A file URI is ASCII: every other byte is escaped.
  return std::u16string(s.begin(), s.end());
}

}  // namespace

void TVekHelpFileInfoList::Insert(int index, TVekHelpFileInfo info) {
  if (index < 0 || index > Count()) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  FItems.insert(FItems.begin() + index, std::move(info));
}

void TVekHelpFileInfoList::Delete(int index) {
  if (index < 0 || index >= Count()) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  FItems.erase(FItems.begin() + index);
}

const TVekHelpFileInfo& TVekHelpFileInfoList::Items(int index) const {
  if (index < 0 || index >= Count()) throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<std::size_t>(index)];
}

void TVekHelpDisplay::AddHelpFile(const std::string& fileName, const std::u16string& caption) {
  FHelpFiles.Add({fileName, caption});
  RebuildTabs();
}

void TVekHelpDisplay::RebuildTabs() {
  // The row refers to the list's entries, which move when the list grows.
  const int current = FTabs.TabIndex();
  FTabs.Clear();
  for (int i = 0; i < FHelpFiles.Count(); ++i) {
    FTabs.Add(FHelpFiles.Items(i).Caption, &FHelpFiles.Items(i));
  }
  if (current >= 0) FTabs.SetTabIndex(current);
}

bool TVekHelpDisplay::ShowHelpFile(int index) {
  if (index < 0 || index >= FHelpFiles.Count()) return false;
  FTabs.SetTabIndex(index);
  ShowCurrent();
  return true;
}

void TVekHelpDisplay::RefreshHelp() { ShowCurrent(); }

void TVekHelpDisplay::TabChange(int index) {
  FTabs.SetTabIndex(index);
  ShowCurrent();
}

void TVekHelpDisplay::ShowCurrent() {
  const TVekHelpFileInfo* info = FTabs.Current();
  if (!info) return;
  FShownFile = info->FileName;
  if (FBrowser) FBrowser->Navigate(Ascii(FilenameToFileUri(info->FileName, fuPlainDriveLetters)));
}
