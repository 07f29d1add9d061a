#include "structure/views/structure_tree_view.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "structure/model/structure_item.h"
#include "structure/model/structure_model.h"
#include "structure/model/structure_observer.h"
#include "structure/views/item_citation.h"
#include "structure/views/structure_item_model.h"

namespace {

// The level of next, the row shown after item at level: one deeper for its
// first child, else as many levels up as the two rows' parents differ.
int LevelOfNext(TVekStructureItem* item, TVekStructureItem* next, int level) {
  if (!next) return level;
  if (next->ParentOrRoot() == item) return level + 1;
  for (TVekStructureItem* p = item->ParentOrRoot(); p && p != next->ParentOrRoot();
       p = p->ParentOrRoot())
    --level;
  return level;
}

// Room kept for a caption when the rows are laid out: deeper rows scroll in
// from the side, longer captions are elided rather than widening the view.
constexpr int kMinTextChars = 12;

// The rows an item takes: its own and, when expanded, those below it.
int RowsOf(const TVekStructureItem* item) {
  const TVekStructureItem::TViewState& state = item->ViewState();
  return 1 + (state.Collapsed ? 0 : state.RowsBelow);
}

bool Expanded(const TVekStructureItem* item) {
  return item->ChildCount() > 0 && !item->ViewState().Collapsed;
}

// Adds delta to the rows below from item up, as far as they are seen: a
// collapsed ancestor keeps the change to itself.
void AddRows(TVekStructureItem* item, int delta) {
  for (; item && delta; item = item->ParentOrRoot()) {
    item->ViewState().RowsBelow += delta;
    if (item->ViewState().Collapsed) break;
  }
}

// Counts every item's rows afresh, children before parents, without
// recursion; collapsed gives every item its state.
void CountAll(TVekStructureItem* root, const bool* collapsed) {
  std::vector<TVekStructureItem*> order;
  std::vector<TVekStructureItem*> stack{root};
  while (!stack.empty()) {
    TVekStructureItem* item = stack.back();
    stack.pop_back();
    order.push_back(item);
    for (int i = 0; i < item->ChildCount(); ++i) stack.push_back(item->Child(i));
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    TVekStructureItem* item = *it;
    if (collapsed) item->ViewState().Collapsed = *collapsed && !item->IsRoot();
    int below = 0;
    for (int i = 0; i < item->ChildCount(); ++i) below += RowsOf(item->Child(i));
    item->ViewState().RowsBelow = below;
  }
}

// The next and previous shown items in document order.
TVekStructureItem* NextShown(TVekStructureItem* item) {
  if (Expanded(item)) return item->FirstChild();
  for (; item; item = item->Parent()) {
    if (TVekStructureItem* next = item->NextSibling()) return next;
  }
  return nullptr;
}

TVekStructureItem* PreviousShown(TVekStructureItem* item) {
  TVekStructureItem* previous = item->PreviousSibling();
  if (!previous) return item->Parent();
  while (Expanded(previous)) previous = previous->LastChild();
  return previous;
}

}  // namespace

// Keeps the counts in step with the model. It watches the model before the
// item model does, and mends the counts once a change is made, so that the
// view finds them matching the items whenever the item model reports.
class TVekStructureTreeView::TCounts : public TVekStructureObserver {
 public:
  explicit TCounts(TVekStructureTreeView* view) : FView(view) {}

  void ModelReset(TVekStructureModel& model) override {
    const bool expanded = false;
    CountAll(model.Root(), &expanded);
    FView->Relayout();
  }
  void ItemInserted(TVekStructureModel&, TVekStructureItem* item) override {
    AddRows(item->ParentOrRoot(), RowsOf(item));
    FView->Relayout();
  }
  void ItemAboutToBeRemoved(TVekStructureModel&, TVekStructureItem* item) override {
    FLeaving = RowsOf(item);
  }
  void ItemRemoved(TVekStructureModel&, TVekStructureItem* parent, int) override {
    AddRows(parent, -FLeaving);
    FView->Relayout();
  }
  void ItemAboutToBeMoved(TVekStructureModel&, TVekStructureItem* item, TVekStructureItem*,
                          int) override {
    FOldParent = item->ParentOrRoot();
  }
  void ItemMoved(TVekStructureModel&, TVekStructureItem* item) override {
    AddRows(FOldParent, -RowsOf(item));
    AddRows(item->ParentOrRoot(), RowsOf(item));
    FView->Relayout();
  }
  void ModelDestroyed(TVekStructureModel&) override { FView->FModel = nullptr; }

