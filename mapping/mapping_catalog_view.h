#pragma once
// A catalog view: a two-column tree ("URI", "Title") of the sources of one
// working catalog, each with its targets below it. Roles are not shown. The
// view follows the focused node of its logic and back.

#include <QWidget>

#include "mapping/catalog_dialog_logic.h"

class QStandardItemModel;
class QTreeView;

class TVekMappingCatalogView : public QWidget {
  Q_OBJECT

 public:
  explicit TVekMappingCatalogView(TVekMappingCatalogViewLogic& logic, QWidget* parent = nullptr);

  TVekMappingCatalogViewLogic& Logic() const { return FLogic; }
  QTreeView* Tree() const { return FTree; }
  // Builds the tree anew from the catalog (sources collapsed), then shows
  // the logic's focus: expanded, centred, focused and selected.
  void Rebuild();
  bool IsTargetSelected() const { return FLogic.IsTargetSelected(); }
  bool DeleteSelected();

 signals:
  void FocusChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowFocus();
  // Widens the URI column from its designed 250 pixels to the longest URI
  // while Title keeps its least width; stops once the user sized a column.
  void FitUriColumn();

  TVekMappingCatalogViewLogic& FLogic;
  QTreeView* FTree;
  QStandardItemModel* FModel;
  bool FRebuilding = false;
  bool FFitting = false;
  bool FUserSized = false;
};
