#pragma once
// The item model the structure tree view shows a structure model through: one column of
// captions; every index points at its TVekStructureItem, so the view asks
// for what it draws and nothing is made per item. Every change of the
// structure model reaches the view as the matching insert, remove, move or
// data change.

#include <QAbstractItemModel>

#include "structure/model/structure_observer.h"

class TVekStructureItem;
class TVekStructureModel;

class TVekStructureItemModel : public QAbstractItemModel, public TVekStructureObserver {
  Q_OBJECT

 public:
  explicit TVekStructureItemModel(TVekStructureModel* model, QObject* parent = nullptr);
  ~TVekStructureItemModel() override;

  TVekStructureModel* StructureModel() const { return FModel; }
  // The index of item (invalid for none or the root) and the reverse.
  QModelIndex IndexOf(const TVekStructureItem* item) const;
  TVekStructureItem* ItemOf(const QModelIndex& index) const;
  // True from the start to the end of a change of the structure model, when
  // the view's own reactions (a new current index) are not the user's.
  bool Changing() const { return FChanging; }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // An item without sub-items says so (Qt::ItemNeverHasChildren, asked
  // afresh each time): expanding the whole tree then stores no expanded
  // state for the leaves, which would otherwise be persistent indexes that
  // every insert, remove and move has to visit.
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void ModelAboutToBeReset(TVekStructureModel&) override;
  void ModelReset(TVekStructureModel&) override;
  void ItemAboutToBeInserted(TVekStructureModel&, TVekStructureItem* parent, int row) override;
  void ItemInserted(TVekStructureModel&, TVekStructureItem* item) override;
  void ItemAboutToBeRemoved(TVekStructureModel&, TVekStructureItem* item) override;
  void ItemRemoved(TVekStructureModel&, TVekStructureItem* parent, int row) override;
  void ItemAboutToBeMoved(TVekStructureModel&, TVekStructureItem* item,
                          TVekStructureItem* newParent, int destinationRow) override;
  void ItemMoved(TVekStructureModel&, TVekStructureItem* item) override;
  void ItemReplaced(TVekStructureModel&, TVekStructureItem* item, TdomElement* oldElement) override;

 private:
  QModelIndex ParentIndexOf(const TVekStructureItem* item) const;

  TVekStructureModel* FModel;
  bool FChanging = false;
};
