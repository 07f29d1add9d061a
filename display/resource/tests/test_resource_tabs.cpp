// The rows of tabs, the navigated address and the raw view of the resource
// display, driven without a widget or a browser engine.

#include <gtest/gtest.h>

#include "display/resource/resource_tabs.h"
#include "platform/browser.h"

namespace {

class FakeBrowser : public TVekBrowser {
 public:
  std::vector<std::u16string> Navigated;
  void Navigate(const std::u16string& address) override { Navigated.push_back(address); }
  bool HasDocument() const override { return true; }
  void WriteDocument(const std::u16string&) override {}
  std::u16string Last() const { return Navigated.empty() ? u"" : Navigated.back(); }
};

// Mapping m with label "M <m>" (none when unlabelled), one display d<m> and
// resources (href, role) labelled by their role.
void AddMapping(TVekDisplayPacket& p, const std::u16string& m, bool labelled,
                const std::vector<std::pair<std::u16string, std::u16string>>& resources,
                const std::u16string& display = u"d") {
  if (labelled) p.AddMappingLabel(m, u"M " + m, u"");
  p.AddDisplay(m, display + m);
  p.AddDisplayLabel(m, display + m, u"D " + display + m, u"");
  for (const auto& [href, role] : resources) {
    p.AddResource(m, display + m, href, role);
    p.AddResourceLabel(m, display + m, href, u"R " + role, u"");
  }
}

std::unique_ptr<TVekDisplayPacket> TwoMappings() {
  auto p = std::make_unique<TVekDisplayPacket>();
  AddMapping(*p, u"m1", true, {{u"file:///a1.html", u"text"}, {u"file:///b1.html", u"note"}});
  AddMapping(*p, u"m2", true, {{u"file:///a2.html", u"text"}, {u"file:///b2.html", u"note"}});
  return p;
}

using Captions = std::vector<std::u16string>;

class ResourceTabsTest : public ::testing::Test {
 protected:
  void SetPriority(const std::vector<std::u16string>& ids) {
    tabs.PriorityList().Clear();
    for (const auto& id : ids) tabs.PriorityList().Add(id);
  }
  FakeBrowser browser;
  TVekResourceTabs tabs{&browser};
};

TEST_F(ResourceTabsTest, PriorityChoosesOneMappingOrShowsAll) {
  struct Case {
    std::vector<std::u16string> priority;
    bool ignore;
    Captions mappings;
  } cases[] = {
      {{u"m2", u"m1"}, false, {u"M m2"}},
      {{u"x", u"m1"}, false, {u"M m1"}},
      {{u"x"}, false, {u"M m1", u"M m2"}},
      {{}, false, {u"M m1", u"M m2"}},
      {{u"m2"}, true, {u"M m1", u"M m2"}},
  };
  for (const Case& c : cases) {
    SetPriority(c.priority);
    tabs.SetIgnorePriority(c.ignore);
    tabs.SetPacket(TwoMappings());
    EXPECT_EQ(tabs.Mappings().Captions(), c.mappings);
    EXPECT_EQ(tabs.Mappings().TabIndex(), 0);
    // The first mapping's first display and resource are shown.
    ASSERT_EQ(tabs.Displays().Count(), 1);
    EXPECT_EQ(tabs.Resources().Captions(), (Captions{u"R text", u"R note"}));
    const std::u16string m = c.mappings[0].substr(2);
    EXPECT_EQ(browser.Last(), u"file:///a" + m.substr(1) + u".html");
  }
}

TEST_F(ResourceTabsTest, MatchedMappingWithoutLabelShowsNothing) {
  auto p = TwoMappings();
  AddMapping(*p, u"m3", false, {{u"file:///c.html", u"text"}});
  SetPriority({u"m3", u"m1"});
  tabs.SetDefaultResource("/program/templates/1st.html");
  browser.Navigated.clear();
  tabs.SetPacket(std::move(p));
  EXPECT_EQ(tabs.Mappings().Count(), 0);
  EXPECT_EQ(tabs.Displays().Count(), 0);
  EXPECT_EQ(tabs.Resources().Count(), 0);
  EXPECT_EQ(browser.Navigated, Captions{u"/program/templates/1st.html"});
}

TEST_F(ResourceTabsTest, RemembersTheChosenMappingAndRole) {
  tabs.SetPacket(TwoMappings());
  tabs.MappingsTabCtrlChange(1);
  EXPECT_EQ(tabs.RememberedMapping(), u"m2");
  EXPECT_EQ(browser.Last(), u"file:///a2.html");
  tabs.ResourcesTabCtrlChange(1);
  EXPECT_EQ(tabs.RememberedResource(), u"note");
  EXPECT_EQ(browser.Last(), u"file:///b2.html");

  // The next item opens on the same mapping and the same role.
  tabs.SetPacket(TwoMappings());
  EXPECT_EQ(tabs.Mappings().TabIndex(), 1);
  EXPECT_EQ(tabs.Resources().TabIndex(), 1);
  EXPECT_EQ(browser.Last(), u"file:///b2.html");

  // An item without that role opens on its first resource, and the role is kept.
  auto other = std::make_unique<TVekDisplayPacket>();
  AddMapping(*other, u"m2", true, {{u"file:///s.html", u"scan"}});
  tabs.SetPacket(std::move(other));
  EXPECT_EQ(tabs.Resources().TabIndex(), 0);
  EXPECT_EQ(browser.Last(), u"file:///s.html");
  EXPECT_EQ(tabs.RememberedResource(), u"note");

  // Picking no tab forgets the choice.
  tabs.ResourcesTabCtrlChange(-1);
  tabs.MappingsTabCtrlChange(-1);
  EXPECT_EQ(tabs.RememberedResource(), u"");
  EXPECT_EQ(tabs.RememberedMapping(), u"");
}

TEST_F(ResourceTabsTest, DisplayChangeShowsItsResources) {
  auto p = std::make_unique<TVekDisplayPacket>();
  AddMapping(*p, u"m", true, {{u"file:///x.html", u"text"}}, u"first");
  AddMapping(*p, u"m", true, {{u"file:///y.html", u"text"}, {u"file:///z.html", u"note"}},
             u"second");
  tabs.SetPacket(std::move(p));
  EXPECT_EQ(tabs.Displays().Captions(), (Captions{u"D firstm", u"D secondm"}));
  tabs.DisplaysTabCtrlChange(1);
  EXPECT_EQ(tabs.Resources().Captions(), (Captions{u"R text", u"R note"}));
  EXPECT_EQ(browser.Last(), u"file:///y.html");
}

TEST_F(ResourceTabsTest, NothingToShowGivesTheDefaultPageOrKeepsThePage) {
  // A display without resources, an empty packet, and none at all.
  auto noResources = std::make_unique<TVekDisplayPacket>();
  AddMapping(*noResources, u"m", true, {});
  tabs.SetDefaultResource("/t/empty.html");
  browser.Navigated.clear();
  tabs.SetPacket(std::move(noResources));
  tabs.SetPacket(std::make_unique<TVekDisplayPacket>());
  tabs.SetPacket(nullptr);
  EXPECT_EQ(browser.Navigated, (Captions{u"/t/empty.html", u"/t/empty.html", u"/t/empty.html"}));

  tabs.SetDefaultResource("");
  browser.Navigated.clear();
  tabs.SetPacket(std::make_unique<TVekDisplayPacket>());
  EXPECT_TRUE(browser.Navigated.empty());
  EXPECT_EQ(tabs.Mappings().Count(), 0);
}

TEST_F(ResourceTabsTest, RawViewShowsEveryNode) {
  EXPECT_TRUE(tabs.RawLines().empty());
  auto p = std::make_unique<TVekDisplayPacket>();
  AddMapping(*p, u"m1", true, {{u"file:///a.html", u"text"}});
  tabs.SetPacket(std::move(p));
  std::vector<std::pair<int, std::u16string>> lines;
  for (const TVekRawLine& l : tabs.RawLines()) lines.push_back({l.Depth, l.Text});
  const std::vector<std::pair<int, std::u16string>> expected = {
      {0, u"<displayPacket>"},
      {1, u"<mappingList>"},
      {2, u"<mapping uid=\"m1\">"},
      {3, u"<labels>"},
      {4, u"<label>"},
      {5, u"M m1"},
      {3, u"<displayList>"},
      {4, u"<display uid=\"dm1\">"},
      {5, u"<labels>"},
      {6, u"<label>"},
      {7, u"D dm1"},
      {5, u"<resourceList>"},
      {6, u"<resource href=\"file:///a.html\" uid=\"text\">"},
      {7, u"<labels>"},
      {8, u"<label>"},
      {9, u"R text"},
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(TVekResourceTabs::VailDisplayGetText(nullptr), u"");
}

}  // namespace
