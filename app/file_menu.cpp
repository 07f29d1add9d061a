// The main window as a desktop program: the File menu and its shortcuts,
// recent files and the reopened session of each profile, the modified marks
// and the captions of the pages.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/session_store.h"
#include "app/structure_export.h"
#include "app/user_interface.h"
#include "display/resource_display.h"
#include "platform/browser.h"
#include "platform/message_service.h"
#include "profiles/vek_preferences.h"
#include "profiles/vek_user.h"
#include "structure/display/find_bar.h"
#include "structure/display/structure_display.h"
#include "structure/model/structure_documents.h"
#include "structure/model/structure_item.h"
#include "structure/model/structure_model.h"
#include "structure/views/item_citation.h"
#include "structure/views/structure_page_control.h"
#include "xml/core/uri.h"

namespace {

QString ToQ(const std::string& s) { return QString::fromStdString(s); }

// The widest a tab caption grows before it is elided in the middle.
constexpr int kTabCaptionWidth = 220;

}  // namespace

QAction* TUserInterface::ProxyAction(QMenu* menu, const char* name, const QString& text,
                                     const QList<QKeySequence>& keys, const char* source) {
  auto* action = menu->addAction(text);
  action->setObjectName(name);
  action->setShortcuts(keys);
  // The keys work wherever the focus is in the window, the browser too.
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  if (QAction* target = source ? FStructureDisplay->Action(source) : nullptr) {
    // The display's tool button keeps its action; the menu entry runs it
    // and follows its enabled rule. The keys move to the entry, so that the
    // two never claim the same key.
    target->setShortcuts({});
    action->setIcon(target->icon());
    action->setStatusTip(target->statusTip());
    action->setEnabled(target->isEnabled());
    connect(target, &QAction::changed, action,
            [action, target] { action->setEnabled(target->isEnabled()); });
    connect(action, &QAction::triggered, target, &QAction::trigger);
  }
  return action;
}

