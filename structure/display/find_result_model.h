#pragma once
// The result list of the find bar: one row per match with the document, the
// item's caption path and where the item answered the query. Rows are
// worked out when the view asks for them, so a query with many matches
// fills the list at once.

#include <QAbstractTableModel>
#include <functional>

class TVekStructureFinder;

class TVekFindResultModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { rcDocument, rcItem, rcWhere, rcColumnCount };

  // documentName gives a document's name by its position in the finder.
  TVekFindResultModel(TVekStructureFinder* finder, std::function<QString(int)> documentName,
                      QObject* parent = nullptr);

  // The finder's matches changed: every row is read anew.
  void Reset();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The text of a cell, as the view shows it.
  QString CellText(int row, int column) const;

 private:
  TVekStructureFinder* FFinder;
  std::function<QString(int)> FDocumentName;
};
