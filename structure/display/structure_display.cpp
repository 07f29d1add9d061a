#include "structure/display/structure_display.h"

#include <time.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "base/file_utils.h"
#include "platform/file_dialogs.h"
#include "platform/http_client.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "platform/qt_text.h"
#include "profiles/vek_preferences.h"
#include "profiles/vek_user.h"
#include "structure/display/find_bar.h"
#include "structure/display/structure_actions.h"
#include "structure/display/structure_file_writer.h"
#include "structure/views/structure_page_control.h"
#include "structure/views/structure_tree_view.h"
#include "structure/views/virtual_structure_tree.h"
#include "xml/core/uri.h"

// Quiet unless asked (QT_LOGGING_RULES="vek.structure.info=true"): the
// times of the reads in the background, for measuring them.
Q_LOGGING_CATEGORY(lcStructure, "vek.structure", QtWarningMsg)

namespace {

// An address of the schemes a download takes.
bool HttpOfUrl(const std::string& url) {
  TUriStrAnalyzer analyzer;
  return analyzer.Analyze(url) && analyzer.HasScheme() &&
         (analyzer.Scheme() == "http" || analyzer.Scheme() == "https");
}

// The file a "file" address names, or false.
bool FileOfUrl(const std::string& url, std::string& fileName) {
  TUriStrAnalyzer analyzer;
  if (!analyzer.Analyze(url) || !analyzer.HasScheme() || analyzer.Scheme() != "file") return false;
  std::string authority, fragment, query;
  return FileUriToFilename(url, fileName, authority, fragment, query);
}

// Seconds since this process began (its start as the system counts it), so
// that a time noted covers the loading of the program too; -1 unknown.
double SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1;
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  // After the command's name: the state is field 3, the start time 22.
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field;) ++i;
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return -1;
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const long hz = sysconf(_SC_CLK_TCK);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 -
         static_cast<double>(ticks) / static_cast<double>(hz > 0 ? hz : 100);
}

// Tells once when the watched view is first painted.
class TFirstPaintNote : public QObject {
 public:
  TFirstPaintNote(QObject* view, std::string url) : QObject(view), FUrl(std::move(url)) {
    view->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // After the painting, which this event starts.
      const std::string url = FUrl;
      QTimer::singleShot(0, [url] {
        qCInfo(lcStructure, "tree of %s painted %.2f s after the program started", url.c_str(),
               SecondsSinceProcessStart());
      });
      deleteLater();
    }
    return false;
  }

 private:
  std::string FUrl;
};

}  // namespace

// ---------------------------------------------------------------------------
// Reads in the background

TVekBackgroundRead::TVekBackgroundRead(std::string url, TRead read, QObject* parent)
    : QObject(parent),
      FUrl(std::move(url)),
      FProgress(std::make_shared<TVekReadProgress>()),
      FResult(std::make_shared<TVekOpenedRead>()) {
  // The thread holds its own references: what it writes outlives this
  // object if need be.
  FThread = QThread::create([progress = FProgress, result = FResult, read = std::move(read)] {
    TVekOpenedRead done = read(*progress);
    // A stopped read's document goes here, on the thread that made it.
    if (progress->Stopped()) done = TVekOpenedRead{};
    *result = std::move(done);
  });
  connect(FThread, &QThread::finished, this, &TVekBackgroundRead::Done);
  FThread->start();
}

namespace {

// Runs a read on the reading thread: the model is made there too, so that
// the page only has to show it, and nothing thrown leaves the thread (the
// error goes to the display).
TVekOpenedRead ReadAndAdopt(const std::function<TVekOpenedRead()>& read,
                            const TVekReadProgress& progress, const std::string& source) {
  try {
    TVekOpenedRead done = read();
    if (!progress.Stopped()) VekAdoptRead(done);
    return done;
  } catch (const std::exception& e) {
    TVekOpenedRead failed;
    failed.Result = TVekOpenResult::Failure(sdProcessingError, source, source + ": " + e.what());
    return failed;
  } catch (...) {
    TVekOpenedRead failed;
    failed.Result = TVekOpenResult::Failure(sdProcessingError, source);
    return failed;
  }
}

}  // namespace

TVekBackgroundRead::TRead TVekBackgroundRead::FileRead(const std::string& fileName,
                                                       const std::u16string& uri) {
  return [fileName, uri](TVekReadProgress& progress) {
    return ReadAndAdopt([&] { return TVekStructureDocuments::ReadFile(fileName, uri, &progress); },
                        progress, fileName);
  };
}