 private:
  TVekStructureTreeView* FView;
  int FLeaving = 0;
  TVekStructureItem* FOldParent = nullptr;
};

TVekStructureTreeView::TVekStructureTreeView(TVekStructureModel* model, QWidget* parent)
    : QAbstractItemView(parent), FModel(model), FCounts(std::make_unique<TCounts>(this)) {
  FModel->AddObserver(FCounts.get());
  const bool expanded = false;
  CountAll(FModel->Root(), &expanded);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setTextElideMode(Qt::ElideMiddle);
  verticalScrollBar()->setSingleStep(1);
  FRowHeight = std::max(fontMetrics().height() + 4, 16);
}

TVekStructureTreeView::~TVekStructureTreeView() {
  if (FModel) FModel->RemoveObserver(FCounts.get());
}

void TVekStructureTreeView::setModel(QAbstractItemModel* model) {
  FItemModel = qobject_cast<TVekStructureItemModel*>(model);
  QAbstractItemView::setModel(FItemModel);
  Relayout();
}

TVekStructureItem* TVekStructureTreeView::ItemOfIndex(const QModelIndex& index) const {
  return FItemModel ? FItemModel->ItemOf(index) : nullptr;
}

QModelIndex TVekStructureTreeView::IndexOfItem(const TVekStructureItem* item) const {
  return FItemModel ? FItemModel->IndexOf(item) : QModelIndex();
}

int TVekStructureTreeView::Indentation() const {
  return style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this);
}

int TVekStructureTreeView::PageRows() const {
  return std::max(1, viewport()->height() / RowHeight());
}

int TVekStructureTreeView::FirstRow() const { return verticalScrollBar()->value(); }

int TVekStructureTreeView::ShownRowCount() const {
  return FModel && FItemModel ? FModel->Root()->ViewState().RowsBelow : 0;
}

TVekStructureItem* TVekStructureTreeView::ItemAtRow(int row) const {
  if (!FModel || row < 0 || row >= ShownRowCount()) return nullptr;
  const TVekStructureItem* node = FModel->Root();
  for (;;) {
    TVekStructureItem* next = nullptr;
    for (int i = 0; i < node->ChildCount(); ++i) {
      TVekStructureItem* child = node->Child(i);
      const int rows = RowsOf(child);
      if (row < rows) {
        next = child;
        break;
      }
      row -= rows;
    }
    if (!next) return nullptr;
    if (row == 0) return next;
    --row;
    node = next;
  }
}

int TVekStructureTreeView::RowOfItem(const TVekStructureItem* item) const {
  if (!item || !item->Attached() || item->IsRoot()) return -1;
  int row = 0;
  for (const TVekStructureItem* x = item; !x->IsRoot(); x = x->ParentOrRoot()) {
    const TVekStructureItem* parent = x->ParentOrRoot();
    if (!parent->IsRoot()) {
      if (parent->ViewState().Collapsed) return -1;
      ++row;
    }
    for (int i = 0; i < parent->ChildCount() && parent->Child(i) != x; ++i)
      row += RowsOf(parent->Child(i));
  }
  return row;
}

bool TVekStructureTreeView::isExpanded(const QModelIndex& index) const {
  const TVekStructureItem* item = ItemOfIndex(index);
  return item && Expanded(item);
}

