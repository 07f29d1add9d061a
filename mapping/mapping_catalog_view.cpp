#include "mapping/mapping_catalog_view.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QString ToQ(const std::u16string& s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

constexpr int kSourceRole = Qt::UserRole + 1;
constexpr int kTargetRole = Qt::UserRole + 2;

}  // namespace

TVekMappingCatalogView::TVekMappingCatalogView(TVekMappingCatalogViewLogic& logic, QWidget* parent)
    : QWidget(parent),
      FLogic(logic),
      FTree(new QTreeView(this)),
      FModel(new QStandardItemModel(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTree);
  FModel->setHorizontalHeaderLabels({"URI", "Title"});
  FTree->setModel(FModel);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTree->setSelectionMode(QAbstractItemView::SingleSelection);
  FTree->setUniformRowHeights(true);
  QHeaderView* header = FTree->header();
  header->setMinimumSectionSize(150);
  header->setStretchLastSection(true);
  header->resizeSection(0, 250);
  header->setSectionsMovable(false);
  connect(header, &QHeaderView::sectionDoubleClicked, FTree,
          [this](int section) { FTree->resizeColumnToContents(section); });
  connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (FRebuilding) return;
            const QModelIndex first = current.siblingAtColumn(0);
            if (!first.isValid())
              FLogic.SetFocus(std::nullopt);
            else
              FLogic.SetFocus(TVekCatalogPosition{first.data(kSourceRole).toInt(),
                                                  first.data(kTargetRole).toInt()});
            emit FocusChanged();
          });
  Rebuild();
}

void TVekMappingCatalogView::Rebuild() {
  FRebuilding = true;
  const TVekMappingCatalog& catalog = FLogic.Catalog();
  FModel->removeRows(0, FModel->rowCount());
  for (int i = 0; i < catalog.SourceCount(); ++i) {
    auto* source = new QStandardItem(ToQ(catalog.Source(i)));
    source->setData(i, kSourceRole);
    source->setData(-1, kTargetRole);
    for (int j = 0; j < catalog.TargetCount(i); ++j) {
      auto* target = new QStandardItem(ToQ(catalog.Target(i, j)));
      target->setData(i, kSourceRole);
      target->setData(j, kTargetRole);
      source->appendRow({target, new QStandardItem(ToQ(catalog.Title(i, j)))});
    }
    FModel->appendRow({source, new QStandardItem()});
  }
  FRebuilding = false;
  ShowFocus();
}

void TVekMappingCatalogView::ShowFocus() {
  FRebuilding = true;
  QModelIndex index;
  if (const auto& focus = FLogic.Focus()) {
    index = FModel->index(focus->Source, 0);
    if (focus->Target >= 0) {
      FTree->expand(index);
      index = FModel->index(focus->Target, 0, index);
    } else {
      FTree->expand(index);
    }
  }
  if (index.isValid()) {
    FTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    FTree->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    FTree->selectionModel()->clear();
  }
  FRebuilding = false;
  emit FocusChanged();
}

bool TVekMappingCatalogView::DeleteSelected() {
  if (!FLogic.DeleteSelected()) return false;
  Rebuild();
  return true;
}