TVekBackgroundRead::TRead TVekBackgroundRead::TextRead(std::string text, const std::string& url) {
  auto shared = std::make_shared<const std::string>(std::move(text));
  return [shared, url](TVekReadProgress& progress) {
    return ReadAndAdopt(
        [&] {
          return TVekStructureDocuments::ReadString(*shared, VekWideFromUtf8(url), &progress);
        },
        progress, url);
  };
}

TVekBackgroundRead::~TVekBackgroundRead() {
  Stop();
  FThread->wait();
  delete FThread;
}

void TVekBackgroundRead::Stop() { FProgress->Stop(); }

bool TVekBackgroundRead::Stopped() const { return FProgress->Stopped(); }

bool TVekBackgroundRead::Finished() const { return FThread->isFinished(); }

TVekOpenedRead TVekBackgroundRead::TakeResult() {
  FThread->wait();
  return std::move(*FResult);
}

TVekReadAhead* TVekReadAhead::FCurrent = nullptr;

TVekReadAhead::TVekReadAhead(const std::vector<std::string>& urls) {
  for (const std::string& url : urls) {
    std::string fileName;
    if (!FileOfUrl(url, fileName) || !FileExists(fileName)) continue;
    FReads.push_back(std::make_unique<TVekBackgroundRead>(
        url, TVekBackgroundRead::FileRead(fileName, VekWideFromUtf8(url))));
  }
  FCurrent = this;
}

TVekReadAhead::~TVekReadAhead() {
  if (FCurrent == this) FCurrent = nullptr;
}

std::unique_ptr<TVekBackgroundRead> TVekReadAhead::Take(const std::string& url) {
  if (!FCurrent) return nullptr;
  auto& reads = FCurrent->FReads;
  const auto it = std::find_if(reads.begin(), reads.end(),
                               [&url](const auto& read) { return read->Url() == url; });
  if (it == reads.end()) return nullptr;
  std::unique_ptr<TVekBackgroundRead> read = std::move(*it);
  reads.erase(it);
  return read;
}

namespace {

// The hourglass while a document is read; nothing without an application.
class TBusyCursor {
 public:
  TBusyCursor() : FSet(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    if (FSet) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TBusyCursor() {
    if (FSet) QApplication::restoreOverrideCursor();
  }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  bool FSet;
};

}  // namespace

TStructDispFrame::TStructDispFrame(QWidget* parent)
    : QWidget(parent),
      FPageControl(new TVekStructurePageControl(this)),
      FContentLayout(new QVBoxLayout),
      FNavigationToolBar(new QToolBar(this)),
      FFileToolBar(new QToolBar(this)),
      FEditToolBar(new QToolBar(this)),
      FUrlField(new QLineEdit(this)),
      FStopButton(new QToolButton(this)),
      FHttpClient(new TVekHttpClient(this)),
      FOwnMessages(std::make_unique<TQtMessageService>(this)),
      FOwnFileDialogs(std::make_unique<TQtFileDialogs>(this)),
      FDocuments(std::make_unique<TVekStructureDocuments>(*FPageControl)) {
  setObjectName("StructureDisplay");
  VekInitIcons();

  FActions = std::make_unique<TVekStructureActions>(this);
  ConnectActions();
  CreateToolBars();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FNavigationToolBar);
  layout->addWidget(FFileToolBar);
  layout->addWidget(FEditToolBar);
  FContentLayout->setContentsMargins(0, 0, 0, 0);
  FContentLayout->setSpacing(0);
  FPageControl->setObjectName("PageControl");
  FContentLayout->addWidget(FPageControl, 1);
  layout->addLayout(FContentLayout, 1);
  setMinimumWidth(160);

  FPageControl->SetDisplayFontName("MS Sans Serif");
  ConnectPageControl();
  SetServices(nullptr, nullptr);
  FDocuments->SetFileWriter(VekSaveFileBytes);
  FDocuments->ProfileDirectory = [this] {
    return ProfileDirectory ? ProfileDirectory() : std::string();
  };
  FDocuments->OnSavedAs = [this](int index) {
    FUrlField->setText(QString::fromStdU16String(FPageControl->SystemId(index)));
  };
  connect(FHttpClient, &TVekHttpClient::BusyChanged, this, [this](bool busy) {
    FStopButton->setEnabled(busy);
    UpdateActions();
  });
  FProgressTimer = new QTimer(this);
  FProgressTimer->setInterval(100);
  connect(FProgressTimer, &QTimer::timeout, this, [this] { ReportReadProgress(); });
  UpdateActions();
}

