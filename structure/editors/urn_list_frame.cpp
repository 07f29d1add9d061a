#include "structure/editors/urn_list_frame.h"

#include <QHeaderView>
#include <QToolBar>
#include <QVBoxLayout>

#include "structure/editors/editor_text.h"

// The model over the list.

TWideStringListModel::TWideStringListModel(TdomWideStringList& list, QObject* parent)
    : QAbstractListModel(parent), FList(list) {
  // Changes made by others (the dialogs filling the list) reset the rows.
  FList.OnChange = [this](TdomWideStringList&) {
    if (FOwnChange) return;
    beginResetModel();
    endResetModel();
  };
}

TWideStringListModel::~TWideStringListModel() { FList.OnChange = nullptr; }

void TWideStringListModel::InsertString(int row, const std::u16string& text) {
  FOwnChange = true;
  beginInsertRows(QModelIndex(), row, row);
  FList.Insert(row, text);
  endInsertRows();
  FOwnChange = false;
}

void TWideStringListModel::DeleteString(int row) {
  FOwnChange = true;
  beginRemoveRows(QModelIndex(), row, row);
  FList.Delete(row);
  endRemoveRows();
  FOwnChange = false;
}

void TWideStringListModel::ExchangeStrings(int i, int j) {
  FOwnChange = true;
  FList.Exchange(i, j);
  FOwnChange = false;
  emit dataChanged(index(i), index(i));
  emit dataChanged(index(j), index(j));
}

int TWideStringListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FList.Count();
}

QVariant TWideStringListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  if (index.row() >= FList.Count()) return QStringLiteral("Overflow Error");
  return VekToQ(FList.Get(index.row()));
}

Qt::ItemFlags TWideStringListModel::flags(const QModelIndex& index) const {
  return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

bool TWideStringListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || index.row() >= FList.Count()) return false;
  FOwnChange = true;
  FList.Put(index.row(), VekWideFromQ(value.toString()));
  FOwnChange = false;
  emit dataChanged(index, index);
  return true;
}

// The list view.

TVirtualWideStringList::TVirtualWideStringList(QWidget* parent)
    : TEditingTreeView(parent), FModel(new TWideStringListModel(FList, this)) {
  setModel(FModel);
  setItemDelegate(new vek_editors::TInPlaceEditDelegate(this, true));
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setIndentation(0);
  setUniformRowHeights(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::SelectedClicked);
}

TVirtualWideStringList::~TVirtualWideStringList() {
  setModel(nullptr);
  delete FModel;
}

// The frame.

TUrnListFrame::TUrnListFrame(QWidget* parent)
    : QWidget(parent), FToolBar(new QToolBar(this)), FListView(new TVirtualWideStringList(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  FActions = vek_editors::AddListEditActions(
      FToolBar, this, [this] { UpActionExecute(); }, [this] { DownActionExecute(); },
      [this] { AddActionExecute(); }, [this] { DeleteActionExecute(); });
  FEditAction = vek_editors::MakeToolAction(this, "edit", tr("Edit"), tr("Edit item"));
  FToolBar->addAction(FEditAction);
  layout->addWidget(FToolBar);
  FListView->setObjectName("VirtualWideStringList");
  layout->addWidget(FListView, 1);

  connect(FEditAction, &QAction::triggered, this, [this] { EditActionExecute(); });
  QAbstractItemModel* model = FListView->ListModel();
  connect(FListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { UpdateActions(); });
  connect(model, &QAbstractItemModel::rowsInserted, this, [this] { UpdateActions(); });
  connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { UpdateActions(); });
  connect(model, &QAbstractItemModel::modelReset, this, [this] { UpdateActions(); });
  UpdateActions();
}

void TUrnListFrame::SetDisplayFontName(const std::string& name) {
  vek_editors::ApplyDisplayFont(FListView, name);
}

void TUrnListFrame::UpdateActions() {
  const int row = FocusedRow();
  FActions.Update(row, UrnList().Count());
  FEditAction->setEnabled(row >= 0);
}

void TUrnListFrame::DoCountLimit() {
  if (OnCountLimit) OnCountLimit(*this);
}

void TUrnListFrame::AddActionExecute() {
  FListView->EndEditing();
  if (FMaxCount > 0 && UrnList().Count() >= FMaxCount) {
    DoCountLimit();
    return;
  }
  const int focused = FocusedRow();
  const int row = focused >= 0 ? focused + 1 : UrnList().Count();
  FListView->ListModel()->InsertString(row, std::u16string());
  FocusRow(row);
  EditActionExecute();
}

void TUrnListFrame::EditActionExecute() {
  const int row = FocusedRow();
  if (row < 0) return;
  FListView->setFocus();
  FListView->edit(FListView->ListModel()->index(row));
}

void TUrnListFrame::DeleteActionExecute() {
  FListView->EndEditing();
  const int focused = FocusedRow();
  if (focused < 0) return;
  FListView->ListModel()->DeleteString(focused);
  // The following string moves into the place; after the last, its predecessor.
  FocusRow(std::min(focused, UrnList().Count() - 1));
}

void TUrnListFrame::UpActionExecute() {
  FListView->EndEditing();
  const int focused = FocusedRow();
  if (focused <= 0) return;
  FListView->ListModel()->ExchangeStrings(focused, focused - 1);
  FocusRow(focused - 1);
}

void TUrnListFrame::DownActionExecute() {
  FListView->EndEditing();
  const int focused = FocusedRow();
  if (focused < 0 || focused + 1 >= UrnList().Count()) return;
  FListView->ListModel()->ExchangeStrings(focused, focused + 1);
  FocusRow(focused + 1);
}
