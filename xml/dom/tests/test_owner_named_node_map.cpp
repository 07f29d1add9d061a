#include <gtest/gtest.h>

#include "base/exception.h"
#include "xml/core/dom_exception.h"
#include "xml/dom/internal/owner_named_node_map.h"

namespace {

// Declaration-like nodes that count how many of them are alive.
class TTestDecl : public TdomCustomNode {
 public:
  explicit TTestDecl(std::u16string name, int& alive) : FName(std::move(name)), FAlive(alive) {
    ++FAlive;
  }
  ~TTestDecl() override { --FAlive; }
  const std::u16string& nodeName() const override { return FName; }

 private:
  std::u16string FName;
  int& FAlive;
};

class TOtherDecl : public TdomCustomNode {
 public:
  const std::u16string& nodeName() const override { return FName; }

 private:
  std::u16string FName = u"other";
};

template <class F>
std::string ListErrorOf(F f) {
  try {
    f();
  } catch (const EStringListError& e) {
    return e.what();
  }
  return "";
}

TEST(OwnerNamedNodeMap, OwnsSortedUniqueItemsOfItsClass) {
  int alive = 0;
  {
    TdomOwnerNamedNodeMap map(TdomOwnerNamedNodeMap::ClassOf<TTestDecl>());
    auto* b = new TTestDecl(u"b", alive);
    map.Add(b);
    map.Add(new TTestDecl(u"a", alive));
    map.Add(new TTestDecl(u"c", alive));
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.Item(0)->nodeName(), u"a");
    EXPECT_EQ(map.GetNamedItem(u"b"), b);
    EXPECT_EQ(map.GetNamedItem(u"z"), nullptr);
    EXPECT_TRUE(map.HasNamedItem(u"c"));
    EXPECT_EQ(map.IndexOfItem(b), 1);
    EXPECT_EQ(map.IndexOfName(u"c"), 2);

    TTestDecl duplicate(u"b", alive);
    EXPECT_EQ(ListErrorOf([&] { map.Add(&duplicate); }), "String list does not allow duplicates");
    TOtherDecl other;
    EXPECT_THROW(map.Add(&other), EHierarchy_Request_Err);
    EXPECT_EQ(map.Count(), 3);

    map.Remove(b);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(ListErrorOf([&] { map.Remove(b); }), "Item not found");
    delete b;
    map.RemoveAndFreeNamed(u"a");
    EXPECT_EQ(alive, 2);  // "c" and the stack duplicate
    EXPECT_EQ(ListErrorOf([&] { map.Delete(5); }), "List index out of bounds (5)");
    map.Add(new TTestDecl(u"d", alive));
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
