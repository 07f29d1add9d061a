#include "structure/display/find_bar.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "platform/icons.h"
#include "structure/display/find_result_model.h"
#include "structure/display/structure_display.h"
#include "structure/search/structure_finder.h"
#include "structure/views/structure_page_control.h"
#include "structure/views/virtual_structure_tree.h"

namespace {

QToolButton* NewButton(QWidget* parent, const char* name, const QString& text, const char* icon,
                       const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  if (icon) {
    button->setIcon(VekIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  } else {
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  }
  return button;
}

QAction* NewAction(QWidget* owner, const char* name, const QString& text,
                   const QKeySequence& shortcut) {
  auto* action = new QAction(text, owner);
  action->setObjectName(name);
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  owner->addAction(action);
  return action;
}

// The item column is a caption path: when cut, its end (the item's own
// caption) is what tells the rows apart.
class TElideLeftDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideLeft;
  }
};

}  // namespace

TVekFindBar::TVekFindBar(TStructDispFrame* display)
    : QWidget(display),
      FDisplay(display),
      FFinder(std::make_unique<TVekStructureFinder>()),
      FQueryField(new QLineEdit(this)),
      FCountLabel(new QLabel(this)),
      FResultView(new QTreeView(this)),
      FPrepareTimer(new QTimer(this)) {
  setObjectName("FindBar");
  FFinder->SetPrepareInParts(true);
  FPrepareTimer->setInterval(0);
  connect(FPrepareTimer, &QTimer::timeout, this, [this] { PreparePart(); });
  FQueryField->setObjectName("FindField");
  FQueryField->setClearButtonEnabled(true);
  FQueryField->setPlaceholderText(tr("Find in captions, notes and URNs"));
  FQueryField->installEventFilter(this);

  FCitesButton = NewButton(this, "CitesButton", tr("Cites"), nullptr,
                           tr("Find the items that cite the passage of a URN (or type cites: "
                              "before the URN); the menu offers the focused item's URNs"));
  FCitesButton->setCheckable(true);
  FCitesButton->setPopupMode(QToolButton::MenuButtonPopup);
  auto* citesMenu = new QMenu(FCitesButton);
  FCitesButton->setMenu(citesMenu);
  connect(citesMenu, &QMenu::aboutToShow, this, [this] { FillCitesMenu(); });

  FPreviousButton = NewButton(this, "FindPreviousButton", tr("Previous"), "move-up",
                              tr("Previous match (Shift+F3)"));
  FNextButton =
      NewButton(this, "FindNextButton", tr("Next"), "move-down", tr("Next match (Enter, F3)"));
  FResultsButton = NewButton(this, "FindResultsButton", tr("Results"), nullptr,
                             tr("Show all matches in a list"));
  FResultsButton->setCheckable(true);
  FCloseButton = NewButton(this, "FindCloseButton", tr("Close"), "close", tr("Close (Escape)"));
  FCountLabel->setObjectName("FindCount");

  FResultModel = new TVekFindResultModel(
      FFinder.get(),
      [this](int document) {
        if (document < 0 || document >= static_cast<int>(FPages.size())) return QString();
        TVekStructurePageControl* pages = FDisplay->PageControl();
        const int page = pages->IndexOfTree(FPages[static_cast<std::size_t>(document)].first);
        const QString caption = pages->TabCaption(page);
        if (!caption.isEmpty()) return caption;
        const QString uri = QString::fromStdU16String(pages->SystemId(page));
        return uri.mid(uri.lastIndexOf(QLatin1Char('/')) + 1);
      },
      this);
  FResultView->setObjectName("FindResults");
  FResultView->setModel(FResultModel);
  FResultView->setRootIsDecorated(false);
  FResultView->setUniformRowHeights(true);
  FResultView->setAllColumnsShowFocus(true);
  FResultView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FResultView->header()->setStretchLastSection(true);
  FResultView->setItemDelegateForColumn(TVekFindResultModel::rcItem,
                                        new TElideLeftDelegate(FResultView));
  FResultView->viewport()->installEventFilter(this);
  FResultView->hide();
  connect(FResultView, &QTreeView::activated, this,
          [this](const QModelIndex& index) { GoToMatch(index.row()); });
  connect(FResultView, &QTreeView::clicked, this,
          [this](const QModelIndex& index) { GoToMatch(index.row()); });

  // Two rows, as the pane is narrow: the query, then the buttons and count.
  auto* queryRow = new QHBoxLayout;
  queryRow->setContentsMargins(4, 2, 2, 0);
  queryRow->setSpacing(2);
  queryRow->addWidget(FQueryField, 1);
  queryRow->addWidget(FCloseButton);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->setContentsMargins(4, 0, 2, 2);
  buttonRow->setSpacing(2);
  buttonRow->addWidget(FCitesButton);
  buttonRow->addWidget(FPreviousButton);
  buttonRow->addWidget(FNextButton);
  buttonRow->addWidget(FCountLabel, 1);
  buttonRow->addWidget(FResultsButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(queryRow);
  layout->addLayout(buttonRow);
  layout->addWidget(FResultView, 1);

  connect(FQueryField, &QLineEdit::textChanged, this, [this] { RunQuery(); });
  connect(FCitesButton, &QToolButton::toggled, this, [this](bool cites) {
    FQueryField->setPlaceholderText(cites ? tr("URN of the passage")
                                          : tr("Find in captions, notes and URNs"));
    RunQuery();
  });
  connect(FPreviousButton, &QToolButton::clicked, this, [this] { FindPrevious(); });
  connect(FNextButton, &QToolButton::clicked, this, [this] { FindNext(); });
  connect(FResultsButton, &QToolButton::toggled, this, [this](bool on) { SetResultsVisible(on); });
  connect(FCloseButton, &QToolButton::clicked, this, [this] { CloseBar(); });

  FFindAction = NewAction(display, "FindAction", tr("Find..."), QKeySequence::Find);
  FFindAction->setIcon(VekIcon("find"));
  FFindNextAction = NewAction(display, "FindNextAction", tr("Find Next"), QKeySequence(Qt::Key_F3));
  FFindPreviousAction = NewAction(display, "FindPreviousAction", tr("Find Previous"),
                                  QKeySequence(Qt::SHIFT | Qt::Key_F3));
  FCitingAction = NewAction(display, "CitingAction", tr("Items Citing This Passage"),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  FFindNextAction->setIcon(VekIcon("move-down"));
  FFindPreviousAction->setIcon(VekIcon("move-up"));
  FCitingAction->setIcon(VekIcon("citing"));
  display->FileToolBar()->addSeparator();
  display->FileToolBar()->addAction(FFindAction);
  display->FileToolBar()->addAction(FCitingAction);
  FFindAction->setToolTip(tr("Find in the open documents (Ctrl+F)"));
  FCitingAction->setToolTip(
      tr("Items citing this passage: the items of the open documents whose URNs cite the focused "
         "item's first URN (Ctrl+Shift+F)"));
  connect(FFindAction, &QAction::triggered, this, [this] { OpenBar(); });
  connect(FFindNextAction, &QAction::triggered, this, [this] { FindNext(); });
  connect(FFindPreviousAction, &QAction::triggered, this, [this] { FindPrevious(); });
  connect(FCitingAction, &QAction::triggered, this, [this] { FindItemsCitingFocusedItem(); });

  FFinder->OnMatchesChanged = [this](TVekStructureFinder*) {
    if (FFinder->Waiting() && !FPreparingAtOnce && FAtOnce.count() > 0) {
      // When this gets the index ready, the query runs and tells again.
      FPreparingAtOnce = true;
      const bool ready = FFinder->PrepareUntil(std::chrono::steady_clock::now() + FAtOnce);
      FPreparingAtOnce = false;
      if (ready) return;
    }
    FResultModel->Reset();
    FitResultColumns();
    UpdateCount();
    // An edit may have made the index start over.
    SchedulePreparation();
    if (FPendingStep && !FFinder->Waiting()) {
      const bool forward = FPendingStep > 0;
      FPendingStep = 0;
      // After the rows are shown: this may be inside the finder's refresh.
      QTimer::singleShot(0, this, [this, forward] {
        if (!FFinder->Waiting()) Step(forward);
      });
    }
  };

  // A new page is always made the current one; a page that goes takes its
  // model out of the finder by itself.
  connect(display->PageControl()->Tabs(), &QTabWidget::currentChanged, this,
          [this] { SyncModels(); });

  display->ContentLayout()->insertWidget(0, this);
  hide();
  SyncModels();
  UpdateCount();
}

TVekFindBar::~TVekFindBar() = default;

void TVekFindBar::OpenBar() {
  FPrepare = true;
  SchedulePreparation();
  show();
  FQueryField->setFocus(Qt::ShortcutFocusReason);
  FQueryField->selectAll();
}

void TVekFindBar::CloseBar() {
  SetResultsVisible(false);
  hide();
  if (TVekVirtualStructureTree* tree = FDisplay->PageControl()->ActiveTree()) tree->setFocus();
}

void TVekFindBar::Search(const QString& text, bool cites) {
  const QSignalBlocker blockField(FQueryField);
  const QSignalBlocker blockButton(FCitesButton);
  FCitesButton->setChecked(cites);
  FQueryField->setText(text);
  RunQuery();
}

void TVekFindBar::FindItemsCiting(const std::u16string& urn) {
  OpenBar();
  Search(QString::fromStdU16String(urn), true);
  SetResultsVisible(true);
}

void TVekFindBar::FindItemsCitingFocusedItem() {
  const TVekStructureItem* item = FocusedItem();
  const std::vector<std::u16string> urns = item ? item->Urns() : std::vector<std::u16string>();
  if (urns.empty()) {
    OpenBar();
    FCitesButton->setChecked(true);
    return;
  }
  FindItemsCiting(urns.front());
}

TVekStructureItem* TVekFindBar::FocusedItem() const {
  TVekVirtualStructureTree* tree = FDisplay->PageControl()->ActiveTree();
  return tree ? tree->Model().FocusedItem() : nullptr;
}

void TVekFindBar::FillCitesMenu() {
  QMenu* menu = FCitesButton->menu();
  menu->clear();
  const TVekStructureItem* item = FocusedItem();
  const std::vector<std::u16string> urns = item ? item->Urns() : std::vector<std::u16string>();
  if (urns.empty()) {
    menu->addAction(tr("The focused item has no URNs"))->setEnabled(false);
    return;
  }
  for (const std::u16string& urn : urns) {
    const QString text = QString::fromStdU16String(urn);
    connect(menu->addAction(tr("Items citing %1").arg(text)), &QAction::triggered, this,
            [this, urn] { FindItemsCiting(urn); });
  }
}

void TVekFindBar::RunQuery() {
  FPrepare = true;
  FPendingStep = 0;
  SyncModels();
  const std::u16string text = FQueryField->text().toStdU16String();
  FFinder->SetQuery(FCitesButton->isChecked() ? TVekSearchQuery(smCites, text)
                                              : TVekSearchQuery::Parse(text));
}

void TVekFindBar::FindNext() { Step(true); }

void TVekFindBar::FindPrevious() { Step(false); }

void TVekFindBar::Step(bool forward) {
  // A closed bar or an empty query first opens the bar to type into.
  if (isHidden() || FFinder->Query().Empty()) {
    OpenBar();
    if (FFinder->Query().Empty()) return;
  }
  SyncModels();
  if (FFinder->Waiting()) {
    FPendingStep = forward ? 1 : -1;
    return;
  }
  if (forward)
    FFinder->Next(FocusedItem());
  else
    FFinder->Previous(FocusedItem());
  ShowCurrent(FFinder->Wrapped());
}

void TVekFindBar::GoToMatch(int i) {
  if (!FFinder->SetCurrent(i)) return;
  ShowCurrent(false);
}

void TVekFindBar::ShowCurrent(bool wrapped) {
  const TVekFinderMatch* match = FFinder->CurrentMatch();
  if (match && !FGoing) {
    FGoing = true;
    TVekVirtualStructureTree* tree = FPages[static_cast<std::size_t>(match->Document)].first;
    TVekStructurePageControl* pages = FDisplay->PageControl();
    const int page = pages->IndexOfTree(tree);
    // As if the user picked the tab, so that the display reports the change.
    if (page >= 0 && page != pages->ActivePageIndex()) pages->Tabs()->setCurrentIndex(page);
    tree->FocusItem(match->Item);
    const QModelIndex row = FResultModel->index(FFinder->Current(), 0);
    FResultView->setCurrentIndex(row);
    FResultView->scrollTo(row);
    FGoing = false;
  }
  UpdateCount(wrapped);
}

void TVekFindBar::SetResultsVisible(bool visible) {
  const QSignalBlocker block(FResultsButton);
  FResultsButton->setChecked(visible);
  FResultView->setVisible(visible);
  FitResultColumns();
  if (visible && FFinder->Current() >= 0)
    FResultView->setCurrentIndex(FResultModel->index(FFinder->Current(), 0));
}

bool TVekFindBar::ResultsVisible() const { return !FResultView->isHidden(); }

void TVekFindBar::FitResultColumns() {
  const bool several = FPages.size() > 1;
  FResultView->setColumnHidden(TVekFindResultModel::rcDocument, !several);
  if (FResultView->isHidden()) return;
  const int width = FResultView->viewport()->width();
  // The widest text of a column among the first rows, as a tree sizes a
  // column to its contents; a long list is not read to the end for it.
  const auto contents = [this](int column) {
    const QFontMetrics metrics(FResultView->font());
    int widest =
        metrics.horizontalAdvance(FResultModel->headerData(column, Qt::Horizontal).toString());
    for (int row = 0; row < std::min(FResultModel->rowCount(), 100); ++row)
      widest = std::max(widest, metrics.horizontalAdvance(FResultModel->CellText(row, column)));
    return widest + 12;
  };
  int rest = width;
  if (several) {
    const int document = std::min(contents(TVekFindResultModel::rcDocument), width / 4);
    FResultView->setColumnWidth(TVekFindResultModel::rcDocument, std::max(document, 40));
    rest -= FResultView->columnWidth(TVekFindResultModel::rcDocument);
  }
  // Where takes what the item leaves; it stretches as the last column.
  const int item = std::min(contents(TVekFindResultModel::rcItem), rest / 2);
  FResultView->setColumnWidth(TVekFindResultModel::rcItem, std::max(item, 40));
}

void TVekFindBar::UpdateActions(int pageCount) {
  const bool any = pageCount >= 1;
  for (QAction* action : {FFindAction, FFindNextAction, FFindPreviousAction, FCitingAction})
    action->setEnabled(any);
}

bool TVekFindBar::Preparing() const { return FPrepareTimer->isActive(); }

void TVekFindBar::SchedulePreparation() {
  if (FPrepare && !FFinder->Ready() && !FPrepareTimer->isActive()) FPrepareTimer->start();
}

void TVekFindBar::PreparePart() {
  // A few milliseconds a turn of the event loop keep the window answering.
  constexpr auto kPart = std::chrono::milliseconds(8);
  // The part done is shown a few times a second: counting the items of
  // the documents not begun yet is a walk over them.
  constexpr auto kProgressEvery = std::chrono::milliseconds(200);
  if (FFinder->PrepareUntil(std::chrono::steady_clock::now() + kPart)) {
    FPrepareTimer->stop();
  } else if (FFinder->Waiting() &&
             std::chrono::steady_clock::now() - FProgressShown >= kProgressEvery) {
    FProgressShown = std::chrono::steady_clock::now();
    UpdateCount();
  }
}

void TVekFindBar::UpdateCount(bool wrapped) {
  const int count = FFinder->Count();
  QString text;
  if (FFinder->Query().Empty()) {
    text.clear();
  } else if (FFinder->Waiting()) {
    const auto [done, total] = FFinder->Progress();
    text = tr("Preparing...");
    if (total > 0) text += tr(" %1%").arg(static_cast<int>(100.0 * double(done) / double(total)));
  } else if (FFinder->Current() >= 0) {
    text = tr("%1 of %2").arg(FFinder->Current() + 1).arg(count);
    if (wrapped) text += tr(" (wrapped)");
  } else if (count == 0) {
    text = tr("No matches");
  } else if (count == 1) {
    text = tr("1 match");
  } else {
    text = tr("%1 matches").arg(count);
  }
  FCountLabel->setText(text);
  FPreviousButton->setEnabled(count > 0);
  FNextButton->setEnabled(count > 0);
}

void TVekFindBar::SyncModels() {
  TVekStructurePageControl* pages = FDisplay->PageControl();
  if (!pages) return;
  std::vector<std::pair<TVekVirtualStructureTree*, TVekStructureModel*>> now;
  for (int i = 0; i < pages->PageCount(); ++i) {
    if (TVekVirtualStructureTree* tree = pages->Tree(i)) now.emplace_back(tree, &tree->Model());
  }
  if (now == FPages) return;
  FPages = std::move(now);
  FitResultColumns();
  std::vector<TVekStructureModel*> models;
  for (const auto& page : FPages) models.push_back(page.second);
  FFinder->SetModels(models);
  SchedulePreparation();
}

bool TVekFindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FResultView->viewport() && event->type() == QEvent::Resize) FitResultColumns();
  if (watched == FQueryField && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (key->modifiers() & Qt::ShiftModifier)
          FindPrevious();
        else
          FindNext();
        return true;
      case Qt::Key_Escape:
        CloseBar();
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}
