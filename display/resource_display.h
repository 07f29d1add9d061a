#pragma once
// The resource display: the packet of the focused item as three rows of tabs
// over the browser (mappings on top, the item's displays below them, the
// resources at the bottom), and behind the browser the raw packet as a tree.
// The choice of tabs is made by TVekResourceTabs; this widget shows it.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/resource/resource_tabs.h"
#include "display/resource/side_by_side.h"
#include "platform/browser.h"

class QAction;
class QMenu;
class QPoint;
class QSplitter;
class QStackedLayout;
class QStandardItemModel;
class QTabBar;
class QToolButton;
class QTreeView;
class TVekSideBySideView;

class TResDispFrame : public QWidget {
  Q_OBJECT

 public:
  // Without a browser the frame makes its own over Qt WebEngine.
  explicit TResDispFrame(QWidget* parent = nullptr, std::unique_ptr<TVekBrowser> browser = nullptr);
  ~TResDispFrame() override;

  // Takes the packet (none is allowed) and frees the previous one.
  void SetPacket(std::unique_ptr<TVekDisplayPacket> packet);
  const TVekDisplayPacket* Packet() const { return FTabs.Packet(); }
  void Refresh();
  TVekDisplayPriorityList& PriorityList() { return FTabs.PriorityList(); }
  bool IgnorePriority() const { return FTabs.IgnorePriority(); }
  void SetIgnorePriority(bool value) { FTabs.SetIgnorePriority(value); }
  const std::string& DefaultResource() const { return FTabs.DefaultResource(); }
  void SetDefaultResource(const std::string& fileName);
  const std::string& FontName() const { return FFontName; }
  void SetFontName(const std::string& name);

  const TVekResourceTabs& Tabs() const { return FTabs; }
  TVekBrowser& Browser() const { return *FBrowser; }
  QTabBar* MappingsTabCtrl() const { return FMappingsTabCtrl; }
  QTabBar* DisplaysTabCtrl() const { return FDisplaysTabCtrl; }
  QTabBar* ResourcesTabCtrl() const { return FResourcesTabCtrl; }
  QToolButton* ShowBrowserBtn() const { return FShowBrowserBtn; }
  QToolButton* CurtainBtn() const { return FCurtainBtn; }
  QTreeView* VailDisplay() const { return FVailDisplay; }
  // Whether the tabs and the browser are shown (not the raw view).
  bool BrowserPanelVisible() const;

  // The URNs of the item whose packet is shown: the passages "Items citing
  // this passage" asks for. The display knows nothing of the structure
  // documents that may cite them; it hands the chosen URN to OnItemsCiting.
  void SetPassageUrns(std::vector<std::u16string> urns);
  const std::vector<std::u16string>& PassageUrns() const { return FPassageUrns; }
  // The handler of "Items citing this passage" (button and tab-row context
  // menu); without one the command is not offered.
  using TItemsCitingEvent = std::function<void(TResDispFrame& sender, const std::u16string& urn)>;
  void SetOnItemsCiting(TItemsCitingEvent handler);
  QToolButton* CitingBtn() const { return FCitingBtn; }
  // The command's entries: one for a single URN, one per URN otherwise.
  QMenu* CitingMenu() const { return FCitingMenu; }
  // The button: the single URN at once, else the menu to choose from.
  void CitingBtnClick();

  // Side by Side: a second browser right of the first, in a splitter, with
  // its own choice of the packet's resources. Only a display that offers it
  // (the primary one) has the button, the tab rows' entry and the shortcut.
  bool SideBySideAvailable() const { return FSideBySideAvailable; }
  void SetSideBySideAvailable(bool value);
  bool SideBySide() const { return FSideBySide; }
  void SetSideBySide(bool value);
  // The splitter's position: the left side's share of the width in
  // thousandths (1 to 999), half and half at first.
  int SideBySideSplit() const;
  void SetSideBySideSplit(int perMille);
  // The right side's logic (its remembered choice lives here, view or not).
  TVekSideBySide& SideChoice() { return FSide; }
  const TVekSideBySide& SideChoice() const { return FSide; }
  // Made the first time the view is turned on; none before.
  TVekSideBySideView* SideView() const { return FSideView; }
  QToolButton* SideBySideBtn() const { return FSideBySideBtn; }
  QAction* SideBySideAction() const { return FSideBySideAction; }
  // What the tab rows' context menu offers, filled afresh as it opens.
  QMenu* TabsMenu();

 private:
  void SyncTabs();
  void FillRawView();
  void DoItemsCiting(const std::u16string& urn);
  void FillCitingMenu();
  void ShowTabsMenu(const QPoint& globalPos);
  void ShowSide();

  TVekResourceTabs FTabs;
  std::unique_ptr<TVekBrowser> FBrowser;
  std::string FFontName;
  QStackedLayout* FStack;
  QWidget* FBrowserPanel;
  QTabBar* FMappingsTabCtrl;
  QTabBar* FDisplaysTabCtrl;
  QTabBar* FResourcesTabCtrl;
  QToolButton* FShowBrowserBtn;
  QToolButton* FCurtainBtn;
  QTreeView* FVailDisplay;
  QStandardItemModel* FRawModel;
  QToolButton* FCitingBtn;
  QMenu* FCitingMenu;
  std::vector<std::u16string> FPassageUrns;
  TItemsCitingEvent FOnItemsCiting;
  QMenu* FTabsMenu;
  QSplitter* FSideSplitter;
  QToolButton* FSideBySideBtn;
  QAction* FSideBySideAction;
  TVekSideBySide FSide;
  TVekSideBySideView* FSideView = nullptr;
  bool FSideBySideAvailable = false;
  bool FSideBySide = false;
  int FSideSplit = 500;
};

// The class the main window uses twice: as the primary display and as the
// apparatus inside the secondary display.
class TVekResourceDisplay : public TResDispFrame {
  Q_OBJECT

 public:
  using TResDispFrame::TResDispFrame;
};
