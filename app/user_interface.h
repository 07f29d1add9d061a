#pragma once
// The main window: it owns every long-lived component, runs the start-up
// sequence when it is created and applies the active profile to itself.

#include <QMainWindow>
#include <memory>
#include <string>

#include "app/event_hub.h"
#include "profiles/preferences_target.h"
#include "structure/display/structure_display.h"

class QLabel;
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
  void CreateLayout();
  void ConnectHub();
  void ApplyPaneSizes();
  // Runs a command; an error is shown and the program goes on.
  template <typename F>
  void Guarded(F&& command);

  std::unique_ptr<TQtMessageService> FOwnMessages;
  std::unique_ptr<TQtProfileDialogs> FOwnProfileDialogs;
  TVekMessageService* FMessages;
  TVekProfileDialogs* FProfileDialogs;
  TVekFileDialogs* FFileDialogs;
  std::string FProgramDirectory;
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
  TVekProblemsDialog* FProblemsDialog = nullptr;
  QMenu* FAdministrationMenu = nullptr;
  QMenu* FHelpMenu = nullptr;
};