void TUserInterface::CreateFileMenu(QMenu* file) {
  FFileMenu = file;
  ProxyAction(file, "FileNewAction", "&New", {QKeySequence::New}, "StructureNew");
  QAction* open = ProxyAction(file, "FileOpenAction", "&Open...", {QKeySequence::Open}, nullptr);
  connect(open, &QAction::triggered, this, [this] { RunGuarded([this] { FileOpenExecute(); }); });
  // The display's Open button and its address field open through the
  // window as well, so that a file already open gets its page shown
  // whichever way it is opened.
  QAction* displayOpen = FStructureDisplay->Action("StructureOpen");
  displayOpen->setShortcuts({});
  QObject::disconnect(displayOpen, &QAction::triggered, FStructureDisplay, nullptr);
  connect(displayOpen, &QAction::triggered, this,
          [this] { RunGuarded([this] { FileOpenExecute(); }); });
  QLineEdit* field = FStructureDisplay->UrlField();
  QObject::disconnect(field, &QLineEdit::returnPressed, FStructureDisplay, nullptr);
  connect(field, &QLineEdit::returnPressed, this, [this, field] {
    const std::string url = field->text().trimmed().toStdString();
    if (!url.empty()) RunGuarded([this, &url] { OpenDocuments({url}); });
  });
  QAction* url = ProxyAction(file, "FileOpenUrlAction", "Open &URL...",
                             {QKeySequence(Qt::CTRL | Qt::Key_L)}, nullptr);
  connect(url, &QAction::triggered, this, [this] {
    bool ok = false;
    const QString address = QInputDialog::getText(
        this, "Open URL", "A file://, http:// or https:// address:", QLineEdit::Normal,
        FStructureDisplay->UrlField()->text(), &ok);
    if (ok && !address.trimmed().isEmpty()) {
      RunGuarded([this, &address] { OpenDocuments({address.trimmed().toStdString()}); });
    }
  });
  QAction* folder = ProxyAction(file, "FileOpenFolderAction", "Open &Folder...",
                                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, nullptr);
  connect(folder, &QAction::triggered, this, [this] {
    const QString dir = QFileDialog::getExistingDirectory(this, "Open Folder");
    if (!dir.isEmpty()) RunGuarded([this, &dir] { OpenFolder(dir.toStdString()); });
  });
  FRecentMenu = file->addMenu("Recent &Files");
  FRecentMenu->setObjectName("RecentFilesMenu");
  connect(FRecentMenu, &QMenu::aboutToShow, this, [this] { RebuildRecentMenu(); });
  RebuildRecentMenu();
  file->addSeparator();
  ProxyAction(file, "FileSaveAction", "&Save", {QKeySequence::Save}, "StructureSave");
  ProxyAction(file, "FileSaveAsAction", "Save &As...", {QKeySequence::SaveAs}, "StructureSaveAs");
  ProxyAction(file, "FileSaveAllAction", "Save A&ll",
              {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)}, "StructureSaveAll");
  QAction* exportAction = ProxyAction(file, "FileExportAction", "&Export...",
                                      {QKeySequence(Qt::CTRL | Qt::Key_E)}, nullptr);
  // Export needs a document, as Save As does.
  QAction* saveAs = FStructureDisplay->Action("StructureSaveAs");
  exportAction->setEnabled(saveAs->isEnabled());
  connect(saveAs, &QAction::changed, exportAction,
          [exportAction, saveAs] { exportAction->setEnabled(saveAs->isEnabled()); });
  connect(exportAction, &QAction::triggered, this,
          [this] { RunGuarded([this] { ExportExecute(); }); });
  QAction* print =
      ProxyAction(file, "FilePrintAction", "&Print...", {QKeySequence::Print}, nullptr);
  connect(print, &QAction::triggered, this, [this] {
    const QString pdf =
        QFileDialog::getSaveFileName(this, "Print to PDF", QString(), "PDF files (*.pdf)");
    if (!pdf.isEmpty()) PrintExecute(pdf.toStdString());
  });
  file->addSeparator();
  ProxyAction(file, "FileCloseAction", "&Close", {QKeySequence(Qt::CTRL | Qt::Key_W)},
              "StructureClose");
  ProxyAction(file, "FileCloseAllAction", "Close All",
              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)}, "StructureCloseAll");

  // Find and cites answer from anywhere in the window, not only from the
  // structure display.
  for (const char* name : {"FindAction", "FindNextAction", "FindPreviousAction", "CitingAction"}) {
    if (auto* action = FStructureDisplay->findChild<QAction*>(name)) {
      action->setShortcutContext(Qt::WindowShortcut);
    }
  }
  // A modified document marks its tab and the window.
  for (const char* name : {"StructureSave", "StructureSaveAll"}) {
    connect(FStructureDisplay->Action(name), &QAction::changed, this,
            [this] { RefreshDocumentMarks(); });
  }
}

void TUserInterface::CreateEditMenu() {
  QMenu* edit = menuBar()->addMenu("&Edit");
  edit->setObjectName("EditMenu");
  for (const char* name : {"UndoAction", "RedoAction"}) {
    if (QAction* action = FStructureDisplay->Action(name)) edit->addAction(action);
  }
  edit->addSeparator();
  for (const char* name : {"FindAction", "FindNextAction", "FindPreviousAction", "CitingAction"}) {
    if (auto* action = FStructureDisplay->findChild<QAction*>(name)) edit->addAction(action);
  }
  edit->addSeparator();
  // The page the browser shows, and the focused item, for use elsewhere.
  QAction* address = ProxyAction(edit, "CopyAddressAction", "Copy &Address",
                                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, nullptr);
  connect(address, &QAction::triggered, this, [this] { CopyToClipboard(ShownAddress()); });
  QAction* system =
      ProxyAction(edit, "OpenInSystemBrowserAction", "Open in System &Browser", {}, nullptr);
  connect(system, &QAction::triggered, this, [this] {
    const std::string url = ShownAddress();
    if (!url.empty()) QDesktopServices::openUrl(QUrl(ToQ(url)));
  });
  QAction* urn = ProxyAction(edit, "CopyUrnAction", "Copy &URN", {}, nullptr);
  connect(urn, &QAction::triggered, this, [this] { CopyToClipboard(FocusedCitation(false)); });
  QAction* citation = ProxyAction(edit, "CopyCitationAction", "Copy &Citation", {}, nullptr);
  connect(citation, &QAction::triggered, this, [this] { CopyToClipboard(FocusedCitation(true)); });
  AddStructureEditEntries(edit);
  // The tree's own Copy URN and Copy Citation report as these entries do.
  FStructureDisplay->PageControl()->OnCopied = [this](const std::u16string& text) {
    FHub.ShowStatus(" Copied " + QString::fromStdU16String(text).toStdString(), false);
  };
  // Enabled only when there is something to copy, as the menu opens.
  connect(edit, &QMenu::aboutToShow, this, [this, address, system, urn, citation] {
    const bool page = !ShownAddress().empty();
    address->setEnabled(page);
    system->setEnabled(page);
    const bool item = !FocusedCitation(false).empty();
    urn->setEnabled(item);
    citation->setEnabled(item);
  });
}

