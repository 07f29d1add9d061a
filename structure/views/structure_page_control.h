#pragma once
// The open structure documents as pages of a tab widget, one
// TVekVirtualStructureTree per page. Keeps the display settings of all trees
// in step, forwards the editing operations to the active page's tree and
// turns the trees' events into events that carry the page index.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "structure/model/structure_documents.h"
#include "structure/model/structure_events.h"
#include "xml/core/iso639.h"

class QAction;
class QTabWidget;
class TVekDisplayPriorityList;
class TVekStructureEditors;
class TVekStructureItem;
class TVekStructureModel;
class TVekVirtualStructureTree;
class TdomDocument;
class TdomElement;

class TVekStructurePageControl;
using TVekTabChangingEvent =
    std::function<void(TVekStructurePageControl& Sender, bool& AllowChange)>;

class TVekStructurePageControl : public QWidget, public TVekDocumentPages {
  Q_OBJECT

 public:
  explicit TVekStructurePageControl(QWidget* parent = nullptr);
  ~TVekStructurePageControl() override;

  int PageCount() const override;
  int ActivePageIndex() const override;
  void SetActivePageIndex(int i);
  // The tree / model of page i, or none.
  TVekVirtualStructureTree* Tree(int i) const;
  TVekStructureModel* Model(int i) const override;
  TVekVirtualStructureTree* ActiveTree() const { return Tree(ActivePageIndex()); }
  int IndexOfTree(const TVekVirtualStructureTree* tree) const;
  // The page whose tree shows model, or -1.
  int IndexOfModel(const TVekStructureModel* model) const;
  // Makes the page that holds item active and focuses item there (as the
  // other operations that change the active page, without OnChange).
  // False when no page holds it.
  bool FocusItem(TVekStructureItem* item);
  bool Modified(int i) const;
  void SetModified(int i, bool flag);
  int ModifiedCount() const;
  std::u16string SystemId(int i) const;
  void SetSystemId(int i, const std::u16string& uri);
  std::u16string Author(int i) const;
  void SetAuthor(int i, const std::u16string& text);
  TVekDisplayPriorityList* DisplayPriorityList(int i) const;
  TdomElement* FocusedElement(int i) const;
  std::string GetXml(int i) const;
  std::u16string GetXmlWide(int i) const;
  QString TabCaption(int i) const;

  // A new active page for a namespace-aware document (the page keeps its
  // own model; the document stays the caller's). False for none.
  bool AddDocument(TVekOwnedDocument document) override;
  bool AddModel(std::unique_ptr<TVekStructureModel> model) override;
  bool ClosePage(int i) override;

  const std::string& DisplayFontName() const { return FDisplayFontName; }
  void SetDisplayFontName(const std::string& name);
  TIso639LanguageCode Language() const { return FLanguage; }
  void SetLanguage(TIso639LanguageCode language);
  bool ShowInfo() const { return FShowInfo; }
  void SetShowInfo(bool value);
  // Given to every tree, also those opened later.
  void SetEditors(TVekStructureEditors* editors);
  TVekStructureEditors* Editors() const { return FEditors; }

  // On the active page's tree: false when there is none.
  bool AddItem();
  bool DeleteItem();
  bool MoveItemUp();
  bool MoveItemDown();
  bool IndentItem();
  bool PullOutItem();
  bool EditItem();
  bool EditInfo();
  bool CanAddItem() const;
  bool CanDeleteItem() const;
  bool CanMoveItemUp() const;
  bool CanMoveItemDown() const;
  bool CanIndentItem() const;
  bool CanPullOutItem() const;
  bool CanEditItem() const;
  bool Undo();
  bool Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  // Undo and redo for the active page as actions with the standard
  // shortcuts, their texts naming what they undo ("&Undo Move Item Up") and
  // their enabled states kept up to date. They belong to the page control
  // and work once added to a widget (a tool bar, a menu).
  QAction* UndoAction() const { return FUndoAction; }
  QAction* RedoAction() const { return FRedoAction; }

  QTabWidget* Tabs() const { return FTabs; }

 protected:
  // Asks OnChanging before a tab the user picks becomes active.
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  // The user selected another tab / is about to (the handler may refuse).
  TVekNotifyEvent<TVekStructurePageControl> OnChange;
  TVekTabChangingEvent OnChanging;
  TVekNotifyIndexEvent<TVekStructurePageControl> OnFocusChanged;
  TVekNotifyIndexEvent<TVekStructurePageControl> OnInfoModified;
  TVekNotifyIndexEvent<TVekStructurePageControl> OnItemModfied;
  // The modified flag of page Index changed.
  TVekNotifyIndexEvent<TVekStructurePageControl> OnModifiedChanged;
  // A tree's context menu put text on the clipboard.
  std::function<void(const std::u16string& text)> OnCopied;

 private:
  // A new active page over loaded, or (loaded none) over a model that
  // adopts document.
  bool AddPage(std::unique_ptr<TVekStructureModel> loaded, TVekOwnedDocument* document);
  void ConnectTree(TVekVirtualStructureTree* tree);
  void SetTabCaption(int i, const std::u16string& caption);
  void UpdateUndoActions();

  QTabWidget* FTabs;
  QAction* FUndoAction;
  QAction* FRedoAction;
  std::string FDisplayFontName = "MS Sans Serif";
  TIso639LanguageCode FLanguage = iso639_en;
  bool FShowInfo = false;
  TVekStructureEditors* FEditors = nullptr;
  bool FProgrammatic = false;
};
