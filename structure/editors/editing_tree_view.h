#pragma once
// The item view under the list editors: a flat tree view whose in-place
// editor is a single-line edit, and which can end an open edit on request
// (the tool-bar buttons take no focus, so they end it themselves).

#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace vek_editors {

// The single-line edit placed over a row. Up and Down move the caret like
// Left and Right instead of leaving the row.
class TInPlaceLineEdit : public QLineEdit {
 public:
  explicit TInPlaceLineEdit(QWidget* parent) : QLineEdit(parent) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Enter commits and Escape cancels (the delegate's own key handling); a text
// is handed to the model only when it was changed. With horizontal grid
// lines, each row ends with a thin rule.
class TInPlaceEditDelegate : public QStyledItemDelegate {
 public:
  explicit TInPlaceEditDelegate(QObject* parent, bool gridLines = false)
      : QStyledItemDelegate(parent), FGridLines(gridLines) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  bool FGridLines;
};

class TEditingTreeView : public QTreeView {
 public:
  explicit TEditingTreeView(QWidget* parent = nullptr) : QTreeView(parent) {}

  // The open in-place editor, or none.
  QLineEdit* InPlaceEditor() const;
  // Commits and closes an open in-place edit.
  void EndEditing();
  // Closes an open in-place edit without committing it.
  void CancelEditing();
  // Makes row (and column) the current cell, selecting its whole row; -1
  // clears the current cell and the selection.
  void FocusRow(int row, int column = 0);
  // The row of the current cell, or -1.
  int FocusedRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
};

}  // namespace vek_editors
