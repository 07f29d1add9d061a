#include "structure/editors/lang_and_text_editor.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "structure/editors/editing_tree_view.h"
#include "structure/editors/editor_text.h"
#include "xml/core/namespaces.h"
#include "xml/core/xml_names.h"
#include "xml/dom/attr.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"

using vek_editors::Trimmed;

// The grid's rows.

void TLangAndTextModel::SetRows(std::vector<TdomElement*> rows) {
  beginResetModel();
  FRows = std::move(rows);
  endResetModel();
}

TdomElement* TLangAndTextModel::Element(int row) const {
  return row >= 0 && row < Count() ? FRows[static_cast<std::size_t>(row)] : nullptr;
}

void TLangAndTextModel::InsertRow(int row, TdomElement* element) {
  beginInsertRows(QModelIndex(), row, row);
  FRows.insert(FRows.begin() + row, element);
  endInsertRows();
}

void TLangAndTextModel::RemoveRow(int row) {
  beginRemoveRows(QModelIndex(), row, row);
  FRows.erase(FRows.begin() + row);
  endRemoveRows();
}

void TLangAndTextModel::MoveRow(int from, int to) {
  if (from == to) return;
  // Qt counts the destination before the move: one further when moving down.
  beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
  TdomElement* element = FRows[static_cast<std::size_t>(from)];
  FRows.erase(FRows.begin() + from);
  FRows.insert(FRows.begin() + to, element);
  endMoveRows();
}

void TLangAndTextModel::RowChanged(int row) {
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TLangAndTextModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Count();
}

int TLangAndTextModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant TLangAndTextModel::data(const QModelIndex& index, int role) const {
  TdomElement* element = Element(index.row());
  if (!element) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    if (index.column() == colLanguage) return VekToQ(Language(element));
    QString text = VekToQ(element->textContent());
    // One line per row; the memo shows the text as it is.
    if (role == Qt::DisplayRole) text = text.simplified();
    return text;
  }
  if (role == Qt::ToolTipRole && index.column() == colText)
    return VekToQ(Trimmed(element->textContent()));
  return {};
}

QVariant TLangAndTextModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == colLanguage ? tr("Lang.") : tr("Text");
}

Qt::ItemFlags TLangAndTextModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == colLanguage) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TLangAndTextModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TdomElement* element = Element(index.row());
  if (!element || role != Qt::EditRole || index.column() != colLanguage) return false;
  SetLanguage(element, Trimmed(VekWideFromQ(value.toString())));
  RowChanged(index.row());
  return true;
}

std::u16string TLangAndTextModel::Language(const TdomElement* element) {
  return element->getAttributeNS(XML_NAMESPACE, u"lang");
}

void TLangAndTextModel::SetLanguage(TdomElement* element, const std::u16string& language) {
  if (!language.empty()) {
    element->setAttributeNS(std::u16string(XML_NAMESPACE), u"xml:lang", language);
  } else if (element->hasAttributeNS(XML_NAMESPACE, u"lang")) {
    TdomAttr* attr = element->removeAttributeNS(XML_NAMESPACE, u"lang");
    element->ownerDocument()->freeTreeNode(attr);
  }
}

// The frame.

namespace {

// A qualified name checked as the object model's factories check it: not a
// name at all is an invalid character, a name that does not split into
// prefix and local part a namespace error.
void CheckQualifiedName(const std::u16string& name, std::u16string& prefix) {
  if (!MatchesName(name)) throw EInvalid_Character_Err();
  std::u16string local;
  if (!SplitQName(name, prefix, local)) throw ENamespace_Err();
}

}  // namespace

TLangAndTextVSTFrame::TLangAndTextVSTFrame(QWidget* parent)
    : QWidget(parent),
      FToolBar(new QToolBar(this)),
      FSplitter(new QSplitter(Qt::Vertical, this)),
      FGrid(new vek_editors::TEditingTreeView(FSplitter)),
      FModel(new TLangAndTextModel(this)),
      FMemo(new QPlainTextEdit(FSplitter)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  FActions = vek_editors::AddListEditActions(
      FToolBar, this, [this] { UpActionExecute(); }, [this] { DownActionExecute(); },
      [this] { AddActionExecute(); }, [this] { DeleteActionExecute(); });
  layout->addWidget(FToolBar);

  FGrid->setObjectName("VST");
  FGrid->setModel(FModel);
  FGrid->setItemDelegate(new vek_editors::TInPlaceEditDelegate(FGrid));
  FGrid->setRootIsDecorated(false);
  FGrid->setItemsExpandable(false);
  FGrid->setUniformRowHeights(true);
  FGrid->setAllColumnsShowFocus(true);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FGrid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::EditKeyPressed);
  FGrid->header()->setStretchLastSection(true);
  FGrid->header()->setSectionsMovable(true);
  FGrid->header()->resizeSection(TLangAndTextModel::colLanguage, 51);
  FGrid->header()->setMinimumSectionSize(30);

  FMemo->setObjectName("Memo");
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMemo->setTabChangesFocus(true);
  FMemo->setEnabled(false);

  // Snaps, thin, keeps both panes at least 30 high, draws a line while dragging.
  FSplitter->setObjectName("Splitter1");
  FSplitter->setChildrenCollapsible(false);
  FSplitter->setHandleWidth(3);
  FSplitter->setOpaqueResize(false);
  FGrid->setMinimumHeight(30);
  FMemo->setMinimumHeight(30);
  FSplitter->setStretchFactor(0, 1);
  FSplitter->setStretchFactor(1, 0);
  layout->addWidget(FSplitter, 1);

  connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { FocusChanged(); });
  connect(FModel, &QAbstractItemModel::rowsMoved, this, [this] { UpdateActions(); });
  connect(FModel, &QAbstractItemModel::rowsInserted, this, [this] { UpdateActions(); });
  connect(FModel, &QAbstractItemModel::rowsRemoved, this, [this] { UpdateActions(); });
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] { UpdateActions(); });
  connect(FMemo, &QPlainTextEdit::textChanged, this, [this] { MemoChanged(); });
  UpdateActions();
}

