#include "structure/editors/editing_tree_view.h"

#include <QKeyEvent>
#include <QPainter>

namespace vek_editors {

void TInPlaceLineEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    QKeyEvent mapped(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                     event->modifiers(), event->text(), event->isAutoRepeat(), event->count());
    QLineEdit::keyPressEvent(&mapped);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

QWidget* TInPlaceEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const {
  auto* edit = new TInPlaceLineEdit(parent);
  edit->setFrame(false);
  edit->setFont(option.font);
  return edit;
}

void TInPlaceEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* edit = static_cast<QLineEdit*>(editor);
  edit->setText(index.data(Qt::EditRole).toString());
  edit->selectAll();
}

void TInPlaceEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
  const QString text = static_cast<QLineEdit*>(editor)->text();
  if (text != index.data(Qt::EditRole).toString()) model->setData(index, text, Qt::EditRole);
}

void TInPlaceEditDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (!FGridLines) return;
  painter->save();
  painter->setPen(option.palette.color(QPalette::Window).darker(112));
  painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
  painter->restore();
}

QSize TInPlaceEditDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // Room for the rule and for the edit placed over the row.
  if (FGridLines) size.rheight() += 4;
  return size;
}

QLineEdit* TEditingTreeView::InPlaceEditor() const {
  if (state() != EditingState) return nullptr;
  return qobject_cast<QLineEdit*>(indexWidget(currentIndex()));
}

void TEditingTreeView::EndEditing() {
  if (QLineEdit* editor = InPlaceEditor()) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void TEditingTreeView::CancelEditing() {
  if (QLineEdit* editor = InPlaceEditor())
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void TEditingTreeView::FocusRow(int row, int column) {
  if (!selectionModel()) return;
  if (row < 0 || !model() || row >= model()->rowCount()) {
    selectionModel()->clear();
    return;
  }
  selectionModel()->setCurrentIndex(
      model()->index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace vek_editors
