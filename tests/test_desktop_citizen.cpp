// The workbench as a desktop program: an installed copy's data folder and
// the files given on the command line.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QWebEngineView>
#include <QWidgetAction>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "app/user_data.h"
#include "app/user_interface.h"
#include "base/ini_file.h"
#include "display/resource_display.h"
#include "platform/browser.h"
#include "platform/file_dialogs.h"
#include "structure/display/find_bar.h"
#include "structure/display/structure_display.h"
#include "structure/model/structure_item.h"
#include "structure/model/structure_model.h"
#include "structure/views/structure_page_control.h"
#include "structure/views/structure_tree_view.h"
#include "structure/views/virtual_structure_tree.h"
#include "tests/support/browser_wait.h"
#include "tests/support/test_support.h"
#include "tests/workbench_fixture.h"
#include "xml/core/uri.h"

using vek_test::ReadFile;
using vek_test::TempDir;
using vek_test::WriteFile;

namespace {

class DesktopTest : public vek_test::WorkbenchTest {
 protected:
  std::string SystemId(const TUserInterface& window, int i) {
    return QString::fromStdU16String(window.StructureDisplay().PageControl()->SystemId(i))
        .toStdString();
  }
};

}  // namespace

TEST_F(DesktopTest, AnInstalledCopyWorksInTheUsersDataFolder) {
  WriteFile(dir.Path() + kVekInstalledMarker, "");
  const std::string shippedSettings = ReadFile(dir.Path() + "settings.ini");
  TempDir home;
  const std::string data = home.Path() + "VEK/";
  {
    TVekWorkbenchServices services;
    services.ProgramDirectory = dir.Path();
    services.UserDataDirectory = data;
    services.Messages = &messages;
    services.ProfileDialogs = &dialogs;
    TUserInterface window(services);
    ASSERT_FALSE(window.Terminated()) << (messages.Errors.empty() ? "" : messages.Errors[0]);
    EXPECT_EQ(window.DataDirectory(), data);
    EXPECT_EQ(window.windowTitle().remove("[*]"), "VEK [demo]");
    // The demo profile's documents open from the seeded copy.
    ASSERT_GE(window.StructureDisplay().PageControl()->PageCount(), 1);
    EXPECT_EQ(SystemId(window, 0), FilenameToFileUri(data + "user/demo/caesar.xml"));
    window.FormClose();
  }
  // The autorun's one-time install was recorded in the user's settings; the
  // shipped ones are as they were.
  EXPECT_EQ(TMemIniFile(data + "settings.ini").ReadBool("Autorun", "autoinstall", true), false);
  EXPECT_EQ(ReadFile(dir.Path() + "settings.ini"), shippedSettings);
  EXPECT_TRUE(std::filesystem::exists(data + "user/demo/settings.ini"));
}

TEST_F(DesktopTest, TheCommandLineOpensFilesAndAddresses) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  TVekStructurePageControl& pages = *window->StructureDisplay().PageControl();
  const int before = pages.PageCount();
  TempDir work;
  std::filesystem::copy_file(dir.Path() + "templates/structure.xml", work.Path() + "a b.xml");
  std::filesystem::copy_file(dir.Path() + "templates/structure.xml", work.Path() + "c.xml");
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(work.Path());
  const int opened =
      window->OpenDocuments({"a b.xml", FilenameToFileUri(work.Path() + "c.xml"), "missing.xml"});
  std::filesystem::current_path(old);
  EXPECT_EQ(opened, 2);
  ASSERT_EQ(pages.PageCount(), before + 2);
  EXPECT_EQ(SystemId(*window, before), FilenameToFileUri(work.Path() + "a b.xml"));
  EXPECT_EQ(SystemId(*window, before + 1), FilenameToFileUri(work.Path() + "c.xml"));
  // The file that is not there is named in the status.
  EXPECT_NE(window->StatusText().find("missing.xml"), std::string::npos) << window->StatusText();
  // One address alone keeps the status of its error.
  EXPECT_EQ(window->OpenDocuments({"http://"}), 0);
  EXPECT_EQ(window->StatusText().rfind(" Invalid URL.", 0), 0u) << window->StatusText();
}