void TLangAndTextVSTFrame::Bind(TdomElement* parent, const std::u16string& namespaceURI,
                                const std::u16string& filterValue,
                                const std::u16string& filterAttrName,
                                const std::u16string& filterAttrNamespaceURI,
                                const std::u16string& elementName) {
  if (!namespaceURI.empty() || !elementName.empty()) {
    std::u16string prefix;
    CheckQualifiedName(elementName, prefix);
    if (!prefix.empty() && namespaceURI.empty()) throw ENamespace_Err();
    if (prefix == u"xml" && namespaceURI != XML_NAMESPACE) throw ENamespace_Err();
  }
  if (!filterAttrNamespaceURI.empty() || !filterAttrName.empty() || !filterValue.empty()) {
    std::u16string prefix;
    CheckQualifiedName(filterAttrName, prefix);
    if ((prefix == u"xmlns" || filterAttrName == u"xmlns") &&
        filterAttrNamespaceURI != XMLNS_NAMESPACE)
      throw ENamespace_Err();
    if (!prefix.empty() && filterAttrNamespaceURI.empty()) throw ENamespace_Err();
    if (prefix == u"xml" && filterAttrNamespaceURI != XML_NAMESPACE) throw ENamespace_Err();
  }
  FParent = parent;
  FNamespaceURI = namespaceURI;
  FElementName = elementName;
  FFilterNamespaceURI = filterAttrNamespaceURI;
  FFilterName = filterAttrName;
  FFilterValue = filterValue;
  Fill();
}

void TLangAndTextVSTFrame::Fill() {
  FGrid->EndEditing();
  std::vector<TdomElement*> rows;
  if (FParent) {
    // The names passed Bind's checks, so they split.
    const std::u16string local = FElementName.empty() ? u"" : QNameLocalName(FElementName);
    const std::u16string filterLocal = FFilterName.empty() ? u"" : QNameLocalName(FFilterName);
    for (TdomElement* child = FParent->firstElementChildNS(FNamespaceURI, local); child;
         child = child->nextElementSiblingNS(FNamespaceURI, local)) {
      if (!FFilterName.empty() &&
          (!child->hasAttributeNS(FFilterNamespaceURI, filterLocal) ||
           child->getAttributeNS(FFilterNamespaceURI, filterLocal) != FFilterValue))
        continue;
      rows.push_back(child);
    }
  }
  FModel->SetRows(std::move(rows));
  FGrid->header()->setVisible(true);
  FGrid->setColumnHidden(TLangAndTextModel::colLanguage, false);
  FocusChanged();
}

void TLangAndTextVSTFrame::EndEditing() { FGrid->EndEditing(); }

int TLangAndTextVSTFrame::FocusedRow() const { return FGrid->FocusedRow(); }

void TLangAndTextVSTFrame::FocusRow(int row, int column) { FGrid->FocusRow(row, column); }

void TLangAndTextVSTFrame::FocusChanged() {
  TdomElement* element = Element(FocusedRow());
  const std::u16string text = element ? Trimmed(element->textContent()) : std::u16string();
  FFillingMemo = true;
  FMemo->setPlainText(VekToQ(text));
  FFillingMemo = false;
  // Focusing a row stores its text trimmed. Markup inside the element stays
  // until the user edits the text, so that merely looking loses nothing.
  if (element && element->textContent() != text) {
    bool plainText = true;
    for (TdomNode* n = element->firstChild(); n; n = n->nextSibling())
      if (n->nodeType() != TEXT_NODE) plainText = false;
    if (plainText) {
      vek_editors::SetTextContent(element, text);
      FModel->RowChanged(FocusedRow());
    }
  }
  UpdateActions();
}

