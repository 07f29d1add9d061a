#include "app/user_interface.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "app/about_box.h"
#include "app/import_dialog.h"
#include "app/problems_dialog.h"
#include "app/start_up.h"
#include "app/user_data.h"
#include "app/window_geometry.h"
#include "base/file_utils.h"
#include "display/cross_reference_display.h"
#include "display/packet/display_packet.h"
#include "display/resource_display.h"
#include "mapping/catalog_dialog.h"
#include "mapping/catalog_dialog_logic.h"
#include "mapping/mapping_repository.h"
#include "platform/http_client.h"
#include "platform/message_service.h"
#include "platform/qt_text.h"
#include "profiles/qt_profile_dialogs.h"
#include "profiles/vek_preferences.h"
#include "structure/display/find_bar.h"
#include "structure/display/structure_display.h"
#include "structure/editors/structure_editor_dialogs.h"
#include "structure/views/structure_page_control.h"
#include "xml/core/uri.h"

TUserInterface::TUserInterface(const TVekWorkbenchServices& services, QWidget* parent)
    : QMainWindow(parent),
      FMessages(services.Messages),
      FProfileDialogs(services.ProfileDialogs),
      FFileDialogs(services.FileDialogs),
      FProgramDirectory(services.ProgramDirectory.empty()
                            ? ::ProgramDirectory()
                            : IncludeTrailingPathDelimiter(services.ProgramDirectory)),
      FUserDataLocation(
          services.UserDataDirectory.empty()
              ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString()
              : services.UserDataDirectory),
      FDataDirectory(FProgramDirectory),
      FOwnCatalogDialogs(services.CatalogDialogs ? nullptr
                                                 : std::make_unique<TQtCatalogDialogs>(this)),
      FCatalogDialogs(services.CatalogDialogs ? services.CatalogDialogs : FOwnCatalogDialogs.get()),
      FVekPreferences(std::make_unique<TVekPreferences>()),
      FVekMappingRepository(std::make_unique<TVekMappingRepository>()),
      FVekUrnRepository(std::make_unique<TVekUrnRepository>()) {
  if (!FMessages) {
    FOwnMessages = std::make_unique<TQtMessageService>(this);
    FMessages = FOwnMessages.get();
  }
  if (!FProfileDialogs) {
    FOwnProfileDialogs = std::make_unique<TQtProfileDialogs>(*FMessages, this);
    FProfileDialogs = FOwnProfileDialogs.get();
  }
  setWindowTitle("VEK");
  resize(1000, 700);
  // The dialogs of the start-up are centred over the window while it is
  // still hidden, so it starts in the middle of the screen.
  CenterWindow();

  FVekPreferences->SetDialogs(FProfileDialogs);
  FVekPreferences->OnChanging = [this](TVekPreferences&, int, bool&) { VekPreferencesChanging(); };
  FVekPreferences->OnChange = [this](TVekPreferences&) {
    // Only the application that follows an activation opens the profile's
    // demo documents; applying the same profile again opens nothing twice.
    FOpenDemoDirectory = true;
    FReopenSession = true;
    VekPreferencesChange();
    FOpenDemoDirectory = false;
    FReopenSession = false;
  };
  FVekMappingRepository->SetUserPreferences(FVekPreferences.get());
  FVekMappingRepository->OnBeginEvaluate = [this](TVekMappingRepository&,
                                                  const std::u16string& url) {
    MappingRepositoryBeginEvaluate(url);
  };
  FVekMappingRepository->OnEndEvaluate = [this](TVekMappingRepository&, const std::u16string&,
                                                bool) { MappingRepositoryEndEvaluate(); };
  FVekMappingRepository->OnFileProblem = [this](TVekMappingRepository&, const std::u16string&,
                                                const std::string& reason) {
    FHub.AddProblems({reason});
  };
  FVekUrnRepository->SetMappingRepository(FVekMappingRepository.get());

  CreateLayout();
  CreateMenus();
  ConnectHub();
  qApp->installEventFilter(this);
  FormCreate();
}

TUserInterface::~TUserInterface() {
  qApp->removeEventFilter(this);
  // Whatever refers to the store goes before it: the displays, then the
  // repositories. The store writes the profiles' settings as it goes.
  FVekPreferences->OnChange = nullptr;
  FVekPreferences->OnChanging = nullptr;
  FVekMappingRepository->OnBeginEvaluate = nullptr;
  FVekMappingRepository->OnEndEvaluate = nullptr;
  FVekMappingRepository->OnFileProblem = nullptr;
  FHub = TVekEventHub();
  delete takeCentralWidget();
  FVekUrnRepository.reset();
  FVekMappingRepository.reset();
}

