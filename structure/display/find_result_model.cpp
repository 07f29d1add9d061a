#include "structure/display/find_result_model.h"

#include "structure/model/structure_item.h"
#include "structure/search/structure_finder.h"
#include "xml/dom/element.h"

namespace {

// Some words of a note around the matched text, so that the list shows in
// what context the query stands.
QString Context(const std::u16string& text, std::size_t begin, std::size_t end) {
  constexpr std::size_t kAround = 30;
  const std::size_t from = begin > kAround ? begin - kAround : 0;
  const std::size_t to = std::min(text.size(), end + kAround);
  QString context = QString::fromStdU16String(text.substr(from, to - from)).simplified();
  if (from > 0) context.prepend(QChar(0x2026));
  if (to < text.size()) context.append(QChar(0x2026));
  return context;
}

}  // namespace

TVekFindResultModel::TVekFindResultModel(TVekStructureFinder* finder,
                                         std::function<QString(int)> documentName, QObject* parent)
    : QAbstractTableModel(parent), FFinder(finder), FDocumentName(std::move(documentName)) {}

void TVekFindResultModel::Reset() {
  beginResetModel();
  endResetModel();
}

int TVekFindResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FFinder->Count();
}

int TVekFindResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rcColumnCount;
}

QString TVekFindResultModel::CellText(int row, int column) const {
  if (row < 0 || row >= FFinder->Count()) return QString();
  const TVekFinderMatch& match = FFinder->Matches()[static_cast<std::size_t>(row)];
  switch (column) {
    case rcDocument:
      return FDocumentName ? FDocumentName(match.Document) : QString();
    case rcItem:
      return QString::fromStdU16String(VekStructureCaptionPath(match.Item));
    case rcWhere: {
      QStringList places;
      const std::vector<TVekMatchPlace> found = FFinder->Places(row);
      if (found.empty()) return QString();
      // Reads the item's content once for all its places.
      TVekSearchItem item;
      item.Urns = match.Item->Urns();
      for (const TVekMatchPlace& place : found) {
        QString name = QString::fromStdU16String(VekMatchPlaceName(item, place));
        if (place.Part == mpNote) {
          const std::vector<TdomElement*> paragraphs = match.Item->NoteParagraphs();
          if (place.Index < static_cast<int>(paragraphs.size())) {
            const std::u16string text =
                paragraphs[static_cast<std::size_t>(place.Index)]->textContent();
            name += QStringLiteral(": ") + Context(text, place.Begin, place.End);
          }
        }
        places << name;
      }
      return places.join(QStringLiteral(", "));
    }
    default:
      return QString();
  }
}

QVariant TVekFindResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
  return CellText(index.row(), index.column());
}

QVariant TVekFindResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case rcDocument:
      return tr("Document");
    case rcItem:
      return tr("Item");
    case rcWhere:
      return tr("Where");
    default:
      return {};
  }
}