TStructDispFrame::~TStructDispFrame() {
  // Nobody hears of the reads any more; their threads end before the
  // frame does.
  FPendingOpens.clear();
  FReadDone = nullptr;
  FRead.reset();
  FStoppedReads.clear();
  // The pages go before the DOM implementation they were filled from.
  delete FPageControl;
  FPageControl = nullptr;
}

// ---------------------------------------------------------------------------
// Actions and tool bars

void TStructDispFrame::ConnectActions() {
  TVekStructureActions& actions = *FActions;
  actions.OnTriggered("StructureOpen", [this] { StructureOpenExecute(); });
  actions.OnTriggered("StructureClose", [this] { StructureCloseExecute(); });
  actions.OnTriggered("StructureDisplay", [this] { StructureDisplayExecute(); });
  actions.OnTriggered("InfoDisplay", [this] { InfoDisplayExecute(); });
  actions.OnTriggered("StructureNew", [this] { StructureNewExecute(); });
  actions.OnTriggered("StructureSave", [this] { StructureSaveExecute(); });
  actions.OnTriggered("StructureSaveAll", [this] { StructureSaveAllExecute(); });
  actions.OnTriggered("StructureSaveAs", [this] { StructureSaveAsExecute(); });
  actions.OnTriggered("ToggleEdit", [this] { ToggleEditExecute(); });
  actions.OnTriggered("StructureCloseAll", [this] { StructureCloseAllExecute(); });
  // The item commands act on the active page.
  const std::pair<const char*, bool (TVekStructurePageControl::*)()> items[] = {
      {"InfoEdit", &TVekStructurePageControl::EditInfo},
      {"ItemEdit", &TVekStructurePageControl::EditItem},
      {"UpAction", &TVekStructurePageControl::MoveItemUp},
      {"DownAction", &TVekStructurePageControl::MoveItemDown},
      {"PullOutAction", &TVekStructurePageControl::PullOutItem},
      {"IndentAction", &TVekStructurePageControl::IndentItem},
      {"AddAction", &TVekStructurePageControl::AddItem},
      {"DeleteAction", &TVekStructurePageControl::DeleteItem},
      {"UndoAction", &TVekStructurePageControl::Undo},
      {"RedoAction", &TVekStructurePageControl::Redo},
  };
  for (const auto& [name, run] : items) {
    actions.OnTriggered(name, [this, run = run] {
      (FPageControl->*run)();
      ScheduleUpdate();
    });
  }
}

void TStructDispFrame::CreateToolBars() {
  for (QToolBar* bar : {FNavigationToolBar, FFileToolBar, FEditToolBar}) {
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  FNavigationToolBar->setObjectName("NavigationToolBar");
  FNavigationToolBar->setWindowTitle("Navigation Toolbar");
  FNavigationToolBar->addAction(Action("StructureNew"));
  FNavigationToolBar->addAction(Action("StructureOpen"));
  FNavigationToolBar->addSeparator();
  FUrlField->setObjectName("UrlField");
  FUrlField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  FUrlField->setMinimumWidth(60);
  FUrlField->setPlaceholderText("file:// or http:// address");
  connect(FUrlField, &QLineEdit::returnPressed, this, [this] { UrlFieldEnter(); });
  FNavigationToolBar->addWidget(FUrlField);
  FNavigationToolBar->addSeparator();
  FStopButton->setObjectName("StopButton");
  FStopButton->setToolTip("Stop loading");
  FStopButton->setIcon(VekIcon("stop"));
  FStopButton->setAutoRaise(true);
  FStopButton->setEnabled(false);
  connect(FStopButton, &QToolButton::clicked, this, [this] { StopButtonClick(); });
  FNavigationToolBar->addWidget(FStopButton);
  AddActions(FNavigationToolBar, {"-", "StructureDisplay", "InfoDisplay"});

  FFileToolBar->setObjectName("FileToolBar");
  FFileToolBar->setWindowTitle("File Toolbar");
  AddActions(FFileToolBar, {"StructureSave", "StructureSaveAll", "-", "StructureSaveAs",
                            "StructureClose", "StructureCloseAll", "-", "ToggleEdit"});

  FEditToolBar->setObjectName("EditToolBar");
  FEditToolBar->setWindowTitle("EditToolBar");
  AddActions(FEditToolBar,
             {"ItemEdit", "InfoEdit", "-", "UpAction", "DownAction", "PullOutAction",
              "IndentAction", "AddAction", "DeleteAction", "-", "UndoAction", "RedoAction"});
  FEditToolBar->hide();
}

void TStructDispFrame::AddActions(QToolBar* toolBar, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (std::string_view(name) == "-")
      toolBar->addSeparator();
    else
      toolBar->addAction(Action(name));
  }
}