namespace {

// Two copies of the template in a folder of their own.
struct TwoDocuments {
  explicit TwoDocuments(const std::string& programDir) {
    for (const char* name : {"one.xml", "two.xml"}) {
      std::filesystem::copy_file(programDir + "templates/structure.xml", folder.Path() + name);
    }
    // A third without a title.
    const std::string text = ReadFile(programDir + "templates/structure.xml");
    WriteFile(folder.Path() + "untitled.xml",
              std::regex_replace(text, std::regex("<vek:title [^>]*>[^<]*</vek:title>"), ""));
  }
  std::string Url(const char* name) const { return FilenameToFileUri(folder.Path() + name); }
  std::string File(const char* name) const { return folder.Path() + name; }
  TempDir folder;
};

QStringList MenuTexts(QMenu* menu) {
  QStringList texts;
  for (const QAction* a : menu->actions()) {
    texts << (a->isSeparator() ? QString("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
  }
  return texts;
}

}  // namespace

TEST_F(DesktopTest, RecentFilesAndTheSessionComeBackPerProfile) {
  TwoDocuments docs(dir.Path());
  const std::string demo = FilenameToFileUri(dir.Path() + "user/demo/caesar.xml");
  {
    auto window = Start();
    ASSERT_FALSE(window->Terminated());
    EXPECT_EQ(window->OpenDocuments({docs.Url("one.xml"), docs.Url("two.xml")}), 2);
    EXPECT_EQ(window->Session().Recent(),
              (std::vector<std::string>{docs.Url("two.xml"), docs.Url("one.xml"), demo}));
    ASSERT_TRUE(window->FormCloseQuery());
    window->FormClose();
  }
  std::filesystem::remove(docs.File("two.xml"));
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  // The session opened again in tab order; the file that is gone is named
  // in the status line instead of a dialog.
  EXPECT_EQ(window->OpenDocumentAddresses(), (std::vector<std::string>{demo, docs.Url("one.xml")}));
  EXPECT_TRUE(messages.Errors.empty());
  EXPECT_NE(window->StatusText().find("two.xml"), std::string::npos) << window->StatusText();

  // The recent file that is gone is greyed, and removable.
  QMenu* recent = window->RecentFilesMenu();
  emit recent->aboutToShow();
  EXPECT_EQ(MenuTexts(recent), (QStringList{"&1 two.xml (off)", "&2 one.xml", "&3 caesar.xml", "-",
                                            "Remove &Missing Files", "&Clear List"}));
  recent->findChild<QAction*>("RemoveMissingRecentAction")->trigger();
  EXPECT_EQ(window->Session().Recent(), (std::vector<std::string>{docs.Url("one.xml"), demo}));

  // At most ten, the latest first, each once.
  for (int i = 0; i < 12; ++i)
    window->Session().AddRecent("http://example.org/" + std::to_string(i));
  window->Session().AddRecent("http://example.org/5");
  ASSERT_EQ(window->Session().Recent().size(), 10u);
  EXPECT_EQ(window->Session().Recent()[0], "http://example.org/5");
  EXPECT_EQ(window->Session().Recent()[1], "http://example.org/11");
}

TEST_F(DesktopTest, AnOpenFileIsShownNotOpenedTwiceAndTheAddressFieldFollows) {
  TwoDocuments docs(dir.Path());
  TScriptedFileDialogs fileDialogs;
  TVekWorkbenchServices services;
  services.ProgramDirectory = dir.Path();
  services.Messages = &messages;
  services.ProfileDialogs = &dialogs;
  services.FileDialogs = &fileDialogs;
  auto window = std::make_unique<TUserInterface>(services);
  ASSERT_FALSE(window->Terminated());
  TVekStructurePageControl& pages = *window->StructureDisplay().PageControl();
  window->OpenDocuments({docs.Url("one.xml"), docs.Url("two.xml")});
  const int count = pages.PageCount();
  const int one = window->PageOfAddress(docs.Url("one.xml"));
  ASSERT_GE(one, 0);
  EXPECT_EQ(window->OpenDocuments({docs.File("one.xml")}), 1);
  EXPECT_EQ(pages.PageCount(), count);
  EXPECT_EQ(pages.ActivePageIndex(), one);
  EXPECT_EQ(window->StructureDisplay().UrlField()->text().toStdString(), docs.Url("one.xml"));
  pages.Tabs()->setCurrentIndex(window->PageOfAddress(docs.Url("two.xml")));  // a click
  EXPECT_EQ(window->StructureDisplay().UrlField()->text().toStdString(), docs.Url("two.xml"));

  // The same through the display's own Open button and its address field.
  fileDialogs.OpenAnswers.push_back({docs.File("one.xml")});
  window->StructureDisplay().Action("StructureOpen")->trigger();
  EXPECT_EQ(pages.PageCount(), count);
  EXPECT_EQ(pages.ActivePageIndex(), one);
  QLineEdit* field = window->StructureDisplay().UrlField();
  field->setText(QString::fromStdString(docs.Url("two.xml")));
  emit field->returnPressed();
  EXPECT_EQ(pages.PageCount(), count);
  EXPECT_EQ(pages.ActivePageIndex(), window->PageOfAddress(docs.Url("two.xml")));
}

TEST_F(DesktopTest, UnsavedChangesMarkTheTabAndTheWindow) {
  TwoDocuments docs(dir.Path());
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  window->OpenDocuments({docs.Url("one.xml")});
  TVekStructurePageControl& pages = *window->StructureDisplay().PageControl();
  const int page = pages.ActivePageIndex();
  EXPECT_TRUE(window->windowTitle().endsWith("[*]"));
  EXPECT_FALSE(window->isWindowModified());
  const QString clean = pages.Tabs()->tabText(page);
  EXPECT_FALSE(clean.endsWith("*"));

  pages.SetModified(page, true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->StructureDisplay().Action("StructureSave")->isEnabled());
  EXPECT_TRUE(pages.Modified(page));
  EXPECT_TRUE(window->isWindowModified());
  EXPECT_EQ(pages.Tabs()->tabText(page), clean + " *");
  pages.SetModified(page, false);
  QCoreApplication::processEvents();
  EXPECT_FALSE(window->isWindowModified());
  EXPECT_EQ(pages.Tabs()->tabText(page), clean);

  // A document without a title is captioned by its file name, its address
  // in the tool tip.
  window->OpenDocuments({docs.Url("untitled.xml")});
  const int untitled = pages.ActivePageIndex();
  EXPECT_EQ(pages.Tabs()->tabText(untitled), "untitled.xml");
  EXPECT_TRUE(pages.Tabs()->tabToolTip(untitled).contains(
      QString::fromStdString(docs.Url("untitled.xml"))));
}

TEST_F(DesktopTest, FindAndCloseAnswerWhileTheBrowserHasTheFocus) {
  TwoDocuments docs(dir.Path());
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  window->OpenDocuments({docs.Url("one.xml")});
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QWidget* browser = window->PrimaryDisplay().Browser().Widget();
  browser->setFocus();
  QWidget* focused = QApplication::focusWidget();
  ASSERT_TRUE(focused == browser || browser->isAncestorOf(focused));

  QTest::keyClick(focused, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(window->StructureDisplay().FindBar()->isVisible());
  browser->setFocus();
  const int count = window->StructureDisplay().PageControl()->PageCount();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(window->StructureDisplay().PageControl()->PageCount(), count - 1);
  window->hide();
}

TEST_F(DesktopTest, DroppedFilesAndFoldersOpen) {
  TwoDocuments docs(dir.Path());
  TempDir folder;
  std::filesystem::copy_file(dir.Path() + "templates/structure.xml", folder.Path() + "f.xml");
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  window->show();
  TVekStructurePageControl& pages = *window->StructureDisplay().PageControl();
  const int before = pages.PageCount();

  // Dropped on the browser, as a file manager would.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(docs.File("one.xml"))),
                QUrl::fromLocalFile(QString::fromStdString(folder.Path()))});
  QWidget* target = window->PrimaryDisplay().Browser().Widget();
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(pages.PageCount(), before + 2);
  EXPECT_GE(window->PageOfAddress(docs.Url("one.xml")), 0);
  EXPECT_GE(window->PageOfAddress(FilenameToFileUri(folder.Path() + "f.xml")), 0);

  // Text without addresses is left to the widget.
  QMimeData text;
  text.setText("plain");
  QDragEnterEvent other(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  other.ignore();
  EXPECT_FALSE(window->eventFilter(target, &other));
  window->hide();
}

TEST_F(DesktopTest, StoredBoundsLargerThanTheScreenAreFittedIntoIt) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  const QRect available = window->screen()->availableGeometry();
  window->SetWindowBounds(
      {available.x() + 100, available.y() + 50, available.width() * 2, available.height() * 2});
  EXPECT_TRUE(available.contains(window->geometry())) << window->geometry().width();
}

TEST_F(DesktopTest, LoadingShowsTheNameTheBytesAndAProgressBar) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  window->show();
  window->ShowLoading("http://example.org/texts/caesar.xml");
  EXPECT_EQ(window->StatusText(), " Loading caesar.xml...");
  EXPECT_TRUE(window->LoadingBar()->isVisible());
  EXPECT_EQ(window->LoadingBar()->maximum(), 0);  // length unknown: a moving bar
  window->ShowLoading("http://example.org/texts/caesar.xml", 250, 1000);
  EXPECT_EQ(window->StatusText(), " Loading caesar.xml... 250 of 1000 bytes");
  EXPECT_EQ(window->LoadingBar()->value() * 4, window->LoadingBar()->maximum());
  window->EndLoading();
  EXPECT_EQ(window->StatusText(), "");
  EXPECT_FALSE(window->LoadingBar()->isVisible());
  window->hide();
}

