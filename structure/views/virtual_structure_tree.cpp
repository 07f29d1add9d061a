#include "structure/views/virtual_structure_tree.h"

#include <QHeaderView>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "structure/model/structure_editors.h"
#include "structure/model/structure_observer.h"
#include "structure/views/file_desc_disp_frame.h"
#include "structure/views/structure_item_model.h"
#include "structure/views/structure_tree_view.h"

// Keeps the widget in step with the model. Registered after the item
// model, so it runs once the view has taken each change.
class TVekVirtualStructureTree::TObserver : public TVekStructureObserver {
 public:
  explicit TObserver(TVekVirtualStructureTree* tree) : FTree(tree) {}

  void ModelReset(TVekStructureModel& model) override {
    FTree->FTreeView->expandAll();
    FTree->FInfoView->ShowFileDesc(model.FileDesc());
    FTree->ShowFocus();
  }
  void ItemInserted(TVekStructureModel&, TVekStructureItem*) override { FTree->ShowFocus(); }
  void ItemRemoved(TVekStructureModel&, TVekStructureItem*, int) override { FTree->ShowFocus(); }
  void ItemMoved(TVekStructureModel&, TVekStructureItem* item) override {
    FTree->ShowFocus();
    // A moved item stays in sight.
    QModelIndex index = FTree->FItemModel->IndexOf(item);
    FTree->FTreeView->scrollTo(index, QAbstractItemView::PositionAtCenter);
  }
  void FileDescReplaced(TVekStructureModel& model) override {
    FTree->FInfoView->ShowFileDesc(model.FileDesc());
    FTree->DoInfoEdited(model.FileDesc());
  }
  void ItemReplaced(TVekStructureModel&, TVekStructureItem* item, TdomElement*) override {
    FTree->DoItemEdited(item->Element());
  }
  void FocusChanged(TVekStructureModel&) override {
    FTree->ShowFocus();
    FTree->DoFocusChanged();
  }
  void ModifiedChanged(TVekStructureModel&) override { FTree->DoModifiedChanged(); }
  void HistoryChanged(TVekStructureModel&) override {
    if (FTree->OnHistoryChanged) FTree->OnHistoryChanged(*FTree);
  }

 private:
  TVekVirtualStructureTree* FTree;
};

TVekVirtualStructureTree::TVekVirtualStructureTree(QWidget* parent)
    : TVekVirtualStructureTree(std::make_unique<TVekStructureModel>(), parent) {}

TVekVirtualStructureTree::TVekVirtualStructureTree(std::unique_ptr<TVekStructureModel> model,
                                                   QWidget* parent)
    : QWidget(parent),
      FModel(model ? std::move(model) : std::make_unique<TVekStructureModel>()),
      FStack(new QStackedWidget(this)),
      FTreeView(new TVekStructureTreeView(FModel.get(), FStack)),
      FInfoView(new TFileDescDispFrame(FStack)) {
  setObjectName("VirtualStructureTree");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FStack);
  FStack->addWidget(FTreeView);
  FStack->addWidget(FInfoView);

  FItemModel = new TVekStructureItemModel(FModel.get(), this);
  FObserver = std::make_unique<TObserver>(this);
  FModel->AddObserver(FObserver.get());

  FTreeView->setObjectName("StructureItemTree");
  FTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
  FTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTreeView->setAutoScroll(false);
  FTreeView->setModel(FItemModel);
  connect(FTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (FSyncing || FItemModel->Changing()) return;
            FSyncing = true;
            FModel->SetFocusedItem(FItemModel->ItemOf(current));
            FSyncing = false;
          });

  FDisplayFontName.clear();
  SetDisplayFontName("MS Sans Serif");
  SetLanguage(iso639_en);
  SetShowInfo(false);
}

TVekVirtualStructureTree::~TVekVirtualStructureTree() {
  FModel->RemoveObserver(FObserver.get());
  // The view goes before the model it shows.
  FTreeView->setModel(nullptr);
  delete FItemModel;
  FItemModel = nullptr;
}

void TVekVirtualStructureTree::ShowLoadedModel() {
  // What the model's reset and its focus change give the tree.
  FObserver->ModelReset(*FModel);
  FObserver->FocusChanged(*FModel);
}

void TVekVirtualStructureTree::LoadFromDocument(TdomDocument* document) {
  FModel->LoadFromDocument(document);
}

void TVekVirtualStructureTree::SetAuthor(const std::u16string& text) { FModel->SetAuthor(text); }

void TVekVirtualStructureTree::FocusItem(TVekStructureItem* item) {
  FModel->SetFocusedItem(item);
  ScrollToFocus();
}

void TVekVirtualStructureTree::ShowFocus() {
  if (FSyncing || !FItemModel) return;
  TVekStructureItem* item = FModel->FocusedItem();
  if (item && !item->Attached()) item = nullptr;
  QModelIndex index = FItemModel->IndexOf(item);
  // An item that gets the focus is shown: its ancestors open up.
  for (TVekStructureItem* p = item ? item->Parent() : nullptr; p; p = p->Parent()) {
    QModelIndex parentIndex = FItemModel->IndexOf(p);
    if (!FTreeView->isExpanded(parentIndex)) FTreeView->expand(parentIndex);
  }
  FSyncing = true;
  FTreeView->selectionModel()->setCurrentIndex(
      index, index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
  FSyncing = false;
}

void TVekVirtualStructureTree::ScrollToFocus() {
  QModelIndex index = FItemModel->IndexOf(FModel->FocusedItem());
  if (index.isValid()) FTreeView->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TVekVirtualStructureTree::SetDisplayFontName(const std::string& name) {
  if (name == FDisplayFontName) return;
  FDisplayFontName = name;
  QFont font = FTreeView->font();
  font.setFamily(QString::fromStdString(name));
  FTreeView->setFont(font);
  FInfoView->SetDisplayFontName(name);
}

void TVekVirtualStructureTree::AddItem() {
  if (CanAddItem()) VekAddItemAndEdit(*FModel, FEditors, FDisplayFontName);
}

void TVekVirtualStructureTree::EditItem() {
  if (FEditors) VekEditFocusedItem(*FModel, *FEditors, FDisplayFontName);
}

void TVekVirtualStructureTree::EditInfo() {
  if (FEditors) VekEditInfo(*FModel, *FEditors, FDisplayFontName);
}

TIso639LanguageCode TVekVirtualStructureTree::Language() const { return FInfoView->Language(); }

void TVekVirtualStructureTree::SetLanguage(TIso639LanguageCode language) {
  FInfoView->SetLanguage(language);
}

bool TVekVirtualStructureTree::ShowInfo() const { return FStack->currentWidget() == FInfoView; }

void TVekVirtualStructureTree::SetShowInfo(bool value) {
  if (value) FInfoView->ShowFileDesc(FModel->FileDesc());
  FStack->setCurrentWidget(value ? static_cast<QWidget*>(FInfoView) : FTreeView);
}

void TVekVirtualStructureTree::DoFocusChanged() {
  if (OnFocusChanged) OnFocusChanged(*this);
}

void TVekVirtualStructureTree::DoInfoEdited(TdomElement* element) {
  if (OnInfoEdited) OnInfoEdited(*this, element);
}

void TVekVirtualStructureTree::DoItemEdited(TdomElement* element) {
  if (OnItemEdited) OnItemEdited(*this, element);
}

void TVekVirtualStructureTree::DoModifiedChanged() {
  if (OnModifiedChanged) OnModifiedChanged(*this);
}
