#pragma once
// The URN list editor: an ordered list of strings (authors, display-role
// uids, resource URNs) in a flat one-column list that edits a row in place.
// The frame knows nothing about documents; the dialogs fill its list and
// read it back.

#include <QAbstractListModel>
#include <QWidget>
#include <functional>
#include <memory>

#include "structure/editors/editing_tree_view.h"
#include "structure/editors/editor_text.h"
#include "xml/core/wide_string_list.h"

class QAction;
class QToolBar;

// Row i is string i of the list; the row count follows every change of the list.
class TWideStringListModel : public QAbstractListModel {
 public:
  TWideStringListModel(TdomWideStringList& list, QObject* parent);
  ~TWideStringListModel() override;

  void InsertString(int row, const std::u16string& text);
  void DeleteString(int row);
  void ExchangeStrings(int i, int j);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A committed edit: the string becomes the text as typed.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  TdomWideStringList& FList;
  // Set while the model changes the list itself and tells the views in detail.
  bool FOwnChange = false;
};

class TVirtualWideStringList : public vek_editors::TEditingTreeView {
 public:
  explicit TVirtualWideStringList(QWidget* parent = nullptr);
  // The model goes first: it lets go of the list it is over.
  ~TVirtualWideStringList() override;

  TdomWideStringList& List() { return FList; }
  TWideStringListModel* ListModel() const { return FModel; }

 private:
  TdomWideStringList FList;
  TWideStringListModel* FModel;
};

class TUrnListFrame : public QWidget {
 public:
  explicit TUrnListFrame(QWidget* parent = nullptr);

  // Fill it within BeginUpdate/EndUpdate; read it back when the dialog closes.
  TdomWideStringList& UrnList() { return FListView->List(); }
  void SetDisplayFontName(const std::string& name);

  // The most strings Add creates (0: no limit). When Add is refused for the
  // limit, OnCountLimit tells the owner, which tells the user.
  int MaxCount() const { return FMaxCount; }
  void SetMaxCount(int value) { FMaxCount = value; }
  std::function<void(TUrnListFrame& sender)> OnCountLimit;

  // What the tool-bar buttons do.
  void UpActionExecute();
  void DownActionExecute();
  void AddActionExecute();
  void DeleteActionExecute();
  void EditActionExecute();
  void UpdateActions();

  QAction* UpAction() const { return FActions.Up; }
  QAction* DownAction() const { return FActions.Down; }
  QAction* AddAction() const { return FActions.Add; }
  QAction* DeleteAction() const { return FActions.Delete; }
  QAction* EditAction() const { return FEditAction; }
  TVirtualWideStringList* ListView() const { return FListView; }
  int FocusedRow() const { return FListView->FocusedRow(); }
  void FocusRow(int row) { FListView->FocusRow(row); }

 private:
  void DoCountLimit();

  QToolBar* FToolBar;
  vek_editors::TListEditActions FActions{};
  QAction* FEditAction;
  TVirtualWideStringList* FListView;
  int FMaxCount = 0;
};

// The editor the dialogs use.
class TVekUrnListFrame : public TUrnListFrame {
 public:
  using TUrnListFrame::TUrnListFrame;
};