TEST_F(DesktopTest, AFileReadInTheBackgroundShowsItsProgressAndStopLeavesTheWindowAsItWas) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  window->show();
  TVekStructureDisplay& display = window->StructureDisplay();
  TVekStructurePageControl& pages = *display.PageControl();
  display.SetBackgroundReadSize(0);  // as a large file is read
  TwoDocuments docs(dir.Path());
  const int before = pages.PageCount();

  // Stopped: the status says so and nothing was opened.
  EXPECT_EQ(window->OpenDocuments({docs.File("one.xml")}), 0);
  EXPECT_TRUE(display.Reading());
  EXPECT_EQ(window->StatusText().rfind(" Loading one.xml...", 0), 0u) << window->StatusText();
  EXPECT_TRUE(window->LoadingBar()->isVisible());
  display.StopButton()->click();
  EXPECT_EQ(window->StatusText(), " Loading Canceled.");
  EXPECT_FALSE(window->LoadingBar()->isVisible());
  EXPECT_EQ(pages.PageCount(), before);

  // Let through: the page comes, and the window follows it.
  int opened = -1;
  window->OpenDocuments({docs.File("two.xml")}, [&opened](int n) { opened = n; });
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (opened >= 0) loop.quit();
  });
  check.start(5);
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(pages.PageCount(), before + 1);
  EXPECT_EQ(SystemId(*window, pages.ActivePageIndex()), docs.Url("two.xml"));
  EXPECT_FALSE(window->LoadingBar()->isVisible());
  EXPECT_EQ(window->StatusText().find(" Loading"), std::string::npos) << window->StatusText();
  window->hide();
}

