// The whole chain over the bundled demo profile, offscreen with the real
// browser: the first start installs the demo's mapping files, the scholar
// clicks an item, and the displays show its resources, note and apparatus.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWebEngineView>
#include <algorithm>
#include <sstream>

#include "app/problems_dialog.h"
#include "app/user_interface.h"
#include "base/ini_file.h"
#include "corpus/corpus_commands.h"
#include "display/cross_reference_display.h"
#include "display/resource_display.h"
#include "platform/message_service.h"
#include "structure/display/find_bar.h"
#include "structure/display/find_result_model.h"
#include "structure/display/structure_display.h"
#include "structure/views/structure_page_control.h"
#include "structure/views/structure_tree_view.h"
#include "structure/views/virtual_structure_tree.h"
#include "tests/support/browser_wait.h"
#include "tests/support/test_app.h"
#include "tests/support/test_support.h"
#include "tests/workbench_fixture.h"
#include "xml/core/uri.h"

namespace {

using vek_test::LoadWatch;
using vek_test::PlainText;
using vek_test::View;

QStringList Captions(const QTabBar* bar) {
  QStringList captions;
  for (int i = 0; i < bar->count(); ++i) captions << bar->tabText(i);
  return captions;
}

class WorkbenchChainTest : public vek_test::WorkbenchTest {
 protected:
  std::unique_ptr<TUserInterface> Start() { return StartShown(1200, 800); }
};

const QString kEdition = "Caesar, De bello Gallico: text and translation";

TEST_F(WorkbenchChainTest, ClickedItemShowsItsResourcesNoteAndApparatus) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated()) << (messages.Errors.empty() ? "" : messages.Errors[0]);
  // The first start installed the demo's mapping files, once.
  EXPECT_EQ(TMemIniFile(dir.Path() + "settings.ini").ReadString("Autorun", "autoinstall", ""), "0");
  ASSERT_EQ(window->StructureDisplay().PageControl()->PageCount(), 1);

  // Liber I > 2. Orgetorix > 2.3, which also refers to chapter 6.
  TVekResourceDisplay& primary = window->PrimaryDisplay();
  QWebEngineView* browser = View(primary.Browser());
  TVekCrossReferenceDisplay& secondary = window->SecondaryDisplay();
  LoadWatch page(browser);
  LoadWatch notePage(View(secondary.NoteBrowser()));
  Click(*window, {0, 1, 2});
  EXPECT_EQ(window->StatusText(), "");
  // The document's priority picks the edition: one mapping tab.
  EXPECT_EQ(Captions(primary.MappingsTabCtrl()), QStringList{kEdition});
  EXPECT_EQ(Captions(primary.DisplaysTabCtrl()), (QStringList{"BG 1.2.3", "BG 1.6"}));
  EXPECT_EQ(Captions(primary.ResourcesTabCtrl()),
            (QStringList{"Latin text", "English translation", "Commentary"}));
  ASSERT_TRUE(page.Wait());
  ASSERT_TRUE(notePage.Wait());
  EXPECT_EQ(browser->url().toString().toStdString(),
            "file://" + dir.Path() + "user/demo/pages/text/bg1-2.html#s3");
  EXPECT_TRUE(PlainText(browser).contains("Id hoc facilius iis persuasit"));

  // The scholar reads the translation; the next item opens on it too.
  primary.ResourcesTabCtrl()->setCurrentIndex(1);
  ASSERT_TRUE(page.Wait());
  Click(*window, {0, 0, 0});
  EXPECT_EQ(primary.ResourcesTabCtrl()->currentIndex(), 1);
  ASSERT_TRUE(page.Wait());
  ASSERT_TRUE(notePage.Wait());
  EXPECT_EQ(browser->url().fileName().toStdString(), "bg1-1.html");
  EXPECT_TRUE(PlainText(browser).contains("Gaul as a whole is divided into three parts"));

  // The note, in both languages, and the apparatus with every mapping.
  EXPECT_EQ(secondary.Note(),
            u"<p>\u00a7 1: The three parts.</p><p>\u00a7 1: Die drei Teile Galliens.</p>");
  EXPECT_TRUE(PlainText(View(secondary.NoteBrowser())).contains("Die drei Teile Galliens."));
  EXPECT_EQ(Captions(secondary.ApparatusDisplay().MappingsTabCtrl()),
            (QStringList{"Commentary on book 1", kEdition}));

  // The raw view shows both mappings of the packet.
  int mappings = 0;
  for (const TVekRawLine& line : primary.Tabs().RawLines()) {
    if (line.Text.rfind(u"<mapping uid=", 0) == 0) ++mappings;
  }
  EXPECT_EQ(mappings, 2);
  window->close();
}

