#include "structure/views/structure_item_model.h"

#include "structure/model/structure_item.h"
#include "structure/model/structure_model.h"

TVekStructureItemModel::TVekStructureItemModel(TVekStructureModel* model, QObject* parent)
    : QAbstractItemModel(parent), FModel(model) {
  FModel->AddObserver(this);
}

TVekStructureItemModel::~TVekStructureItemModel() { FModel->RemoveObserver(this); }

QModelIndex TVekStructureItemModel::IndexOf(const TVekStructureItem* item) const {
  if (!item || item->IsRoot()) return {};
  return createIndex(item->Row(), 0, const_cast<TVekStructureItem*>(item));
}

TVekStructureItem* TVekStructureItemModel::ItemOf(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return nullptr;
  return static_cast<TVekStructureItem*>(index.internalPointer());
}

QModelIndex TVekStructureItemModel::ParentIndexOf(const TVekStructureItem* item) const {
  return IndexOf(item ? item->ParentOrRoot() : nullptr);
}

QModelIndex TVekStructureItemModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0) return {};
  const TVekStructureItem* owner = parent.isValid() ? ItemOf(parent) : FModel->Root();
  TVekStructureItem* child = owner ? owner->Child(row) : nullptr;
  return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex TVekStructureItemModel::parent(const QModelIndex& child) const {
  return ParentIndexOf(ItemOf(child));
}

int TVekStructureItemModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  const TVekStructureItem* owner = parent.isValid() ? ItemOf(parent) : FModel->Root();
  return owner ? owner->ChildCount() : 0;
}

int TVekStructureItemModel::columnCount(const QModelIndex&) const { return 1; }

bool TVekStructureItemModel::hasChildren(const QModelIndex& parent) const {
  return rowCount(parent) > 0;
}

QVariant TVekStructureItemModel::data(const QModelIndex& index, int role) const {
  const TVekStructureItem* item = ItemOf(index);
  if (!item) return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    return QString::fromStdU16String(item->Caption());
  }
  return {};
}

Qt::ItemFlags TVekStructureItemModel::flags(const QModelIndex& index) const {
  const TVekStructureItem* item = ItemOf(index);
  if (!item) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (item->ChildCount() == 0) flags |= Qt::ItemNeverHasChildren;
  return flags;
}

void TVekStructureItemModel::ModelAboutToBeReset(TVekStructureModel&) {
  FChanging = true;
  beginResetModel();
}

void TVekStructureItemModel::ModelReset(TVekStructureModel&) {
  endResetModel();
  FChanging = false;
}

void TVekStructureItemModel::ItemAboutToBeInserted(TVekStructureModel&, TVekStructureItem* parent,
                                                   int row) {
  FChanging = true;
  beginInsertRows(IndexOf(parent), row, row);
}

void TVekStructureItemModel::ItemInserted(TVekStructureModel&, TVekStructureItem*) {
  endInsertRows();
  FChanging = false;
}

void TVekStructureItemModel::ItemAboutToBeRemoved(TVekStructureModel&, TVekStructureItem* item) {
  FChanging = true;
  const int row = item->Row();
  beginRemoveRows(ParentIndexOf(item), row, row);
}

void TVekStructureItemModel::ItemRemoved(TVekStructureModel&, TVekStructureItem*, int) {
  endRemoveRows();
  FChanging = false;
}

void TVekStructureItemModel::ItemAboutToBeMoved(TVekStructureModel&, TVekStructureItem* item,
                                                TVekStructureItem* newParent, int destinationRow) {
  FChanging = true;
  const int row = item->Row();
  beginMoveRows(ParentIndexOf(item), row, row, IndexOf(newParent), destinationRow);
}

void TVekStructureItemModel::ItemMoved(TVekStructureModel&, TVekStructureItem*) {
  endMoveRows();
  FChanging = false;
}

void TVekStructureItemModel::ItemReplaced(TVekStructureModel&, TVekStructureItem* item,
                                          TdomElement*) {
  const QModelIndex index = IndexOf(item);
  emit dataChanged(index, index);
}
