// Side by Side in the workbench over the demo profile, offscreen with the
// real browser: the Latin left and the translation right, both moving with
// the focus, and the view kept in the profile for the next start.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>

#include "app/user_interface.h"
#include "display/cross_reference_display.h"
#include "display/resource_display.h"
#include "display/side_by_side_view.h"
#include "structure/display/structure_display.h"
#include "structure/views/structure_page_control.h"
#include "structure/views/structure_tree_view.h"
#include "structure/views/virtual_structure_tree.h"
#include "tests/support/browser_wait.h"
#include "tests/workbench_fixture.h"

namespace {

using vek_test::View;

// Waits until the view's address ends with tail; a fragment alone changes
// the address without loading the page again. The wait fails after 20 s,
// well before the test's own time-out.
bool WaitForUrl(QWebEngineView* view, const std::string& tail) {
  const QDeadlineTimer deadline(20000);
  while (!view->url().toString().toStdString().ends_with(tail)) {
    if (deadline.hasExpired()) return false;
    QEventLoop loop;
    QObject::connect(view, &QWebEngineView::urlChanged, &loop, &QEventLoop::quit);
    QTimer::singleShot(std::max<qint64>(1, deadline.remainingTime()), &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

class SideBySideWorkbenchTest : public vek_test::WorkbenchTest {
 protected:
  std::unique_ptr<TUserInterface> Start() { return StartShown(1400, 900); }
};

TEST_F(SideBySideWorkbenchTest, TheLatinLeftAndTheTranslationRightFollowTheFocus) {
  {
    auto window = Start();
    ASSERT_FALSE(window->Terminated());
    TVekResourceDisplay& primary = window->PrimaryDisplay();
    EXPECT_FALSE(primary.SideBySide());
    // The apparatus display does not offer it.
    EXPECT_FALSE(window->SecondaryDisplay().ApparatusDisplay().SideBySideAvailable());
    Click(*window, {0, 0, 0});  // 1.1.1
    primary.SideBySideAction()->trigger();
    ASSERT_NE(primary.SideView(), nullptr);
    TVekSideBySideView& side = *primary.SideView();
    QWebEngineView* left = View(primary.Browser());
    QWebEngineView* right = View(side.Browser());
    EXPECT_TRUE(WaitForUrl(left, "/pages/text/bg1-1.html#s1"));
    EXPECT_TRUE(WaitForUrl(right, "/pages/translation/bg1-1.html#s1"));
    const int translation = side.ChoiceBox()->currentIndex();
    EXPECT_TRUE(
        side.ChoiceBox()->currentText().endsWith(" \u00b7 BG 1.1.1 \u00b7 English translation"))
        << side.ChoiceBox()->currentText().toStdString();
    side.ChoiceBox()->activated(translation);

    Click(*window, {0, 0, 1});  // 1.2: both move
    EXPECT_TRUE(WaitForUrl(left, "/pages/text/bg1-1.html#s2"));
    EXPECT_TRUE(WaitForUrl(right, "/pages/translation/bg1-1.html#s2"));
    primary.SetSideBySideSplit(600);
    window->close();
  }
  // The next start opens with the view, its splitter and the choice.
  auto window = Start();
  TVekResourceDisplay& primary = window->PrimaryDisplay();
  ASSERT_TRUE(primary.SideBySide());
  EXPECT_NEAR(primary.SideBySideSplit(), 600, 5);
  EXPECT_EQ(primary.SideChoice().RememberedRole(), u"translation");
  Click(*window, {0, 1});  // 2.
  EXPECT_TRUE(WaitForUrl(View(primary.SideView()->Browser()), "/pages/translation/bg1-2.html"));
  window->close();
}

}  // namespace
