#include "display/resource_display.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "display/side_by_side_view.h"
#include "platform/browser.h"
#include "platform/icons.h"
#include "platform/qt_text.h"
#include "xml/dom/element.h"

namespace {

QTabBar* NewTabBar(QTabBar::Shape shape, const char* name) {
  auto* bar = new QTabBar;
  bar->setObjectName(name);
  bar->setShape(shape);
  bar->setExpanding(false);
  bar->setUsesScrollButtons(true);
  bar->setDrawBase(false);
  bar->setElideMode(Qt::ElideRight);
  return bar;
}

QToolButton* NewToggle(const char* icon, const QString& hint, const char* name) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setIcon(VekIcon(icon));
  button->setIconSize(QSize(14, 14));
  button->setToolTip(hint);
  button->setCheckable(true);
  button->setAutoExclusive(true);
  button->setAutoRaise(true);
  button->setFixedSize(16, 16);
  return button;
}

}  // namespace

TResDispFrame::TResDispFrame(QWidget* parent, std::unique_ptr<TVekBrowser> browser)
    : QWidget(parent),
      FBrowser(std::move(browser)),
      FFontName("MS Sans Serif"),
      FMappingsTabCtrl(NewTabBar(QTabBar::RoundedNorth, "MappingsTabCtrl")),
      FDisplaysTabCtrl(NewTabBar(QTabBar::RoundedNorth, "DisplaysTabCtrl")),
      FResourcesTabCtrl(NewTabBar(QTabBar::RoundedSouth, "ResourcesTabCtrl")),
      FShowBrowserBtn(NewToggle("show-page", "show page", "ShowBrowserBtn")),
      FCurtainBtn(NewToggle("raw-view", "behind the vail of ignorance", "CurtainBtn")),
      FVailDisplay(new QTreeView),
      FRawModel(new QStandardItemModel(this)),
      FCitingBtn(new QToolButton),
      FCitingMenu(new QMenu(this)),
      FTabsMenu(new QMenu(this)),
      FSideSplitter(new QSplitter(Qt::Horizontal)),
      FSideBySideBtn(NewToggle("side-by-side", "Side by Side", "SideBySideBtn")),
      FSideBySideAction(new QAction("Side by Side", this)) {
  if (!FBrowser) FBrowser = CreateBrowser(TVekBrowserContent::Pages, this);
  FTabs.SetBrowser(FBrowser.get());

  // The displays row reads as a row of flat buttons between the other two.
  FDisplaysTabCtrl->setDocumentMode(true);
  FDisplaysTabCtrl->setStyleSheet(
      "QTabBar::tab { border: none; padding: 2px 8px; margin: 1px; }"
      "QTabBar::tab:selected { background: palette(mid); color: palette(bright-text); }");

  FBrowserPanel = new QWidget;
  FBrowserPanel->setObjectName("BrowserPanel");
  auto* panel = new QVBoxLayout(FBrowserPanel);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);
  panel->addWidget(FMappingsTabCtrl);
  panel->addWidget(FDisplaysTabCtrl);
  auto* frame = new QFrame;  // the lowered frame around the resources
  frame->setObjectName("Panel2");
  frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  frame->setLineWidth(2);
  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(0);
  if (QWidget* view = FBrowser->Widget()) inner->addWidget(view, 1);
  inner->addWidget(FResourcesTabCtrl);
  panel->addWidget(frame, 1);

  FVailDisplay->setObjectName("VailDisplay");
  FVailDisplay->setModel(FRawModel);
  FVailDisplay->setHeaderHidden(true);
  FVailDisplay->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FVailDisplay->setUniformRowHeights(true);
  QFont rawFont("Lucida Sans Unicode");
  rawFont.setPointSize(8);
  FVailDisplay->setFont(rawFont);

  auto* content = new QWidget;
  FStack = new QStackedLayout(content);
  // The tab rows and their browser are the left side of a splitter whose
  // right side appears only with Side by Side.
  FSideSplitter->setObjectName("SideSplitter");
  FSideSplitter->setChildrenCollapsible(false);
  FSideSplitter->addWidget(FBrowserPanel);
  FStack->addWidget(FSideSplitter);
  FStack->addWidget(FVailDisplay);

  auto* buttons = new QWidget;
  buttons->setObjectName("ButtonPanel");
  buttons->setFixedWidth(16);
  auto* column = new QVBoxLayout(buttons);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(FShowBrowserBtn);
  column->addWidget(FCurtainBtn);
  column->addWidget(FSideBySideBtn);
  column->addSpacing(4);
  column->addWidget(FCitingBtn);
  column->addStretch(1);
  FShowBrowserBtn->setChecked(true);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(content, 1);
  layout->addWidget(buttons);

  connect(FShowBrowserBtn, &QToolButton::clicked, this,
          [this] { FStack->setCurrentWidget(FSideSplitter); });
  connect(FCurtainBtn, &QToolButton::clicked, this,
          [this] { FStack->setCurrentWidget(FVailDisplay); });
  connect(FMappingsTabCtrl, &QTabBar::currentChanged, this, [this](int index) {
    FTabs.MappingsTabCtrlChange(index);
    SyncTabs();
  });
  connect(FDisplaysTabCtrl, &QTabBar::currentChanged, this, [this](int index) {
    FTabs.DisplaysTabCtrlChange(index);
    SyncTabs();
  });
  connect(FResourcesTabCtrl, &QTabBar::currentChanged, this, [this](int index) {
    FTabs.ResourcesTabCtrlChange(index);
    SyncTabs();
  });

  FCitingBtn->setObjectName("CitingBtn");
  FCitingBtn->setIcon(VekIcon("citing"));
  FCitingBtn->setIconSize(QSize(14, 14));
  FCitingBtn->setToolTip("Items citing this passage");
  FCitingBtn->setAutoRaise(true);
  FCitingBtn->setFixedSize(16, 16);
  FCitingBtn->setVisible(false);
  FCitingBtn->setEnabled(false);
  connect(FCitingBtn, &QToolButton::clicked, this, [this] { CitingBtnClick(); });
  FCitingMenu->setTitle("Items citing this passage");
  for (QTabBar* bar : {FMappingsTabCtrl, FDisplaysTabCtrl, FResourcesTabCtrl}) {
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this,
            [this, bar](const QPoint& pos) { ShowTabsMenu(bar->mapToGlobal(pos)); });
  }

  // Side by Side: a toggle apart from the two view buttons, the same state as
  // the action that the tab rows' menu and the shortcut use.
  FSideBySideBtn->setAutoExclusive(false);
  FSideBySideBtn->setVisible(false);
  FSideBySideAction->setObjectName("SideBySideAction");
  FSideBySideAction->setCheckable(true);
  FSideBySideAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backslash));
  FSideBySideAction->setShortcutContext(Qt::WindowShortcut);
  FSideBySideAction->setToolTip("Side by Side");
  connect(FSideBySideBtn, &QToolButton::clicked, this, [this](bool on) { SetSideBySide(on); });
  connect(FSideBySideAction, &QAction::triggered, this, [this](bool on) { SetSideBySide(on); });
  setMinimumSize(120, 80);
}