QAction* TStructDispFrame::Action(const char* name) const { return FActions->Action(name); }

bool TStructDispFrame::EditToolBarVisible() const { return !FEditToolBar->isHidden(); }

void TStructDispFrame::ScheduleUpdate() {
  // Several changes in one pass of the event loop give one evaluation.
  if (FUpdatePending) return;
  FUpdatePending = true;
  QTimer::singleShot(0, this, [this] {
    FUpdatePending = false;
    UpdateActions();
  });
}

void TStructDispFrame::UpdateActions() {
  const TVekStructurePageControl& pages = *FPageControl;
  TVekStructureActionFacts facts;
  facts.PageCount = pages.PageCount();
  facts.Idle = !FHttpClient->Busy() && !Reading();
  facts.ShowInfo = pages.ShowInfo();
  facts.ActiveModified = pages.Modified(pages.ActivePageIndex());
  facts.ModifiedCount = pages.ModifiedCount();
  facts.Editing = EditToolBarVisible();
  facts.CanEditItem = pages.CanEditItem();
  facts.CanMoveItemUp = pages.CanMoveItemUp();
  facts.CanMoveItemDown = pages.CanMoveItemDown();
  facts.CanPullOutItem = pages.CanPullOutItem();
  facts.CanIndentItem = pages.CanIndentItem();
  facts.CanAddItem = pages.CanAddItem();
  facts.CanDeleteItem = pages.CanDeleteItem();
  facts.CanUndo = pages.CanUndo();
  facts.CanRedo = pages.CanRedo();
  FActions->Update(facts);
  ActionsUpdated(facts.PageCount);
  FStopButton->setEnabled(!facts.Idle);
}

void TStructDispFrame::ConnectPageControl() {
  FPageControl->OnChange = [this](TVekStructurePageControl&) { DoActivePageChange(); };
  FPageControl->OnFocusChanged = [this](TVekStructurePageControl&, int index) {
    DoFocusChanged(index);
  };
  FPageControl->OnInfoModified = [this](TVekStructurePageControl&, int) { DoInfoModified(); };
  FPageControl->OnItemModfied = [this](TVekStructurePageControl&, int index) {
    DoFocusChanged(index);
  };
  FPageControl->OnModifiedChanged = [this](TVekStructurePageControl&, int) { ScheduleUpdate(); };
}

// ---------------------------------------------------------------------------
// Services and properties

void TStructDispFrame::SetServices(TVekMessageService* messages, TVekFileDialogs* fileDialogs) {
  FDocuments->SetServices(messages ? messages : FOwnMessages.get(),
                          fileDialogs ? fileDialogs : FOwnFileDialogs.get());
}

TVekMessageService& TStructDispFrame::Messages() const { return FDocuments->Messages(); }

TVekFileDialogs& TStructDispFrame::FileDialogs() const { return FDocuments->FileDialogs(); }

void TStructDispFrame::SetEditors(TVekStructureEditors* editors) {
  FPageControl->SetEditors(editors);
}

const std::string& TStructDispFrame::DisplayFontName() const {
  return FPageControl->DisplayFontName();
}

void TStructDispFrame::SetDisplayFontName(const std::string& name) {
  FPageControl->SetDisplayFontName(name);
}

TIso639LanguageCode TStructDispFrame::Language() const { return FPageControl->Language(); }

void TStructDispFrame::SetLanguage(TIso639LanguageCode language) {
  FPageControl->SetLanguage(language);
}

TdomEncodingType TStructDispFrame::OutputFormat() const { return FDocuments->OutputFormat(); }

void TStructDispFrame::SetOutputFormat(TdomEncodingType format) {
  FDocuments->SetOutputFormat(format);
}

bool TStructDispFrame::ShowInfo() const { return FPageControl->ShowInfo(); }