TEST_F(DesktopTest, ExportWritesTheActiveStructureAsTextAndAsAnHtmlOutline) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  TempDir out;
  // The demo's Caesar: captions indented by level, URNs and notes below.
  ASSERT_TRUE(window->ExportActiveStructure(out.Path() + "caesar.txt", false));
  const std::string text = ReadFile(out.Path() + "caesar.txt");
  EXPECT_EQ(text.substr(0, text.find("\n    1.1 ") + 1),
            "Caesar, Gallic War 1.1\u20137\n\n"
            "Liber I\n"
            "  - urn:cts:latinLit:phi0448.phi001:1\n"
            "    The first book: Gaul and its peoples, and the migration of the Helvetii.\n"
            "    Das erste Buch: Gallien und seine V\u00f6lker, der Auszug der Helvetier.\n"
            "  1. Gallia est omnis divisa in partes tres\n"
            "    - urn:cts:latinLit:phi0448.phi001:1.1\n"
            "      The peoples and regions of Gaul.\n"
            "      Die V\u00f6lker und Landschaften Galliens.\n");
  EXPECT_NE(text.find("\n    1.1 Gallia est omnis divisa in \u2026\n"
                      "      - urn:cts:latinLit:phi0448.phi001:1.1.1\n"),
            std::string::npos);

  // A caption that looks like markup stays text in the outline, whose
  // lists close as they open.
  TempDir docs;
  std::string xml = ReadFile(dir.Path() + "templates/structure.xml");
  xml.replace(xml.find("New item"), 8, "A &lt;b&gt; &amp; B");
  WriteFile(docs.Path() + "marked.xml", xml);
  ASSERT_EQ(window->OpenDocuments({docs.Path() + "marked.xml"}), 1);
  ASSERT_TRUE(window->ExportActiveStructure(out.Path() + "marked.html", true));
  const std::string html = ReadFile(out.Path() + "marked.html");
  EXPECT_NE(html.find("<li><span class=\"caption\">A &lt;b&gt; &amp; B</span>\n</li>\n</ul>\n"),
            std::string::npos)
      << html;
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);

  // A file that cannot be written is named with the reason.
  EXPECT_FALSE(window->ExportActiveStructure(out.Path() + "no/such/folder/x.txt", false));
  ASSERT_EQ(messages.Errors.size(), 1u);
  EXPECT_NE(messages.Errors[0].find("no/such/folder/x.txt"), std::string::npos);
}

