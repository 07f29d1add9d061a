#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "base/exception.h"
#include "tests/support/allocation_counter.h"
#include "xml/core/name_value_list.h"
#include "xml/core/wide_string_list.h"

namespace {

template <class F>
std::string ListErrorOf(F f) {
  try {
    f();
  } catch (const EStringListError& e) {
    return e.what();
  }
  return "";
}

std::vector<std::u16string> Strings(const TdomWideStringList& list) {
  std::vector<std::u16string> result;
  for (int i = 0; i < list.Count(); ++i) result.push_back(list.Get(i));
  return result;
}

using V = std::vector<std::u16string>;

TEST(WideStringList, UnsortedKeepsOrderAndObjects) {
  TdomWideStringList list;
  int x = 0, y = 0;
  EXPECT_EQ(list.AddObject(u"b", &x), 0);
  EXPECT_EQ(list.Add(u"a"), 1);
  EXPECT_EQ(list.Append(u"b"), 2);
  list.InsertObject(0, u"z", &y);
  EXPECT_EQ(Strings(list), (V{u"z", u"b", u"a", u"b"}));
  EXPECT_EQ(list.Objects(0), &y);
  EXPECT_EQ(list.Objects(1), &x);
  EXPECT_EQ(list.IndexOf(u"b"), 1);
  EXPECT_EQ(list.IndexOf(u"q"), -1);
  list.Put(1, u"c");
  list.Exchange(0, 3);
  EXPECT_EQ(Strings(list), (V{u"b", u"c", u"a", u"z"}));
  EXPECT_EQ(list.Objects(3), &y);
  list.Delete(1);
  EXPECT_EQ(Strings(list), (V{u"b", u"a", u"z"}));
  list.Insert(3, u"end");
  EXPECT_EQ(list.Get(3), u"end");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(WideStringList, IndexErrorsNameTheIndex) {
  TdomWideStringList list;
  list.Add(u"a");
  EXPECT_EQ(ListErrorOf([&] { list.Get(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(ListErrorOf([&] { list.Objects(1); }), "List index out of bounds (1)");
  EXPECT_EQ(ListErrorOf([&] { list.Put(1, u"x"); }), "List index out of bounds (1)");
  EXPECT_EQ(ListErrorOf([&] { list.PutObject(-2, nullptr); }), "List index out of bounds (-2)");
  EXPECT_EQ(ListErrorOf([&] { list.Delete(1); }), "List index out of bounds (1)");
  EXPECT_EQ(ListErrorOf([&] { list.Insert(2, u"x"); }), "List index out of bounds (2)");
  EXPECT_EQ(ListErrorOf([&] { list.Exchange(5, 7); }), "List index out of bounds (5)");
  EXPECT_EQ(ListErrorOf([&] { list.Exchange(0, 7); }), "List index out of bounds (7)");
  EXPECT_EQ(Strings(list), (V{u"a"}));
}

TEST(WideStringList, SortedListsFollowDuplicatesRule) {
  TdomWideStringList error;
  error.SetSorted(true);
  error.SetDuplicates(dupError);
  error.Add(u"b");
  error.Add(u"a");
  EXPECT_EQ(ListErrorOf([&] { error.Add(u"b"); }), "String list does not allow duplicates");
  EXPECT_EQ(Strings(error), (V{u"a", u"b"}));

  TdomWideStringList ignore;
  ignore.SetSorted(true);
  ignore.Add(u"b");
  ignore.Add(u"a");
  EXPECT_EQ(ignore.Add(u"b"), 1);
  EXPECT_EQ(ignore.Count(), 2);

  TdomWideStringList accept;
  accept.SetSorted(true);
  accept.SetDuplicates(dupAccept);
  int first = 0, second = 0;
  accept.AddObject(u"k", &first);
  accept.Add(u"a");
  EXPECT_EQ(accept.AddObject(u"k", &second), 1);  // before the equal item
  EXPECT_EQ(Strings(accept), (V{u"a", u"k", u"k"}));
  int found = -1;
  EXPECT_TRUE(accept.Find(u"k", found));
  EXPECT_EQ(found, 1);
  EXPECT_EQ(accept.Objects(2), &first);
}

TEST(WideStringList, SortedOrderIsOrdinal) {
  TdomWideStringList list;
  list.SetSorted(true);
  for (auto s : {u"a", u"B", u"A", u"\u00E9", u"ab", u""}) list.Add(s);
  EXPECT_EQ(Strings(list), (V{u"", u"A", u"B", u"a", u"ab", u"\u00E9"}));
  int index = -1;
  EXPECT_FALSE(list.Find(u"C", index));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(list.IndexOf(u"ab"), 4);
  EXPECT_EQ(list.IndexOf(u"b"), -1);
}

TEST(WideStringList, SortedListRefusesPositionalEdits) {
  TdomWideStringList list;
  list.Add(u"b");
  list.Add(u"a");
  list.SetSorted(true);
  EXPECT_EQ(Strings(list), (V{u"a", u"b"}));
  EXPECT_EQ(ListErrorOf([&] { list.Insert(0, u"c"); }),
            "Operation not allowed on sorted string list");
  EXPECT_EQ(ListErrorOf([&] { list.Put(0, u"c"); }), "Operation not allowed on sorted string list");
  EXPECT_EQ(Strings(list), (V{u"a", u"b"}));
}

TEST(WideStringList, SortMatchesOrdinalOrderOnLargeInput) {
  TdomWideStringList list;
  std::mt19937 random(7);
  V expected;
  for (int i = 0; i < 5000; ++i) {
    std::u16string s;
    for (int n = static_cast<int>(random() % 4); n >= 0; --n) {
      s += static_cast<char16_t>(u'A' + random() % 40);
    }
    expected.push_back(s);
    list.Add(s);
  }
  // Already sorted input: the middle pivot keeps this fast and shallow.
  TdomWideStringList sorted;
  for (int i = 0; i < 20000; ++i) sorted.Add(std::u16string(1, static_cast<char16_t>(i + 1)));
  sorted.Sort();
  list.Sort();
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Strings(list), expected);
  EXPECT_EQ(sorted.Count(), 20000);
}

TEST(WideStringList, ChangeEventsOutsideUpdateBrackets) {
  TdomWideStringList list;
  int changing = 0, changed = 0;
  list.OnChanging = [&](TdomWideStringList&) { ++changing; };
  list.OnChange = [&](TdomWideStringList& sender) {
    EXPECT_EQ(&sender, &list);
    ++changed;
  };
  list.Add(u"a");
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add(u"b");
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(changed, 1);
  list.EndUpdate();
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 2);
  list.Clear();
  list.Clear();  // already empty: no events
  EXPECT_EQ(changed, 3);
  EXPECT_THROW(list.Get(0), EStringListError);
  EXPECT_EQ(changed, 3);
}

TEST(WideStringList, AssignAndAddStrings) {
  TdomWideStringList source;
  int x = 0;
  source.AddObject(u"b", &x);
  source.Add(u"a");
  TdomWideStringList target;
  target.Add(u"old");
  target.SetSorted(true);
  int changed = 0;
  target.OnChange = [&](TdomWideStringList&) { ++changed; };
  target.Assign(source);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(Strings(target), (V{u"a", u"b"}));
  EXPECT_EQ(target.Objects(1), &x);
  target.Assign(target);
  EXPECT_EQ(target.Count(), 2);
  target.AddStrings(source);  // duplicates ignored on the sorted list
  EXPECT_EQ(target.Count(), 2);
  source.AddStrings(source);
  EXPECT_EQ(Strings(source), (V{u"b", u"a", u"b", u"a"}));
  EXPECT_EQ(source.Objects(2), &x);
}

TEST(WideStringList, CapacityGrowth) {
  TdomWideStringList list;
  list.Add(u"x");
  EXPECT_EQ(list.Capacity(), 4);
  for (int i = 0; i < 4; ++i) list.Add(u"x");
  EXPECT_EQ(list.Capacity(), 8);
  for (int i = 0; i < 4; ++i) list.Add(u"x");
  EXPECT_EQ(list.Capacity(), 12);
  for (int i = 0; i < 4; ++i) list.Add(u"x");
  EXPECT_EQ(list.Capacity(), 28);
  list.SetCapacity(100);
  EXPECT_EQ(list.Capacity(), 100);
  for (int i = list.Count(); i <= 100; ++i) list.Add(u"x");
  EXPECT_EQ(list.Capacity(), 125);
}

// Emptying keeps the storage; the strings added afterwards are exactly the
// new ones, whatever the removed ones held.
TEST(WideStringList, EmptyKeepsStorage) {
  TdomWideStringList list;
  int changing = 0, changed = 0;
  list.OnChanging = [&](TdomWideStringList&) { ++changing; };
  list.OnChange = [&](TdomWideStringList&) { ++changed; };
  const std::u16string longString(100, u'q');
  for (const V& fill : {V{u"b", longString, u"", u"a"}, V{u"", u"c"}, V{longString, u"d", u"e"}}) {
    for (int i = 0; i < 70; ++i) list.Add(u"filler");
    list.Empty();
    EXPECT_EQ(list.Count(), 0);
    for (const std::u16string& s : fill) list.Add(s);
    EXPECT_EQ(Strings(list), fill);
    const int capacity = list.Capacity();
    changing = changed = 0;
    list.Empty();
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);
    list.Empty();  // already empty: no events
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(list.Capacity(), capacity);
  }
  list.SetSorted(true);
  for (const char16_t* s : {u"m", u"b", u"z", u"b"}) list.Add(s);
  EXPECT_EQ(Strings(list), (V{u"b", u"m", u"z"}));
  list.Delete(1);
  list.Add(u"a");
  EXPECT_EQ(Strings(list), (V{u"a", u"b", u"z"}));
  list.Clear();
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(NameValueList, EmptyStartsTheValuesAfresh) {
  TdomNameValueList list;
  list.SetSorted(true);
  int x = 0;
  list.AddObject(u"n", u"1", &x);
  list.Add(u"a", u"2");
  list.Delete(0);
  list.Empty();
  EXPECT_EQ(list.Count(), 0);
  list.Add(u"z", u"3");
  list.AddObject(u"b", u"4", &x);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Names(0), u"b");
  EXPECT_EQ(list.Values(0), u"4");
  EXPECT_EQ(list.Objects(0), &x);
  EXPECT_EQ(list.Names(1), u"z");
  EXPECT_EQ(list.Values(1), u"3");
  EXPECT_EQ(list.Objects(1), nullptr);
}

// A reader's attribute list is emptied and filled for every tag: copies go
// into the strings kept from the last tag, in sorted order and under the
// duplicates rule, and once those are long enough nothing is allocated.
TEST(NameValueList, CopiesRefillKeptStringsWithoutAllocating) {
  TdomNameValueList list;
  list.SetSorted(true);
  const std::u16string longValue(40, u'v');
  auto fill = [&] {
    list.AddCopy(u"zeta", longValue);
    list.AddCopy(u"alpha-with-a-long-name", u"1");
    list.AddCopy(u"zeta", u"ignored");  // dupIgnore keeps the first
  };
  fill();
  list.Empty();
  fill();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Names(0), u"alpha-with-a-long-name");
  EXPECT_EQ(list.Values(0), u"1");
  EXPECT_EQ(list.Names(1), u"zeta");
  EXPECT_EQ(list.Values(1), longValue);
  list.Empty();
  const long before = AllocationCount();
  fill();
  list.Empty();
  EXPECT_EQ(AllocationCount(), before);

  TdomWideStringList refusing;
  refusing.SetSorted(true);
  refusing.SetDuplicates(dupError);
  refusing.AddObjectCopy(u"a", nullptr);
  EXPECT_EQ(ListErrorOf([&] { refusing.AddObjectCopy(u"a", nullptr); }),
            "String list does not allow duplicates");
}

}  // namespace
