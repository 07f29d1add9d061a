#pragma once
// The item view of the structure tree. It shows the items of a structure
// model as indented rows of one height and lays out and paints only the
// rows in sight: the row at a scroll position is found from the number of
// rows below each item, which the view keeps in the items and mends along
// the ancestors of each change. Nothing here recurses over the depth, so a
// document of any nesting opens, shows and scrolls, and the cost of a
// change or a paint does not grow with the number of items.
//
// A caption wider than its row is elided in the middle; its tool tip is the
// whole caption. The context menu copies the URN or the citation of the
// item under the pointer (or, from the keyboard, of the current item).
//
// Items start expanded; a collapsed one keeps its state while it is moved
// or taken out and put back by an undo.

#include <QAbstractItemView>
#include <functional>
#include <memory>

class QMenu;
class TVekStructureItem;
class TVekStructureItemModel;
class TVekStructureModel;

class TVekStructureTreeView : public QAbstractItemView {
  Q_OBJECT

 public:
  // Watches model (before the item model that is set later) for the counts.
  explicit TVekStructureTreeView(TVekStructureModel* model, QWidget* parent = nullptr);
  ~TVekStructureTreeView() override;

  // Takes a TVekStructureItemModel over the model given to the constructor.
  void setModel(QAbstractItemModel* model) override;

  bool isExpanded(const QModelIndex& index) const;
  void expand(const QModelIndex& index);
  void collapse(const QModelIndex& index);
  void expandAll();
  void collapseAll();
  // The number of rows shown: every item whose ancestors are all expanded.
  int ShownRowCount() const;
  // The item shown in row (from 0), or none.
  TVekStructureItem* ItemAtRow(int row) const;
  // The row of an item whose ancestors are expanded, else -1.
  int RowOfItem(const TVekStructureItem* item) const;

  QRect visualRect(const QModelIndex& index) const override;
  // Opens the item's ancestors first, as the user expects to see it.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  // The caption as the item's row shows it at the view's present width.
  QString ShownCaption(const QModelIndex& index) const;
  // The context menu for the item at point (viewport coordinates), or for
  // the current item when none is there; none when there is no item.
  std::unique_ptr<QMenu> CreateContextMenu(const QPoint& point);

  // After Copy URN or Copy Citation has put text on the clipboard.
  std::function<void(const std::u16string& text)> OnCopied;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // A focus moved with the keyboard stays in sight.
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  class TCounts;
  int RowHeight() const { return FRowHeight; }
  int Indentation() const;
  int PageRows() const;
  int FirstRow() const;
  TVekStructureItem* ItemOfIndex(const QModelIndex& index) const;
  QModelIndex IndexOfItem(const TVekStructureItem* item) const;
  // The branch sign of the row at point, if the point is on it.
  bool OnBranch(const QPoint& point, TVekStructureItem*& item) const;
  // The width the caption of a row at level may take, and that caption.
  int TextWidth(int level) const;
  QString ElidedCaption(const TVekStructureItem* item, int level) const;
  void SetCollapsed(TVekStructureItem* item, bool collapsed);
  // After a change of the counts: scroll ranges and a repaint.
  void Relayout();

  TVekStructureModel* FModel;
  TVekStructureItemModel* FItemModel = nullptr;
  std::unique_ptr<TCounts> FCounts;
  int FRowHeight = 18;
};
