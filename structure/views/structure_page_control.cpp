#include "structure/views/structure_page_control.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "structure/model/structure_vocabulary.h"
#include "structure/views/structure_tree_view.h"
#include "structure/views/virtual_structure_tree.h"
#include "xml/dom/document.h"

namespace {

// Tab texts treat "&" as a mnemonic mark; a caption shows as written.
QString TabText(const QString& caption) {
  QString text = caption;
  return text.replace('&', "&&");
}

}  // namespace

TVekStructurePageControl::TVekStructurePageControl(QWidget* parent)
    : QWidget(parent),
      FTabs(new QTabWidget(this)),
      FUndoAction(new QAction(tr("&Undo"), this)),
      FRedoAction(new QAction(tr("&Redo"), this)) {
  setObjectName("StructurePageControl");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTabs);
  FTabs->setDocumentMode(true);
  FTabs->tabBar()->installEventFilter(this);
  FTabs->installEventFilter(this);
  connect(FTabs, &QTabWidget::currentChanged, this, [this](int) {
    UpdateUndoActions();
    if (!FProgrammatic && OnChange) OnChange(*this);
  });
  FUndoAction->setObjectName("StructureUndo");
  FUndoAction->setShortcut(QKeySequence::Undo);
  FRedoAction->setObjectName("StructureRedo");
  FRedoAction->setShortcut(QKeySequence::Redo);
  connect(FUndoAction, &QAction::triggered, this, [this] { Undo(); });
  connect(FRedoAction, &QAction::triggered, this, [this] { Redo(); });
  UpdateUndoActions();
}

TVekStructurePageControl::~TVekStructurePageControl() {
  // The trees' handlers point here; they go first.
  FProgrammatic = true;
  while (FTabs->count() > 0) {
    QWidget* page = FTabs->widget(0);
    FTabs->removeTab(0);
    delete page;
  }
}

bool TVekStructurePageControl::eventFilter(QObject* watched, QEvent* event) {
  if (!OnChanging || FTabs->count() < 2) return QWidget::eventFilter(watched, event);
  bool asks = false;
  if (watched == FTabs->tabBar()) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      int tab = FTabs->tabBar()->tabAt(mouse->position().toPoint());
      asks = mouse->button() == Qt::LeftButton && tab >= 0 && tab != FTabs->currentIndex();
    } else if (event->type() == QEvent::Wheel) {
      asks = true;
    } else if (event->type() == QEvent::KeyPress) {
      int key = static_cast<QKeyEvent*>(event)->key();
      asks = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
             key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_End;
    }
  } else if (watched == FTabs && event->type() == QEvent::KeyPress) {
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    int key = keyEvent->key();
    asks = (keyEvent->modifiers() & Qt::ControlModifier) &&
           (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown);
  }
  if (asks) {
    bool allow = true;
    OnChanging(*this, allow);
    if (!allow) return true;
  }
  return QWidget::eventFilter(watched, event);
}

int TVekStructurePageControl::PageCount() const { return FTabs->count(); }

int TVekStructurePageControl::ActivePageIndex() const { return FTabs->currentIndex(); }

void TVekStructurePageControl::SetActivePageIndex(int i) {
  if (i < 0 || i >= PageCount()) return;
  FProgrammatic = true;
  FTabs->setCurrentIndex(i);
  FProgrammatic = false;
}

TVekVirtualStructureTree* TVekStructurePageControl::Tree(int i) const {
  if (i < 0 || i >= PageCount()) return nullptr;
  return qobject_cast<TVekVirtualStructureTree*>(FTabs->widget(i));
}

TVekStructureModel* TVekStructurePageControl::Model(int i) const {
  TVekVirtualStructureTree* tree = Tree(i);
  return tree ? &tree->Model() : nullptr;
}

int TVekStructurePageControl::IndexOfTree(const TVekVirtualStructureTree* tree) const {
  if (!tree) return -1;
  for (int i = 0; i < PageCount(); ++i) {
    if (Tree(i) == tree) return i;
  }
  return -1;
}

int TVekStructurePageControl::IndexOfModel(const TVekStructureModel* model) const {
  if (!model) return -1;
  for (int i = 0; i < PageCount(); ++i) {
    if (Model(i) == model) return i;
  }
  return -1;
}

bool TVekStructurePageControl::FocusItem(TVekStructureItem* item) {
  const int index = item && item->Attached() ? IndexOfModel(item->Model()) : -1;
  if (index < 0) return false;
  SetActivePageIndex(index);
  Tree(index)->FocusItem(item);
  return true;
}

bool TVekStructurePageControl::Modified(int i) const {
  TVekVirtualStructureTree* tree = Tree(i);
  return tree && tree->Modified();
}