TResDispFrame::~TResDispFrame() {
  // The tabs' logic must not navigate a browser that is going; the right
  // side goes before the logic it refers to.
  FTabs.SetBrowser(nullptr);
  delete FSideView;
}

void TResDispFrame::SetPacket(std::unique_ptr<TVekDisplayPacket> packet) {
  FTabs.SetPacket(std::move(packet));
  SyncTabs();
  FillRawView();
  ShowSide();
}

void TResDispFrame::Refresh() {
  FTabs.Refresh();
  SyncTabs();
}

void TResDispFrame::SetDefaultResource(const std::string& fileName) {
  FTabs.SetDefaultResource(fileName);
  SyncTabs();
  FSide.SetDefaultResource(fileName);
  ShowSide();
}

void TResDispFrame::SetFontName(const std::string& name) {
  FFontName = name;
  QFont f = font();
  f.setFamily(QString::fromStdString(name));
  for (QTabBar* bar : {FMappingsTabCtrl, FDisplaysTabCtrl, FResourcesTabCtrl}) bar->setFont(f);
  if (FSideView) FSideView->SetFontName(name);
}

bool TResDispFrame::BrowserPanelVisible() const { return FStack->currentWidget() == FSideSplitter; }

void TResDispFrame::SyncTabs() {
  const std::pair<QTabBar*, const TVekResourceTabs::TRow*> rows[] = {
      {FMappingsTabCtrl, &FTabs.Mappings()},
      {FDisplaysTabCtrl, &FTabs.Displays()},
      {FResourcesTabCtrl, &FTabs.Resources()}};
  for (const auto& [bar, row] : rows) {
    const QSignalBlocker block(bar);
    // Only a row whose tabs changed is rebuilt, so a pick keeps its row still.
    bool same = bar->count() == row->Count();
    for (int i = 0; same && i < row->Count(); ++i) {
      same = bar->tabText(i) == VekToQ(row->Tab(i).Caption);
    }
    if (!same) {
      while (bar->count() > 0) bar->removeTab(bar->count() - 1);
      for (int i = 0; i < row->Count(); ++i) bar->addTab(VekToQ(row->Tab(i).Caption));
    }
    // Tabs of the same captions may stand for other elements now.
    for (int i = 0; i < row->Count(); ++i) {
      bar->setTabToolTip(
          i, VekToQ(row->Tab(i).Object->getAttribute(bar == FResourcesTabCtrl ? u"href" : u"uid")));
    }
    bar->setCurrentIndex(row->TabIndex());
    bar->setVisible(row->Count() > 0);
  }
}