void TStructDispFrame::SetShowInfo(bool value) {
  FPageControl->SetShowInfo(value);
  UpdateActions();
}

// ---------------------------------------------------------------------------
// Events

void TStructDispFrame::DoActivePageChange() {
  const TVekStructureFocus focus = RefreshFocus();
  ScheduleUpdate();
  if (OnActivePageChange) OnActivePageChange(*this, focus);
}

void TStructDispFrame::DoError(const TVekOpenResult& result) {
  if (OnError) OnError(*this, result);
}

void TStructDispFrame::DoFocusChanged(int index) {
  const TVekStructureFocus focus = RefreshFocus();
  ScheduleUpdate();
  if (index == ActivePageIndex() && OnFocusChanged) OnFocusChanged(*this, focus);
}

void TStructDispFrame::DoInfoModified() {
  ScheduleUpdate();
  if (OnInfoModified) OnInfoModified(*this, Focus());
}

// ---------------------------------------------------------------------------
// Opening

namespace {

// The kind and the reason of a failed download.
TVekOpenResult HttpFailure(const std::string& url, const TVekHttpResult& answer,
                           std::int64_t limit) {
  switch (answer.Status) {
    case TVekHttpStatus::hsStopped:
      return TVekOpenResult::Failure(sdLoadingCanceledError, url);
    case TVekHttpStatus::hsTimeOut:
      return TVekOpenResult::Failure(sdTimeOutError, url);
    case TVekHttpStatus::hsInvalidUrl:
      return TVekOpenResult::Failure(sdInvalidURLError, url, answer.ErrorText);
    case TVekHttpStatus::hsHttpError:
      return TVekOpenResult::Failure(sdNetworkError, url,
                                     url + ": HTTP status " + std::to_string(answer.StatusCode));
    case TVekHttpStatus::hsTooLarge:
      return TVekOpenResult::Failure(
          sdNetworkError, url,
          url + ": the answer is larger than the limit of " + std::to_string(limit) + " bytes");
    default:
      return TVekOpenResult::Failure(sdNetworkError, url, url + ": " + answer.ErrorText);
  }
}

}  // namespace

TVekOpenResult TStructDispFrame::OpenUrl(const std::string& url) {
  if (FHttpClient->Busy()) return TVekOpenResult::Failure(sdNetworkError, url);
  TUriStrAnalyzer analyzer;
  if (!analyzer.Analyze(url) || !analyzer.HasScheme()) {
    TVekOpenResult result = TVekOpenResult::Failure(sdInvalidURLError, url);
    DoError(result);
    return result;
  }
  const std::string& scheme = analyzer.Scheme();
  if (scheme == "file") {
    std::string fileName, authority, fragment, query;
    if (!FileUriToFilename(url, fileName, authority, fragment, query)) {
      TVekOpenResult result = TVekOpenResult::Failure(sdInvalidURLError, url);
      DoError(result);
      return result;
    }
    TVekOpenResult result = OpenFile(fileName, VekWideFromUtf8(url));
    if (!result) DoError(result);
    return result;
  }
  if (scheme == "http" || scheme == "https") {
    std::string body;
    TVekOpenResult failure;
    if (!Download(url, body, failure)) return failure;
    TVekOpenResult result = OpenString(body, VekWideFromUtf8(url));
    if (!result) DoError(result);
    return result;
  }
  TVekOpenResult result = TVekOpenResult::Failure(sdInvalidURISchemeError, url);
  DoError(result);
  return result;
}

bool TStructDispFrame::Download(const std::string& url, std::string& body,
                                TVekOpenResult& failure) {
  QPointer<TStructDispFrame> guard(this);
  TVekHttpResult answer = FHttpClient->Get(url);
  if (!guard) {
    failure = TVekOpenResult::Failure(sdLoadingCanceledError, url);
    return false;
  }
  if (!answer.Ok()) {
    failure = HttpFailure(url, answer, FHttpClient->MaxBodySize());
    DoError(failure);
    return false;
  }
  body = std::move(answer.Body);
  return true;
}

TVekOpenResult TStructDispFrame::OpenFile(const std::string& fileName, const std::u16string& uri) {
  TBusyCursor busy;
  TVekOpenResult result = FDocuments->OpenFile(fileName, uri);
  ScheduleUpdate();
  return result;
}

TVekOpenResult TStructDispFrame::OpenString(const std::string& text, const std::u16string& uri) {
  TBusyCursor busy;
  TVekOpenResult result = FDocuments->OpenString(text, uri);
  ScheduleUpdate();
  return result;
}