TEST_F(DesktopTest, CopyUrnAndCitationOfTheFocusedItem) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  TVekStructurePageControl& pages = *window->StructureDisplay().PageControl();
  TVekStructureModel* model = pages.Model(pages.ActivePageIndex());
  ASSERT_TRUE(model);
  EXPECT_TRUE(pages.FocusItem(TVekStructureModel::NextItem(
      TVekStructureModel::NextItem(model->FirstItem()))));  // Liber I > 1. > 1.1
  EXPECT_EQ(window->FocusedCitation(false), "urn:cts:latinLit:phi0448.phi001:1.1.1");
  EXPECT_EQ(window->FocusedCitation(true),
            "1.1 Gallia est omnis divisa in \u2026 (urn:cts:latinLit:phi0448.phi001:1.1.1)");
  window->findChild<QAction*>("CopyCitationAction")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), window->FocusedCitation(true));
}

TEST_F(DesktopTest, PrintWritesTheShownPageAsPdf) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  window->show();
  QWebEngineView* view = vek_test::View(window->PrimaryDisplay().Browser());
  ASSERT_TRUE(view);
  vek_test::LoadWatch load(view);
  window->PrimaryDisplay().Browser().Navigate(
      QString::fromStdString(dir.Path() + "templates/1st.html").toStdU16String());
  ASSERT_TRUE(load.Wait());
  EXPECT_EQ(window->ShownAddress(), FilenameToFileUri(dir.Path() + "templates/1st.html"));

  TempDir out;
  const std::string pdf = out.Path() + "page.pdf";
  QEventLoop loop;
  bool printed = false;
  window->OnPrinted = [&](bool ok) {
    printed = ok;
    loop.quit();
  };
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // ends a wait that would hang
  window->PrintExecute(pdf);
  loop.exec();
  EXPECT_TRUE(printed);
  EXPECT_EQ(ReadFile(pdf).substr(0, 5), "%PDF-");
  EXPECT_EQ(window->StatusText(), " Printed to " + pdf + ".");
  window->hide();
}

TEST_F(DesktopTest, EveryToolButtonAndInputHasAnAccessibleName) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  window->show();
  QStringList unnamed;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!qobject_cast<QToolButton*>(w) && !qobject_cast<QLineEdit*>(w) &&
        !qobject_cast<QComboBox*>(w)) {
      continue;
    }
    // A field inside a combo box is named by the box.
    if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a || a->text(QAccessible::Name).trimmed().isEmpty()) {
      unnamed << w->metaObject()->className() + QString(":") + w->objectName();
    }
  }
  EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
  window->hide();
}

