// The displays over the real browser, offscreen: the page a resource tab
// reaches, the raw view behind the browser, and a note that carries script.

#include <gtest/gtest.h>

#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <QWebEngineView>

#include "display/cross_reference_display.h"
#include "display/packet/display_packet.h"
#include "display/resource_display.h"
#include "tests/support/browser_pages.h"
#include "tests/support/browser_wait.h"

namespace {

using vek_test::LoadWatch;
using vek_test::PlainText;
using vek_test::View;

class DisplaysBrowserTest : public vek_test::BrowserPagesTest {
 protected:
  DisplaysBrowserTest() : BrowserPagesTest("vek_disp_") {}
};

TEST_F(DisplaysBrowserTest, ResourceTabReachesItsPage) {
  const std::string text = Page("text.html", "<p>Gallia est omnis divisa</p>");
  const std::string translation = Page("translation.html", "<p>Gaul as a whole</p>");
  auto packet = std::make_unique<TVekDisplayPacket>();
  packet->AddMappingLabel(u"m", u"Edition", u"");
  packet->AddDisplay(u"m", u"d");
  packet->AddDisplayLabel(u"m", u"d", u"BG 1.1", u"");
  packet->AddResource(u"m", u"d", Url(text), u"text");
  packet->AddResourceLabel(u"m", u"d", Url(text), u"Latin text", u"");
  packet->AddResource(u"m", u"d", Url(translation), u"translation");
  packet->AddResourceLabel(u"m", u"d", Url(translation), u"English translation", u"");

  TVekResourceDisplay display;
  display.resize(800, 600);
  display.show();
  QWebEngineView* view = View(display.Browser());
  ASSERT_NE(view, nullptr);
  LoadWatch load(view);
  display.SetPacket(std::move(packet));
  EXPECT_EQ(display.MappingsTabCtrl()->tabText(0), "Edition");
  EXPECT_EQ(display.DisplaysTabCtrl()->tabText(0), "BG 1.1");
  ASSERT_EQ(display.ResourcesTabCtrl()->count(), 2);
  EXPECT_EQ(display.ResourcesTabCtrl()->tabText(1), "English translation");
  ASSERT_TRUE(load.Wait());
  EXPECT_EQ(view->url().toLocalFile().toStdString(), text);
  EXPECT_EQ(view->title(), "text.html");

  // The user picks the translation.
  display.ResourcesTabCtrl()->setCurrentIndex(1);
  ASSERT_TRUE(load.Wait());
  EXPECT_EQ(view->url().toLocalFile().toStdString(), translation);
  EXPECT_EQ(display.Tabs().RememberedResource(), u"translation");

  // Behind the vail: the packet tree, fully expanded, one line per node.
  EXPECT_EQ(display.CurtainBtn()->toolTip(), "behind the vail of ignorance");
  EXPECT_EQ(display.ShowBrowserBtn()->toolTip(), "show page");
  display.CurtainBtn()->click();
  EXPECT_FALSE(display.BrowserPanelVisible());
  QTreeView* raw = display.VailDisplay();
  const QModelIndex mapping =
      raw->model()->index(0, 0, raw->model()->index(0, 0, raw->model()->index(0, 0)));
  EXPECT_EQ(mapping.data().toString(), "<mapping uid=\"m\">");
  EXPECT_TRUE(raw->isExpanded(mapping));
  display.ShowBrowserBtn()->click();
  EXPECT_TRUE(display.BrowserPanelVisible());
}

TEST_F(DisplaysBrowserTest, NoteShowsItsTextAndRunsNoScript) {
  TVekCrossReferenceDisplay secondary;
  secondary.resize(600, 300);
  secondary.show();
  QWebEngineView* view = View(secondary.NoteBrowser());
  ASSERT_NE(view, nullptr);
  LoadWatch load(view);
  const std::string secret = Page("secret.html", "<p>secret</p>");
  secondary.SetNote(
      u"<p>Nota bene<script>document.title = 'ran';</script></p>"
      u"<p><img src=\"" +
      Url(secret) +
      u"\" onerror=\"document.title='ran'\">"
      u"<iframe src=\"" +
      Url(secret) + u"\"></iframe></p>");
  ASSERT_TRUE(load.Wait());
  EXPECT_NE(view->title(), "ran");
  const QString text = PlainText(view);
  EXPECT_TRUE(text.contains("Nota bene")) << text.toStdString();
  EXPECT_FALSE(text.contains("secret"));
  EXPECT_NE(secondary.NotePage().find(u"font-family:'MS Sans Serif'"), std::u16string::npos);
}

TEST_F(DisplaysBrowserTest, HelpPagesShowInTheHelpBrowser) {
  TVekCrossReferenceDisplay secondary;
  secondary.show();
  const std::string first = Page("first.html", "<p>first</p>");
  const std::string second = Page("second.html", "<p>second</p>");
  secondary.AddHelpFile(first, "Getting Started");
  secondary.AddHelpFile(
      second, "\xce\x95\xcf\x80\xce\xb9\xcf\x83\xce\xba\xcf\x8c\xcf\x80\xce\xb7\xcf\x83\xce\xb7");
  QWebEngineView* view = View(secondary.HelpBrowser());
  LoadWatch load(view);
  secondary.RefreshHelp();
  ASSERT_TRUE(load.Wait());
  EXPECT_EQ(view->url().toLocalFile().toStdString(), first);
  EXPECT_EQ(secondary.HelpTabs()->tabText(1), QString::fromUtf8("Επισκόπηση"));
  EXPECT_TRUE(secondary.ShowHelpFile(1));
  EXPECT_EQ(secondary.CurrentPage(), 2);
  ASSERT_TRUE(load.Wait());
  EXPECT_EQ(view->url().toLocalFile().toStdString(), second);
}

}  // namespace
