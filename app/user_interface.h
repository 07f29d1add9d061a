#pragma once
// The main window: it owns every long-lived component, runs the start-up
// sequence when it is created and applies the active profile to itself.

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/event_hub.h"
#include "app/session_store.h"
#include "profiles/preferences_target.h"
#include "structure/display/structure_display.h"

class QAction;
class QUrl;
class QLabel;
class QProgressBar;
class QToolButton;
class TVekProblemsDialog;
class QMenu;
class QSplitter;
class TQtMessageService;
class TQtProfileDialogs;
class TVekCatalogDialogs;
class TVekCrossReferenceDisplay;
class TVekFileDialogs;
class TVekMappingRepository;
class TVekMessageService;
class TVekPreferences;
class TVekProfileDialogs;
class TVekResourceDisplay;
class TVekStructureEditors;
class TVekUrnRepository;

// What the window works with besides its own components. Empty members
// stand for the real thing: the executable's folder, Qt message boxes and
// the Qt profile dialogs. Tests give a program directory and scripted ones.
struct TVekWorkbenchServices {
  std::string ProgramDirectory;  // ending with '/'
  // Where an installed copy keeps profiles and settings.ini; empty: the
  // user's application data folder.
  std::string UserDataDirectory;
  TVekMessageService* Messages = nullptr;
  TVekProfileDialogs* ProfileDialogs = nullptr;
  TVekFileDialogs* FileDialogs = nullptr;        // none: the Qt file dialogs
  TVekCatalogDialogs* CatalogDialogs = nullptr;  // none: the Qt catalog dialog
};

class TUserInterface : public QMainWindow, public TVekPreferencesTarget {
  Q_OBJECT

 public:
  explicit TUserInterface(const TVekWorkbenchServices& services = {}, QWidget* parent = nullptr);
  ~TUserInterface() override;

  // True when the start-up failed and the program is to end.
  bool Terminated() const { return FTerminated; }
  const std::string& ProgramDirectory() const { return FProgramDirectory; }
  // The folder of user/ and settings.ini: the program directory, or the
  // user's data folder for an installed copy.
  const std::string& DataDirectory() const { return FDataDirectory; }

  TVekPreferences& VekPreferences() const { return *FVekPreferences; }
  TVekMappingRepository& VekMappingRepository() const { return *FVekMappingRepository; }
  TVekUrnRepository& VekUrnRepository() const { return *FVekUrnRepository; }
  TVekStructureDisplay& StructureDisplay() const { return *FStructureDisplay; }
  TVekResourceDisplay& PrimaryDisplay() const { return *FPrimaryDisplay; }
  TVekCrossReferenceDisplay& SecondaryDisplay() const { return *FSecondaryDisplay; }
  QMenu* HelpMenu() const { return FHelpMenu; }
  QMenu* AdministrationMenu() const { return FAdministrationMenu; }
  std::string StatusText() const;
  bool StatusBold() const;
  TVekEventHub& EventHub() { return FHub; }

  // Event handlers of the window.
  void FormCreate();
  void FormShow();
  bool FormCloseQuery();
  void FormClose();
  void VekPreferencesChanging();
  void VekPreferencesChange();
  void ClearStatus();
  void StructureDisplayError(const TVekOpenResult& result);
  // Opens the problems list (the status bar's button).
  void ShowProblems();
  TVekProblemsDialog* ProblemsDialog() const { return FProblemsDialog; }
  QToolButton* ProblemsButton() const { return FProblemsButton; }

  // The event hub's handlers.
  void MappingRepositoryBeginEvaluate(const std::u16string& fileUrl);
  void MappingRepositoryEndEvaluate();
  void StructureDisplayFocusChanged(const TVekStructureFocus& focus);
  void StructureDisplayInfoModified(const TVekStructureFocus& focus);
  void StructureDisplayActivePageChange(const TVekStructureFocus& focus);

  // Opens files and addresses (the command line's, the launcher's %F): a
  // name with a scheme is an address, any other a file name relative to the
  // working folder. A large file is read in the background while the window
  // goes on (the status bar shows how far, Stop ends it); the others open at
  // once. Answers how many were opened by the time it returns; finished,
  // when given, hears how many were opened in all once the last is done.
  // Those that fail are named together in the status line.
  int OpenDocuments(const std::vector<std::string>& names,
                    std::function<void(int opened)> finished = nullptr);
  // The address OpenDocuments opens for a name.
  static std::string DocumentAddress(const std::string& name);

  // The File menu's own commands and what the window remembers per profile.
  QMenu* FileMenu() const { return FFileMenu; }
  QMenu* RecentFilesMenu() const { return FRecentMenu; }
  TVekSession& Session() { return FSession; }
  void FileOpenExecute();
  // Print...: the page the browser shows, as it prints it, into a PDF file;
  // the status says how it went, and OnPrinted too.
  void PrintExecute(const std::string& pdfFile);
  std::function<void(bool ok)> OnPrinted;
  // The address of the page the browser shows (empty for none).
  std::string ShownAddress() const;
  // The focused item's first URN, or with its caption before it as a
  // citation reads: "1.1 Gallia est omnis divisa (urn:...)".
  std::string FocusedCitation(bool withCaption) const;
  void CopyToClipboard(const std::string& text);
  // Every tool button and input without an accessible name gets the text
  // it shows or its tool tip.
  void GiveAccessibleNames();
  // Export...: the active structure as an HTML outline or plain text.
  void ExportExecute();
  // False when there is no document or the file could not be written (the
  // reason has been shown).
  bool ExportActiveStructure(const std::string& fileName, bool html);
  // Opens every structure document of a folder; answers how many.
  int OpenFolder(const std::string& directory);
  void OpenRecent(const std::string& url);
  // The page showing the document from url, or -1.
  int PageOfAddress(const std::string& url) const;
  // The addresses of the open documents in tab order (new ones have none).
  std::vector<std::string> OpenDocumentAddresses() const;
  // Dropped files open as Open would, dropped folders as Open Folder;
  // answers how many documents opened.
  int OpenDropped(const QList<QUrl>& urls);
  // Drops of files anywhere in the window, the browser and the tree
  // included, reach OpenDropped.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The busy state while a document is read or fetched: "Loading NAME..."
  // with the bytes received, a progress bar and the busy pointer.
  void ShowLoading(const std::string& url, long long received = -1, long long total = -1);
  void EndLoading();
  QProgressBar* LoadingBar() const { return FLoadingBar; }
  // The modified marks of the window and the tabs, the tabs' captions.
  void RefreshDocumentMarks();