void TUserInterface::CreateLayout() {
  FMainSplitter = new QSplitter(Qt::Horizontal, this);
  FMainSplitter->setObjectName("MainSplitter");
  FDisplaySplitter = new QSplitter(Qt::Vertical, FMainSplitter);
  FDisplaySplitter->setObjectName("DisplaySplitter");
  FPrimaryDisplay = new TVekResourceDisplay(FDisplaySplitter);
  FPrimaryDisplay->SetSideBySideAvailable(true);
  FSecondaryDisplay = new TVekCrossReferenceDisplay(FDisplaySplitter);
  FDisplaySplitter->addWidget(FPrimaryDisplay);
  FDisplaySplitter->addWidget(FSecondaryDisplay);
  FDisplaySplitter->setStretchFactor(0, 1);
  FDisplaySplitter->setStretchFactor(1, 0);
  FDisplaySplitter->setChildrenCollapsible(false);
  // No pane vanishes however small the window or the stored sizes: the
  // browser keeps room for a page's first lines, the lower pane for its tabs.
  FPrimaryDisplay->setMinimumSize(200, 120);
  FSecondaryDisplay->setMinimumHeight(80);
  FStructureDisplay = new TVekStructureDisplay(FMainSplitter);
  FStructureDisplay->SetServices(FMessages, FFileDialogs);
  FStructureEditors = std::make_unique<TVekStructureEditorDialogs>(this, FMessages);
  FStructureDisplay->SetEditors(FStructureEditors.get());
  // New documents name the active profile's identity as their author.
  FStructureDisplay->SetUserPreferences(FVekPreferences.get());
  FStructureDisplay->OnError = [this](TStructDispFrame&, const TVekOpenResult& result) {
    StructureDisplayError(result);
  };
  FStructureDisplay->OnFocusChanged = [this](TStructDispFrame&, const TVekStructureFocus& focus) {
    StructureDisplayFocusChanged(focus);
  };
  FStructureDisplay->OnActivePageChange = [this](TStructDispFrame&,
                                                 const TVekStructureFocus& focus) {
    StructureDisplayActivePageChange(focus);
  };
  FStructureDisplay->OnInfoModified = [this](TStructDispFrame&, const TVekStructureFocus& focus) {
    StructureDisplayInfoModified(focus);
  };
  FMainSplitter->addWidget(FDisplaySplitter);
  FMainSplitter->addWidget(FStructureDisplay);
  FMainSplitter->setStretchFactor(0, 1);
  FMainSplitter->setStretchFactor(1, 0);
  FMainSplitter->setChildrenCollapsible(false);
  setCentralWidget(FMainSplitter);

  FStatusLabel = new QLabel(this);
  FStatusLabel->setObjectName("StatusText");
  statusBar()->addWidget(FStatusLabel, 1);
  FProblemsButton = new QToolButton(this);
  FProblemsButton->setObjectName("ProblemsButton");
  FProblemsButton->setAutoRaise(true);
  FProblemsButton->setToolTip("Show the problems of the documents that could not be opened");
  FProblemsButton->hide();
  connect(FProblemsButton, &QToolButton::clicked, this, [this] { ShowProblems(); });
  statusBar()->addPermanentWidget(FProblemsButton);
  FLoadingBar = new QProgressBar(this);
  FLoadingBar->setObjectName("LoadingBar");
  FLoadingBar->setAccessibleName("Loading progress");
  FLoadingBar->setMaximumWidth(160);
  FLoadingBar->setTextVisible(false);
  FLoadingBar->hide();
  statusBar()->addPermanentWidget(FLoadingBar);
  TVekHttpClient& http = FStructureDisplay->HttpClient();
  connect(&http, &TVekHttpClient::BusyChanged, this, [this, &http](bool busy) {
    if (busy) {
      ShowLoading(http.CurrentUrl());
    } else {
      EndLoading();
    }
  });
  connect(&http, &TVekHttpClient::Progress, this, [this, &http](qint64 received, qint64 total) {
    ShowLoading(http.CurrentUrl(), received, total);
  });
  FStructureDisplay->OnReadProgress = [this](TStructDispFrame&, const std::string& url,
                                             std::int64_t done,
                                             std::int64_t total) { ShowLoading(url, done, total); };
  ApplyPaneSizes();
}

