#pragma once
// The help page of the secondary display: one tab per help page of the
// program directory over a browser. Captions are kept as they are: the tab
// rows take any character.

#include <string>
#include <vector>

#include "display/resource/tab_row.h"

class TVekBrowser;

struct TVekHelpFileInfo {
  std::string FileName;
  std::u16string Caption;
};

class TVekHelpFileInfoList {
 public:
  void Add(TVekHelpFileInfo info) { FItems.push_back(std::move(info)); }
  void Insert(int index, TVekHelpFileInfo info);
  void Delete(int index);
  int Count() const { return static_cast<int>(FItems.size()); }
  const TVekHelpFileInfo& Items(int index) const;

 private:
  std::vector<TVekHelpFileInfo> FItems;
};

class TVekHelpDisplay {
 public:
  using TRow = TVekTabRow<const TVekHelpFileInfo>;

  explicit TVekHelpDisplay(TVekBrowser* browser) : FBrowser(browser) {}

  void AddHelpFile(const std::string& fileName, const std::u16string& caption);
  // False for an index beyond the entries; otherwise that tab becomes
  // current and its page is shown.
  bool ShowHelpFile(int index);
  // Shows the page of the current tab.
  void RefreshHelp();
  // The user picked a tab.
  void TabChange(int index);

  const TVekHelpFileInfoList& HelpFiles() const { return FHelpFiles; }
  const TRow& Tabs() const { return FTabs; }
  // The file of the page shown last; empty before any.
  const std::string& ShownFile() const { return FShownFile; }

 private:
  void ShowCurrent();
  void RebuildTabs();

  TVekBrowser* FBrowser;
  TVekHelpFileInfoList FHelpFiles;
  TRow FTabs;
  std::string FShownFile;
};