void TVekStructureTreeView::SetCollapsed(TVekStructureItem* item, bool collapsed) {
  if (!item || item->ViewState().Collapsed == collapsed) return;
  const int below = item->ViewState().RowsBelow;
  item->ViewState().Collapsed = collapsed;
  AddRows(item->ParentOrRoot(), collapsed ? -below : below);
  Relayout();
}

void TVekStructureTreeView::expand(const QModelIndex& index) {
  SetCollapsed(ItemOfIndex(index), false);
}

void TVekStructureTreeView::collapse(const QModelIndex& index) {
  TVekStructureItem* item = ItemOfIndex(index);
  if (item && item->ChildCount() > 0) SetCollapsed(item, true);
}

void TVekStructureTreeView::expandAll() {
  if (!FModel) return;
  const bool collapsed = false;
  CountAll(FModel->Root(), &collapsed);
  Relayout();
}

void TVekStructureTreeView::collapseAll() {
  if (!FModel) return;
  const bool collapsed = true;
  CountAll(FModel->Root(), &collapsed);
  Relayout();
}

void TVekStructureTreeView::Relayout() {
  updateGeometries();
  viewport()->update();
}

QRect TVekStructureTreeView::visualRect(const QModelIndex& index) const {
  const TVekStructureItem* item = ItemOfIndex(index);
  const int row = RowOfItem(item);
  if (row < 0) return {};
  const int x = item->Level() * Indentation() + Indentation() - horizontalOffset();
  const int width = fontMetrics().horizontalAdvance(QString::fromStdU16String(item->Caption())) + 8;
  return {x, (row - FirstRow()) * RowHeight(), width, RowHeight()};
}

void TVekStructureTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  TVekStructureItem* item = ItemOfIndex(index);
  if (!item || !item->Attached()) return;
  for (TVekStructureItem* p = item->Parent(); p; p = p->Parent()) SetCollapsed(p, false);
  const int row = RowOfItem(item);
  const int page = PageRows();
  const int first = FirstRow();
  int target = first;
  switch (hint) {
    case PositionAtTop:
      target = row;
      break;
    case PositionAtBottom:
      target = row - page + 1;
      break;
    case PositionAtCenter:
      target = row - page / 2;
      break;
    default:
      if (row < first) target = row;
      if (row >= first + page) target = row - page + 1;
      break;
  }
  verticalScrollBar()->setValue(target);
  // Deep items are brought in from the side.
  const int x = item->Level() * Indentation();
  QScrollBar* bar = horizontalScrollBar();
  if (x < bar->value() || x + 2 * Indentation() > bar->value() + viewport()->width()) {
    updateGeometries();
    bar->setValue(std::max(0, x - Indentation()));
  }
}

QModelIndex TVekStructureTreeView::indexAt(const QPoint& point) const {
  if (point.y() < 0) return {};
  return IndexOfItem(ItemAtRow(FirstRow() + point.y() / RowHeight()));
}

QModelIndex TVekStructureTreeView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  TVekStructureItem* current = ItemOfIndex(currentIndex());
  if (!current) return IndexOfItem(ItemAtRow(0));
  const int row = RowOfItem(current);
  TVekStructureItem* target = current;
  switch (action) {
    case MoveUp:
    case MovePrevious:
      target = PreviousShown(current);
      break;
    case MoveDown:
    case MoveNext:
      target = NextShown(current);
      break;
    case MoveHome:
      target = ItemAtRow(0);
      break;
    case MoveEnd:
      target = ItemAtRow(ShownRowCount() - 1);
      break;
    case MovePageUp:
      target = ItemAtRow(std::max(0, row - PageRows()));
      break;
    case MovePageDown:
      target = ItemAtRow(std::min(ShownRowCount() - 1, row + PageRows()));
      break;
    case MoveLeft:
      if (Expanded(current)) {
        SetCollapsed(current, true);
      } else {
        target = current->Parent();
      }
      break;
    case MoveRight:
      if (current->ChildCount() > 0 && current->ViewState().Collapsed) {
        SetCollapsed(current, false);
      } else if (current->ChildCount() > 0) {
        target = current->FirstChild();
      }
      break;
  }
  return IndexOfItem(target ? target : current);
}

