// "Items citing this passage" in the resource display: offered only where a
// handler takes it, for the URNs of the shown item, from the button beside
// the browser and from the tab rows' context menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

#include "display/resource_display.h"
#include "platform/browser.h"
#include "tests/support/test_app.h"

namespace {

class QuietBrowser : public TVekBrowser {
 public:
  void Navigate(const std::u16string&) override {}
  bool HasDocument() const override { return false; }
  void WriteDocument(const std::u16string&) override {}
};

QStringList Texts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* a : menu->actions()) texts << a->text();
  return texts;
}

class ResourceDisplayCitingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vek_test::App();
    owned = std::make_unique<TVekResourceDisplay>(nullptr, std::make_unique<QuietBrowser>());
  }
  void Connect() {
    display().SetOnItemsCiting([this](TResDispFrame& sender, const std::u16string& urn) {
      EXPECT_EQ(&sender, owned.get());
      asked.push_back(urn);
    });
  }

  std::unique_ptr<TVekResourceDisplay> owned;
  TVekResourceDisplay& display() { return *owned; }
  std::vector<std::u16string> asked;
};

TEST_F(ResourceDisplayCitingTest, NotOfferedWithoutAHandler) {
  display().SetPassageUrns({u"urn:cts:latinLit:phi0448.phi001:1.1"});
  EXPECT_TRUE(display().CitingBtn()->isHidden());
  EXPECT_TRUE(display().CitingMenu()->isEmpty());
}

TEST_F(ResourceDisplayCitingTest, OnePassageIsAskedForAtOnce) {
  Connect();
  EXPECT_FALSE(display().CitingBtn()->isHidden());
  EXPECT_FALSE(display().CitingBtn()->isEnabled());  // no item shown yet
  EXPECT_EQ(display().CitingBtn()->toolTip(), "Items citing this passage");

  display().SetPassageUrns({u"urn:a"});
  EXPECT_TRUE(display().CitingBtn()->isEnabled());
  display().CitingBtn()->click();
  EXPECT_EQ(asked, std::vector<std::u16string>{u"urn:a"});
  EXPECT_EQ(Texts(display().CitingMenu()), QStringList{"Items citing this passage"});
  EXPECT_EQ(display().ResourcesTabCtrl()->contextMenuPolicy(), Qt::CustomContextMenu);

  display().SetPassageUrns({});
  EXPECT_FALSE(display().CitingBtn()->isEnabled());
  EXPECT_TRUE(display().CitingMenu()->isEmpty());
}

TEST_F(ResourceDisplayCitingTest, SeveralPassagesAreChosenFromTheMenu) {
  Connect();
  display().SetPassageUrns({u"urn:a", u"urn:b"});
  EXPECT_EQ(Texts(display().CitingMenu()),
            (QStringList{"Items citing urn:a", "Items citing urn:b"}));
  display().CitingBtn()->click();  // opens the menu, asks nothing yet
  EXPECT_TRUE(asked.empty());
  display().CitingMenu()->hide();
  display().CitingMenu()->actions().at(1)->trigger();
  EXPECT_EQ(asked, std::vector<std::u16string>{u"urn:b"});
}

}  // namespace
