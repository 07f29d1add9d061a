#pragma once
// The control that shows one open structure document: its items as a tree
// of captions, or the read-only view of its file description (ShowInfo).
// It holds the document's TVekStructureModel and forwards the editing
// operations and their preconditions to it; the widget only shows the
// model and keeps the tree's current item and the model's focus in step.

#include <QWidget>
#include <memory>
#include <string>

#include "structure/model/structure_events.h"
#include "structure/model/structure_model.h"
#include "xml/core/iso639.h"

class QStackedWidget;
class TFileDescDispFrame;
class TVekStructureEditors;
class TVekStructureItemModel;
class TVekStructureTreeView;
class TdomDocument;
class TdomElement;

class TVekVirtualStructureTree : public QWidget {
  Q_OBJECT

 public:
  explicit TVekVirtualStructureTree(QWidget* parent = nullptr);
  // Over a model filled elsewhere (a document adopted on a reading thread);
  // ShowLoadedModel then tells what its loading would have told.
  TVekVirtualStructureTree(std::unique_ptr<TVekStructureModel> model, QWidget* parent);
  ~TVekVirtualStructureTree() override;
  void ShowLoadedModel();

  TVekStructureModel& Model() { return *FModel; }
  const TVekStructureModel& Model() const { return *FModel; }
  TVekStructureTreeView* TreeView() const { return FTreeView; }
  TVekStructureItemModel* ItemModel() const { return FItemModel; }
  TFileDescDispFrame* InfoView() const { return FInfoView; }

  // Loads the document, expands every item and shows the file description.
  void LoadFromDocument(TdomDocument* document);
  std::string GetXml() { return FModel->GetXml(); }
  std::u16string GetXmlWide() { return FModel->GetXmlWide(); }
  TdomElement* FocusedElement() const { return FModel->FocusedElement(); }
  TVekDisplayPriorityList& DisplayPriorityList() { return FModel->DisplayPriorityList(); }
  std::u16string GetAuthor() const { return FModel->GetAuthor(); }
  // Also refreshes the info view.
  void SetAuthor(const std::u16string& text);
  bool Modified() const { return FModel->Modified(); }
  void SetModified(bool flag) { FModel->SetModified(flag); }
  const std::u16string& SystemId() const { return FModel->SystemId(); }
  void SetSystemId(const std::u16string& uri) { FModel->SetSystemId(uri); }

  // Focuses item (none clears the focus) and shows it.
  void FocusItem(TVekStructureItem* item);

  const std::string& DisplayFontName() const { return FDisplayFontName; }
  void SetDisplayFontName(const std::string& name);
  TIso639LanguageCode Language() const;
  void SetLanguage(TIso639LanguageCode language);
  bool ShowInfo() const;
  void SetShowInfo(bool value);

  // The tree opens the editors and hands their answers to the model's
  // replace operations. With none set, EditItem and EditInfo open nothing.
  void SetEditors(TVekStructureEditors* editors) { FEditors = editors; }
  TVekStructureEditors* Editors() const { return FEditors; }

  bool CanAddItem() const { return FModel->CanAddItem(); }
  bool CanDeleteItem() const { return FModel->CanDeleteItem(); }
  bool CanMoveItemUp() const { return FModel->CanMoveItemUp(); }
  bool CanMoveItemDown() const { return FModel->CanMoveItemDown(); }
  bool CanIndentItem() const { return FModel->CanIndentItem(); }
  bool CanPullOutItem() const { return FModel->CanPullOutItem(); }
  bool CanEditItem() const { return FModel->CanEditItem(); }
  // Also opens the item editor on the new item.
  void AddItem();
  void DeleteItem() { FModel->DeleteItem(); }
  void MoveItemUp() { FModel->MoveItemUp(); }
  void MoveItemDown() { FModel->MoveItemDown(); }
  void IndentItem() { FModel->IndentItem(); }
  void PullOutItem() { FModel->PullOutItem(); }
  void EditItem();
  void EditInfo();

  bool CanUndo() const { return FModel->CanUndo(); }
  bool CanRedo() const { return FModel->CanRedo(); }
  void Undo() { FModel->Undo(); }
  void Redo() { FModel->Redo(); }

  // Events; Sender is this tree.
  TVekNotifyEvent<TVekVirtualStructureTree> OnFocusChanged;
  TVekNotifyElementEvent<TVekVirtualStructureTree> OnInfoEdited;
  TVekNotifyElementEvent<TVekVirtualStructureTree> OnItemEdited;
  // The modified flag changed (after an edit, an undo, a save).
  TVekNotifyEvent<TVekVirtualStructureTree> OnModifiedChanged;
  // What can be undone or redone changed.
  TVekNotifyEvent<TVekVirtualStructureTree> OnHistoryChanged;

 private:
  class TObserver;
  void DoFocusChanged();
  void DoInfoEdited(TdomElement* element);
  void DoItemEdited(TdomElement* element);
  void DoModifiedChanged();
  // Makes the view's current item the model's focused item.
  void ShowFocus();
  void ScrollToFocus();

  std::unique_ptr<TVekStructureModel> FModel;
  std::unique_ptr<TObserver> FObserver;
  TVekStructureItemModel* FItemModel;
  QStackedWidget* FStack;
  TVekStructureTreeView* FTreeView;
  TFileDescDispFrame* FInfoView;
  std::string FDisplayFontName;
  TVekStructureEditors* FEditors = nullptr;
  bool FSyncing = false;
};