int TVekStructureTreeView::horizontalOffset() const { return horizontalScrollBar()->value(); }

int TVekStructureTreeView::verticalOffset() const { return FirstRow() * RowHeight(); }

bool TVekStructureTreeView::isIndexHidden(const QModelIndex& index) const {
  const TVekStructureItem* item = ItemOfIndex(index);
  return item && RowOfItem(item) < 0;
}

void TVekStructureTreeView::setSelection(const QRect& rect,
                                         QItemSelectionModel::SelectionFlags flags) {
  const QModelIndex index = indexAt(rect.topLeft());
  if (index.isValid()) selectionModel()->select(index, flags);
}

QRegion TVekStructureTreeView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  for (const QItemSelectionRange& range : selection) {
    const QRect rect = visualRect(range.topLeft());
    if (rect.isValid()) region += QRect(0, rect.top(), viewport()->width(), rect.height());
  }
  return region;
}

void TVekStructureTreeView::updateGeometries() {
  QScrollBar* vertical = verticalScrollBar();
  const int page = PageRows();
  vertical->setPageStep(page);
  vertical->setRange(0, std::max(0, ShownRowCount() - page));
  // As wide as the rows in sight need; when none of them reaches into the
  // part shown (deep rows after a scroll), the side follows them.
  int width = 0;
  int nearest = -1;
  TVekStructureItem* item = ItemAtRow(FirstRow());
  int level = item ? item->Level() : 0;
  for (int r = 0; item && r <= page; ++r) {
    const int text =
        std::min(fontMetrics().horizontalAdvance(QString::fromStdU16String(item->Caption())),
                 kMinTextChars * fontMetrics().averageCharWidth());
    width = std::max(width, (level + 1) * Indentation() + text + 8);
    nearest = nearest < 0 ? level * Indentation() : std::min(nearest, level * Indentation());
    TVekStructureItem* next = NextShown(item);
    level = LevelOfNext(item, next, level);
    item = next;
  }
  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setPageStep(viewport()->width());
  horizontal->setSingleStep(Indentation());
  horizontal->setRange(0, std::max({0, width - viewport()->width(), horizontal->value()}));
  if (nearest >= 0 &&
      (nearest >= horizontal->value() + viewport()->width() || width <= horizontal->value())) {
    horizontal->setValue(std::max(0, nearest - Indentation()));
  }
  QAbstractItemView::updateGeometries();
}

void TVekStructureTreeView::scrollContentsBy(int, int dy) {
  if (dy) updateGeometries();
  viewport()->update();
}

void TVekStructureTreeView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const int indent = Indentation();
  const int height = RowHeight();
  const int left = -horizontalOffset();
  const int width = viewport()->width();
  TVekStructureItem* item = ItemAtRow(FirstRow());
  int level = item ? item->Level() : 0;
  const QModelIndex current = currentIndex();
  QStyleOptionViewItem base;
  initViewItemOption(&base);
  for (int y = 0; item && y < viewport()->height(); y += height) {
    const QModelIndex index = IndexOfItem(item);
    const int x = left + level * indent;
    QStyleOptionViewItem option = base;
    option.index = index;
    option.rect = QRect(x + indent, y, std::max(width - x - indent, 0), height);
    option.text = ElidedCaption(item, level);
    option.features |= QStyleOptionViewItem::HasDisplay;
    if (selectionModel() && selectionModel()->isSelected(index)) {
      option.state |= QStyle::State_Selected;
    }
    if (index == current && hasFocus()) option.state |= QStyle::State_HasFocus;
    style()->drawControl(QStyle::CE_ItemViewItem, &option, &painter, this);
    if (item->ChildCount() > 0) {
      QStyleOption branch;
      branch.initFrom(this);
      branch.rect = QRect(x, y, indent, height);
      branch.state = QStyle::State_Item | QStyle::State_Children;
      if (Expanded(item)) branch.state |= QStyle::State_Open;
      style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, &painter, this);
    }
    TVekStructureItem* next = NextShown(item);
    level = LevelOfNext(item, next, level);
    item = next;
  }
}

