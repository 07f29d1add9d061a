#include <gtest/gtest.h>

#include "structure/model/tests/structure_fixture.h"

namespace {

std::string Item(const std::string& caption, const std::string& sub = "") {
  return "<vek:item><vek:caption>" + caption + "</vek:caption><vek:comment/>" +
         (sub.empty() ? "" : "<vek:list vek:type=\"seq\">" + sub + "</vek:list>") + "</vek:item>";
}

TEST(StructureLoad, NestedListsBecomeSubItemsAndWriteBack) {
  TVekStructureModel model;
  LoadText(model, StructureText(FileDescText(), "<vek:list>" + Item("A", Item("B") + Item("C")) +
                                                    Item("D") + Item("E") + "</vek:list>"));
  EXPECT_EQ(Outline(model), "A(B,C),D,E");
  EXPECT_FALSE(model.Modified());
  std::string xml = model.GetXml();
  EXPECT_NE(xml.find("<vek:body><vek:list vek:type=\"seq\"><vek:item><vek:caption>A</vek:caption>"
                     "<vek:comment></vek:comment><vek:resourceMap></vek:resourceMap><vek:list vek:type=\"seq\"><vek:item>"),
            std::string::npos)
      << xml;
}

}  // namespace