void TVekStructurePageControl::SetModified(int i, bool flag) {
  if (TVekVirtualStructureTree* tree = Tree(i)) tree->SetModified(flag);
}

int TVekStructurePageControl::ModifiedCount() const {
  int count = 0;
  for (int i = 0; i < PageCount(); ++i) count += Modified(i) ? 1 : 0;
  return count;
}

std::u16string TVekStructurePageControl::SystemId(int i) const {
  TVekVirtualStructureTree* tree = Tree(i);
  return tree ? tree->SystemId() : std::u16string();
}

void TVekStructurePageControl::SetSystemId(int i, const std::u16string& uri) {
  if (TVekVirtualStructureTree* tree = Tree(i)) tree->SetSystemId(uri);
}

std::u16string TVekStructurePageControl::Author(int i) const {
  TVekVirtualStructureTree* tree = Tree(i);
  return tree ? tree->GetAuthor() : std::u16string();
}

void TVekStructurePageControl::SetAuthor(int i, const std::u16string& text) {
  if (TVekVirtualStructureTree* tree = Tree(i)) tree->SetAuthor(text);
}

TVekDisplayPriorityList* TVekStructurePageControl::DisplayPriorityList(int i) const {
  TVekVirtualStructureTree* tree = Tree(i);
  return tree ? &tree->DisplayPriorityList() : nullptr;
}

TdomElement* TVekStructurePageControl::FocusedElement(int i) const {
  TVekVirtualStructureTree* tree = Tree(i);
  return tree ? tree->FocusedElement() : nullptr;
}

std::string TVekStructurePageControl::GetXml(int i) const {
  TVekVirtualStructureTree* tree = Tree(i);
  return tree ? tree->GetXml() : std::string();
}

std::u16string TVekStructurePageControl::GetXmlWide(int i) const {
  TVekVirtualStructureTree* tree = Tree(i);
  return tree ? tree->GetXmlWide() : std::u16string();
}

QString TVekStructurePageControl::TabCaption(int i) const {
  if (i < 0 || i >= PageCount()) return QString();
  return FTabs->tabBar()->tabData(i).toString();
}

void TVekStructurePageControl::SetTabCaption(int i, const std::u16string& caption) {
  const QString text = QString::fromStdU16String(caption);
  FTabs->tabBar()->setTabData(i, text);
  FTabs->setTabText(i, TabText(text));
  FTabs->setTabToolTip(i, text);
}

bool TVekStructurePageControl::AddDocument(TVekOwnedDocument document) {
  if (!document) return false;
  return AddPage(nullptr, &document);
}

bool TVekStructurePageControl::AddModel(std::unique_ptr<TVekStructureModel> model) {
  if (!model) return false;
  return AddPage(std::move(model), nullptr);
}

bool TVekStructurePageControl::AddPage(std::unique_ptr<TVekStructureModel> loaded,
                                       TVekOwnedDocument* document) {
  const bool adopting = document != nullptr;
  const std::u16string systemId = !adopting ? loaded->SystemId()
                                  : document->Document->documentURI().empty()
                                      ? document->Document->systemId()
                                      : document->Document->documentURI();
  auto* tree = adopting ? new TVekVirtualStructureTree(FTabs)
                        : new TVekVirtualStructureTree(std::move(loaded), FTabs);
  tree->SetDisplayFontName(FDisplayFontName);
  tree->SetLanguage(FLanguage);
  tree->SetShowInfo(FShowInfo);
  tree->SetEditors(FEditors);
  tree->SetSystemId(systemId);
  ConnectTree(tree);
  FProgrammatic = true;
  const int index = FTabs->addTab(tree, QString());
  FTabs->setCurrentIndex(index);
  FProgrammatic = false;
  if (adopting) {
    tree->Model().AdoptDocument(std::move(*document));
  } else {
    tree->ShowLoadedModel();
  }
  SetTabCaption(IndexOfTree(tree), vekLabelTitle(tree->Model().FileDesc()));
  return true;
}

bool TVekStructurePageControl::ClosePage(int i) {
  const int count = PageCount();
  if (i < 0 || i >= count) return false;
  int active = ActivePageIndex();
  if (active > i) {
    --active;
  } else if (active == i && i == count - 1) {
    --active;
  }
  FProgrammatic = true;
  QWidget* page = FTabs->widget(i);
  FTabs->removeTab(i);
  delete page;
  if (active >= 0) FTabs->setCurrentIndex(active);
  FProgrammatic = false;
  UpdateUndoActions();
  return true;
}

void TVekStructurePageControl::SetDisplayFontName(const std::string& name) {
  if (name == FDisplayFontName) return;
  for (int i = 0; i < PageCount(); ++i) {
    if (TVekVirtualStructureTree* tree = Tree(i)) tree->SetDisplayFontName(name);
  }
  FDisplayFontName = name;
}

