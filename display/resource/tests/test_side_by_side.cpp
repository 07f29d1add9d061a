// The right side of the side-by-side view and its linked scrolling, driven
// without a widget or a browser engine.

#include <gtest/gtest.h>

#include <chrono>

#include "display/packet/display_packet.h"
#include "display/resource/linked_scrolling.h"
#include "display/resource/side_by_side.h"
#include "platform/browser.h"
#include "xml/dom/element.h"

namespace {

class FakeBrowser : public TVekBrowser {
 public:
  std::vector<std::u16string> Navigated;
  std::vector<std::pair<std::u16string, TScriptDone>> Scripts;
  TScrolledEvent OnScrolled;
  void Navigate(const std::u16string& address) override { Navigated.push_back(address); }
  bool HasDocument() const override { return true; }
  void WriteDocument(const std::u16string&) override {}
  void RunScript(const std::u16string& script, TScriptDone done) override {
    Scripts.emplace_back(script, std::move(done));
  }
  void SetOnScrolled(TScrolledEvent handler) override { OnScrolled = std::move(handler); }
  // The oldest running script ends with result.
  void Answer(const std::u16string& result) {
    ASSERT_FALSE(Scripts.empty());
    TScriptDone done = std::move(Scripts.front().second);
    Scripts.erase(Scripts.begin());
    done(result);
  }
  // The oldest running script's answer, kept back to come late or never.
  TScriptDone Drop() {
    TScriptDone done = std::move(Scripts.front().second);
    Scripts.erase(Scripts.begin());
    return done;
  }
};

// The demo's shape: an edition with two displays (the second without a
// commentary), a commentary mapping, and elements without labels.
std::unique_ptr<TVekDisplayPacket> Packet(bool edition = true, bool secondHasTranslation = true) {
  auto p = std::make_unique<TVekDisplayPacket>();
  auto resource = [&](const std::u16string& m, const std::u16string& d, const std::u16string& href,
                      const std::u16string& role, const std::u16string& label) {
    p->AddResource(m, d, href, role);
    p->AddResourceLabel(m, d, href, label, u"");
  };
  p->AddMappingLabel(u"com", u"Commentary on book 1", u"");
  p->AddDisplay(u"com", u"c1");
  p->AddDisplayLabel(u"com", u"c1", u"BG 1", u"");
  resource(u"com", u"c1", u"file:///com.html", u"commentary", u"Commentary");
  p->AddResource(u"com", u"c1", u"file:///unlabelled.html", u"text");
  if (edition) {
    p->AddMappingLabel(u"ed", u"Edition", u"");
    for (const std::u16string d : {u"1.2.3", u"1.6"}) {
      p->AddDisplay(u"ed", d);
      p->AddDisplayLabel(u"ed", d, u"BG " + d, u"");
      resource(u"ed", d, u"file:///text-" + d, u"text", u"Latin text");
      if (d == u"1.2.3" || secondHasTranslation)
        resource(u"ed", d, u"file:///transl-" + d, u"translation", u"English translation");
    }
    p->AddDisplay(u"ed", u"unlabelled");
    resource(u"ed", u"unlabelled", u"file:///x.html", u"text", u"Latin text");
  }
  return p;
}

TdomElement* ResourceWithHref(const TVekSideBySide& side, const std::u16string& href) {
  for (const TVekSideChoice& c : side.Choices())
    if (c.Resource->getAttribute(u"href") == href) return c.Resource;
  return nullptr;
}

class SideBySideTest : public ::testing::Test {
 protected:
  void SetUp() override { side.SetDefaultResource("/t/1st.html"); }
  FakeBrowser browser;
  TVekSideBySide side{&browser};
};

TEST_F(SideBySideTest, OffersEveryLabelledResourceLabelledAsTheTabRows) {
  auto packet = Packet();
  side.ShowPacket(packet.get(), nullptr);
  std::vector<std::u16string> captions;
  for (const TVekSideChoice& c : side.Choices()) captions.push_back(c.Caption);
  EXPECT_EQ(captions, (std::vector<std::u16string>{
                          u"Commentary on book 1 \u00b7 BG 1 \u00b7 Commentary",
                          u"Edition \u00b7 BG 1.2.3 \u00b7 Latin text",
                          u"Edition \u00b7 BG 1.2.3 \u00b7 English translation",
                          u"Edition \u00b7 BG 1.6 \u00b7 Latin text",
                          u"Edition \u00b7 BG 1.6 \u00b7 English translation",
                      }));
}

TEST_F(SideBySideTest, WithNothingChosenTakesAnotherRoleOfTheLeftSidesPassage) {
  auto packet = Packet();
  struct Case {
    std::u16string leftHref;  // empty: the left side shows nothing
    std::u16string rightHref;
  } cases[] = {
      {u"file:///text-1.2.3", u"file:///transl-1.2.3"},
      {u"file:///transl-1.6", u"file:///text-1.6"},
      // The left side's display has no other role: any other role.
      {u"file:///com.html", u"file:///text-1.2.3"},
      {u"", u"file:///com.html"},
  };
  for (const Case& c : cases) {
    side.ShowPacket(packet.get(), nullptr);
    side.ShowPacket(packet.get(), ResourceWithHref(side, c.leftHref));
    ASSERT_NE(side.Current(), nullptr);
    EXPECT_EQ(side.Current()->Resource->getAttribute(u"href"), c.rightHref);
    EXPECT_EQ(browser.Navigated.back(), c.rightHref);
    EXPECT_FALSE(side.NoMatch());
    EXPECT_TRUE(side.RememberedMapping().empty()) << "a default is not a choice";
  }
}

TEST_F(SideBySideTest, RemembersTheChoiceAcrossItemsAndSaysWhenItHasNoMatch) {
  auto first = Packet();
  side.ShowPacket(first.get(), nullptr);
  side.ChoiceChange(4);  // the translation of BG 1.6
  EXPECT_EQ(browser.Navigated.back(), u"file:///transl-1.6");
  EXPECT_EQ(side.RememberedMapping(), u"ed");
  EXPECT_EQ(side.RememberedRole(), u"translation");
  EXPECT_EQ(side.RememberedCaption(), u"Edition \u00b7 English translation");

  // The next item: the same mapping and role, in the first display with them,
  // whatever the left side shows.
  auto next = Packet();
  side.ShowPacket(next.get(), ResourceWithHref(side, u"file:///transl-1.2.3"));
  EXPECT_EQ(side.ChoiceIndex(), 2);
  EXPECT_EQ(browser.Navigated.back(), u"file:///transl-1.2.3");

  // An item outside the edition: the default page, and the row says so.
  auto other = Packet(false);
  side.ShowPacket(other.get(), nullptr);
  EXPECT_TRUE(side.NoMatch());
  EXPECT_EQ(side.ChoiceIndex(), -1);
  EXPECT_EQ(side.Current(), nullptr);
  EXPECT_EQ(browser.Navigated.back(), u"/t/1st.html");
  EXPECT_EQ(side.NoMatchText(), u"No match for this item: Edition \u00b7 English translation");
  EXPECT_EQ(side.Choices().size(), 1u);
  // The choice stays for the items that have it.
  side.ShowPacket(first.get(), nullptr);
  EXPECT_EQ(side.ChoiceIndex(), 2);
  EXPECT_TRUE(side.NoMatchText().empty());

  // No packet and no default page: the browser keeps its page.
  side.SetDefaultResource("");
  const std::size_t navigations = browser.Navigated.size();
  side.ShowPacket(nullptr, nullptr);
  EXPECT_TRUE(side.NoMatch());
  EXPECT_EQ(browser.Navigated.size(), navigations);
}

TEST_F(SideBySideTest, AChoiceFromTheProfileTakesEffectWithTheNextPacket) {
  side.SetRemembered(u"com", u"commentary", u"");
  auto packet = Packet();
  side.ShowPacket(packet.get(), nullptr);
  EXPECT_EQ(side.ChoiceIndex(), 0);
  // A role the packet has nowhere under that mapping: no match.
  side.SetRemembered(u"com", u"text", u"");
  side.ShowPacket(packet.get(), nullptr);
  EXPECT_TRUE(side.NoMatch());
  EXPECT_EQ(side.NoMatchText(), u"No match for this item");
  // Picking outside the row changes nothing.
  side.ChoiceChange(7);
  EXPECT_TRUE(side.NoMatch());
}

// Linked scrolling.

TEST(LinkedScrollingTest, ReadsWhereThePassagesStand) {
  using P = TVekPassagePosition;
  using Ps = TVekPassagePositions;
  struct Case {
    std::u16string result;
    Ps positions;
  } cases[] = {
      {u"f 0.25 s3", {P{u"s3", false, 0.25}}},
      {u"p 120 intro", {P{u"intro", true, 120}}},
      // Innermost first: a section, then its chapter.
      {u"f 0.5 1.1.2\nf 0.125 1.1", {P{u"1.1.2", false, 0.5}, P{u"1.1", false, 0.125}}},
      // Ids come percent-encoded, in UTF-8.
      {u"f 0 a%20b%22c%C3%A9", {P{u"a b\"c\u00e9", false, 0}}},
      {u"f 1.5 s1", {P{u"s1", false, 1}}},  // a fraction stays within its passage
      {u"", {}},
      {u"f 0.5 ", {}},
      {u"x 0.5 s1", {}},
      {u"f abc s1", {}},
      {u"f 1e999 s1", {}},
      {u"f 0.5", {}},
      {u"f 0.5 a b", {}},
      {u"f 0.5 a%2", {}},
      {u"f 0.5 a%G0", {}},
      {u"f 0.5 s2\nnonsense", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TVekLinkedScrolling::ParsePassages(c.result), c.positions)
        << std::string(c.result.begin(), c.result.end());
  }
}

TEST(LinkedScrollingTest, AnIdReachesTheOtherPageOnlyAsAStringLiteral) {
  const std::u16string hostile = u"x\"); document.title = ('owned\\\n</script>\u00e9";
  const std::u16string literal = TVekLinkedScrolling::JsStringLiteral(hostile);
  EXPECT_EQ(literal.front(), u'"');
  EXPECT_EQ(literal.back(), u'"');
  const std::u16string inner = literal.substr(1, literal.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    const char16_t c = inner[i];
    EXPECT_TRUE(c < 0x80 && c != u'"' && c != u'\'' && c != u'<' && c != u'\n' && c != u' ' &&
                (c != u'\\' || inner.compare(i, 2, u"\\u") == 0))
        << "unit " << i;
  }
  EXPECT_EQ(TVekLinkedScrolling::JsStringLiteral(u"s1.2-a_b:c"), u"\"s1.2-a_b:c\"");
  EXPECT_EQ(TVekLinkedScrolling::JsStringLiteral(u"a\"b"), u"\"a\\u0022b\"");
  EXPECT_NE(TVekLinkedScrolling::ScrollToPassageScript({{hostile, false, 0.5}}).find(literal),
            std::u16string::npos);
}

TEST(LinkedScrollingTest, OneSideLeadsAndTheOtherFollowsWithoutEcho) {
  FakeBrowser left;
  FakeBrowser right;
  auto linked = std::make_unique<TVekLinkedScrolling>(&left, &right);

  // Off by default: the pages are not watched, and a scroll asks nothing.
  EXPECT_FALSE(left.OnScrolled || right.OnScrolled);
  linked->Scrolled(0, 100);
  EXPECT_TRUE(left.Scripts.empty());

  // Turning it on watches both and brings the right side to the left side's passage.
  linked->SetEnabled(true);
  ASSERT_TRUE(left.OnScrolled && right.OnScrolled);
  ASSERT_EQ(left.Scripts.size(), 1u);
  EXPECT_EQ(left.Scripts[0].first, TVekLinkedScrolling::PassageAtTopScript());
  left.Answer(u"f 0.25 s3");  // no passage further out
  ASSERT_EQ(right.Scripts.size(), 1u);
  EXPECT_EQ(right.Scripts[0].first,
            TVekLinkedScrolling::ScrollToPassageScript({{u"s3", false, 0.25}}));

  // The right page's scroll on the left's behalf, before or after the
  // script reports, goes back to no one.
  right.OnScrolled(410);
  right.Answer(u"412");
  right.OnScrolled(412);
  EXPECT_TRUE(left.Scripts.empty());
  EXPECT_TRUE(right.Scripts.empty());

  // Now the scholar scrolls the right side: it leads.
  right.OnScrolled(600);
  ASSERT_EQ(right.Scripts.size(), 1u);
  // Scrolls while it is asked make one more question, not one each.
  right.OnScrolled(620);
  right.OnScrolled(640);
  right.Answer(u"f 0.5 1.2.3\nf 0.25 1.2");
  ASSERT_EQ(left.Scripts.size(), 1u);
  EXPECT_EQ(left.Scripts[0].first, TVekLinkedScrolling::ScrollToPassageScript(
                                       {{u"1.2.3", false, 0.5}, {u"1.2", false, 0.25}}));
  EXPECT_TRUE(right.Scripts.empty());
  // Once the left side is there, the right is asked where it stands now; a
  // page without passages moves nothing.
  left.Answer(u"500");
  ASSERT_EQ(right.Scripts.size(), 1u);
  right.Answer(u"");
  EXPECT_TRUE(left.Scripts.empty());

  // A new item: each page's jump to its own passage stays its own; the
  // scholar's next scroll leads again.
  linked->FocusChanged();
  right.OnScrolled(0);  // a new document: its top, then its passage
  right.OnScrolled(900);
  left.OnScrolled(1200);
  left.OnScrolled(1210);
  EXPECT_TRUE(left.Scripts.empty());
  EXPECT_TRUE(right.Scripts.empty());
  right.OnScrolled(950);
  EXPECT_EQ(right.Scripts.size(), 1u);
  right.Answer(u"");

  // Off again: no more watching or questions; a late answer and the end of
  // the object are harmless.
  linked->SetEnabled(false);
  EXPECT_FALSE(left.OnScrolled || right.OnScrolled);
  linked->Scrolled(1, 700);
  EXPECT_TRUE(right.Scripts.empty());
  linked->SetEnabled(true);
  linked.reset();
  EXPECT_FALSE(left.OnScrolled || right.OnScrolled);
  left.Answer(u"300");
}

TEST(LinkedScrollingTest, AnAnswerThatNeverComesOrALateReportDoesNotStopTheLink) {
  FakeBrowser left;
  FakeBrowser right;
  TVekLinkedScrolling linked(&left, &right);
  auto now = std::chrono::steady_clock::time_point();
  linked.SetClock([&] { return now; });
  const auto later = [&](std::chrono::milliseconds by) { now += by; };
  const std::chrono::milliseconds overdue =
      TVekLinkedScrolling::kWaitLimit + std::chrono::milliseconds(1);

  // While the left side leads, the right page reports where it stood
  // before (a report that came late): it does not lead against the left,
  // or each page would be sent to where the other was.
  linked.SetEnabled(true);
  ASSERT_EQ(left.Scripts.size(), 1u);
  right.OnScrolled(80);
  EXPECT_TRUE(right.Scripts.empty());
  left.Answer(u"f 0 s2");
  ASSERT_EQ(right.Scripts.size(), 1u);
  right.OnScrolled(796);  // the move itself
  EXPECT_EQ(right.Scripts.size(), 1u);
  right.Answer(u"796");
  EXPECT_TRUE(left.Scripts.empty());

  // The left page drops its answer. Until the time limit a scroll waits
  // for it; after that the link asks anew, and the old answer, if it comes
  // at last, moves nothing.
  left.OnScrolled(1200);
  TVekBrowser::TScriptDone dropped = left.Drop();
  left.OnScrolled(1300);
  EXPECT_TRUE(left.Scripts.empty());
  later(overdue);
  left.OnScrolled(1400);
  ASSERT_EQ(left.Scripts.size(), 1u);
  dropped(u"f 0 s3");
  EXPECT_TRUE(right.Scripts.empty());
  left.Answer(u"f 0.5 s3");
  ASSERT_EQ(right.Scripts.size(), 1u);
  EXPECT_EQ(right.Scripts[0].first,
            TVekLinkedScrolling::ScrollToPassageScript({{u"s3", false, 0.5}}));

  // The right page drops the answer to its move: past the limit it may lead.
  dropped = right.Drop();
  right.OnScrolled(2000);
  EXPECT_TRUE(right.Scripts.empty());
  later(overdue);
  right.OnScrolled(2100);
  ASSERT_EQ(right.Scripts.size(), 1u);

  // A focus change: the answer about the pages that go moves nothing, and a
  // page already at its passage reports no jump; past the limit its next
  // scroll leads, a jump within it does not.
  linked.FocusChanged();
  right.Answer(u"f 0 s4");
  EXPECT_TRUE(left.Scripts.empty());
  left.OnScrolled(0);
  EXPECT_TRUE(left.Scripts.empty());
  later(TVekLinkedScrolling::kSettleLimit + std::chrono::milliseconds(1));
  right.OnScrolled(2500);
  EXPECT_EQ(right.Scripts.size(), 1u);
  EXPECT_TRUE(left.Scripts.empty());
}

}  // namespace