TVekOpenResult TStructDispFrame::AddParsedDocument(TdomDocument* document) {
  TVekOpenResult result = FDocuments->AddParsedDocument(document);
  ScheduleUpdate();
  return result;
}

bool TStructDispFrame::OpenDirectory(const std::string& directory) {
  repaint();
  const std::string folder = IncludeTrailingPathDelimiter(directory);
  bool any = false;
  for (const std::string& name : ListFiles(folder, "*.xml")) {
    if (OpenUrl(FilenameToFileUri(folder + name))) any = true;
  }
  if (any) DoActivePageChange();
  return any;
}

void TStructDispFrame::OpenUrlInBackground(const std::string& url, TVekOpenDone done) {
  FPendingOpens.push_back({url, std::move(done)});
  if (!FRead && !FStartingOpens) StartNextOpen();
}

void TStructDispFrame::StartNextOpen() {
  // A download waits in an event loop, where more requests may come: they
  // join the queue and this loop takes them in turn.
  if (FStartingOpens) return;
  FStartingOpens = true;
  QPointer<TStructDispFrame> guard(this);
  while (!FRead && !FPendingOpens.empty()) {
    TPendingOpen open = std::move(FPendingOpens.front());
    FPendingOpens.pop_front();
    std::unique_ptr<TVekBackgroundRead> read = TVekReadAhead::Take(open.Url);
    const bool readAhead = read != nullptr;
    std::string fileName;
    if (!read && FileOfUrl(open.Url, fileName) && FileExists(fileName)) {
      std::error_code ec;
      const auto size = std::filesystem::file_size(fileName, ec);
      if (!ec && static_cast<std::int64_t>(size) > FBackgroundReadSize) {
        read = std::make_unique<TVekBackgroundRead>(
            open.Url, TVekBackgroundRead::FileRead(fileName, VekWideFromUtf8(open.Url)));
      }
    } else if (!read && !FHttpClient->Busy() && HttpOfUrl(open.Url)) {
      // The download as OpenUrl makes it; a large answer is read here.
      std::string body;
      TVekOpenResult failure;
      if (!Download(open.Url, body, failure)) {
        if (open.Done) open.Done(failure);
        if (!guard) return;
        continue;
      }
      const std::u16string uri = VekWideFromUtf8(open.Url);
      if (static_cast<std::int64_t>(body.size()) <= FBackgroundReadSize) {
        TVekOpenResult result = OpenString(body, uri);
        if (!result) DoError(result);
        if (open.Done) open.Done(result);
        if (!guard) return;
        continue;
      }
      read = std::make_unique<TVekBackgroundRead>(
          open.Url, TVekBackgroundRead::TextRead(std::move(body), open.Url));
    }
    if (!read) {
      const TVekOpenResult result = OpenUrl(open.Url);
      if (open.Done) open.Done(result);
      if (!guard) return;
      continue;
    }
    TVekBackgroundRead* running = read.get();
    FRead = std::move(read);
    FReadDone = std::move(open.Done);
    if (readAhead && FRead->Finished()) {
      // Read ahead and done already: the page comes at once. (A read begun
      // here always answers through the event loop, however quick.)
      FStartingOpens = false;
      FinishRead();
      return;
    }
    connect(running, &TVekBackgroundRead::Done, this, [this, running] { FinishReadOf(running); });
    ReportReadProgress();
    FProgressTimer->start();
    UpdateActions();
  }
  FStartingOpens = false;
}

void TStructDispFrame::FinishReadOf(const TVekBackgroundRead* read) {
  if (FRead.get() != read) return;
  // A dialog or a download waits in an event loop of its own over the
  // pages as they are (a Save As holds its target page): the new page comes
  // when it is over.
  if (QApplication::activeModalWidget() || FHttpClient->Busy()) {
    QTimer::singleShot(50, this, [this, read] { FinishReadOf(read); });
    return;
  }
  FinishRead();
}