void TVekStructurePageControl::SetLanguage(TIso639LanguageCode language) {
  if (language == FLanguage) return;
  for (int i = 0; i < PageCount(); ++i) {
    if (TVekVirtualStructureTree* tree = Tree(i)) tree->SetLanguage(language);
  }
  FLanguage = language;
}

void TVekStructurePageControl::SetShowInfo(bool value) {
  if (value == FShowInfo) return;
  for (int i = 0; i < PageCount(); ++i) {
    if (TVekVirtualStructureTree* tree = Tree(i)) tree->SetShowInfo(value);
  }
  FShowInfo = value;
}

void TVekStructurePageControl::SetEditors(TVekStructureEditors* editors) {
  FEditors = editors;
  for (int i = 0; i < PageCount(); ++i) {
    if (TVekVirtualStructureTree* tree = Tree(i)) tree->SetEditors(editors);
  }
}

void TVekStructurePageControl::UpdateUndoActions() {
  TVekVirtualStructureTree* tree = ActiveTree();
  const std::string undo = tree ? tree->Model().UndoText() : std::string();
  const std::string redo = tree ? tree->Model().RedoText() : std::string();
  FUndoAction->setEnabled(!undo.empty());
  FUndoAction->setText(undo.empty() ? tr("&Undo")
                                    : tr("&Undo %1").arg(QString::fromStdString(undo)));
  FRedoAction->setEnabled(!redo.empty());
  FRedoAction->setText(redo.empty() ? tr("&Redo")
                                    : tr("&Redo %1").arg(QString::fromStdString(redo)));
}

void TVekStructurePageControl::ConnectTree(TVekVirtualStructureTree* tree) {
  tree->TreeView()->OnCopied = [this](const std::u16string& text) {
    if (OnCopied) OnCopied(text);
  };
  tree->OnHistoryChanged = [this](TVekVirtualStructureTree& sender) {
    if (&sender == ActiveTree()) UpdateUndoActions();
  };
  tree->OnFocusChanged = [this](TVekVirtualStructureTree& sender) {
    const int index = IndexOfTree(&sender);
    if (OnFocusChanged) OnFocusChanged(*this, index);
  };
  tree->OnInfoEdited = [this](TVekVirtualStructureTree& sender, TdomElement* fileDesc) {
    const int index = IndexOfTree(&sender);
    if (index >= 0) SetTabCaption(index, vekLabelTitle(fileDesc));
    if (OnInfoModified) OnInfoModified(*this, index);
  };
  tree->OnItemEdited = [this](TVekVirtualStructureTree& sender, TdomElement*) {
    const int index = IndexOfTree(&sender);
    if (OnItemModfied) OnItemModfied(*this, index);
  };
  tree->OnModifiedChanged = [this](TVekVirtualStructureTree& sender) {
    const int index = IndexOfTree(&sender);
    if (OnModifiedChanged) OnModifiedChanged(*this, index);
  };
}

#define VEK_ACTIVE_OPERATION(Name)                 \
  bool TVekStructurePageControl::Name() {          \
    TVekVirtualStructureTree* tree = ActiveTree(); \
    if (!tree) return false;                       \
    tree->Name();                                  \
    return true;                                   \
  }
#define VEK_ACTIVE_QUESTION(Name)                  \
  bool TVekStructurePageControl::Name() const {    \
    TVekVirtualStructureTree* tree = ActiveTree(); \
    return tree && tree->Name();                   \
  }

VEK_ACTIVE_OPERATION(AddItem)
VEK_ACTIVE_OPERATION(DeleteItem)
VEK_ACTIVE_OPERATION(MoveItemUp)
VEK_ACTIVE_OPERATION(MoveItemDown)
VEK_ACTIVE_OPERATION(IndentItem)
VEK_ACTIVE_OPERATION(PullOutItem)
VEK_ACTIVE_OPERATION(EditItem)
VEK_ACTIVE_OPERATION(EditInfo)
VEK_ACTIVE_OPERATION(Undo)
VEK_ACTIVE_OPERATION(Redo)
VEK_ACTIVE_QUESTION(CanAddItem)
VEK_ACTIVE_QUESTION(CanDeleteItem)
VEK_ACTIVE_QUESTION(CanMoveItemUp)
VEK_ACTIVE_QUESTION(CanMoveItemDown)
VEK_ACTIVE_QUESTION(CanIndentItem)
VEK_ACTIVE_QUESTION(CanPullOutItem)
VEK_ACTIVE_QUESTION(CanEditItem)
VEK_ACTIVE_QUESTION(CanUndo)
VEK_ACTIVE_QUESTION(CanRedo)
