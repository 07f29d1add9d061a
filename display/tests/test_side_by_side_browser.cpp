// Side by Side in the primary display over the real browser, offscreen: both
// pages reached, a focus change moves both, the right side's own choice and
// its no-match case, linked scrolling by passage, and pages that cannot
// reach each other.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QMenu>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "display/packet/display_packet.h"
#include "display/resource/linked_scrolling.h"
#include "display/resource_display.h"
#include "display/side_by_side_view.h"
#include "tests/support/browser_pages.h"
#include "tests/support/browser_wait.h"

namespace {

using vek_test::LoadWatch;
using vek_test::View;

// Each wait on the browser ends well before the test's own time-out: a
// wait that cannot succeed fails in seconds, whatever the machine's load.
constexpr int kWaitMs = 20000;

// The script's result; empty when the page gave none by the deadline.
std::u16string RunScript(TVekBrowser& browser, const std::u16string& script,
                         QDeadlineTimer deadline = QDeadlineTimer(kWaitMs)) {
  // An answer that comes after the wait gave up finds no loop to end.
  struct TWait {
    std::optional<std::u16string> Result;
    QEventLoop* Loop = nullptr;
  };
  auto wait = std::make_shared<TWait>();
  browser.RunScript(script, [wait](const std::u16string& r) {
    wait->Result = r;
    if (wait->Loop) wait->Loop->quit();
  });
  if (!wait->Result) {
    QEventLoop loop;
    wait->Loop = &loop;
    QTimer::singleShot(std::max<qint64>(0, deadline.remainingTime()), &loop, &QEventLoop::quit);
    loop.exec();
    wait->Loop = nullptr;
  }
  return wait->Result.value_or(u"");
}

// The passage at the page's top and how far into it the top stands; none
// for a page without passages.
std::optional<TVekPassagePosition> Top(TVekBrowser& browser,
                                       QDeadlineTimer deadline = QDeadlineTimer(kWaitMs)) {
  const TVekPassagePositions positions = TVekLinkedScrolling::ParsePassages(
      RunScript(browser, TVekLinkedScrolling::PassageAtTopScript(), deadline));
  if (positions.empty()) return std::nullopt;
  return positions.front();
}

std::u16string TopPassage(TVekBrowser& browser) {
  const std::optional<TVekPassagePosition> top = Top(browser);
  return top ? top->Id : u"";
}

// Waits, scroll by scroll, until the page's top passage is id (and, when
// asked, the top stands that fraction into it), or the deadline.
bool WaitForTopPassage(TVekBrowser& browser, const std::u16string& id,
                       std::optional<double> fraction = std::nullopt) {
  const QDeadlineTimer deadline(kWaitMs);
  QWebEnginePage* page = View(browser)->page();
  while (!deadline.hasExpired()) {
    const std::optional<TVekPassagePosition> top = Top(browser, deadline);
    if (top && top->Id == id && (!fraction || std::abs(top->Value - *fraction) <= 0.02))
      return true;
    // The engine does not report every scroll: look again now and then.
    QEventLoop loop;
    QObject::connect(page, &QWebEnginePage::scrollPositionChanged, &loop, &QEventLoop::quit);
    QTimer::singleShot(std::min<qint64>(250, std::max<qint64>(0, deadline.remainingTime())), &loop,
                       &QEventLoop::quit);
    loop.exec();
  }
  return false;
}

class SideBySideBrowserTest : public vek_test::BrowserPagesTest {
 protected:
  SideBySideBrowserTest() : BrowserPagesTest("vek_side_") {}
  void SetUp() override {
    BrowserPagesTest::SetUp();
    // Passages taller than the view, and one whose id is a script.
    std::string passages;
    for (const std::string id : {"s1", "s2", "s3", kHostile, "s5"}) {
      std::string attribute;
      for (char c : id) attribute += c == '"' ? std::string("&quot;") : std::string(1, c);
      passages += "<p id=\"" + attribute + "\" style='height:700px'>" + id + "</p>";
    }
    text = Page("text.html", "<h1>Caput 1</h1>" + passages);
    translation = Page("translation.html", "<h1>Chapter 1</h1><div id='c1'>" + passages + "</div>");
    defaultPage = Page("1st.html", "<p>first</p>");
  }
  // An edition with text and translation at passage s; with translated false
  // the item has the text alone.
  std::unique_ptr<TVekDisplayPacket> Packet(const char* s, bool translated = true) {
    auto p = std::make_unique<TVekDisplayPacket>();
    const std::u16string d = u"BG " + std::u16string(s, s + std::strlen(s));
    const std::string fragment = std::string("#") + s;
    p->AddMappingLabel(u"ed", u"Edition", u"");
    p->AddDisplay(u"ed", d);
    p->AddDisplayLabel(u"ed", d, d, u"");
    p->AddResource(u"ed", d, Url(text, fragment.c_str()), u"text");
    p->AddResourceLabel(u"ed", d, Url(text, fragment.c_str()), u"Latin text", u"");
    if (translated) {
      p->AddResource(u"ed", d, Url(translation, fragment.c_str()), u"translation");
      p->AddResourceLabel(u"ed", d, Url(translation, fragment.c_str()), u"English translation",
                          u"");
    }
    return p;
  }

