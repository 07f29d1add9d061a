// The event hub without a window: what it asks of the structure display and
// the repository, what each display receives, and the status texts.

#include <gtest/gtest.h>

#include <iterator>

#include "app/event_hub.h"
#include "display/packet/display_packet.h"
#include "display/packet/display_priority_list.h"

namespace {

class EventHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hub.NoteHtml = [this] { return note; };
    hub.ResourceUrns = [this] { return urns; };
    hub.DisplayPriorityList = [this]() -> const TdomWideStringList* {
      return documentOpen ? &documentList : nullptr;
    };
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
  std::u16string note;
  std::vector<std::u16string> urns;
  bool documentOpen = false;
  TVekDisplayPriorityList documentList;
  TVekDisplayPriorityList primaryList;
  std::vector<std::vector<std::u16string>> evaluated;
  std::unique_ptr<TVekDisplayPacket> primary;
  std::unique_ptr<TVekDisplayPacket> apparatus;
  std::vector<std::u16string> notes;
  std::vector<std::pair<std::string, bool>> status;
};

TEST_F(EventHubTest, FocusChangeSendsThePacketAndACopy) {
  note = u"<p>Gallia</p>";
  urns = {u"urn:a", u"urn:b"};
  hub.StructureDisplayFocusChanged();
  EXPECT_EQ(evaluated, (std::vector<std::vector<std::u16string>>{{u"urn:a", u"urn:b"}}));
  ASSERT_TRUE(primary && apparatus);
  EXPECT_NE(primary.get(), apparatus.get());
  EXPECT_EQ(primary->SaveToUtf8String(), apparatus->SaveToUtf8String());
  EXPECT_NE(primary->SaveToUtf8String().find("urn:b"), std::string::npos);
  EXPECT_EQ(notes, std::vector<std::u16string>{u"<p>Gallia</p>"});

  // Nothing focused: an empty note and the packet of the empty list.
  note.clear();
  urns.clear();
  hub.StructureDisplayFocusChanged();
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
  urns = {u"urn:a", u"urn:b"};
  hub.StructureDisplayFocusChanged();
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
  hub.StructureDisplayFocusChanged();
  EXPECT_FALSE(primary);
  EXPECT_FALSE(apparatus);
}

TEST_F(EventHubTest, PriorityListFollowsTheActiveDocument) {
  primaryList.Add(u"old");
  documentOpen = true;
  documentList.Add(u"m2");
  documentList.Add(u"m1");
  hub.StructureDisplayInfoModified();
  ASSERT_EQ(primaryList.Count(), 2);
  EXPECT_EQ(primaryList.Get(0), u"m2");
  EXPECT_EQ(evaluated.size(), 1u);  // then the focus hub

  documentOpen = false;
  hub.StructureDisplayActivePageChange();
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
  hub.StructureDisplayFocusChanged();
  EXPECT_EQ(status.back(), (std::pair<std::string, bool>{"", false}));

  const int count = static_cast<int>(std::size(TVekEventHub::kErrorTexts));
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(TVekEventHub::ErrorText(i), TVekEventHub::kErrorTexts[i]);
  EXPECT_EQ(TVekEventHub::ErrorText(-1), "");
  EXPECT_EQ(TVekEventHub::ErrorText(count), "");
}

TEST_F(EventHubTest, AnalyzingDuringAnErrorStaysBold) {
  hub.StructureDisplayError(3);
  hub.MappingRepositoryBeginEvaluate(u"file:///m.xml");
  EXPECT_TRUE(hub.StatusBold());
  hub.ClearStatus();
  EXPECT_FALSE(hub.StatusBold());
}

}  // namespace
