#include "mapping/catalog_dialog.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "mapping/mapping_catalog_view.h"

namespace {

QPushButton* Button(QAction* action, QWidget* parent, const char* name) {
  auto* button = new QPushButton(action->text(), parent);
  button->setObjectName(name);
  button->setFixedSize(75, 25);
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  QObject::connect(action, &QAction::changed, button,
                   [button, action] { button->setEnabled(action->isEnabled()); });
  return button;
}

// The busy cursor while files are read, restored also when reading raises.
class TBusyCursor {
 public:
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace

TCatalogDialog::TCatalogDialog(TCatalogDialogLogic& logic, QWidget* parent)
    : QDialog(parent), FLogic(logic) {
  setWindowTitle("Mapping Catalogs");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(725, 455);

  FAddFileAction = new QAction("Add File...", this);
  FAddFileAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  FAddFileAction->setToolTip("Open");
  FAddFileAction->setStatusTip("Opens an existing file");
  FDeleteAction = new QAction("Delete Entry", this);
  FUndoAllAction = new QAction("Undo All", this);
  addAction(FAddFileAction);
  connect(FAddFileAction, &QAction::triggered, this, [this] { AddFileActionExecute(); });
  connect(FDeleteAction, &QAction::triggered, this, [this] { DeleteActionExecute(); });
  connect(FUndoAllAction, &QAction::triggered, this, [this] { UndoAllActionExecute(); });

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName("Splitter1");
  FPageControl = new QTabWidget(splitter);
  FPageControl->setObjectName("PageControl1");
  const struct {
    TCatalogDialogLogic::TPage Page;
    const char* Sheet;
    const char* View;
    const char* Caption;
  } pages[] = {
      {TCatalogDialogLogic::pgDisplay, "DisplayMappingTabSheet", "DisplayMappingCatalogView",
       "Display Mapping Catalog"},
      {TCatalogDialogLogic::pgResolve, "ResolveMappingTabSheet", "ResolveMappingCatalogView",
       "Resolve Mapping Catalog"},
      {TCatalogDialogLogic::pgInfo, "InfoFilesTabSheet", "InfoFilesCatalogView",
       "Info Files Catalog"},
  };
  for (const auto& p : pages) {
    auto* view = new TVekMappingCatalogView(FLogic.View(p.Page));
    view->setObjectName(p.View);
    FViews[p.Page] = view;
    FPageControl->addTab(view, p.Caption);
    FPageControl->widget(FPageControl->count() - 1)->setProperty("sheetName", p.Sheet);
    connect(view, &TVekMappingCatalogView::FocusChanged, this, [this] { UpdateActions(); });
  }
  FPageControl->setCurrentIndex(0);
  connect(FPageControl, &QTabWidget::currentChanged, this, [this] { UpdateActions(); });
  FStatusMemo = new QPlainTextEdit(splitter);
  FStatusMemo->setObjectName("StatusMemo");
  FStatusMemo->setReadOnly(true);
  FStatusMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  splitter->addWidget(FPageControl);
  splitter->addWidget(FStatusMemo);
  splitter->setSizes({297, 120});
  splitter->setStretchFactor(0, 1);

  auto* panel = new QWidget(this);
  panel->setObjectName("Panel1");
  panel->setFixedHeight(30);
  auto* buttons = new QHBoxLayout(panel);
  buttons->setContentsMargins(4, 2, 4, 2);
  buttons->addWidget(Button(FAddFileAction, panel, "AddFileBtn"));
  buttons->addWidget(Button(FDeleteAction, panel, "DeleteBtn"));
  buttons->addWidget(Button(FUndoAllAction, panel, "UndoAllBtn"));
  buttons->addStretch(1);
  auto* cancel = new QPushButton("Cancel", panel);
  cancel->setObjectName("CancelBtn");
  cancel->setFixedSize(75, 25);
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* ok = new QPushButton("OK", panel);
  ok->setObjectName("OKBtn");
  ok->setFixedSize(75, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(cancel);
  buttons->addWidget(ok);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(splitter, 1);
  layout->addWidget(panel);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = geometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
  ShowStatus();
  UpdateActions();
}

TCatalogDialogLogic::TPage TCatalogDialog::CurrentPage() const {
  return static_cast<TCatalogDialogLogic::TPage>(std::max(0, FPageControl->currentIndex()));
}

void TCatalogDialog::UpdateActions() {
  FDeleteAction->setEnabled(FLogic.DeleteEnabled(CurrentPage()));
  FUndoAllAction->setEnabled(FLogic.UndoAllEnabled());
}

void TCatalogDialog::ShowStatus() {
  QStringList lines;
  for (const std::string& line : FLogic.StatusLines()) lines << QString::fromStdString(line);
  FStatusMemo->setPlainText(lines.join('\n'));
  FStatusMemo->moveCursor(QTextCursor::End);
}

void TCatalogDialog::RebuildViews() {
  for (TVekMappingCatalogView* view : FViews) view->Rebuild();
}

std::vector<std::string> TCatalogDialog::ChooseFiles() {
  if (SelectFiles) return SelectFiles();
  QFileDialog dialog(this, "Open");
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setNameFilters({"XML files (*.xml)", "All files (*)"});
  dialog.selectFile(QString());
  std::vector<std::string> files;
  if (dialog.exec() == QDialog::Accepted) {
    for (const QString& name : dialog.selectedFiles()) files.push_back(name.toStdString());
  }
  return files;
}

void TCatalogDialog::AddFileActionExecute() {
  const std::vector<std::string> files = ChooseFiles();
  if (files.empty()) return;
  {
    TBusyCursor busy;
    FLogic.AddFiles(files);
  }
  RebuildViews();
  ShowStatus();
  UpdateActions();
}

void TCatalogDialog::DeleteActionExecute() {
  const TCatalogDialogLogic::TPage page = CurrentPage();
  if (!FLogic.DeleteEnabled(page)) return;
  FLogic.DeleteEntry(page);
  FViews[page]->Rebuild();
  ShowStatus();
  UpdateActions();
}

void TCatalogDialog::UndoAllActionExecute() {
  if (!FLogic.UndoAllEnabled()) return;
  FLogic.UndoAll();
  RebuildViews();
  ShowStatus();
  UpdateActions();
}

bool TQtCatalogDialogs::EditCatalogs(TCatalogDialogLogic& dialog, const std::string& caption) {
  TCatalogDialog window(dialog, FParent);
  window.setWindowTitle(QString::fromStdString(caption));
  return window.exec() == QDialog::Accepted;
}