// From the passage on the screen to the items that cite it: the primary
// display asks, the hub opens the structure display's find bar in cites mode.
TEST_F(WorkbenchChainTest, PrimaryDisplayFindsTheItemsCitingItsPassage) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated()) << (messages.Errors.empty() ? "" : messages.Errors[0]);
  TVekResourceDisplay& primary = window->PrimaryDisplay();
  TVekFindBar* bar = window->StructureDisplay().FindBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->ResultsVisible());
  EXPECT_FALSE(primary.CitingBtn()->isEnabled());

  Click(*window, {0, 0, 0});  // Liber I > 1. > 1.1, one passage
  ASSERT_EQ(primary.PassageUrns().size(), 1u);
  EXPECT_TRUE(primary.CitingBtn()->isEnabled());
  primary.CitingBtn()->click();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(bar->CitesButton()->isChecked());
  EXPECT_EQ(bar->QueryField()->text().toStdU16String(), primary.PassageUrns().front());
  EXPECT_TRUE(bar->ResultsVisible());
  // The item itself cites its passage, so the list holds it at least.
  EXPECT_GE(bar->ResultModel()->rowCount(), 1);

  // An item of several passages offers each in the tab rows' menu.
  Click(*window, {0, 1, 2});
  ASSERT_GE(primary.PassageUrns().size(), 2u);
  ASSERT_EQ(primary.CitingMenu()->actions().size(),
            static_cast<qsizetype>(primary.PassageUrns().size()));
  primary.CitingMenu()->actions().back()->trigger();
  EXPECT_EQ(bar->QueryField()->text().toStdU16String(), primary.PassageUrns().back());
  EXPECT_GE(bar->ResultModel()->rowCount(), 1);
}

TEST_F(WorkbenchChainTest, NoteWithScriptShowsItsTextAndRunsNothing) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  // A document from elsewhere may declare any content for its paragraphs.
  const std::string document = R"(<?xml version="1.0"?>
<!DOCTYPE vek:structureTable [
<!ELEMENT vek:structureTable (vek:body)>
<!ELEMENT vek:body (vek:list)>
<!ELEMENT vek:list (vek:item)*>
<!ELEMENT vek:item (vek:caption, vek:comment)>
<!ELEMENT vek:caption (#PCDATA)>
<!ELEMENT vek:comment (vek:p)*>
<!ELEMENT vek:p (#PCDATA|script)*>
<!ELEMENT script (#PCDATA)>
<!ATTLIST vek:structureTable xmlns:vek CDATA #FIXED "http://www.vek-workbench.org/vek/test-001">
]>
<vek:structureTable><vek:body><vek:list><vek:item><vek:caption>Crafted</vek:caption>
<vek:comment><vek:p>Plain words<script>document.title = 'ran';</script></vek:p></vek:comment>
</vek:item></vek:list></vek:body></vek:structureTable>)";
  ASSERT_TRUE(
      window->StructureDisplay().OpenString(document, u"http://www.example.org/crafted.xml"));
  TVekCrossReferenceDisplay& secondary = window->SecondaryDisplay();
  QWebEngineView* note = View(secondary.NoteBrowser());
  LoadWatch notePage(note);
  Click(*window, {0});
  ASSERT_NE(secondary.Note().find(u"<script>"), std::u16string::npos);
  ASSERT_TRUE(notePage.Wait());
  EXPECT_NE(note->title(), "ran");
  EXPECT_TRUE(PlainText(note).contains("Plain words"));
  window->close();
}

TEST_F(WorkbenchChainTest, ErrorsStayInTheStatusBarUntilTheNextFocusChange) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  EXPECT_FALSE(window->StructureDisplay().OpenUrl("ftp://example.org/a.xml"));
  EXPECT_FALSE(window->StructureDisplay().OpenUrl("file:///nowhere/missing.xml"));
  EXPECT_EQ(window->StatusText(),
            " An error occured while processing the file. /nowhere/missing.xml: no such file");
  EXPECT_TRUE(window->StatusBold());
  Click(*window, {0, 1});
  EXPECT_EQ(window->StatusText(), "");
  EXPECT_FALSE(window->StatusBold());
  window->close();
}