int TVekStructureTreeView::TextWidth(int level) const {
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  const int x = (level + 1) * Indentation() - horizontalOffset();
  return std::max(0, viewport()->width() - x - 2 * margin);
}

QString TVekStructureTreeView::ElidedCaption(const TVekStructureItem* item, int level) const {
  return fontMetrics().elidedText(QString::fromStdU16String(item->Caption()), Qt::ElideMiddle,
                                  TextWidth(level));
}

QString TVekStructureTreeView::ShownCaption(const QModelIndex& index) const {
  const TVekStructureItem* item = ItemOfIndex(index);
  return item ? ElidedCaption(item, item->Level()) : QString();
}

std::unique_ptr<QMenu> TVekStructureTreeView::CreateContextMenu(const QPoint& point) {
  TVekStructureItem* item = ItemOfIndex(indexAt(point));
  if (!item) item = ItemOfIndex(currentIndex());
  if (!item) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  menu->setObjectName("TreeContextMenu");
  // The texts are taken now: the menu copies what it was opened on.
  const std::u16string urn = VekItemUrn(*item);
  const std::u16string citation = VekItemCitation(*item);
  auto copy = [this](const std::u16string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
    if (OnCopied) OnCopied(text);
  };
  QAction* urnAction = menu->addAction(tr("Copy &URN"), this, [copy, urn] { copy(urn); });
  urnAction->setObjectName("TreeCopyUrnAction");
  urnAction->setEnabled(!urn.empty());
  QAction* citationAction =
      menu->addAction(tr("Copy &Citation"), this, [copy, citation] { copy(citation); });
  citationAction->setObjectName("TreeCopyCitationAction");
  return menu;
}

void TVekStructureTreeView::contextMenuEvent(QContextMenuEvent* event) {
  QPoint point = viewport()->mapFromGlobal(event->globalPos());
  if (event->reason() == QContextMenuEvent::Keyboard) {
    // From the menu key the current item's row is meant, wherever the pointer is.
    const QRect rect = visualRect(currentIndex());
    point = rect.isValid() ? rect.center() : QPoint(-1, -1);
  }
  std::unique_ptr<QMenu> menu = CreateContextMenu(point);
  if (!menu) return;
  menu->exec(event->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(point)
                                                            : event->globalPos());
  event->accept();
}

bool TVekStructureTreeView::OnBranch(const QPoint& point, TVekStructureItem*& item) const {
  item = ItemOfIndex(indexAt(point));
  if (!item || item->ChildCount() == 0) return false;
  const int x = item->Level() * Indentation() - horizontalOffset();
  return point.x() >= x && point.x() < x + Indentation();
}

void TVekStructureTreeView::mousePressEvent(QMouseEvent* event) {
  TVekStructureItem* item = nullptr;
  if (event->button() == Qt::LeftButton && OnBranch(event->position().toPoint(), item)) {
    SetCollapsed(item, Expanded(item));
    event->accept();
    return;
  }
  QAbstractItemView::mousePressEvent(event);
}

void TVekStructureTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  TVekStructureItem* item = ItemOfIndex(indexAt(event->position().toPoint()));
  if (item && item->ChildCount() > 0 && event->button() == Qt::LeftButton)
    SetCollapsed(item, Expanded(item));
  QAbstractItemView::mouseDoubleClickEvent(event);
}

void TVekStructureTreeView::keyPressEvent(QKeyEvent* event) {
  QAbstractItemView::keyPressEvent(event);
  if (currentIndex().isValid()) scrollTo(currentIndex());
}

void TVekStructureTreeView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    FRowHeight = std::max(fontMetrics().height() + 4, 16);
    Relayout();
  }
  QAbstractItemView::changeEvent(event);
}