void TUserInterface::CreateMenus() {
  // The first menu is the File menu: the documents' commands, the import,
  // and Exit.
  QMenu* vek = menuBar()->addMenu("&File");
  vek->setObjectName("FileMenu");
  CreateFileMenu(vek);
  vek->addSeparator();
  QAction* import = vek->addAction("Import Text Repository...");
  import->setObjectName("ImportRepositoryAction");
  connect(import, &QAction::triggered, this, [this] {
    Guarded([this] {
      TVekImportCommand command;
      command.Parent = this;
      command.Preferences = FVekPreferences.get();
      command.Repository = FVekMappingRepository.get();
      command.StructureDisplay = FStructureDisplay;
      command.Messages = FMessages;
      command.ActivePageChanged = [this] {
        StructureDisplayActivePageChange(FStructureDisplay->Focus());
      };
      VekImportRepository(command);
    });
  });
  vek->addSeparator();
  QAction* exit = vek->addAction("&Exit");
  exit->setObjectName("ExitAction");
  exit->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_F4), QKeySequence::Quit});
  connect(exit, &QAction::triggered, this, [this] { ExitActionExecute(); });
  CreateEditMenu();
  CreateViewMenu();

  FAdministrationMenu = menuBar()->addMenu("A&dministration");
  FAdministrationMenu->setObjectName("AdnministrationMenuItem");
  connect(FAdministrationMenu->addAction("&Edit Preferences ..."), &QAction::triggered, this,
          [this] { Guarded([this] { EditPreferencesMenuItemClick(); }); });
  connect(FAdministrationMenu->addAction("&Profiles ..."), &QAction::triggered, this,
          [this] { Guarded([this] { ProfilesMenuItemClick(); }); });
  connect(FAdministrationMenu->addAction("&Catalogs ..."), &QAction::triggered, this,
          [this] { Guarded([this] { CatalogsMenuItemClick(); }); });

  FHelpMenu = menuBar()->addMenu("&Help");
  FHelpMenu->addSeparator();
  QAction* about = FHelpMenu->addAction("A&bout ...");
  about->setObjectName("ShowAboutAction");
  connect(about, &QAction::triggered, this,
          [this] { Guarded([this] { ShowAboutActionExecute(); }); });
}

void TUserInterface::ConnectHub() {
  FHub.Evaluate = [this](const std::vector<std::u16string>& urns) {
    return FVekUrnRepository->Evaluate(urns);
  };
  FHub.PriorityList = [this]() -> TdomWideStringList& { return FPrimaryDisplay->PriorityList(); };
  FHub.SetPacket = [this](std::unique_ptr<TVekDisplayPacket> packet) {
    FPrimaryDisplay->SetPacket(std::move(packet));
  };
  FHub.SetPassageUrns = [this](const std::vector<std::u16string>& urns) {
    FPrimaryDisplay->SetPassageUrns(urns);
  };
  FHub.FindItemsCiting = [this](const std::u16string& urn) {
    FStructureDisplay->FindBar()->FindItemsCiting(urn);
  };
  FPrimaryDisplay->SetOnItemsCiting([this](TResDispFrame&, const std::u16string& urn) {
    Guarded([this, &urn] { FHub.PrimaryDisplayItemsCiting(urn); });
  });
  FHub.SetNote = [this](const std::u16string& note) { FSecondaryDisplay->SetNote(note); };
  FHub.SetApparatusPacket = [this](std::unique_ptr<TVekDisplayPacket> packet) {
    FSecondaryDisplay->SetApparatusPacket(std::move(packet));
  };
  FHub.ProblemsChanged = [this](std::size_t count) {
    FProblemsButton->setText(VekToQ("Problems (" + std::to_string(count) + ")"));
    FProblemsButton->setVisible(count > 0);
    if (FProblemsDialog) FProblemsDialog->SetProblems(FHub.Problems());
  };
  FHub.ShowStatus = [this](const std::string& text, bool bold) {
    FStatusLabel->setText(VekToQ(text));
    QFont font = FStatusLabel->font();
    font.setBold(bold);
    FStatusLabel->setFont(font);
  };
}

template <typename F>
void TUserInterface::Guarded(F&& command) {
  try {
    command();
  } catch (const std::exception& e) {
    // Errors of a command are shown and the program goes on; nothing may
    // leave a Qt slot.
    FMessages->ShowError(e.what());
  }
}

void TUserInterface::RunGuarded(const std::function<void()>& command) { Guarded(command); }

