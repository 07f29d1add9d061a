#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/core/internal/entity_references.h"

namespace {

std::vector<std::u16string> References(std::u16string_view literal) {
  std::vector<std::u16string> names;
  ForEachEntityReference(literal, [&](std::u16string_view name) {
    names.emplace_back(name);
    return true;
  });
  return names;
}

TEST(EntityReferences, NamesInOrderWithoutCharacterReferences) {
  using Names = std::vector<std::u16string>;
  EXPECT_EQ(References(u"a&b;c&#65;&#x41;&d;"), (Names{u"b", u"d"}));
  EXPECT_EQ(References(u"plain"), Names{});
  EXPECT_EQ(References(u"&;&e;"), Names{u"e"});  // an empty name is no reference
  EXPECT_EQ(References(u"&a;&b"), Names{u"a"});  // the walk ends at an unfinished one
  EXPECT_EQ(References(u"&a&b;"), Names{u"a&b"});
}

TEST(EntityReferences, VisitCanStopTheWalk) {
  int seen = 0;
  EXPECT_FALSE(ForEachEntityReference(u"&a;&b;&c;", [&](std::u16string_view name) {
    ++seen;
    return name != u"b";
  }));
  EXPECT_EQ(seen, 2);
  EXPECT_TRUE(ForEachEntityReference(u"&a;", [](std::u16string_view) { return true; }));
}

}  // namespace