  static constexpr const char* kHostile = "x\"+(document.title='owned')+\"";
  std::string text;
  std::string translation;
  std::string defaultPage;
};

TEST_F(SideBySideBrowserTest, BothSidesFollowTheFocusEachByItsChoice) {
  TVekResourceDisplay display;
  display.SetDefaultResource(defaultPage);
  display.resize(1000, 600);
  display.show();
  // Offered only where the owner asks for it.
  EXPECT_FALSE(display.SideBySideBtn()->isVisible());
  EXPECT_FALSE(display.TabsMenu()->actions().contains(display.SideBySideAction()));
  display.SetSideBySideAvailable(true);
  EXPECT_TRUE(display.SideBySideBtn()->isVisible());
  EXPECT_EQ(display.SideBySideBtn()->toolTip(), "Side by Side");
  EXPECT_EQ(display.SideBySideAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Backslash));
  EXPECT_EQ(display.TabsMenu()->actions().value(0), display.SideBySideAction());

  QWebEngineView* left = View(display.Browser());
  LoadWatch leftLoad(left);
  display.SetPacket(Packet("s1"));
  ASSERT_TRUE(leftLoad.Wait());
  EXPECT_EQ(display.SideView(), nullptr) << "no second browser before it is asked for";

  display.SideBySideBtn()->click();
  ASSERT_TRUE(display.SideBySide());
  EXPECT_TRUE(display.SideBySideAction()->isChecked());
  ASSERT_NE(display.SideView(), nullptr);
  TVekSideBySideView& side = *display.SideView();
  QWebEngineView* right = View(side.Browser());
  LoadWatch rightLoad(right);
  ASSERT_TRUE(rightLoad.Wait());
  // Latin left, and on the right what the left does not show.
  EXPECT_EQ(left->url().toString().toStdString(), "file://" + text + "#s1");
  EXPECT_EQ(right->url().toString().toStdString(), "file://" + translation + "#s1");
  EXPECT_EQ(side.ChoiceBox()->currentText(), "Edition \u00b7 BG s1 \u00b7 English translation");
  // The same settings and request rules, but pages of their own.
  EXPECT_NE(left->page(), right->page());
  EXPECT_EQ(left->page()->profile(), right->page()->profile());
  EXPECT_EQ(left->page()->webChannel(), nullptr);
  EXPECT_EQ(right->page()->webChannel(), nullptr);

  // The scholar picks the Latin on the right too, then the focus moves.
  side.ChoiceBox()->activated(0);
  ASSERT_TRUE(rightLoad.Wait());
  EXPECT_EQ(display.SideChoice().RememberedRole(), u"text");
  side.ChoiceBox()->activated(1);
  ASSERT_TRUE(rightLoad.Wait());
  display.SetPacket(Packet("s3"));
  EXPECT_TRUE(WaitForTopPassage(display.Browser(), u"s3"));
  EXPECT_TRUE(WaitForTopPassage(side.Browser(), u"s3"));
  EXPECT_EQ(right->url().fragment(), "s3");
  EXPECT_EQ(side.ChoiceBox()->currentIndex(), 1);