void TUserInterface::FormCreate() {
  try {
    const std::string templateDirectory = FProgramDirectory + "templates/";
    FVekPreferences->SetTemplateDirectory(templateDirectory);
    FStructureDisplay->SetTemplateFile(templateDirectory + "structure.xml");
    FPrimaryDisplay->SetDefaultResource(templateDirectory + "1st.html");
    FSecondaryDisplay->SetDefaultFile(templateDirectory + "empty.html");
    FSecondaryDisplay->SetDefaultResource(templateDirectory + "empty.html");

    const std::vector<TVekHelpEntry> help = ReadHelpConfig(FProgramDirectory + "help/");
    for (std::size_t k = 0; k < help.size(); ++k) {
      FSecondaryDisplay->AddHelpFile(help[k].FileName, help[k].Caption);
      auto* item = new QAction(VekToQ(help[k].Caption), FHelpMenu);
      const int index = static_cast<int>(k);
      connect(item, &QAction::triggered, this, [this, index] { HelpItemClick(index); });
      FHelpMenu->insertAction(FHelpMenu->actions().at(index), item);
    }
    FSecondaryDisplay->RefreshHelp();

    FDataDirectory = VekUserDataDirectory(FProgramDirectory, FUserDataLocation);
    FVekPreferences->SetUsersDirectory(FDataDirectory + "user/");
    SelectStartProfile(*FVekPreferences, FDataDirectory, [this](const std::string& url) {
      return FVekMappingRepository->AddMappingFile(url);
    });
    // Mapping files installed by the autorun reach the catalogs after the
    // demo documents were opened; the displays show the focused item anew.
    StructureDisplayFocusChanged(FStructureDisplay->Focus());
    if (!FSessionStatus.empty()) FHub.ShowStatus(FSessionStatus, true);
    FSessionStatus.clear();
  } catch (const Exception& e) {
    FMessages->ShowError(e.Message());
    FTerminated = true;
    // A profile may have been edited in the manager before it was left; its
    // settings are written now, so that a failure is shown and not lost.
    Guarded([this] { FVekPreferences->SaveUsers(); });
  }
}

void TUserInterface::FormShow() {
  FSecondaryDisplay->ShowHelp();
  FSecondaryDisplay->ShowApparatus();
  FSecondaryDisplay->ShowNotes();
}

bool TUserInterface::FormCloseQuery() {
  // What is open now reopens at the next start; closing empties the pages.
  std::vector<std::string> open = OpenDocumentAddresses();
  if (!FStructureDisplay->CloseAll()) return false;
  FSession.SetOpenDocuments(std::move(open));
  return true;
}

void TUserInterface::FormClose() {
  SaveSession();
  FVekPreferences->Assign(*this);
  // Written now rather than at destruction so that a failure can be shown;
  // the settings file on disk stays as it was then.
  Guarded([this] { FVekPreferences->SaveUsers(); });
}

void TUserInterface::VekPreferencesChanging() {
  // The outgoing profile keeps the documents open in it.
  FSession.SetOpenDocuments(OpenDocumentAddresses());
  SaveSession();
  FVekPreferences->Assign(*this);
}

void TUserInterface::VekPreferencesChange() {
  FVekMappingRepository->ReloadCatalogs();
  // The session is read before the profile opens its demo documents, which
  // count as recently opened.
  const bool reopen = FReopenSession;
  FReopenSession = false;
  if (reopen) LoadSession();
  FVekPreferences->AssignTo(*this);
  if (reopen) {
    ReopenSession();
    FollowActivePage();
  }
}

void TUserInterface::ClearStatus() { FHub.ClearStatus(); }

void TUserInterface::MappingRepositoryBeginEvaluate(const std::u16string& fileUrl) {
  FHub.MappingRepositoryBeginEvaluate(fileUrl);
  // The text is to be seen while the file is read, before control returns.
  FStatusLabel->repaint();
}

void TUserInterface::MappingRepositoryEndEvaluate() { FHub.MappingRepositoryEndEvaluate(); }

void TUserInterface::StructureDisplayFocusChanged(const TVekStructureFocus& focus) {
  Guarded([this, &focus] { FHub.StructureDisplayFocusChanged(focus); });
}

void TUserInterface::StructureDisplayInfoModified(const TVekStructureFocus& focus) {
  Guarded([this, &focus] { FHub.StructureDisplayInfoModified(focus); });
  RefreshDocumentMarks();
}

