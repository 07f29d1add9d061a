#include "mapping/mapping_catalog_view.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt_text.h"

namespace {

constexpr int kSourceRole = Qt::UserRole + 1;
constexpr int kTargetRole = Qt::UserRole + 2;
constexpr int kUriWidth = 250;
constexpr int kLeastWidth = 150;

// A cell whose full text is its tool tip, for when the column elides it.
QStandardItem* Cell(const std::u16string& text) {
  auto* item = new QStandardItem(VekToQ(text));
  if (!text.empty()) item->setToolTip(item->text());
  return item;
}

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
  // A URI cut in the middle keeps both its host and its file name.
  FTree->setTextElideMode(Qt::ElideMiddle);
  QHeaderView* header = FTree->header();
  header->setMinimumSectionSize(kLeastWidth);
  header->setStretchLastSection(true);
  header->resizeSection(0, kUriWidth);
  header->setSectionsMovable(false);
  connect(header, &QHeaderView::sectionDoubleClicked, FTree,
          [this](int section) { FTree->resizeColumnToContents(section); });
  connect(header, &QHeaderView::sectionResized, this, [this, header](int section) {
    if (!FFitting && section == 0 && header->isVisible()) FUserSized = true;
  });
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
    auto* source = Cell(catalog.Source(i));
    source->setData(i, kSourceRole);
    source->setData(-1, kTargetRole);
    for (int j = 0; j < catalog.TargetCount(i); ++j) {
      auto* target = Cell(catalog.Target(i, j));
      target->setData(i, kSourceRole);
      target->setData(j, kTargetRole);
      source->appendRow({target, Cell(catalog.Title(i, j))});
    }
    FModel->appendRow({source, new QStandardItem()});
  }
  FRebuilding = false;
  FitUriColumn();
  ShowFocus();
}

void TVekMappingCatalogView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitUriColumn();
}

void TVekMappingCatalogView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitUriColumn();
}

void TVekMappingCatalogView::FitUriColumn() {
  if (FUserSized || !isVisible()) return;
  // Collapsed targets count too: they are the long file URIs.
  const QFontMetrics metrics(FTree->font());
  const int indent = FTree->indentation();
  int wanted = 0;
  for (int i = 0; i < FModel->rowCount(); ++i) {
    const QStandardItem* source = FModel->item(i, 0);
    wanted = std::max(wanted, indent + metrics.horizontalAdvance(source->text()));
    for (int j = 0; j < source->rowCount(); ++j)
      wanted =
          std::max(wanted, 2 * indent + metrics.horizontalAdvance(source->child(j, 0)->text()));
  }
  wanted += 2 * FTree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
  const int room = FTree->viewport()->width() - kLeastWidth;
  FFitting = true;
  FTree->header()->resizeSection(0, std::max(kUriWidth, std::min(wanted, room)));
  FFitting = false;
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
