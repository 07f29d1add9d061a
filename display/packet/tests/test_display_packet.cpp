#include <gtest/gtest.h>

#include "display/packet/display_packet.h"
#include "display/packet/display_priority_list.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"

namespace {

// The packet's mapping list as text, without the XML declaration.
std::string Xml(const TVekDisplayPacket& packet) {
  std::string text = packet.SaveToUtf8String();
  const std::size_t end = text.find("?>");
  if (end != std::string::npos) text.erase(0, end + 2);
  while (!text.empty() && (text.front() == '\n' || text.front() == '\r')) text.erase(0, 1);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

TEST(DisplayPacketTest, NewPacketHoldsAnEmptyMappingList) {
  TVekDisplayPacket packet;
  EXPECT_EQ(Xml(packet), "<displayPacket><mappingList></mappingList></displayPacket>");
  EXPECT_EQ(packet.MappingList()->nodeName(), u"mappingList");
}

TEST(DisplayPacketTest, FindOrCreateListsEachThingOnce) {
  TVekDisplayPacket packet;
  EXPECT_TRUE(packet.AddDisplay(u"m", u"a"));
  EXPECT_TRUE(packet.AddDisplay(u"m", u"a"));
  EXPECT_TRUE(packet.AddResource(u"m", u"a", u"r", u"t1"));
  EXPECT_TRUE(packet.AddResource(u"m", u"a", u"r", u"t2"));  // keeps t1
  EXPECT_TRUE(packet.AddMappingLabel(u"m", u"T", u""));
  EXPECT_TRUE(packet.AddMappingLabel(u"m", u"T", u""));
  EXPECT_TRUE(packet.AddMappingLabel(u"m", u"T", u"en"));
  EXPECT_TRUE(packet.AddMappingLabel(u"m", u"T", u"de"));
  EXPECT_EQ(Xml(packet),
            "<displayPacket><mappingList><mapping uid=\"m\"><labels><label>T</label>"
            "<label lang=\"en\">T</label><label lang=\"de\">T</label></labels><displayList>"
            "<display uid=\"a\"><labels></labels><resourceList><resource href=\"r\" "
            "uid=\"t1\"><labels></labels>"
            "</resource></resourceList></display></displayList></mapping></mappingList>"
            "</displayPacket>");
}

TEST(DisplayPacketTest, EmptyArgumentsAddNothing) {
  TVekDisplayPacket packet;
  EXPECT_FALSE(packet.AddMapping(u""));
  EXPECT_FALSE(packet.AddDisplay(u"m", u""));  // the mapping is made, no display
  EXPECT_FALSE(packet.AddResource(u"m", u"a", u"", u"t"));
  EXPECT_FALSE(packet.AddMappingLabel(u"n", u"", u""));  // n is made without label
  EXPECT_EQ(
      Xml(packet),
      "<displayPacket><mappingList><mapping uid=\"m\"><labels></labels><displayList>"
      "<display "
      "uid=\"a\"><labels></labels><resourceList></resourceList></display></displayList></mapping>"
      "<mapping "
      "uid=\"n\"><labels></labels><displayList></displayList></mapping></mappingList></"
      "displayPacket>");
}

TEST(DisplayPacketTest, LabelsOfDisplaysAndResourcesCreateNothing) {
  TVekDisplayPacket packet;
  EXPECT_FALSE(packet.AddDisplayLabel(u"m", u"a", u"L", u""));
  EXPECT_FALSE(packet.AddResourceLabel(u"m", u"a", u"r", u"L", u""));
  EXPECT_EQ(Xml(packet), "<displayPacket><mappingList></mappingList></displayPacket>");

  packet.AddResource(u"m", u"a", u"r", u"t");
  EXPECT_FALSE(packet.AddDisplayLabel(u"m", u"b", u"L", u""));
  EXPECT_TRUE(packet.AddDisplayLabel(u"m", u"a", u"D", u""));
  EXPECT_TRUE(packet.AddResourceLabel(u"m", u"a", u"r", u"R", u""));
  EXPECT_FALSE(packet.AddResourceLabel(u"m", u"a", u"r", u"", u""));
  TdomElement* display = packet.MappingList()
                             ->firstElementChild()
                             ->firstElementChild()
                             ->nextElementSibling()
                             ->firstElementChild();
  EXPECT_EQ(VekFirstLabel(display->firstElementChild()), u"D");
  TdomElement* resource = display->lastElementChild()->firstElementChild();
  EXPECT_EQ(VekFirstLabel(resource->firstElementChild()), u"R");
}

TEST(DisplayPacketTest, IdentifiersWithMarkupCharactersRoundTrip) {
  TVekDisplayPacket packet;
  const std::u16string href = u"http://x.org/p?a=1&b=\"2\"<";
  packet.AddResource(u"m", u"d&1", href, u"t");
  packet.AddResource(u"m", u"d&1", href, u"t");
  TdomElement* display =
      packet.MappingList()->firstElementChild()->lastElementChild()->firstElementChild();
  EXPECT_EQ(display->getAttribute(u"uid"), u"d&1");
  TdomElement* list = display->lastElementChild();
  EXPECT_EQ(list->childCount(), 1);
  EXPECT_EQ(list->firstElementChild()->getAttribute(u"href"), href);
}

TEST(DisplayPacketTest, AssignedCopyIsIndependent) {
  TVekDisplayPacket p, q;
  p.AddResource(u"m", u"a", u"r", u"t");
  q.AddMapping(u"old");
  q.Assign(p);
  q.Assign(q);
  const std::string copied = Xml(q);
  EXPECT_EQ(copied, Xml(p));
  p.AddResource(u"m", u"a", u"r2", u"t");
  p.AddMapping(u"n");
  EXPECT_EQ(Xml(q), copied);
  EXPECT_NE(Xml(p), copied);
}

TEST(DisplayPriorityListTest, IsAnOrderedWideStringList) {
  TVekDisplayPriorityList list;
  list.Add(u"b");
  list.Add(u"a");
  EXPECT_EQ(list.Get(0), u"b");
  EXPECT_EQ(list.IndexOf(u"a"), 1);
}