void TUserInterface::StructureDisplayActivePageChange(const TVekStructureFocus& focus) {
  Guarded([this, &focus] { FHub.StructureDisplayActivePageChange(focus); });
  FollowActivePage();
}

void TUserInterface::StructureDisplayError(const TVekOpenResult& result) {
  FHub.StructureDisplayError(static_cast<int>(result.Kind), result.Detail, result.ProblemLines());
}

void TUserInterface::ShowProblems() {
  if (!FProblemsDialog) {
    FProblemsDialog = new TVekProblemsDialog(this);
    connect(FProblemsDialog, &TVekProblemsDialog::ClearRequested, this,
            [this] { FHub.ClearProblems(); });
  }
  FProblemsDialog->SetProblems(FHub.Problems());
  FProblemsDialog->show();
  FProblemsDialog->raise();
  FProblemsDialog->activateWindow();
}

std::string TUserInterface::StatusText() const { return FStatusLabel->text().toStdString(); }

bool TUserInterface::StatusBold() const { return FStatusLabel->font().bold(); }

std::string TUserInterface::DocumentAddress(const std::string& name) {
  TUriStrAnalyzer analyzer;
  const bool address =
      name.find("://") != std::string::npos && analyzer.Analyze(name) && analyzer.HasScheme();
  return address ? name
                 : FilenameToFileUri(std::filesystem::absolute(name).lexically_normal().string());
}

int TUserInterface::OpenDocuments(const std::vector<std::string>& names,
                                  std::function<void(int opened)> finished) {
  // What the opens have given so far; the last one to end reports.
  struct TBatch {
    int Opened = 0;
    std::size_t Pending = 1;  // and this call itself, until it returns
    std::string Failed;
    std::function<void(int)> Finished;
  };
  auto batch = std::make_shared<TBatch>();
  batch->Finished = std::move(finished);
  const std::size_t count = names.size();
  QPointer<TUserInterface> self(this);
  const auto ended = [self, batch, count] {
    if (--batch->Pending > 0 || !self) return;
    if (batch->Opened > 0) self->StructureDisplayActivePageChange(self->FStructureDisplay->Focus());
    // A single document keeps the status its error gave; of several, one
    // line names every one that did not open (an active page change cleared
    // the single errors), and the problems list holds the reasons.
    if (count > 1 && !batch->Failed.empty() && self->FHub.ShowStatus) {
      self->FHub.ShowStatus(" Could not open " + batch->Failed + ".", true);
    }
    if (batch->Finished) batch->Finished(batch->Opened);
  };
  for (const std::string& name : names) {
    const std::string url = DocumentAddress(name);
    // A document that is open already is shown, not opened twice.
    if (const int page = PageOfAddress(url); page >= 0) {
      // As a click on its tab: the display and the window follow.
      FStructureDisplay->PageControl()->Tabs()->setCurrentIndex(page);
      ++batch->Opened;
      continue;
    }
    // A request shows its own progress; a file read says what is read.
    const bool file = url.rfind("file:", 0) == 0;
    if (file) ShowLoading(url);
    ++batch->Pending;
    FStructureDisplay->OpenUrlInBackground(
        url, [self, batch, ended, name](const TVekOpenResult& result) {
          // A large download is read after it ended, with progress of its own.
          if (self) self->EndLoading();
          if (result) {
            ++batch->Opened;
          } else {
            batch->Failed += (batch->Failed.empty() ? "" : ", ") + name;
          }
          ended();
        });
  }
  const int opened = batch->Opened;
  ended();
  return opened;
}

void TUserInterface::ExitActionExecute() { close(); }

void TUserInterface::EditPreferencesMenuItemClick() {
  const int index = FVekPreferences->ActiveUserIndex();
  if (index < 0) return;
  if (FVekPreferences->EditUser(index)) VekPreferencesChange();
}

void TUserInterface::ProfilesMenuItemClick() {
  if (FVekPreferences->ShowProfileManager(false)) VekPreferencesChange();
}

void TUserInterface::CatalogsMenuItemClick() {
  // The window shows the dialog; the repository takes what it changed.
  const std::string caption = FVekMappingRepository->CatalogsCaption();
  TCatalogDialogLogic dialog;
  dialog.SetRepository(FVekMappingRepository.get());
  if (FCatalogDialogs->EditCatalogs(dialog, caption))
    FVekUrnRepository->EditCatalogs(dialog.Changes());
}

