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

#include <QObject>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "structure/model/structure_documents.h"
#include "structure/model/structure_focus.h"
#include "structure/model/structure_open_result.h"
#include "unicode/encoding_type.h"
#include "xml/core/iso639.h"
#include "xml/core/wide_string_list.h"

class QAction;
class QElapsedTimer;
class QLineEdit;
class QThread;
class QTimer;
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

// A structure document read on a thread of its own. The thread makes the
// document and its implementation (for a file, the model that adopts them
// too) and hands them over whole when it ends; until then nothing else
// touches them.
class TVekBackgroundRead : public QObject {
  Q_OBJECT

 public:
  using TRead = std::function<TVekOpenedRead(TVekReadProgress& progress)>;
  // Starts the read at once; url is the address it reads.
  TVekBackgroundRead(std::string url, TRead read, QObject* parent = nullptr);
  // The read of a file, or of downloaded text, as the documents controller
  // reads them, with the model made as well.
  static TRead FileRead(const std::string& fileName, const std::u16string& uri);
  static TRead TextRead(std::string text, const std::string& url);
  // Stops the read and waits for its thread.
  ~TVekBackgroundRead() override;

  const std::string& Url() const { return FUrl; }
  const TVekReadProgress& Progress() const { return *FProgress; }
  // The read ends at its next block of input and gives nothing.
  void Stop();
  bool Stopped() const;
  // The thread has ended.
  bool Finished() const;
  // What the read gave, once finished; taken once.
  TVekOpenedRead TakeResult();

 signals:
  // The thread has ended (received on the thread of this object).
  void Done();

 private:
  std::string FUrl;
  std::shared_ptr<TVekReadProgress> FProgress;
  std::shared_ptr<TVekOpenedRead> FResult;
  QThread* FThread = nullptr;
};

// The reads of the documents a program start names, begun before the window
// exists so that they run while it is built; the display takes a read over
// when it is asked to open that address. One object at a time; what is not
// taken is stopped when it goes.
class TVekReadAhead {
 public:
  // Starts a read of every file address among urls.
  explicit TVekReadAhead(const std::vector<std::string>& urls);
  ~TVekReadAhead();
  TVekReadAhead(const TVekReadAhead&) = delete;
  TVekReadAhead& operator=(const TVekReadAhead&) = delete;

  // The read of url begun here and not taken yet, or none.
  static std::unique_ptr<TVekBackgroundRead> Take(const std::string& url);

 private:
  static TVekReadAhead* FCurrent;
  std::vector<std::unique_ptr<TVekBackgroundRead>> FReads;
};

// An open or download failed; the result says why.
using TVekStructureDisplayErrorEvent =
    std::function<void(TStructDispFrame& Sender, const TVekOpenResult& Result)>;
// The focus, the active document or its description changed: what the
// active document's focused item now gives.
using TVekStructureFocusEvent =
    std::function<void(TStructDispFrame& Sender, const TVekStructureFocus& Focus)>;
// A read in the background has come to done of total bytes; -1 where that
// is not known (done -1: the read checks and builds what it read).
using TVekReadProgressEvent = std::function<void(TStructDispFrame& Sender, const std::string& Url,
                                                 std::int64_t Done, std::int64_t Total)>;
// What an open in the background gave, once it is done.
using TVekOpenDone = std::function<void(const TVekOpenResult& Result)>;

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
  // Opening without holding the window. A file address whose file is larger
  // than BackgroundReadSize bytes (or that a TVekReadAhead began) is read
  // on a thread of its own, its progress reported through OnReadProgress
  // and the Stop button ending it (sdLoadingCanceledError); any other
  // address opens at once, as OpenUrl. Requests made while a read runs wait
  // for it, in order. done gets the result on the interface thread after
  // the page was added or the error reported, as OpenUrl does them.
  void OpenUrlInBackground(const std::string& url, TVekOpenDone done = nullptr);
  // A read runs in the background (others may wait for it).
  bool Reading() const { return FRead != nullptr; }
  std::int64_t BackgroundReadSize() const { return FBackgroundReadSize; }
  void SetBackgroundReadSize(std::int64_t bytes) { FBackgroundReadSize = bytes; }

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
  TVekReadProgressEvent OnReadProgress;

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
  // The GET of OpenUrl: false with the failure (reported, unless the frame
  // went meanwhile) when no body came.
  bool Download(const std::string& url, std::string& body, TVekOpenResult& failure);
  // Adds the named actions to the tool bar in order; "-" adds a separator.
  void AddActions(QToolBar* toolBar, std::initializer_list<const char*> names);
  void ConnectPageControl();
  // Builds the focus value once and keeps its URNs for ResourceUrns.
  TVekStructureFocus RefreshFocus();
  void ScheduleUpdate();
  void LeaveEditMode();
  TVekMessageService& Messages() const;
  TVekFileDialogs& FileDialogs() const;
  // The background opens: the next request, the end of the running read,
  // a stop of all of them (each reported as cancelled).
  void StartNextOpen();
  void FinishReadOf(const TVekBackgroundRead* read);
  void FinishRead();
  void StopReads();
  void ReportReadProgress();
  // Notes when the tree of page i is first painted (vek.structure).
  void TimeFirstPaint(int page, const std::string& url);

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

  struct TPendingOpen {
    std::string Url;
    TVekOpenDone Done;
  };
  std::int64_t FBackgroundReadSize = std::int64_t(4) << 20;
  std::unique_ptr<TVekBackgroundRead> FRead;
  TVekOpenDone FReadDone;
  std::deque<TPendingOpen> FPendingOpens;
  // Stopped reads whose threads have not ended yet.
  std::vector<std::unique_ptr<TVekBackgroundRead>> FStoppedReads;
  QTimer* FProgressTimer = nullptr;
  bool FStartingOpens = false;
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
