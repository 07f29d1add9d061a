#pragma once
// The catalog dialog: the three catalogs of the active profile on three
// pages, the status memo and the buttons Add File..., Delete Entry, Undo
// All, Cancel and OK. A thin view over TCatalogDialogLogic, which the
// repository owns and reads after OK; the dialog writes no file itself.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "mapping/catalog_dialog_logic.h"
#include "mapping/mapping_repository.h"

class QAction;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TVekMappingCatalogView;

class TCatalogDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TCatalogDialog(TCatalogDialogLogic& logic, QWidget* parent = nullptr);

  TCatalogDialogLogic& Logic() const { return FLogic; }
  TVekMappingCatalogView* View(TCatalogDialogLogic::TPage page) const { return FViews[page]; }
  QTabWidget* PageControl() const { return FPageControl; }
  QPlainTextEdit* StatusMemo() const { return FStatusMemo; }
  QAction* AddFileAction() const { return FAddFileAction; }
  QAction* DeleteAction() const { return FDeleteAction; }
  QAction* UndoAllAction() const { return FUndoAllAction; }

  // Asks for the files to add; the file selection by default. Tests script it.
  std::function<std::vector<std::string>()> SelectFiles;

  void AddFileActionExecute();
  void DeleteActionExecute();
  void UndoAllActionExecute();
  // The enabled states of Delete Entry and Undo All.
  void UpdateActions();

 private:
  TCatalogDialogLogic::TPage CurrentPage() const;
  void ShowStatus();
  void RebuildViews();
  std::vector<std::string> ChooseFiles();

  TCatalogDialogLogic& FLogic;
  QTabWidget* FPageControl;
  TVekMappingCatalogView* FViews[3];
  QPlainTextEdit* FStatusMemo;
  QAction* FAddFileAction;
  QAction* FDeleteAction;
  QAction* FUndoAllAction;
};

// Shows TCatalogDialog modally for the repository.
class TQtCatalogDialogs : public TVekCatalogDialogs {
 public:
  explicit TQtCatalogDialogs(QWidget* parent = nullptr) : FParent(parent) {}
  bool EditCatalogs(TCatalogDialogLogic& dialog, const std::string& caption) override;

 private:
  QWidget* FParent;
};