TEST_F(WorkbenchChainTest, RecordsOfAFailedOpenReachTheStatusAndTheProblemsList) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  EXPECT_FALSE(window->ProblemsButton()->isVisible());
  vek_test::TempDir dir;
  const std::string broken = dir.Path() + "broken.xml";
  vek_test::WriteFile(broken, "<a>\n<b></a>\n");
  EXPECT_FALSE(window->StructureDisplay().OpenUrl(FilenameToFileUri(broken)));
  const std::string status = window->StatusText();
  const std::string prefix = " An error occured while processing the file. " + broken + ":2:";
  EXPECT_EQ(status.substr(0, prefix.size()), prefix) << status;
  ASSERT_TRUE(window->ProblemsButton()->isVisible());
  const int count = window->EventHub().Problems().size();
  EXPECT_GE(count, 1);
  EXPECT_EQ(window->ProblemsButton()->text().toStdString(),
            "Problems (" + std::to_string(count) + ")");

  window->ProblemsButton()->click();
  ASSERT_TRUE(window->ProblemsDialog());
  EXPECT_TRUE(window->ProblemsDialog()->isVisible());
  const QString shown = window->ProblemsDialog()->Text()->toPlainText();
  EXPECT_TRUE(shown.startsWith(QString::fromStdString(broken + ":2:"))) << shown.toStdString();
  EXPECT_EQ(shown.count(QLatin1Char('\n')), count);
  window->ProblemsDialog()->findChild<QPushButton*>("ClearButton")->click();
  EXPECT_TRUE(window->ProblemsDialog()->Text()->toPlainText().isEmpty());
  EXPECT_FALSE(window->ProblemsButton()->isVisible());
  window->close();
}

}  // namespace

namespace {

TEST_F(WorkbenchChainTest, PriorityFollowsTheActiveDocument) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  TVekDisplayPriorityList& priority = window->PrimaryDisplay().PriorityList();
  ASSERT_EQ(priority.Count(), 2);  // the demo prefers the edition, then the commentary
  EXPECT_EQ(priority.Get(0), u"http://www.vek-workbench.org/demo/bg/edition/");

  // A document without preferences becomes active: the primary display
  // shows every mapping of its items.
  TVekStructureDisplay& structure = window->StructureDisplay();
  structure.UrlField()->setText(
      QString::fromStdString("file://" + dir.Path() + "templates/structure.xml"));
  structure.UrlFieldEnter();
  ASSERT_EQ(structure.PageControl()->PageCount(), 2);
  EXPECT_EQ(priority.Count(), 0);
  // The scholar picks the demo's tab again.
  auto* tabs = structure.PageControl()->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  // A new document's tab is named by the template's label.
  EXPECT_EQ(tabs->tabText(1), "New structure");
  tabs->setCurrentIndex(0);
  EXPECT_EQ(priority.Count(), 2);
  window->close();
}

}  // namespace

namespace {

// The demo's catalogs, as the first start installs them, and every URN of
// its structure document pass the catalog check.
TEST_F(WorkbenchChainTest, DemoProfilePassesTheCatalogCheck) {
  Start()->close();
  std::ostringstream out, err;
  const std::string profile = dir.Path() + "user/demo";
  EXPECT_EQ(CheckCommand({profile, profile + "/caesar.xml"}, out, err), 0)
      << out.str() << err.str();
  EXPECT_EQ(out.str(), "");
}

}  // namespace

namespace {

// A mapping file that has gone since it was cataloged: the status bar names
// it while it is tried and is empty afterwards; the other files still serve.
TEST_F(WorkbenchChainTest, StatusAfterAMappingFileThatCannotBeRead) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  std::filesystem::remove(dir.Path() + "user/demo/maps/display-2-translation.xml");
  std::vector<std::string> shown;
  TVekEventHub& hub = window->EventHub();
  hub.ShowStatus = [&, inner = hub.ShowStatus](const std::string& text, bool bold) {
    shown.push_back(text);
    inner(text, bold);
  };
  Click(*window, {0, 3, 0});
  const std::string missing =
      "Analyzing file://" + dir.Path() + "user/demo/maps/display-2-translation.xml";
  EXPECT_NE(std::find(shown.begin(), shown.end(), missing), shown.end());
  EXPECT_EQ(window->StatusText(), "");
  EXPECT_FALSE(window->StatusBold());
  EXPECT_EQ(Captions(window->PrimaryDisplay().ResourcesTabCtrl()),
            (QStringList{"Latin text", "Commentary"}));
  window->close();
}

}  // namespace
