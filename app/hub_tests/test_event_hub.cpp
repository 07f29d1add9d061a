// The event hub without a window: a plain function of the focus value the
// structure display builds; what it asks of the repository, what each
// display receives, and the status texts.

#include <gtest/gtest.h>

#include <iterator>

#include "app/event_hub.h"
#include "display/packet/display_packet.h"
#include "display/packet/display_priority_list.h"

namespace {

class EventHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hub.Evaluate = [this](const std::vector<std::u16string>& u) {
      evaluated.push_back(u);
      auto p = std::make_unique<TVekDisplayPacket>();
      for (const auto& urn : u) p->AddMapping(urn);
      return p;
    };
    hub.PriorityList = [this]() -> TdomWideStringList& { return primaryList; };
    hub.SetPacket = [this](std::unique_ptr<TVekDisplayPacket> p) { primary = std::move(p); };
    hub.SetNote = [this](const std::u16string& n) { notes.push_back(n); };
    hub.SetApparatusPacket = [this](std::unique_ptr<TVekDisplayPacket> p) {
      apparatus = std::move(p);
    };
    hub.ShowStatus = [this](const std::string& text, bool bold) { status.push_back({text, bold}); };
  }

  TVekEventHub hub;
  TVekStructureFocus focus;  // what the structure display hands over
  TVekDisplayPriorityList primaryList;
  std::vector<std::vector<std::u16string>> evaluated;
  std::unique_ptr<TVekDisplayPacket> primary;
  std::unique_ptr<TVekDisplayPacket> apparatus;
  std::vector<std::u16string> notes;
  std::vector<std::pair<std::string, bool>> status;
};

TEST_F(EventHubTest, FocusChangeSendsThePacketAndACopy) {
  focus.NoteHtml = u"<p>Gallia</p>";
  focus.ResourceUrns = {u"urn:a", u"urn:b"};
  hub.StructureDisplayFocusChanged(focus);
  EXPECT_EQ(evaluated, (std::vector<std::vector<std::u16string>>{{u"urn:a", u"urn:b"}}));
  ASSERT_TRUE(primary && apparatus);
  EXPECT_NE(primary.get(), apparatus.get());
  EXPECT_EQ(primary->SaveToUtf8String(), apparatus->SaveToUtf8String());
  EXPECT_NE(primary->SaveToUtf8String().find("urn:b"), std::string::npos);
  EXPECT_EQ(notes, std::vector<std::u16string>{u"<p>Gallia</p>"});

  // Nothing focused: an empty note and the packet of the empty list.
  hub.StructureDisplayFocusChanged(TVekStructureFocus());
  EXPECT_EQ(evaluated.back(), std::vector<std::u16string>{});
  EXPECT_EQ(notes.back(), u"");
  ASSERT_TRUE(primary && apparatus);
}

// The primary display offers "Items citing this passage" for the URNs of the
// packet it shows; the hub hands the chosen one to the find bar.
TEST_F(EventHubTest, PassagesOfThePacketReachTheFindBar) {
  std::vector<std::vector<std::u16string>> passages;
  std::vector<std::u16string> found;
  hub.SetPassageUrns = [&](const std::vector<std::u16string>& u) {
    // The URNs arrive before the packet they belong to.
    EXPECT_EQ(primary, nullptr);
    passages.push_back(u);
  };
  hub.FindItemsCiting = [&](const std::u16string& urn) { found.push_back(urn); };
  focus.ResourceUrns = {u"urn:a", u"urn:b"};
  hub.StructureDisplayFocusChanged(focus);
  EXPECT_EQ(passages, (std::vector<std::vector<std::u16string>>{{u"urn:a", u"urn:b"}}));
  hub.PrimaryDisplayItemsCiting(u"urn:b");
  EXPECT_EQ(found, std::vector<std::u16string>{u"urn:b"});

  // Without a find bar connected the command does nothing.
  hub.FindItemsCiting = nullptr;
  hub.PrimaryDisplayItemsCiting(u"urn:a");
  EXPECT_EQ(found.size(), 1u);
}

TEST_F(EventHubTest, NoPacketReachesBothDisplaysAsNone) {
  hub.Evaluate = [](const std::vector<std::u16string>&) {
    return std::unique_ptr<TVekDisplayPacket>();
  };
  primary = std::make_unique<TVekDisplayPacket>();
  apparatus = std::make_unique<TVekDisplayPacket>();
  hub.StructureDisplayFocusChanged(focus);
  EXPECT_FALSE(primary);
  EXPECT_FALSE(apparatus);
}