std::string TUserInterface::ShownAddress() const {
  return QString::fromStdU16String(FPrimaryDisplay->Browser().Address()).toStdString();
}

std::string TUserInterface::FocusedCitation(bool withCaption) const {
  TVekStructurePageControl& pages = *FStructureDisplay->PageControl();
  const TVekStructureModel* model = pages.Model(pages.ActivePageIndex());
  const TVekStructureItem* item = model ? model->FocusedItem() : nullptr;
  if (!item) return {};
  const std::u16string text = withCaption ? VekItemCitation(*item) : VekItemUrn(*item);
  return QString::fromStdU16String(text).toStdString();
}

void TUserInterface::CopyToClipboard(const std::string& text) {
  if (text.empty()) return;
  QGuiApplication::clipboard()->setText(ToQ(text));
  FHub.ShowStatus(" Copied " + text, false);
}

void TUserInterface::PrintExecute(const std::string& pdfFile) {
  FHub.ShowStatus(" Printing to " + pdfFile + "...", false);
  QPointer<TUserInterface> self(this);
  FPrimaryDisplay->Browser().PrintToPdf(pdfFile, [self, pdfFile](bool ok) {
    if (!self) return;
    self->FHub.ShowStatus(
        ok ? " Printed to " + pdfFile + "." : " The page could not be printed to " + pdfFile + ".",
        !ok);
    if (self->OnPrinted) self->OnPrinted(ok);
  });
}

void TUserInterface::FileOpenExecute() {
  std::vector<std::string> urls;
  for (const std::string& file : FStructureDisplay->Documents().AskFilesToOpen()) {
    urls.push_back(FilenameToFileUri(file));
  }
  OpenDocuments(urls);
}

void TUserInterface::ExportExecute() {
  TVekStructurePageControl& pages = *FStructureDisplay->PageControl();
  if (pages.ActivePageIndex() < 0) return;
  QString filter;
  const QString html = "HTML outline (*.html)";
  const QString file = QFileDialog::getSaveFileName(this, "Export", QString(),
                                                    html + ";;Plain text (*.txt)", &filter);
  if (file.isEmpty()) return;
  ExportActiveStructure(file.toStdString(), filter == html || file.endsWith(".html"));
}

bool TUserInterface::ExportActiveStructure(const std::string& fileName, bool html) {
  TVekStructurePageControl& pages = *FStructureDisplay->PageControl();
  const TVekStructureModel* model = pages.Model(pages.ActivePageIndex());
  if (!model) return false;
  const std::u16string title = pages.TabCaption(pages.ActivePageIndex()).toStdU16String();
  const std::string bytes =
      html ? VekStructureOutlineHtml(*model, title) : VekStructureOutlineText(*model, title);
  // Written whole or not at all, as saving is.
  QSaveFile out(ToQ(fileName));
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !out.commit()) {
    FMessages->ShowError("The structure could not be exported to \"" + fileName +
                         "\": " + out.errorString().toStdString());
    return false;
  }
  return true;
}