  // Menu commands.
  void ExitActionExecute();
  void EditPreferencesMenuItemClick();
  void ProfilesMenuItemClick();
  void CatalogsMenuItemClick();
  void ShowAboutActionExecute();
  void HelpItemClick(int index);

  // TVekPreferencesTarget: what the profile store applies and takes.
  void SetCaption(const std::string& caption) override;
  TVekWindowBounds WindowBounds() const override;
  void SetWindowBounds(const TVekWindowBounds& bounds) override;
  bool WindowMaximized() const override;
  void SetWindowMaximized(bool maximized) override;
  void CenterWindow() override;
  int StructureDisplayWidth() const override;
  void SetStructureDisplayWidth(int width) override;
  int SecondaryDisplayHeight() const override;
  void SetSecondaryDisplayHeight(int height) override;
  TVekSideBySideLayout SideBySide() const override;
  void SetSideBySide(const TVekSideBySideLayout& layout) override;
  void SetCacheSize(int size) override;
  void ClearCaches() override;
  void SetDisplayFontName(const std::string& name) override;
  void SetAdministrationVisible(bool visible) override;
  void OpenDirectory(const std::string& directory) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenus();
  void CreateFileMenu(QMenu* file);
  void CreateEditMenu();
  void AddStructureEditEntries(QMenu* edit);
  void CreateViewMenu();
  // A menu entry with window-wide keys; with a source, it runs the display's
  // action of that name and is enabled as it is.
  QAction* ProxyAction(QMenu* menu, const char* name, const QString& text,
                       const QList<QKeySequence>& keys, const char* source);
  std::string SessionFile() const;
  void LoadSession();
  void SaveSession();
  void ReopenSession();
  // Adds the documents opened since the last look to the recent files.
  void NoteOpenedDocuments();
  void RebuildRecentMenu();
  // The address field and the marks after another page became active.
  void FollowActivePage();
  void CreateLayout();
  void ConnectHub();
  void ApplyPaneSizes();
  // Runs a command; an error is shown and the program goes on.
  template <typename F>
  void Guarded(F&& command);
  void RunGuarded(const std::function<void()>& command);

  std::unique_ptr<TQtMessageService> FOwnMessages;
  std::unique_ptr<TQtProfileDialogs> FOwnProfileDialogs;
  TVekMessageService* FMessages;
  TVekProfileDialogs* FProfileDialogs;
  TVekFileDialogs* FFileDialogs;
  std::string FProgramDirectory;
  std::string FUserDataLocation;
  std::string FDataDirectory;
  bool FTerminated = false;
  bool FShown = false;
  bool FOpenDemoDirectory = false;
  int FStructureWidth = 300;
  int FSecondaryHeight = 200;

  std::unique_ptr<TVekCatalogDialogs> FOwnCatalogDialogs;
  TVekCatalogDialogs* FCatalogDialogs;
  std::unique_ptr<TVekPreferences> FVekPreferences;
  std::unique_ptr<TVekMappingRepository> FVekMappingRepository;
  std::unique_ptr<TVekUrnRepository> FVekUrnRepository;
  TVekEventHub FHub;
  // The item and info editors the structure display's pages open.
  std::unique_ptr<TVekStructureEditors> FStructureEditors;
  TVekStructureDisplay* FStructureDisplay = nullptr;
  TVekResourceDisplay* FPrimaryDisplay = nullptr;
  TVekCrossReferenceDisplay* FSecondaryDisplay = nullptr;
  QSplitter* FMainSplitter = nullptr;
  QSplitter* FDisplaySplitter = nullptr;
  QLabel* FStatusLabel = nullptr;
  QToolButton* FProblemsButton = nullptr;
  QProgressBar* FLoadingBar = nullptr;
  bool FLoading = false;
  // The status text ShowLoading put there last.
  std::string FLoadingText;
  TVekProblemsDialog* FProblemsDialog = nullptr;
  QMenu* FAdministrationMenu = nullptr;
  QMenu* FFileMenu = nullptr;
  QMenu* FRecentMenu = nullptr;
  TVekSession FSession;
  // The addresses open at the last look, so that only new ones count as
  // recently opened.
  std::set<std::string> FKnownAddresses;
  // The profile was just activated: its session is to be reopened.
  bool FReopenSession = false;
  // The session's documents while they are opened again.
  std::set<std::string> FReopening;
  // The documents of the session that could not be opened again, shown
  // once the start-up is done.
  std::string FSessionStatus;
  QMenu* FHelpMenu = nullptr;
};
