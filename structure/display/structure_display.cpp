#include "structure/display/structure_display.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <string_view>

#include "base/file_utils.h"
#include "platform/file_dialogs.h"
#include "platform/http_client.h"
#include "platform/icons.h"
#include "platform/message_service.h"
#include "profiles/vek_preferences.h"
#include "profiles/vek_user.h"
#include "structure/display/find_bar.h"
#include "structure/display/structure_file_writer.h"
#include "structure/model/structure_vocabulary.h"
#include "structure/views/structure_page_control.h"
#include "xml/core/dom_exception.h"
#include "xml/core/namespaces.h"
#include "xml/core/uri.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/standard_read.h"
#include "xml/io/valid_document_reader.h"

namespace {

std::u16string ToWide(const std::string& s) { return QString::fromStdString(s).toStdU16String(); }

std::string ToNarrow(const std::u16string& s) { return QString::fromStdU16String(s).toStdString(); }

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

// The button pictures by their numbers: 0 to 18 as the commands know them,
// then undo and redo.
const char* const kPictures[] = {
    "open",     "close",    "stop",    "show-structure", "show-info", "edit-info", "new",
    "save",     "save-all", "save-as", "edit",           "edit-note", "move-up",   "move-down",
    "pull-out", "indent",   "add",     "delete",         "close-all", "undo",      "redo"};

const char* const kOpenFilter = "XML files (*.xml)|*.xml|Any file (*.*)|*.*";
const char* const kSaveFilter = "XML files (*.xml)|*.xml";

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
      FImpl(std::make_unique<TDomImplementation>()) {
  setObjectName("StructureDisplay");
  VekInitIcons();

  CreateActions();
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
  connect(FHttpClient, &TVekHttpClient::BusyChanged, this, [this](bool busy) {
    FStopButton->setEnabled(busy);
    UpdateActions();
  });
  FFindBar = new TVekFindBar(this);
  UpdateActions();
}

TStructDispFrame::~TStructDispFrame() {
  SetUserPreferences(nullptr);
  // The pages go before the DOM implementation they were filled from.
  delete FPageControl;
  FPageControl = nullptr;
}

// ---------------------------------------------------------------------------
// Actions and tool bars

QAction* TStructDispFrame::NewAction(const char* name, const char* category, const QString& caption,
                                     const char* hint, int picture) {
  auto* action = new QAction(this);
  action->setObjectName(name);
  action->setProperty("category", QString::fromLatin1(category));
  // A hint "short|long": the short part is the tool tip, the long one the
  // status line's text.
  const QString text = QString::fromUtf8(hint);
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  const QString shortHint = bar < 0 ? text : text.left(bar);
  const QString longHint = bar < 0 ? text : text.mid(bar + 1);
  action->setText(caption.isEmpty() ? shortHint : caption);
  action->setIconText(shortHint);
  action->setToolTip(shortHint);
  action->setStatusTip(longHint);
  action->setIcon(VekIcon(kPictures[picture]));
  addAction(action);
  return action;
}

void TStructDispFrame::CreateActions() {
  QAction* a;
  a = NewAction("StructureOpen", "File", "&Open...", "Open document", 0);
  a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(a, &QAction::triggered, this, [this] { StructureOpenExecute(); });
  a = NewAction("StructureClose", "File", {}, "Close document", 1);
  connect(a, &QAction::triggered, this, [this] { StructureCloseExecute(); });
  a = NewAction("StructureDisplay", "Display", {}, "Show structure", 3);
  a->setCheckable(true);
  connect(a, &QAction::triggered, this, [this] { StructureDisplayExecute(); });
  a = NewAction("InfoDisplay", "Display", {}, "Show info", 4);
  a->setCheckable(true);
  connect(a, &QAction::triggered, this, [this] { InfoDisplayExecute(); });
  a = NewAction("InfoEdit", "Edit", {}, "Edit info", 5);
  connect(a, &QAction::triggered, this, [this] {
    FPageControl->EditInfo();
    ScheduleUpdate();
  });
  a = NewAction("StructureNew", "File", {}, "New document", 6);
  connect(a, &QAction::triggered, this, [this] { StructureNewExecute(); });
  a = NewAction("StructureSave", "File", {}, "Save document", 7);
  connect(a, &QAction::triggered, this, [this] { StructureSaveExecute(); });
  a = NewAction("StructureSaveAll", "File", {}, "Save all modified documents", 8);
  connect(a, &QAction::triggered, this, [this] { StructureSaveAllExecute(); });
  a = NewAction("StructureSaveAs", "File", "Save &As...",
                "Save document as|Saves the active document with a new name", 9);
  connect(a, &QAction::triggered, this, [this] { StructureSaveAsExecute(); });
  a = NewAction("ToggleEdit", "Edit", {}, "Edit document", 10);
  a->setCheckable(true);
  connect(a, &QAction::triggered, this, [this] { ToggleEditExecute(); });

  // The item commands act on the active page; their rules are its answers.
  struct TItemCommand {
    const char* name;
    const char* hint;
    int picture;
    bool (TVekStructurePageControl::*run)();
  };
  const TItemCommand items[] = {
      {"ItemEdit", "Edit note", 11, &TVekStructurePageControl::EditItem},
      {"UpAction", "Move item up", 12, &TVekStructurePageControl::MoveItemUp},
      {"DownAction", "Move item down", 13, &TVekStructurePageControl::MoveItemDown},
      {"PullOutAction", "Pull out item", 14, &TVekStructurePageControl::PullOutItem},
      {"IndentAction", "Indent item", 15, &TVekStructurePageControl::IndentItem},
      {"AddAction", "Insert new item", 16, &TVekStructurePageControl::AddItem},
      {"DeleteAction", "Remove item", 17, &TVekStructurePageControl::DeleteItem},
      {"UndoAction", "Undo", 19, &TVekStructurePageControl::Undo},
      {"RedoAction", "Redo", 20, &TVekStructurePageControl::Redo},
  };
  for (const TItemCommand& item : items) {
    a = NewAction(item.name, "Edit", {}, item.hint, item.picture);
    const auto run = item.run;
    connect(a, &QAction::triggered, this, [this, run] {
      (FPageControl->*run)();
      ScheduleUpdate();
    });
  }
  a = NewAction("StructureCloseAll", "File", {}, "Close all documents", 18);
  connect(a, &QAction::triggered, this, [this] { StructureCloseAllExecute(); });

  // Undo and redo work while the focus is anywhere in the display; they do
  // not take the keys from the rest of the window.
  Action("UndoAction")->setShortcut(QKeySequence::Undo);
  Action("UndoAction")->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  Action("RedoAction")
      ->setShortcuts(
          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  Action("RedoAction")->setShortcutContext(Qt::WidgetWithChildrenShortcut);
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
  FStopButton->setIcon(VekIcon(kPictures[2]));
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

QAction* TStructDispFrame::Action(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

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
  const int count = pages.PageCount();
  // While a request runs nothing may open, create or close pages: the
  // request adds its page when it returns.
  const bool idle = !FHttpClient->Busy();
  const bool info = pages.ShowInfo();
  Action("StructureOpen")->setEnabled(idle);
  Action("StructureNew")->setEnabled(idle);
  Action("StructureClose")->setEnabled(idle && count >= 1);
  Action("StructureCloseAll")->setEnabled(idle && count >= 2);
  Action("StructureDisplay")->setChecked(!info);
  Action("InfoDisplay")->setChecked(info);
  Action("StructureSave")->setEnabled(pages.Modified(pages.ActivePageIndex()));
  Action("StructureSaveAll")->setEnabled(pages.ModifiedCount() > 0);
  Action("StructureSaveAs")->setEnabled(count >= 1);
  Action("ToggleEdit")->setEnabled(count >= 1);
  Action("ToggleEdit")->setChecked(EditToolBarVisible());
  Action("ItemEdit")->setEnabled(pages.CanEditItem());
  Action("UpAction")->setEnabled(pages.CanMoveItemUp());
  Action("DownAction")->setEnabled(pages.CanMoveItemDown());
  Action("PullOutAction")->setEnabled(pages.CanPullOutItem());
  Action("IndentAction")->setEnabled(pages.CanIndentItem());
  Action("AddAction")->setEnabled(pages.CanAddItem());
  Action("DeleteAction")->setEnabled(pages.CanDeleteItem());
  Action("UndoAction")->setEnabled(pages.CanUndo());
  Action("RedoAction")->setEnabled(pages.CanRedo());
  if (FFindBar) FFindBar->UpdateActions(count);
  FStopButton->setEnabled(!idle);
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
  FMessages = messages;
  FFileDialogs = fileDialogs;
}

TVekMessageService& TStructDispFrame::Messages() const {
  if (FMessages) return *FMessages;
  auto* self = const_cast<TStructDispFrame*>(this);
  if (!FOwnMessages) self->FOwnMessages = std::make_unique<TQtMessageService>(self);
  return *FOwnMessages;
}

TVekFileDialogs& TStructDispFrame::FileDialogs() const {
  if (FFileDialogs) return *FFileDialogs;
  auto* self = const_cast<TStructDispFrame*>(this);
  if (!FOwnFileDialogs) self->FOwnFileDialogs = std::make_unique<TQtFileDialogs>(self);
  return *FOwnFileDialogs;
}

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

void TStructDispFrame::SetOutputFormat(TdomEncodingType format) {
  if (format != etUTF_8 && format != etUTF_16BE) throw ENot_Supported_Err();
  FOutputFormat = format;
}

void TStructDispFrame::SetUserPreferences(TVekPreferences* preferences) {
  if (preferences == FUserPreferences) return;
  if (FUserPreferences) FUserPreferences->RemoveFreeNotification(this);
  FUserPreferences = preferences;
  if (FUserPreferences) {
    FUserPreferences->AddFreeNotification(this, [this] { FUserPreferences = nullptr; });
  }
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
    TVekOpenResult result = OpenFile(fileName, ToWide(url));
    if (!result) DoError(result);
    return result;
  }
  if (scheme == "http" || scheme == "https") {
    QPointer<TStructDispFrame> guard(this);
    const TVekHttpResult answer = FHttpClient->Get(url);
    if (!guard) return TVekOpenResult::Failure(sdLoadingCanceledError, url);
    if (!answer.Ok()) {
      TVekOpenResult result = HttpFailure(url, answer, FHttpClient->MaxBodySize());
      DoError(result);
      return result;
    }
    TVekOpenResult result = OpenString(answer.Body, ToWide(url));
    if (!result) DoError(result);
    return result;
  }
  TVekOpenResult result = TVekOpenResult::Failure(sdInvalidURISchemeError, url);
  DoError(result);
  return result;
}

namespace {

// The read document's address is the one it was opened from. The document
// URI takes only absolute addresses; the system identifier carries any.
void SetUri(TdomDocument* document, const std::u16string& uri) {
  if (uri.empty()) return;
  document->setSystemId(uri);
  try {
    document->setDocumentURI(uri);
  } catch (const EDomException&) {
  }
}

}  // namespace

TVekOpenResult TStructDispFrame::OpenFile(const std::string& fileName, const std::u16string& uri) {
  return OpenRead([&] { return VekReadStructureFile(*FImpl, fileName, fileName); }, uri);
}

TVekOpenResult TStructDispFrame::OpenString(const std::string& text, const std::u16string& uri) {
  return OpenRead([&] { return VekReadStructureBytes(*FImpl, text, uri, ToNarrow(uri)); }, uri);
}

TVekOpenResult TStructDispFrame::OpenRead(const std::function<TVekStructureRead()>& read,
                                          const std::u16string& uri) {
  TBusyCursor busy;
  // The read parses, validates, gives the namespace-aware document and
  // checks that it is a structure document, all without raising.
  TVekStructureRead done = read();
  if (!done.Result) return std::move(done.Result);
  SetUri(done.Document.get(), uri);
  return AddPage(done.Document.get(), std::move(done.Result));
}

TVekOpenResult TStructDispFrame::AddPage(TdomDocument* document, TVekOpenResult result) {
  const bool ok = FPageControl->AddDocument(document);
  ScheduleUpdate();
  if (!ok) {
    result.Ok = false;
    result.Kind = sdProcessingError;
    result.Detail = result.Source + ": the document cannot be shown";
  }
  return result;
}

TVekOpenResult TStructDispFrame::AddParsedDocument(TdomDocument* document) {
  if (!document) return TVekOpenResult::Failure(sdProcessingError, std::string());
  const std::u16string uri =
      document->documentURI().empty() ? document->systemId() : document->documentURI();
  const std::string source = ToNarrow(uri);
  TdomReadResult copy;
  copy.Document = TdomDocumentHandle(FImpl.get(), domRebuildWithNamespaces(*FImpl, document));
  if (!copy.Ok()) return VekReadFailure(copy, source);
  const std::string reason = VekNotStructureReason(*copy.Document);
  if (!reason.empty())
    return TVekOpenResult::Failure(sdProcessingError, source, source + ": " + reason);
  SetUri(copy.Document.get(), uri);
  TVekOpenResult result = TVekOpenResult::Success();
  result.Source = source;
  return AddPage(copy.Document.get(), std::move(result));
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

// ---------------------------------------------------------------------------
// Saving

bool TStructDispFrame::SaveToFile(const std::string& fileName, int index, TdomEncodingType format) {
  const std::string bytes = format == etUTF_16BE ? VekUtf16BEBytes(FPageControl->GetXmlWide(index))
                                                 : FPageControl->GetXml(index);
  std::string reason;
  if (VekSaveFileBytes(fileName, bytes, reason)) return true;
  Messages().ShowError("The document could not be saved as \"" + fileName + "\": " + reason);
  return false;
}

int TStructDispFrame::SaveTarget() const {
  return FSaveTarget >= 0 ? FSaveTarget : FPageControl->ActivePageIndex();
}

void TStructDispFrame::StructureSaveExecute() {
  const int target = SaveTarget();
  if (target < 0 || target >= FPageControl->PageCount()) return;
  std::string fileName, authority, fragment, query;
  if (FileUriToFilenameWide(FPageControl->SystemId(target), fileName, authority, fragment, query)) {
    if (SaveToFile(fileName, target, FOutputFormat)) {
      FPageControl->SetModified(target, false);
    } else {
      FSaveCancelled = true;
    }
    ScheduleUpdate();
    return;
  }
  StructureSaveAsExecute();
}

std::string TStructDispFrame::DialogDirectory(int page) const {
  std::error_code ec;
  const auto folder = [&ec](const std::string& path) {
    return !path.empty() && std::filesystem::is_directory(path, ec);
  };
  if (page >= 0 && page < FPageControl->PageCount()) {
    std::string fileName, authority, fragment, query;
    if (FileUriToFilenameWide(FPageControl->SystemId(page), fileName, authority, fragment, query)) {
      const std::string parent = std::filesystem::path(fileName).parent_path().string();
      if (folder(parent)) return parent;
    }
  }
  if (folder(FLastDirectory)) return FLastDirectory;
  if (FUserPreferences) {
    if (const TVekUser* user = FUserPreferences->ActiveUser()) {
      if (folder(user->ProfileDirectory())) return user->ProfileDirectory();
    }
  }
  return std::string();
}

void TStructDispFrame::StructureSaveAsExecute() {
  TVekFileDialogOptions options;
  options.Title = "Save document as ...";
  options.Filter = kSaveFilter;
  options.DefaultExt = "xml";
  options.OverwritePrompt = true;
  options.Directory = DialogDirectory(SaveTarget());
  const std::string fileName = FileDialogs().SaveFileName(options);
  if (fileName.empty()) {
    FSaveCancelled = true;
    return;
  }
  FLastDirectory = std::filesystem::path(fileName).parent_path().string();
  const int target = SaveTarget();
  if (target < 0 || target >= FPageControl->PageCount()) return;
  if (!SaveToFile(fileName, target, FOutputFormat)) {
    // Nothing was written: the page keeps its address and stays modified.
    FSaveCancelled = true;
    return;
  }
  FPageControl->SetSystemId(target, ToWide(FilenameToFileUri(fileName)));
  FPageControl->SetModified(target, false);
  FUrlField->setText(QString::fromStdU16String(FPageControl->SystemId(target)));
  ScheduleUpdate();
}

void TStructDispFrame::StructureSaveAllExecute() {
  for (int i = 0; i < FPageControl->PageCount(); ++i) {
    if (!FPageControl->Modified(i)) continue;
    FSaveTarget = i;
    StructureSaveExecute();
    FSaveTarget = -1;
  }
}

// ---------------------------------------------------------------------------
// Closing

std::string TStructDispFrame::SavePrompt(int index) const {
  const std::u16string id = FPageControl->SystemId(index);
  return "Save changes of " + (id.empty() ? std::string("the new document") : ToNarrow(id)) + "?";
}

bool TStructDispFrame::SaveForClose(int index) {
  FSaveTarget = index;
  FSaveCancelled = false;
  StructureSaveExecute();
  FSaveTarget = -1;
  // A page whose save failed is as unsaved as one whose dialog was
  // cancelled: closing it would lose the changes.
  const bool saved = !FSaveCancelled && !FPageControl->Modified(index);
  FSaveCancelled = false;
  return saved;
}

void TStructDispFrame::LeaveEditMode() {
  FEditToolBar->hide();
  Action("ToggleEdit")->setChecked(false);
}

bool TStructDispFrame::CloseActive() {
  if (FHttpClient->Busy()) return false;
  const int active = FPageControl->ActivePageIndex();
  if (active < 0) return false;
  if (FPageControl->Modified(active)) {
    switch (Messages().Confirm(SavePrompt(active), false)) {
      case TVekMessageAnswer::maYes:
        if (!SaveForClose(active)) return false;
        break;
      case TVekMessageAnswer::maNo:
        break;
      default:
        return false;
    }
  }
  const bool closed = FPageControl->ClosePage(active);
  if (FPageControl->PageCount() == 0) LeaveEditMode();
  ScheduleUpdate();
  return closed;
}

bool TStructDispFrame::CloseAll() {
  if (FHttpClient->Busy()) {
    // A page is on its way: stop it, and let the caller ask again.
    FHttpClient->Stop();
    return false;
  }
  bool noToAll = false;
  while (FPageControl->PageCount() > 0) {
    const int last = FPageControl->PageCount() - 1;
    if (!noToAll && FPageControl->Modified(last)) {
      switch (Messages().Confirm(SavePrompt(last), true)) {
        case TVekMessageAnswer::maYes:
          if (!SaveForClose(last)) {
            ScheduleUpdate();
            return false;
          }
          break;
        case TVekMessageAnswer::maNo:
          break;
        case TVekMessageAnswer::maNoToAll:
          noToAll = true;
          break;
        default:
          ScheduleUpdate();
          return false;
      }
    }
    FPageControl->ClosePage(last);
  }
  ScheduleUpdate();
  return true;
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
  TVekFileDialogOptions options;
  options.Title = "Open document";
  options.Filter = kOpenFilter;
  options.AllowMultiSelect = true;
  options.FileMustExist = true;
  options.Directory = DialogDirectory(-1);
  const std::vector<std::string> files = FileDialogs().OpenFileNames(options);
  if (!files.empty()) FLastDirectory = std::filesystem::path(files.front()).parent_path().string();
  // Each opened document becomes the active page: opening from the last to
  // the first leaves the first one active.
  bool any = false;
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    if (OpenUrl(FilenameToFileUri(*it))) any = true;
  }
  if (any) DoActivePageChange();
}

void TStructDispFrame::StructureNewExecute() {
  if (!OpenUrl(FilenameToFileUri(FTemplateFile))) return;
  const int active = FPageControl->ActivePageIndex();
  FPageControl->SetSystemId(active, std::u16string());
  std::u16string author;
  if (FUserPreferences) {
    if (const TVekUser* user = FUserPreferences->ActiveUser()) author = user->IdentityName();
  }
  FPageControl->SetAuthor(active, author);
  FUrlField->clear();
  DoActivePageChange();
}

void TStructDispFrame::UrlFieldEnter() {
  if (OpenUrl(FUrlField->text().toStdString())) DoActivePageChange();
}

void TStructDispFrame::StopButtonClick() {
  FHttpClient->Stop();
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