int TUserInterface::OpenFolder(const std::string& directory) {
  const int before = FStructureDisplay->PageControl()->PageCount();
  FStructureDisplay->OpenDirectory(directory);
  return FStructureDisplay->PageControl()->PageCount() - before;
}

int TUserInterface::PageOfAddress(const std::string& url) const {
  const TVekStructurePageControl& pages = *FStructureDisplay->PageControl();
  const std::u16string wide = QString::fromStdString(url).toStdU16String();
  for (int i = 0; i < pages.PageCount(); ++i) {
    if (!wide.empty() && pages.SystemId(i) == wide) return i;
  }
  return -1;
}

int TUserInterface::OpenDropped(const QList<QUrl>& urls) {
  std::vector<std::string> documents;
  int opened = 0;
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) {
      const QString path = url.toLocalFile();
      if (QFileInfo(path).isDir()) {
        opened += OpenFolder(path.toStdString());
      } else {
        documents.push_back(FilenameToFileUri(path.toStdString()));
      }
    } else if (url.scheme() == "http" || url.scheme() == "https") {
      documents.push_back(url.toString().toStdString());
    }
  }
  return opened + OpenDocuments(documents);
}

bool TUserInterface::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QMainWindow::eventFilter(watched, event);
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  auto* drop = static_cast<QDropEvent*>(event);
  // Only addresses dropped on this window; the tree's own item moves carry
  // no addresses and pass.
  if (!widget || widget->window() != this || !drop->mimeData() || !drop->mimeData()->hasUrls()) {
    return QMainWindow::eventFilter(watched, event);
  }
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (type == QEvent::Drop) {
    const QList<QUrl> urls = drop->mimeData()->urls();
    RunGuarded([this, &urls] { OpenDropped(urls); });
  }
  return true;
}

std::vector<std::string> TUserInterface::OpenDocumentAddresses() const {
  std::vector<std::string> urls;
  const TVekStructurePageControl& pages = *FStructureDisplay->PageControl();
  for (int i = 0; i < pages.PageCount(); ++i) {
    // A new document that was never saved has no address to reopen.
    if (!pages.SystemId(i).empty()) {
      urls.push_back(QString::fromStdU16String(pages.SystemId(i)).toStdString());
    }
  }
  return urls;
}

// ---------------------------------------------------------------------------
// Recent files and the session

std::string TUserInterface::SessionFile() const {
  const TVekUser* user = FVekPreferences->ActiveUser();
  return user ? user->ProfileDirectory() + "session.ini" : std::string();
}

void TUserInterface::LoadSession() {
  FSession.Load(SessionFile());
  // What the session reopens was opened before; it keeps its place in the
  // recent files.
  FKnownAddresses.clear();
  FReopening =
      std::set<std::string>(FSession.OpenDocuments().begin(), FSession.OpenDocuments().end());
  RebuildRecentMenu();
}

void TUserInterface::SaveSession() {
  const std::string file = SessionFile();
  if (file.empty()) return;
  try {
    FSession.Save(file);
  } catch (const Exception& e) {
    // Losing the list of recent files is no reason to stop the user.
    FHub.ShowStatus(" " + e.Message(), true);
  }
}

void TUserInterface::ReopenSession() {
  const std::vector<std::string> urls = FSession.OpenDocuments();
  if (urls.empty()) {
    FReopening.clear();
    return;
  }
  // In tab order; the first of them ends up shown, once all are done.
  const int first = FStructureDisplay->PageControl()->PageCount();
  OpenDocuments(urls, [this, first, front = urls.front()](int) {
    if (first < FStructureDisplay->PageControl()->PageCount()) {
      const std::string status = StatusText();
      const int shown = PageOfAddress(front);
      FStructureDisplay->PageControl()->Tabs()->setCurrentIndex(shown >= 0 ? shown : first);
      StructureDisplayActivePageChange(FStructureDisplay->Focus());
      // The names of those that failed stay in view.
      if (!status.empty()) FHub.ShowStatus(status, true);
      FSessionStatus = status;
    }
    FReopening.clear();
  });
}

