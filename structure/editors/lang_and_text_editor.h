#pragma once
// The language-and-text editor: the language variants of one text, edited
// in place in a DOM tree. The rows are the child elements of a parent that
// have a given name (and, with a filter, a given attribute value); each row
// shows the element's xml:lang and its text. Every change goes straight
// into the bound elements.

#include <QAbstractTableModel>
#include <QWidget>
#include <string>
#include <vector>

#include "structure/editors/editor_text.h"

class QAction;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class TdomElement;

namespace vek_editors {
class TEditingTreeView;
}

// The grid's rows: one reference to its element each.
class TLangAndTextModel : public QAbstractTableModel {
 public:
  enum { colLanguage = 0, colText = 1 };

  explicit TLangAndTextModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void SetRows(std::vector<TdomElement*> rows);
  TdomElement* Element(int row) const;
  int Count() const { return static_cast<int>(FRows.size()); }
  void InsertRow(int row, TdomElement* element);
  void RemoveRow(int row);
  // Moves the row at from so that it ends at index to.
  void MoveRow(int from, int to);
  void RowChanged(int row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The language column: a non-empty (trimmed) value becomes the element's
  // xml:lang, an empty one removes it.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  static std::u16string Language(const TdomElement* element);
  static void SetLanguage(TdomElement* element, const std::u16string& language);

 private:
  std::vector<TdomElement*> FRows;
};

class TLangAndTextVSTFrame : public QWidget {
 public:
  explicit TLangAndTextVSTFrame(QWidget* parent = nullptr);

  // Validates the names, stores the binding and fills the grid. Raises
  // EInvalid_Character_Err or ENamespace_Err for a bad name, leaving the
  // binding as it was.
  void Bind(TdomElement* parent, const std::u16string& namespaceURI,
            const std::u16string& filterValue, const std::u16string& filterAttrName,
            const std::u16string& filterAttrNamespaceURI, const std::u16string& elementName);

  bool CopyLanguageOnAddition() const { return FCopyLanguageOnAddition; }
  void SetCopyLanguageOnAddition(bool value) { FCopyLanguageOnAddition = value; }
  const std::u16string& DefaultLanguage() const { return FDefaultLanguage; }
  void SetDefaultLanguage(const std::u16string& value) { FDefaultLanguage = value; }
  // The splitter's top edge in the frame; the memo keeps its height when
  // the frame is resized.
  int SplitterTop() const;
  void SetSplitterTop(int value);
  void SetDisplayFontName(const std::string& name);

  // What the tool-bar buttons do.
  void UpActionExecute();
  void DownActionExecute();
  void AddActionExecute();
  void DeleteActionExecute();
  // The buttons' and the memo's enabled states.
  void UpdateActions();
  // Commits an open in-place edit of a language.
  void EndEditing();

  QAction* UpAction() const { return FActions.Up; }
  QAction* DownAction() const { return FActions.Down; }
  QAction* AddAction() const { return FActions.Add; }
  QAction* DeleteAction() const { return FActions.Delete; }
  vek_editors::TEditingTreeView* Grid() const { return FGrid; }
  TLangAndTextModel* Model() const { return FModel; }
  QPlainTextEdit* Memo() const { return FMemo; }
  TdomElement* BoundParent() const { return FParent; }
  // The focused row, or -1; and the row's element.
  int FocusedRow() const;
  void FocusRow(int row, int column = TLangAndTextModel::colText);
  TdomElement* Element(int row) const { return FModel->Element(row); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  void FocusChanged();
  void MemoChanged();
  void ApplySplitterTop();

  QToolBar* FToolBar;
  vek_editors::TListEditActions FActions{};
  QSplitter* FSplitter;
  vek_editors::TEditingTreeView* FGrid;
  TLangAndTextModel* FModel;
  QPlainTextEdit* FMemo;

  TdomElement* FParent = nullptr;
  std::u16string FNamespaceURI;
  std::u16string FElementName;
  std::u16string FFilterNamespaceURI;
  std::u16string FFilterName;
  std::u16string FFilterValue;
  bool FCopyLanguageOnAddition = false;
  std::u16string FDefaultLanguage;
  bool FFillingMemo = false;
  int FSplitterTop = -1;
  bool FSplitterApplied = false;
};

// The editor the dialogs use.
class TVekLanguageAndTextEditor : public TLangAndTextVSTFrame {
 public:
  using TLangAndTextVSTFrame::TLangAndTextVSTFrame;
};