void TLangAndTextVSTFrame::MemoChanged() {
  if (FFillingMemo) return;
  const int row = FocusedRow();
  TdomElement* element = Element(row);
  if (!element) return;
  vek_editors::SetTextContent(element, Trimmed(VekWideFromQ(FMemo->toPlainText())));
  FModel->RowChanged(row);
}

void TLangAndTextVSTFrame::UpdateActions() {
  const int row = FocusedRow();
  FActions.Update(row, FModel->Count());
  FMemo->setEnabled(row >= 0);
}

void TLangAndTextVSTFrame::AddActionExecute() {
  if (!FParent || FElementName.empty()) return;
  TdomDocument* document = FParent->ownerDocument();
  TdomElement* element = document->createElementNS(FNamespaceURI, FElementName);
  bool inserted = false;
  int row = -1;
  try {
    if (!FFilterName.empty())
      element->setAttributeNS(FFilterNamespaceURI, FFilterName, FFilterValue);
    FGrid->EndEditing();
    const int focused = FocusedRow();
    TdomElement* focusedElement = Element(focused);
    if (focusedElement)
      FParent->insertBefore(element, focusedElement->nextSibling());
    else
      FParent->appendChild(element);
    inserted = true;
    row = focused >= 0 ? focused + 1 : FModel->Count();
    FModel->InsertRow(row, element);
    std::u16string language = FDefaultLanguage;
    if (FCopyLanguageOnAddition && focusedElement)
      language = TLangAndTextModel::Language(focusedElement);
    TLangAndTextModel::SetLanguage(element, language);
    const int column =
        FCopyLanguageOnAddition ? TLangAndTextModel::colText : TLangAndTextModel::colLanguage;
    FocusRow(row, column);
    if (column == TLangAndTextModel::colText)
      FMemo->setFocus();
    else
      FGrid->edit(FModel->index(row, column));
  } catch (...) {
    if (row >= 0 && FModel->Element(row) == element) FModel->RemoveRow(row);
    if (inserted) FParent->removeChild(element);
    document->freeTreeNode(element);
    throw;
  }
}

void TLangAndTextVSTFrame::DeleteActionExecute() {
  FGrid->EndEditing();
  const int focused = FocusedRow();
  TdomElement* element = Element(focused);
  if (!element) return;
  // The previous row, else the next one (which takes this row's index).
  const int next = focused > 0 ? focused - 1 : (focused + 1 < FModel->Count() ? focused : -1);
  FocusRow(-1);
  FModel->RemoveRow(focused);
  if (element->parentNode()) element->parentNode()->removeChild(element);
  element->ownerDocument()->freeTreeNode(element);
  FocusRow(next);
}

void TLangAndTextVSTFrame::UpActionExecute() {
  FGrid->EndEditing();
  const int focused = FocusedRow();
  if (focused <= 0) return;
  TdomElement* element = Element(focused);
  FModel->MoveRow(focused, focused - 1);
  // Before the element of the row that now follows; other children stay put.
  FParent->removeChild(element);
  FParent->insertBefore(element, Element(focused));
  UpdateActions();
}

void TLangAndTextVSTFrame::DownActionExecute() {
  FGrid->EndEditing();
  const int focused = FocusedRow();
  if (focused < 0 || focused + 1 >= FModel->Count()) return;
  TdomElement* element = Element(focused);
  FModel->MoveRow(focused, focused + 1);
  FParent->removeChild(element);
  if (TdomElement* following = Element(focused + 2))
    FParent->insertBefore(element, following);
  else
    FParent->appendChild(element);
  UpdateActions();
}

namespace {
// Splitter positions are given for the 13-pixel line of the small font the
// dialogs were laid out with, and grow with the font in use.
constexpr double kDesignLineHeight = 13.0;
}  // namespace

int TLangAndTextVSTFrame::SplitterTop() const {
  if (!FSplitterApplied && FSplitterTop >= 0) return FSplitterTop;
  return static_cast<int>(
      (FSplitter->y() + FGrid->height()) * kDesignLineHeight / fontMetrics().height() + 0.5);
}

void TLangAndTextVSTFrame::SetSplitterTop(int value) {
  FSplitterTop = value;
  ApplySplitterTop();
}

void TLangAndTextVSTFrame::ApplySplitterTop() {
  if (FSplitterTop < 0 || !isVisible()) return;
  const int top = static_cast<int>(FSplitterTop * fontMetrics().height() / kDesignLineHeight);
  const int total = FSplitter->height() - FSplitter->handleWidth();
  const int grid = std::clamp(top - FSplitter->y(), 30, std::max(30, total - 30));
  FSplitter->setSizes({grid, std::max(30, total - grid)});
  FSplitterApplied = true;
}

void TLangAndTextVSTFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The wanted position waits for the frame's first real size; after that
  // the memo keeps its height and the grid takes the rest.
  if (!FSplitterApplied) ApplySplitterTop();
}

void TLangAndTextVSTFrame::SetDisplayFontName(const std::string& name) {
  vek_editors::ApplyDisplayFont(FGrid, name);
  vek_editors::ApplyDisplayFont(FMemo, name);
}
