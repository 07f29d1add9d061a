#pragma once
// The find bar of the structure display: finds a text in the captions, the
// note paragraphs and the URNs of every open document, blind to accents and
// case, or (in cites mode, or after "cites:") the items whose URNs cite a
// passage. It sits above the pages and stays hidden until Ctrl+F. Enter and
// F3 go to the next match, Shift+Enter and Shift+F3 to the previous one,
// going round at the ends (after a new query, from the focused item of the
// active page); Escape closes the bar. Going to a match makes
// its page active and focuses its item there, which shows its resources.
// The result list shows all matches; choosing a row goes to it.
//
// The index is prepared on the event loop, some milliseconds at a time,
// from the first time the bar opens and again after every edit that needs
// it; a query asked before it is ready shows "Preparing..." with the part
// done, and runs (and a pending Next or Previous moves) when it is.

#include <QWidget>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QTreeView;
class TStructDispFrame;
class TVekFindResultModel;
class TVekStructureFinder;
class TVekStructureItem;
class TVekStructureModel;
class TVekVirtualStructureTree;

class TVekFindBar : public QWidget {
  Q_OBJECT

 public:
  // Puts itself above the display's pages and adds its actions to it.
  explicit TVekFindBar(TStructDispFrame* display);
  ~TVekFindBar() override;

  // Ctrl+F: shows the bar and selects the query for typing over.
  void OpenBar();
  // Escape: hides the bar (and the result list); the active tree gets the
  // keyboard focus back.
  void CloseBar();
  // Runs a query as if it had been typed; cites chooses the mode.
  void Search(const QString& text, bool cites = false);
  // Opens the bar in cites mode on urn and shows the result list: the items
  // of the open documents that cite the passage.
  void FindItemsCiting(const std::u16string& urn);
  // "Items Citing This Passage" for the focused item of the active page: its
  // first URN, or the one chosen from the cites button's menu.
  void FindItemsCitingFocusedItem();
  // Go to the next / previous match (F3, Shift+F3) and to match i.
  void FindNext();
  void FindPrevious();
  void GoToMatch(int i);
  void SetResultsVisible(bool visible);
  bool ResultsVisible() const;
  // The display's enabled rules for the bar's actions: with no page open
  // there is nothing to search.
  void UpdateActions(int pageCount);
  // Whether the index is being prepared (the timer runs).
  bool Preparing() const;
  // How long a query that finds the index not ready prepares at once
  // before it waits: a small index is ready within it, and nothing shows.
  void SetPreparationAtOnce(std::chrono::milliseconds limit) { FAtOnce = limit; }

  TVekStructureFinder& Finder() const { return *FFinder; }
  QLineEdit* QueryField() const { return FQueryField; }
  QToolButton* CitesButton() const { return FCitesButton; }
  QLabel* CountLabel() const { return FCountLabel; }
  QTreeView* ResultView() const { return FResultView; }
  TVekFindResultModel* ResultModel() const { return FResultModel; }
  // Find (Ctrl+F), Find Next (F3), Find Previous (Shift+F3) and Items Citing
  // This Passage, also for a menu of the main window.
  QAction* FindAction() const { return FFindAction; }
  QAction* FindNextAction() const { return FFindNextAction; }
  QAction* FindPreviousAction() const { return FFindPreviousAction; }
  QAction* CitingAction() const { return FCitingAction; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RunQuery();
  // F3 (forward) or Shift+F3 from the focused item of the active page.
  void Step(bool forward);
  // Focuses the current match's item in its page; wrapped tells the label
  // that the move went round an end.
  void ShowCurrent(bool wrapped);
  void UpdateCount(bool wrapped = false);
  // Brings the finder's list of models in step with the pages.
  void SyncModels();
  // Shares the narrow pane among the result columns: the document only
  // when more than one is open, the item path and where it matched.
  void FitResultColumns();
  void FillCitesMenu();
  // Starts preparing the index between events, if it is not ready.
  void SchedulePreparation();
  void PreparePart();
  // Where the user stands: the focused item of the active page, or none.
  TVekStructureItem* FocusedItem() const;

  TStructDispFrame* FDisplay;
  std::unique_ptr<TVekStructureFinder> FFinder;
  // The trees whose models the finder holds, in the finder's order (a
  // closed page's entry stays until the next SyncModels, unused).
  std::vector<std::pair<TVekVirtualStructureTree*, TVekStructureModel*>> FPages;
  QLineEdit* FQueryField;
  QToolButton* FCitesButton;
  QToolButton* FPreviousButton;
  QToolButton* FNextButton;
  QToolButton* FResultsButton;
  QToolButton* FCloseButton;
  QLabel* FCountLabel;
  QTreeView* FResultView;
  TVekFindResultModel* FResultModel;
  QAction* FFindAction;
  QAction* FFindNextAction;
  QAction* FFindPreviousAction;
  QAction* FCitingAction;
  QTimer* FPrepareTimer;
  // When the count last showed the part prepared.
  std::chrono::steady_clock::time_point FProgressShown;
  // Preparation begins when the bar first opens (an index costs memory).
  bool FPrepare = false;
  // Next (1) or Previous (-1) asked while the query waited.
  int FPendingStep = 0;
  std::chrono::milliseconds FAtOnce{40};
  bool FPreparingAtOnce = false;
  bool FGoing = false;
};
