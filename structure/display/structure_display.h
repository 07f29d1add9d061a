#pragma once
// The structure display, the right-hand pane of the main window: three tool
// bars over the page control of open structure documents, and every command
// on them: new, open (files, addresses, whole folders), save, save all,
// save as, close, close all, the structure and info views and the edit mode.
// It reports errors, focus changes, document-info changes and changes of the
// active document, and answers the main window's questions about the
// focused item.
//
// The commands are ordinary methods, so tests drive them without clicking;
// prompts and file dialogs go through the platform's services.

#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "structure/model/structure_documents.h"
#include "structure/model/structure_focus.h"
#include "structure/model/structure_open_result.h"
#include "unicode/encoding_type.h"
#include "xml/core/iso639.h"
#include "xml/core/wide_string_list.h"

class QAction;
class QLineEdit;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TQtFileDialogs;
class TQtMessageService;
class TVekDisplayPriorityList;
class TVekFileDialogs;
class TVekFindBar;
class TVekHttpClient;
class TVekMessageService;
class TVekPreferences;
class TVekStructureActions;
class TVekStructureEditors;
class TVekStructurePageControl;
class TdomDocument;
class TdomElement;

class TStructDispFrame;

// An open or download failed; the result says why.
using TVekStructureDisplayErrorEvent =
    std::function<void(TStructDispFrame& Sender, const TVekOpenResult& Result)>;
// The focus, the active document or its description changed: what the
// active document's focused item now gives.
using TVekStructureFocusEvent =
    std::function<void(TStructDispFrame& Sender, const TVekStructureFocus& Focus)>;

class TStructDispFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TStructDispFrame(QWidget* parent = nullptr);
  ~TStructDispFrame() override;

  // Prompts and file dialogs; none restores the Qt ones. Not owned.
  void SetServices(TVekMessageService* messages, TVekFileDialogs* fileDialogs);
  // The item and info editors handed to every page.
  void SetEditors(TVekStructureEditors* editors);

  // Properties.
  const std::string& DisplayFontName() const;
  void SetDisplayFontName(const std::string& name);
  TIso639LanguageCode Language() const;
  void SetLanguage(TIso639LanguageCode language);
  TdomEncodingType OutputFormat() const;
  // Only etUTF_8 and etUTF_16BE; others raise ENot_Supported_Err.
  void SetOutputFormat(TdomEncodingType format);
  const std::string& TemplateFile() const { return FTemplateFile; }
  void SetTemplateFile(const std::string& fileName) { FTemplateFile = fileName; }
  // What the frame needs of the user, set by its owner: the author of new
  // documents and the folder the file dialogs start in. Unset, both are
  // empty.
  std::function<std::u16string()> AuthorName;
  std::function<std::string()> ProfileDirectory;
  bool ShowInfo() const;
  void SetShowInfo(bool value);

  // Opening. A result tests true when a page was added; otherwise it holds
  // the kind of failure, why, and the records of the read.
  TVekOpenResult OpenUrl(const std::string& url);
  TVekOpenResult OpenFile(const std::string& fileName, const std::u16string& uri);
  TVekOpenResult OpenString(const std::string& text, const std::u16string& uri);
  // A document parsed without namespace processing: its namespace-aware
  // copy becomes a new page. The document stays the caller's.
  TVekOpenResult AddParsedDocument(TdomDocument* document);
  bool OpenDirectory(const std::string& directory);

  // Saving and closing. SaveToFile answers whether the file was written;
  // a failure has been shown (naming the file and the reason).
  bool SaveToFile(const std::string& fileName, int index, TdomEncodingType format);
  bool CloseActive();
  bool CloseAll();

  // Questions about the active document's focused item. Focus builds the
  // value the events carry; ResourceUrns is the list the last event gave.
  TVekStructureFocus Focus() const;
  TdomWideStringList& ResourceUrns() { return FResourceUrns; }
  std::u16string NoteHtml() const;
  TVekDisplayPriorityList* DisplayPriorityList() const;
  TdomElement* FocusedElement() const;
  int ActivePageIndex() const;

  // The commands of the tool bars.
  void StructureOpenExecute();
  void StructureNewExecute();
  void StructureSaveExecute();
  void StructureSaveAsExecute();
  void StructureSaveAllExecute();
  void StructureCloseExecute();
  void StructureCloseAllExecute();
  void StructureDisplayExecute();
  void InfoDisplayExecute();
  void ToggleEditExecute();
  void UrlFieldEnter();
  void StopButtonClick();
  // Re-evaluates the enabled and checked states of the actions; runs
  // whenever the interface has settled after a change.
  void UpdateActions();

  // The parts, for the main window, the find bar and tests.
  TVekStructureDocuments& Documents() const { return *FDocuments; }
  TVekStructurePageControl* PageControl() const { return FPageControl; }
  // The column under the tool bars that holds the page control; a bar can be
  // inserted above it (index 0).
  QVBoxLayout* ContentLayout() const { return FContentLayout; }
  QToolBar* NavigationToolBar() const { return FNavigationToolBar; }
  QToolBar* FileToolBar() const { return FFileToolBar; }
  QToolBar* EditToolBar() const { return FEditToolBar; }
  bool EditToolBarVisible() const;
  QLineEdit* UrlField() const { return FUrlField; }
  QToolButton* StopButton() const { return FStopButton; }
  TVekHttpClient& HttpClient() const { return *FHttpClient; }
  // An action by its name ("StructureSave", "UndoAction", ...), or none.
  QAction* Action(const char* name) const;

  // Events.
  TVekStructureFocusEvent OnActivePageChange;
  TVekStructureDisplayErrorEvent OnError;
  TVekStructureFocusEvent OnFocusChanged;
  TVekStructureFocusEvent OnInfoModified;

 protected:
  void DoActivePageChange();
  void DoError(const TVekOpenResult& result);
  void DoFocusChanged(int index);
  void DoInfoModified();
  // Runs at the end of UpdateActions, for the bars a composer adds.
  virtual void ActionsUpdated(int /*pageCount*/) {}

 private:
  // What each action runs.
  void ConnectActions();
  void CreateToolBars();
  // Shows the document of a read as a new page with the address uri.
  TVekOpenResult OpenRead(const std::function<TVekStructureRead()>& read,
                          const std::u16string& uri);
  TVekOpenResult AddPage(TdomDocument* document, TVekOpenResult result);
  // Adds the named actions to the tool bar in order; "-" adds a separator.
  void AddActions(QToolBar* toolBar, std::initializer_list<const char*> names);
  void ConnectPageControl();
  // Builds the focus value once and keeps its URNs for ResourceUrns.
  TVekStructureFocus RefreshFocus();
  void ScheduleUpdate();
  void LeaveEditMode();
  TVekMessageService& Messages() const;
  TVekFileDialogs& FileDialogs() const;

  TVekStructurePageControl* FPageControl;
  QVBoxLayout* FContentLayout;
  QToolBar* FNavigationToolBar;
  QToolBar* FFileToolBar;
  QToolBar* FEditToolBar;
  QLineEdit* FUrlField;
  QToolButton* FStopButton;
  TVekHttpClient* FHttpClient;

  // The Qt prompts and dialogs, used while no others are set.
  std::unique_ptr<TQtMessageService> FOwnMessages;
  std::unique_ptr<TQtFileDialogs> FOwnFileDialogs;
  // The commands' actions and their enabled rules.
  std::unique_ptr<TVekStructureActions> FActions;
  // Opening, saving and closing, without Qt.
  std::unique_ptr<TVekStructureDocuments> FDocuments;

  std::string FTemplateFile;
  TdomWideStringList FResourceUrns;
  bool FUpdatePending = false;
};

// The display as the main window holds it: the frame with the find bar above
// its pages, and the active user of the preferences as the source of the
// author and the dialog folder.
class TVekStructureDisplay : public TStructDispFrame {
  Q_OBJECT

 public:
  explicit TVekStructureDisplay(QWidget* parent = nullptr);
  ~TVekStructureDisplay() override;

  // Cleared when the preferences are destroyed.
  TVekPreferences* UserPreferences() const { return FUserPreferences; }
  void SetUserPreferences(TVekPreferences* preferences);
  // The find bar above the pages (hidden until Ctrl+F).
  TVekFindBar* FindBar() const { return FFindBar; }

 protected:
  void ActionsUpdated(int pageCount) override;

 private:
  TVekFindBar* FFindBar = nullptr;
  TVekPreferences* FUserPreferences = nullptr;
};