void TUserInterface::NoteOpenedDocuments() {
  std::set<std::string> now;
  bool changed = false;
  for (const std::string& url : OpenDocumentAddresses()) {
    now.insert(url);
    if (!FKnownAddresses.count(url) && !FReopening.count(url)) {
      FSession.AddRecent(url);
      changed = true;
    }
  }
  FKnownAddresses = std::move(now);
  if (changed) {
    SaveSession();
    RebuildRecentMenu();
  }
}

void TUserInterface::OpenRecent(const std::string& url) {
  if (!VekAddressAvailable(url)) return;
  OpenDocuments({url});
}

void TUserInterface::RebuildRecentMenu() {
  if (!FRecentMenu) return;
  FRecentMenu->clear();
  int n = 0;
  bool missing = false;
  for (const std::string& url : FSession.Recent()) {
    ++n;
    std::string fileName, authority, fragment, query;
    const QString shown = FileUriToFilename(url, fileName, authority, fragment, query)
                              ? QFileInfo(ToQ(fileName)).fileName()
                              : ToQ(url);
    const QString mnemonic = n < 10 ? QString("&%1 ").arg(n) : QString("1&0 ");
    QAction* entry = FRecentMenu->addAction(mnemonic + QString(shown).replace('&', "&&"));
    entry->setToolTip(ToQ(url));
    entry->setStatusTip(ToQ(url));
    entry->setData(ToQ(url));
    // A file that is gone stays in the list, greyed, until it is removed.
    const bool available = VekAddressAvailable(url);
    entry->setEnabled(available);
    missing = missing || !available;
    connect(entry, &QAction::triggered, this,
            [this, url] { RunGuarded([this, &url] { OpenRecent(url); }); });
  }
  if (n == 0) FRecentMenu->addAction("(none)")->setEnabled(false);
  FRecentMenu->addSeparator();
  QAction* removeMissing = FRecentMenu->addAction("Remove &Missing Files");
  removeMissing->setObjectName("RemoveMissingRecentAction");
  removeMissing->setEnabled(missing);
  connect(removeMissing, &QAction::triggered, this, [this] {
    FSession.RemoveMissing();
    SaveSession();
    RebuildRecentMenu();
  });
  QAction* clear = FRecentMenu->addAction("&Clear List");
  clear->setObjectName("ClearRecentAction");
  clear->setEnabled(n > 0);
  connect(clear, &QAction::triggered, this, [this] {
    FSession.ClearRecent();
    SaveSession();
    RebuildRecentMenu();
  });
}

// ---------------------------------------------------------------------------
// The busy state

void TUserInterface::ShowLoading(const std::string& url, long long received, long long total) {
  std::string name = url;
  std::string fileName, authority, fragment, query;
  if (FileUriToFilename(url, fileName, authority, fragment, query)) name = fileName;
  const std::size_t slash = name.find_last_of('/', name.size() > 1 ? name.size() - 2 : 0);
  if (slash != std::string::npos && slash + 1 < name.size()) name = name.substr(slash + 1);
  std::string text = " Loading " + name + "...";
  if (received >= 0) {
    text += " " + std::to_string(received) +
            (total > 0 ? " of " + std::to_string(total) + " bytes" : " bytes");
  }
  FHub.ShowStatus(text, false);
  FLoadingText = StatusText();
  if (total > 0) {
    FLoadingBar->setRange(0, 1000);
    FLoadingBar->setValue(static_cast<int>(std::min(received, total) * 1000 / total));
  } else {
    FLoadingBar->setRange(0, 0);  // moving, length unknown
  }
  FLoadingBar->show();
  if (!FLoading) {
    FLoading = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
  }
  FStatusLabel->repaint();
}

void TUserInterface::EndLoading() {
  FLoadingBar->hide();
  if (FLoading) {
    FLoading = false;
    QApplication::restoreOverrideCursor();
  }
  // Only its own text: an error reported meanwhile (" Loading Canceled.")
  // stays.
  if (!FLoadingText.empty() && StatusText() == FLoadingText) FHub.ClearStatus();
  FLoadingText.clear();
}