void TStructDispFrame::FinishRead() {
  FProgressTimer->stop();
  std::unique_ptr<TVekBackgroundRead> read = std::move(FRead);
  TVekOpenDone done = std::move(FReadDone);
  const std::string url = read->Url();
  TVekOpenResult result;
  if (lcStructure().isInfoEnabled()) {
    qCInfo(lcStructure, "read of %s done %.2f s after the program started", url.c_str(),
           SecondsSinceProcessStart());
  }
  try {
    const int before = FPageControl->PageCount();
    result = FDocuments->AddRead(read->TakeResult());
    if (result && FPageControl->PageCount() > before && lcStructure().isInfoEnabled()) {
      qCInfo(lcStructure, "page of %s added %.2f s after the program started", url.c_str(),
             SecondsSinceProcessStart());
      TimeFirstPaint(FPageControl->ActivePageIndex(), url);
    }
  } catch (const std::exception& e) {
    result = TVekOpenResult::Failure(sdProcessingError, url, url + ": " + e.what());
  }
  // Its thread has ended; the object goes once its signal is through.
  read.release()->deleteLater();
  ScheduleUpdate();
  UpdateActions();
  if (!result) DoError(result);
  if (done) done(result);
  StartNextOpen();
}

void TStructDispFrame::StopReads() {
  std::vector<TPendingOpen> stopped;
  if (FRead) {
    FRead->Stop();
    TVekBackgroundRead* read = FRead.get();
    stopped.push_back({read->Url(), std::move(FReadDone)});
    FReadDone = nullptr;
    if (read->Finished()) {
      // Done already (its page waited for a dialog): what it gave goes.
      FRead.release()->deleteLater();
    } else {
      // Its thread ends at the next block it reads; the object waits for
      // it without holding the window.
      connect(read, &TVekBackgroundRead::Done, this, [this, read] {
        const auto it = std::find_if(FStoppedReads.begin(), FStoppedReads.end(),
                                     [read](const auto& r) { return r.get() == read; });
        if (it == FStoppedReads.end()) return;
        it->release()->deleteLater();
        FStoppedReads.erase(it);
      });
      FStoppedReads.push_back(std::move(FRead));
    }
  }
  while (!FPendingOpens.empty()) {
    stopped.push_back(std::move(FPendingOpens.front()));
    FPendingOpens.pop_front();
  }
  FProgressTimer->stop();
  if (stopped.empty()) return;
  UpdateActions();
  for (TPendingOpen& open : stopped) {
    const TVekOpenResult result = TVekOpenResult::Failure(sdLoadingCanceledError, open.Url);
    DoError(result);
    if (open.Done) open.Done(result);
  }
}

void TStructDispFrame::ReportReadProgress() {
  if (!FRead || !OnReadProgress) return;
  const TVekReadProgress& progress = FRead->Progress();
  const std::int64_t total = progress.Total();
  std::int64_t done = progress.Done();
  // Not begun (the size not known yet), or all bytes in: what remains (the
  // checks, the namespace step, the model) has no measure.
  if (total < 0 || done >= total) done = -1;
  OnReadProgress(*this, FRead->Url(), done, done < 0 ? -1 : total);
}

void TStructDispFrame::TimeFirstPaint(int page, const std::string& url) {
  TVekVirtualStructureTree* tree = FPageControl->Tree(page);
  if (!tree || !tree->TreeView()) return;
  new TFirstPaintNote(tree->TreeView()->viewport(), url);
}

// ---------------------------------------------------------------------------
// Saving

bool TStructDispFrame::SaveToFile(const std::string& fileName, int index, TdomEncodingType format) {
  return FDocuments->SaveToFile(fileName, index, format);
}

void TStructDispFrame::StructureSaveExecute() {
  FDocuments->Save();
  ScheduleUpdate();
}

void TStructDispFrame::StructureSaveAsExecute() {
  FDocuments->SaveAs();
  ScheduleUpdate();
}

void TStructDispFrame::StructureSaveAllExecute() {
  FDocuments->SaveAll();
  ScheduleUpdate();
}

// ---------------------------------------------------------------------------
// Closing

void TStructDispFrame::LeaveEditMode() {
  FEditToolBar->hide();
  Action("ToggleEdit")->setChecked(false);
}

bool TStructDispFrame::CloseActive() {
  if (FHttpClient->Busy()) return false;
  const bool closed = FDocuments->CloseActive();
  if (FPageControl->PageCount() == 0) LeaveEditMode();
  ScheduleUpdate();
  return closed;
}

bool TStructDispFrame::CloseAll() {
  // A document being read is not a page yet: the read stops and the pages
  // close.
  StopReads();
  if (FHttpClient->Busy()) {
    // A page is on its way: stop it, and let the caller ask again.
    FHttpClient->Stop();
    return false;
  }
  const bool closed = FDocuments->CloseAll();
  ScheduleUpdate();
  return closed;
}