void TUserInterface::ShowAboutActionExecute() {
  TAboutBox box(this);
  box.SetDemoMode(FVekPreferences->DemoMode());
  box.exec();
}

void TUserInterface::HelpItemClick(int index) { FSecondaryDisplay->ShowHelpFile(index); }

void TUserInterface::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FShown) return;
  FShown = true;
  ApplyPaneSizes();
  FormShow();
  GiveAccessibleNames();
}

void TUserInterface::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

void TUserInterface::SetCaption(const std::string& caption) {
  // "[*]" is where Qt shows that the active document has unsaved changes.
  setWindowTitle(VekToQ(caption) + "[*]");
}

TVekWindowBounds TUserInterface::WindowBounds() const {
  const QRect r = (WindowMaximized() && normalGeometry().isValid()) ? normalGeometry() : geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

void TUserInterface::SetWindowBounds(const TVekWindowBounds& bounds) {
  QRect r(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
  // Bounds stored on a larger screen, or at another scale, are fitted into
  // the screen the window opens on.
  const QScreen* screen = QGuiApplication::screenAt(r.center());
  if (!screen) screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen) r = VekFitIntoScreen(r, screen->availableGeometry());
  if (WindowMaximized()) {
    setWindowState(windowState() & ~Qt::WindowMaximized);
    setGeometry(r);
    setWindowState(windowState() | Qt::WindowMaximized);
  } else {
    setGeometry(r);
  }
}

bool TUserInterface::WindowMaximized() const { return (windowState() & Qt::WindowMaximized) != 0; }

void TUserInterface::SetWindowMaximized(bool maximized) {
  if (maximized) {
    setWindowState(windowState() | Qt::WindowMaximized);
  } else {
    setWindowState(windowState() & ~Qt::WindowMaximized);
  }
}

void TUserInterface::CenterWindow() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect r = geometry();
  r.moveCenter(screen->availableGeometry().center());
  move(r.topLeft());
}

int TUserInterface::StructureDisplayWidth() const {
  return FShown ? FStructureDisplay->width() : FStructureWidth;
}

void TUserInterface::SetStructureDisplayWidth(int width) {
  FStructureWidth = width;
  ApplyPaneSizes();
}

int TUserInterface::SecondaryDisplayHeight() const {
  return FShown ? FSecondaryDisplay->height() : FSecondaryHeight;
}

void TUserInterface::SetSecondaryDisplayHeight(int height) {
  FSecondaryHeight = height;
  ApplyPaneSizes();
}

TVekSideBySideLayout TUserInterface::SideBySide() const {
  const TVekSideBySide& side = FPrimaryDisplay->SideChoice();
  return {FPrimaryDisplay->SideBySide(), FPrimaryDisplay->SideBySideSplit(),
          side.RememberedMapping(), side.RememberedRole(), side.RememberedCaption()};
}

void TUserInterface::SetSideBySide(const TVekSideBySideLayout& layout) {
  FPrimaryDisplay->SideChoice().SetRemembered(layout.Mapping, layout.Role, layout.Caption);
  FPrimaryDisplay->SetSideBySideSplit(layout.Split);
  FPrimaryDisplay->SetSideBySide(layout.Shown);
}

void TUserInterface::ApplyPaneSizes() {
  // The left panel takes what the structure display leaves, and the primary
  // display what the secondary one leaves.
  const int across = std::max(FMainSplitter->width(), FStructureWidth + 200);
  FMainSplitter->setSizes({across - FStructureWidth, FStructureWidth});
  const int down = std::max(FDisplaySplitter->height(), FSecondaryHeight + 100);
  FDisplaySplitter->setSizes({down - FSecondaryHeight, FSecondaryHeight});
}

void TUserInterface::SetCacheSize(int size) { FVekMappingRepository->SetCacheSize(size); }

void TUserInterface::ClearCaches() { FVekMappingRepository->ClearCaches(); }

void TUserInterface::SetDisplayFontName(const std::string& name) {
  FPrimaryDisplay->SetFontName(name);
  FSecondaryDisplay->SetApparatusFontName(name);
  FSecondaryDisplay->RefreshNote();
  FStructureDisplay->SetDisplayFontName(name);
}

void TUserInterface::SetAdministrationVisible(bool visible) {
  FAdministrationMenu->menuAction()->setVisible(visible);
}

void TUserInterface::OpenDirectory(const std::string& directory) {
  if (!FOpenDemoDirectory) return;
  FOpenDemoDirectory = false;
  FStructureDisplay->OpenDirectory(directory);
}