TEST_F(EventHubTest, PriorityListFollowsTheActiveDocument) {
  primaryList.Add(u"old");
  focus.HasDocument = true;
  focus.DisplayPriority = {u"m2", u"m1"};
  hub.StructureDisplayInfoModified(focus);
  ASSERT_EQ(primaryList.Count(), 2);
  EXPECT_EQ(primaryList.Get(0), u"m2");
  EXPECT_EQ(evaluated.size(), 1u);  // then the focus hub

  hub.StructureDisplayActivePageChange(TVekStructureFocus());
  EXPECT_EQ(primaryList.Count(), 0);
  EXPECT_EQ(evaluated.size(), 2u);
}

TEST_F(EventHubTest, StatusTexts) {
  hub.MappingRepositoryBeginEvaluate(u"file:///p/maps/r\u00e9.xml");
  EXPECT_EQ(hub.StatusText(), "Analyzing file:///p/maps/r\xc3\xa9.xml");
  hub.MappingRepositoryEndEvaluate();
  EXPECT_EQ(hub.StatusText(), "");

  // Two errors in a row leave the second, bold; the next focus change clears it.
  hub.StructureDisplayError(1);
  hub.StructureDisplayError(4);
  EXPECT_EQ(status.back(),
            (std::pair<std::string, bool>{" An error occured while processing the file.", true}));
  hub.StructureDisplayFocusChanged(focus);
  EXPECT_EQ(status.back(), (std::pair<std::string, bool>{"", false}));

  const int count = static_cast<int>(std::size(TVekEventHub::kErrorTexts));
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(TVekEventHub::ErrorText(i), TVekEventHub::kErrorTexts[i]);
  EXPECT_EQ(TVekEventHub::ErrorText(-1), "");
  EXPECT_EQ(TVekEventHub::ErrorText(count), "");
}

TEST_F(EventHubTest, ErrorDetailFollowsTheTextAndRecordsGoToTheProblems) {
  std::vector<std::size_t> counts;
  hub.ProblemsChanged = [&](std::size_t count) { counts.push_back(count); };
  hub.StructureDisplayError(4, "a.xml:3:7: Invalid element name: 1a",
                            {"a.xml:3:7: Invalid element name: 1a", "a.xml:4:1: more"});
  EXPECT_EQ(hub.StatusText(),
            " An error occured while processing the file. a.xml:3:7: Invalid element name: 1a");
  EXPECT_TRUE(hub.StatusBold());
  // A failure without records leaves the list as it was; the next adds to it.
  hub.StructureDisplayError(2);
  EXPECT_EQ(hub.StatusText(), " Loading Canceled.");
  hub.StructureDisplayError(3, "http://h/x: HTTP status 404", {"http://h/x: HTTP status 404"});
  EXPECT_EQ(hub.Problems(),
            (std::vector<std::string>{"a.xml:3:7: Invalid element name: 1a", "a.xml:4:1: more",
                                      "http://h/x: HTTP status 404"}));
  // A focus change clears the status, not the list.
  hub.StructureDisplayFocusChanged(focus);
  EXPECT_EQ(hub.Problems().size(), 3u);
  hub.ClearProblems();
  EXPECT_TRUE(hub.Problems().empty());
  EXPECT_EQ(counts, (std::vector<std::size_t>{2, 3, 0}));

  // The list keeps the newest lines.
  hub.StructureDisplayError(4, "", std::vector<std::string>(TVekEventHub::MaxProblems, "old"));
  hub.StructureDisplayError(4, "", {"new"});
  EXPECT_EQ(hub.Problems().size(), TVekEventHub::MaxProblems);
  EXPECT_EQ(hub.Problems().back(), "new");
}

TEST_F(EventHubTest, AnalyzingDuringAnErrorStaysBold) {
  hub.StructureDisplayError(3);
  hub.MappingRepositoryBeginEvaluate(u"file:///m.xml");
  EXPECT_TRUE(hub.StatusBold());
  hub.ClearStatus();
  EXPECT_FALSE(hub.StatusBold());
}

}  // namespace