void TStructDispFrame::StructureCloseExecute() {
  if (CloseActive()) DoActivePageChange();
}

void TStructDispFrame::StructureCloseAllExecute() {
  const int before = FPageControl->ActivePageIndex();
  CloseAll();
  if (FPageControl->ActivePageIndex() != before) DoActivePageChange();
}

// ---------------------------------------------------------------------------
// The other commands

void TStructDispFrame::StructureOpenExecute() {
  if (FHttpClient->Busy()) return;
  repaint();
  bool any = false;
  for (const std::string& file : FDocuments->AskFilesToOpen()) {
    if (OpenUrl(FilenameToFileUri(file))) any = true;
  }
  if (any) DoActivePageChange();
}

void TStructDispFrame::StructureNewExecute() {
  if (!OpenUrl(FilenameToFileUri(FTemplateFile))) return;
  const int active = FPageControl->ActivePageIndex();
  FPageControl->SetSystemId(active, std::u16string());
  FPageControl->SetAuthor(active, AuthorName ? AuthorName() : std::u16string());
  FUrlField->clear();
  DoActivePageChange();
}

void TStructDispFrame::UrlFieldEnter() {
  if (OpenUrl(FUrlField->text().toStdString())) DoActivePageChange();
}

void TStructDispFrame::StopButtonClick() {
  FHttpClient->Stop();
  StopReads();
  FStopButton->setEnabled(false);
}

void TStructDispFrame::StructureDisplayExecute() { SetShowInfo(false); }

void TStructDispFrame::InfoDisplayExecute() {
  // Edit mode and the info view never coexist.
  if (EditToolBarVisible()) ToggleEditExecute();
  SetShowInfo(true);
}

void TStructDispFrame::ToggleEditExecute() {
  const bool editing = !EditToolBarVisible();
  FEditToolBar->setVisible(editing);
  Action("ToggleEdit")->setChecked(editing);
  if (editing && ShowInfo()) StructureDisplayExecute();
  UpdateActions();
}

// ---------------------------------------------------------------------------
// Questions about the focused item

int TStructDispFrame::ActivePageIndex() const { return FPageControl->ActivePageIndex(); }

TdomElement* TStructDispFrame::FocusedElement() const {
  return FPageControl->FocusedElement(FPageControl->ActivePageIndex());
}

TVekDisplayPriorityList* TStructDispFrame::DisplayPriorityList() const {
  return FPageControl->DisplayPriorityList(FPageControl->ActivePageIndex());
}

TVekStructureFocus TStructDispFrame::Focus() const {
  return VekStructureFocus(FPageControl->Model(FPageControl->ActivePageIndex()));
}

TVekStructureFocus TStructDispFrame::RefreshFocus() {
  TVekStructureFocus focus = Focus();
  FResourceUrns.Clear();
  for (const std::u16string& urn : focus.ResourceUrns) FResourceUrns.Add(urn);
  return focus;
}

std::u16string TStructDispFrame::NoteHtml() const { return VekNoteHtml(FocusedElement()); }

TVekStructureDisplay::TVekStructureDisplay(QWidget* parent) : TStructDispFrame(parent) {
  AuthorName = [this] {
    const TVekUser* user = FUserPreferences ? FUserPreferences->ActiveUser() : nullptr;
    return user ? user->IdentityName() : std::u16string();
  };
  ProfileDirectory = [this] {
    const TVekUser* user = FUserPreferences ? FUserPreferences->ActiveUser() : nullptr;
    return user ? user->ProfileDirectory() : std::string();
  };
  FFindBar = new TVekFindBar(this);
  UpdateActions();
}

TVekStructureDisplay::~TVekStructureDisplay() {
  SetUserPreferences(nullptr);
  // They read members of ours, which go before the frame.
  AuthorName = nullptr;
  ProfileDirectory = nullptr;
}

void TVekStructureDisplay::SetUserPreferences(TVekPreferences* preferences) {
  if (preferences == FUserPreferences) return;
  if (FUserPreferences) FUserPreferences->RemoveFreeNotification(this);
  FUserPreferences = preferences;
  if (FUserPreferences) {
    FUserPreferences->AddFreeNotification(this, [this] { FUserPreferences = nullptr; });
  }
}

void TVekStructureDisplay::ActionsUpdated(int pageCount) { FFindBar->UpdateActions(pageCount); }