// ---------------------------------------------------------------------------
// Marks and captions

void TUserInterface::RefreshDocumentMarks() {
  TVekStructurePageControl& pages = *FStructureDisplay->PageControl();
  const int active = pages.ActivePageIndex();
  setWindowModified(active >= 0 && pages.Modified(active));
  QTabWidget* tabs = pages.Tabs();
  const QFontMetrics metrics(tabs->tabBar()->font());
  for (int i = 0; i < pages.PageCount() && i < tabs->count(); ++i) {
    QString caption = pages.TabCaption(i);
    const QString address = QString::fromStdU16String(pages.SystemId(i));
    if (caption.trimmed().isEmpty()) {
      // A document without a title is known by its file name.
      std::string fileName, authority, fragment, query;
      caption = FileUriToFilename(address.toStdString(), fileName, authority, fragment, query)
                    ? QFileInfo(ToQ(fileName)).fileName()
                    : address.section('/', -1);
      if (caption.isEmpty()) caption = "Untitled";
    }
    QString text = metrics.elidedText(caption, Qt::ElideMiddle, kTabCaptionWidth);
    if (pages.Modified(i)) text += " *";
    tabs->setTabText(i, text.replace('&', "&&"));
    tabs->setTabToolTip(i, address.isEmpty() ? caption : caption + "\n" + address);
  }
}

void TUserInterface::FollowActivePage() {
  TVekStructurePageControl& pages = *FStructureDisplay->PageControl();
  const int active = pages.ActivePageIndex();
  // The address field shows where the shown document came from, not what
  // was typed last.
  FStructureDisplay->UrlField()->setText(
      active >= 0 ? QString::fromStdU16String(pages.SystemId(active)) : QString());
  NoteOpenedDocuments();
  RefreshDocumentMarks();
  GiveAccessibleNames();
}

// ---------------------------------------------------------------------------
// Accessible names

void TUserInterface::GiveAccessibleNames() {
  // A screen reader names a control by its accessible name; where a control
  // has none, the text a sighted user reads on or beside it serves.
  for (QWidget* widget : findChildren<QWidget*>()) {
    if (!widget->accessibleName().isEmpty()) continue;
    QString name;
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
      name = button->defaultAction() ? button->defaultAction()->iconText() : button->text();
      if (name.isEmpty()) name = button->toolTip();
      // The buttons Qt adds: a bar's overflow, a field's clear button.
      if (name.isEmpty() && button->objectName() == "qt_toolbar_ext_button") name = "More tools";
      if (name.isEmpty() && button->objectName() == "qt_menubar_ext_button") name = "More menus";
      if (name.isEmpty() && qobject_cast<QLineEdit*>(button->parentWidget())) name = "Clear";
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
      name = line->toolTip().isEmpty() ? line->placeholderText() : line->toolTip();
      // A field of a form is named by its label, else by its group.
      auto* form = line->parentWidget() ? qobject_cast<QFormLayout*>(line->parentWidget()->layout())
                                        : nullptr;
      if (auto* label = form ? qobject_cast<QLabel*>(form->labelForField(line)) : nullptr) {
        if (name.isEmpty()) name = label->text();
      }
      for (QWidget* p = line->parentWidget(); name.isEmpty() && p; p = p->parentWidget()) {
        if (auto* group = qobject_cast<QGroupBox*>(p)) name = group->title();
        // The page of a tab widget is named by its tab.
        QWidget* stack = p->parentWidget();
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (name.isEmpty() && tabs && tabs->indexOf(p) >= 0) name = tabs->tabText(tabs->indexOf(p));
      }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      name = combo->toolTip();
    } else {
      continue;
    }
    name.remove('&');
    if (!name.isEmpty()) widget->setAccessibleName(name);
  }
  FStructureDisplay->UrlField()->setAccessibleName("Address of a structure document");
}