// Every button of the structure display's tool bars has a menu entry, and
// the View menu switches the displays as their small buttons do.
TEST_F(DesktopTest, EveryToolButtonHasAMenuEntryAndTheItemCommandsTheirKeys) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  window->show();
  const std::map<std::string, std::string> entries = {{"StructureNew", "FileNewAction"},
                                                      {"StructureOpen", "FileOpenAction"},
                                                      {"StructureDisplay", "ViewStructureAction"},
                                                      {"InfoDisplay", "ViewInfoAction"},
                                                      {"StructureSave", "FileSaveAction"},
                                                      {"StructureSaveAll", "FileSaveAllAction"},
                                                      {"StructureSaveAs", "FileSaveAsAction"},
                                                      {"StructureClose", "FileCloseAction"},
                                                      {"StructureCloseAll", "FileCloseAllAction"},
                                                      {"ToggleEdit", "EditDocumentAction"},
                                                      {"ItemEdit", "EditNoteAction"},
                                                      {"InfoEdit", "EditInfoAction"},
                                                      {"UpAction", "MoveItemUpAction"},
                                                      {"DownAction", "MoveItemDownAction"},
                                                      {"PullOutAction", "PullOutItemAction"},
                                                      {"IndentAction", "IndentItemAction"},
                                                      {"AddAction", "InsertItemAction"},
                                                      {"DeleteAction", "RemoveItemAction"},
                                                      {"UndoAction", "UndoAction"},
                                                      {"RedoAction", "RedoAction"}};
  // The entries of the menu bar, through every submenu.
  std::set<std::string> inMenus;
  std::set<QAction*> menuActions;
  std::vector<QMenu*> menus;
  for (QAction* top : window->menuBar()->actions())
    if (top->menu()) menus.push_back(top->menu());
  while (!menus.empty()) {
    QMenu* menu = menus.back();
    menus.pop_back();
    for (QAction* action : menu->actions()) {
      if (action->menu()) menus.push_back(action->menu());
      menuActions.insert(action);
      if (!action->objectName().isEmpty()) inMenus.insert(action->objectName().toStdString());
    }
  }
  int buttons = 0;
  for (QToolBar* bar : window->StructureDisplay().findChildren<QToolBar*>()) {
    for (QAction* action : bar->actions()) {
      if (action->isSeparator() || qobject_cast<QWidgetAction*>(action)) continue;
      if (menuActions.count(action)) continue;  // the entry is the button's own action
      ++buttons;
      const std::string name = action->objectName().toStdString();
      ASSERT_TRUE(entries.count(name)) << name << " has no menu entry";
      EXPECT_TRUE(inMenus.count(entries.at(name))) << entries.at(name);
    }
  }
  EXPECT_EQ(buttons, static_cast<int>(entries.size()) - 2);  // Undo and Redo are their own
  for (const char* name : {"ViewBrowserAction", "ViewRawPacketAction", "ViewSideBySideAction",
                           "ViewCitingAction", "StopLoadingAction", "ViewProblemsAction"})
    EXPECT_TRUE(inMenus.count(name)) << name;

  TVekResourceDisplay& primary = window->PrimaryDisplay();
  window->findChild<QAction*>("ViewRawPacketAction")->trigger();
  EXPECT_TRUE(primary.VailDisplay()->isVisible());
  EXPECT_TRUE(primary.CurtainBtn()->isChecked());
  window->findChild<QAction*>("ViewBrowserAction")->trigger();
  EXPECT_FALSE(primary.VailDisplay()->isVisible());
  EXPECT_TRUE(primary.ShowBrowserBtn()->isChecked());

  QAction* editDocument = window->findChild<QAction*>("EditDocumentAction");
  QCoreApplication::processEvents();  // the display's commands follow its state a turn later
  ASSERT_TRUE(editDocument->isEnabled());
  editDocument->trigger();
  EXPECT_TRUE(window->StructureDisplay().EditToolBarVisible());
  EXPECT_TRUE(editDocument->isChecked());
  // The item commands answer their keys while the tree has the focus.
  TVekStructurePageControl& pages = *window->StructureDisplay().PageControl();
  TVekStructureModel* model = pages.Model(pages.ActivePageIndex());
  ASSERT_TRUE(model);
  TVekStructureItem* first = model->FirstItem()->Child(0);  // Liber I > 1.
  const std::u16string caption = first->Caption();
  ASSERT_TRUE(pages.FocusItem(first));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QWidget* tree = pages.Tree(pages.ActivePageIndex())->TreeView();
  tree->setFocus();
  QCoreApplication::processEvents();
  QTest::keyClick(tree, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(model->FirstItem()->Child(1)->Caption(), caption);
  QCoreApplication::processEvents();
  QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(model->FirstItem()->Child(0)->Caption(), caption);

  window->findChild<QAction*>("ViewInfoAction")->trigger();
  EXPECT_TRUE(window->StructureDisplay().Action("InfoDisplay")->isChecked());
  EXPECT_FALSE(window->findChild<QAction*>("ViewStructureAction")->isChecked());
  window->hide();
}