  // An item without a translation: the default page, and the row says so.
  display.SetPacket(Packet("s5", false));
  ASSERT_TRUE(rightLoad.Wait());
  EXPECT_EQ(right->url().toLocalFile().toStdString(), defaultPage);
  EXPECT_EQ(side.ChoiceBox()->currentIndex(), -1);
  EXPECT_EQ(side.ChoiceBox()->placeholderText(),
            "No match for this item: Edition \u00b7 English translation");

  // Off: the right side is gone and no longer follows.
  display.SideBySideAction()->trigger();
  EXPECT_FALSE(display.SideBySide());
  EXPECT_FALSE(side.isVisible());
  display.SetPacket(Packet("s2"));
  EXPECT_TRUE(WaitForTopPassage(display.Browser(), u"s2"));
  EXPECT_EQ(right->url().toLocalFile().toStdString(), defaultPage);
}

TEST_F(SideBySideBrowserTest, LinkedScrollingKeepsThePassagesLevel) {
  TVekResourceDisplay display;
  display.SetSideBySideAvailable(true);
  display.resize(1000, 600);
  display.show();
  display.SetSideBySideSplit(400);
  display.SetSideBySide(true);
  TVekSideBySideView& side = *display.SideView();
  LoadWatch leftLoad(View(display.Browser()));
  LoadWatch rightLoad(View(side.Browser()));
  display.SetPacket(Packet("s1"));
  ASSERT_TRUE(leftLoad.Wait());
  ASSERT_TRUE(rightLoad.Wait());
  EXPECT_NEAR(display.SideBySideSplit(), 400, 5);
  EXPECT_FALSE(side.LinkedScrollingBox()->isChecked()) << "off by default";

  // Not linked: the right side stays where it is.
  RunScript(display.Browser(), u"document.getElementById('s2').scrollIntoView(); ''");
  ASSERT_TRUE(WaitForTopPassage(display.Browser(), u"s2"));
  EXPECT_EQ(TopPassage(side.Browser()), u"s1");

  // Linked: turning it on brings the right side level, then it follows.
  side.LinkedScrollingBox()->setChecked(true);
  EXPECT_TRUE(WaitForTopPassage(side.Browser(), u"s2"));
  // A late report of where the right page stood does not send the left back there.
  EXPECT_EQ(TopPassage(display.Browser()), u"s2");
  // Halfway into s3 on the left: halfway into s3 on the right, whatever
  // stands above the passages on either page.
  RunScript(display.Browser(),
            u"document.getElementById('s3').scrollIntoView(); scrollBy(0, 350); ''");
  ASSERT_TRUE(WaitForTopPassage(side.Browser(), u"s3"));
  EXPECT_TRUE(WaitForTopPassage(side.Browser(), u"s3", 0.5));
  const std::optional<TVekPassagePosition> left = Top(display.Browser());
  ASSERT_TRUE(left);
  EXPECT_NEAR(left->Value, 0.5, 0.01);
  // The right side leads as well; the passage whose id is a script arrives
  // as a name, and the left page runs nothing of it.
  const std::u16string hostile(kHostile, kHostile + std::strlen(kHostile));
  RunScript(side.Browser(), u"document.getElementById(" +
                                TVekLinkedScrolling::JsStringLiteral(hostile) +
                                u").scrollIntoView(); ''");
  EXPECT_TRUE(WaitForTopPassage(display.Browser(), hostile));
  EXPECT_EQ(View(display.Browser())->title(), "text.html");
  EXPECT_EQ(View(side.Browser())->title(), "translation.html");

  // The pages are watched only while the view shows; the box keeps its state.
  display.SetSideBySide(false);
  EXPECT_FALSE(side.LinkedScrolling().Enabled());
  display.SetSideBySide(true);
  EXPECT_TRUE(side.LinkedScrolling().Enabled());
}

}  // namespace