void TResDispFrame::FillRawView() {
  FRawModel->clear();
  // The lines come in pre-order with their depths; a stack of the open
  // parents places each below its own.
  std::vector<QStandardItem*> parents;
  for (const TVekRawLine& line : FTabs.RawLines()) {
    auto* item = new QStandardItem(VekToQ(line.Text));
    item->setForeground(Qt::black);
    parents.resize(static_cast<std::size_t>(line.Depth));
    if (parents.empty()) {
      FRawModel->appendRow(item);
    } else {
      parents.back()->appendRow(item);
    }
    parents.push_back(item);
  }
  FVailDisplay->expandAll();
}

void TResDispFrame::SetPassageUrns(std::vector<std::u16string> urns) {
  FPassageUrns = std::move(urns);
  FillCitingMenu();
}

void TResDispFrame::SetOnItemsCiting(TItemsCitingEvent handler) {
  FOnItemsCiting = std::move(handler);
  FCitingBtn->setVisible(static_cast<bool>(FOnItemsCiting));
  FillCitingMenu();
}

void TResDispFrame::DoItemsCiting(const std::u16string& urn) {
  if (FOnItemsCiting) FOnItemsCiting(*this, urn);
}

void TResDispFrame::FillCitingMenu() {
  // The chosen entry may bring a new item (and so a new menu) while its own
  // signal runs: the old entries go once control is back in the event loop.
  for (QAction* action : FCitingMenu->actions()) {
    FCitingMenu->removeAction(action);
    action->deleteLater();
  }
  FCitingBtn->setEnabled(FOnItemsCiting && !FPassageUrns.empty());
  if (!FOnItemsCiting) return;
  for (const std::u16string& urn : FPassageUrns) {
    const QString text = FPassageUrns.size() == 1 ? QString("Items citing this passage")
                                                  : QString("Items citing %1").arg(VekToQ(urn));
    connect(FCitingMenu->addAction(text), &QAction::triggered, this,
            [this, urn] { DoItemsCiting(urn); });
  }
}

void TResDispFrame::CitingBtnClick() {
  if (FPassageUrns.size() == 1) {
    DoItemsCiting(FPassageUrns.front());
  } else if (!FPassageUrns.empty()) {
    FCitingMenu->popup(FCitingBtn->mapToGlobal(QPoint(0, FCitingBtn->height())));
  }
}

QMenu* TResDispFrame::TabsMenu() {
  FTabsMenu->clear();
  if (FSideBySideAvailable) FTabsMenu->addAction(FSideBySideAction);
  if (!FCitingMenu->isEmpty()) {
    if (!FTabsMenu->isEmpty()) FTabsMenu->addSeparator();
    FTabsMenu->addActions(FCitingMenu->actions());
  }
  return FTabsMenu;
}

void TResDispFrame::ShowTabsMenu(const QPoint& globalPos) {
  if (TabsMenu()->isEmpty()) return;
  FTabsMenu->popup(globalPos);
}

void TResDispFrame::SetSideBySideAvailable(bool value) {
  if (value == FSideBySideAvailable) return;
  if (!value) SetSideBySide(false);
  FSideBySideAvailable = value;
  FSideBySideBtn->setVisible(value);
  if (value) {
    addAction(FSideBySideAction);
  } else {
    removeAction(FSideBySideAction);
  }
}

void TResDispFrame::SetSideBySide(bool value) {
  value = value && FSideBySideAvailable;
  FSideBySideBtn->setChecked(value);
  FSideBySideAction->setChecked(value);
  if (value == FSideBySide) return;
  if (!value) FSideSplit = SideBySideSplit();
  FSideBySide = value;
  if (value && !FSideView) {
    FSideView = new TVekSideBySideView(FSide, *FBrowser);
    FSideView->SetFontName(FFontName);
    FSideSplitter->addWidget(FSideView);
  }
  if (FSideView) FSideView->setVisible(value);
  if (value) {
    SetSideBySideSplit(FSideSplit);
    FStack->setCurrentWidget(FSideSplitter);
    FShowBrowserBtn->setChecked(true);
    ShowSide();
  }
}

int TResDispFrame::SideBySideSplit() const {
  if (!FSideBySide) return FSideSplit;
  const QList<int> sizes = FSideSplitter->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  return total > 0 ? static_cast<int>(1000LL * sizes.value(0) / total) : FSideSplit;
}

void TResDispFrame::SetSideBySideSplit(int perMille) {
  FSideSplit = std::clamp(perMille, 1, 999);
  // The splitter shares out its width by the weight of these sizes, also
  // before it has a width of its own.
  if (FSideBySide) FSideSplitter->setSizes({FSideSplit, 1000 - FSideSplit});
}

void TResDispFrame::ShowSide() {
  // While the view is off the right side neither loads nor follows.
  if (!FSideBySide || !FSideView) return;
  FSideView->ShowPacket(FTabs.Packet(), FTabs.Resources().Current());
}
