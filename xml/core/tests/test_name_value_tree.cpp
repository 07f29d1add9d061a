#include <gtest/gtest.h>

#include <memory>

#include "base/exception.h"
#include "xml/core/name_value_tree.h"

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

// "name=value" pairs in list order, children in brackets.
// GCC 12 sees an overlap in the inlined string concatenation below in a
// Release build; there is none (a -Wrestrict false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::u16string Dump(const TdomNameValueList& list) {
  std::u16string out;
  for (int i = 0; i < list.Count(); ++i) {
    if (i > 0) out += u' ';
    out += list.Names(i) + u"=" + list.Values(i);
    if (auto* tree = dynamic_cast<const TdomNameValueTree*>(&list); tree && tree->HasChild(i)) {
      out += u"[" + Dump(*tree->Child(i)) + u"]";
    }
  }
  return out;
}
#pragma GCC diagnostic pop

TEST(NameValueList, PairsKeepTheirValuesThroughSorting) {
  TdomNameValueList list;
  int obj = 0;
  list.Add(u"z", u"1");
  list.AddObject(u"m", u"3", &obj);
  list.SetSorted(true);
  EXPECT_EQ(list.Add(u"a", u"2"), 0);
  EXPECT_EQ(Dump(list), u"a=2 m=3 z=1");
  EXPECT_EQ(list.Objects(1), &obj);
  EXPECT_EQ(list.IndexOfName(u"z"), 2);
  EXPECT_EQ(list.IndexOfNameValue(u"z", u"1"), 2);
  EXPECT_EQ(list.IndexOfNameValue(u"z", u"2"), -1);
  int i = -5;
  EXPECT_TRUE(list.FindOfNameValue(u"m", u"3", i));
  EXPECT_EQ(i, 1);
  EXPECT_FALSE(list.FindOfNameValue(u"m", u"4", i));
  EXPECT_EQ(i, -1);
  EXPECT_FALSE(list.FindOfNameValue(u"b", u"2", i));
  EXPECT_EQ(i, -1);
  list.Delete(0);
  EXPECT_EQ(Dump(list), u"m=3 z=1");
  EXPECT_EQ(ListErrorOf([&] { list.Insert(0, u"q", u"9"); }),
            "Operation not allowed on sorted string list");
  EXPECT_EQ(ListErrorOf([&] { list.Values(2); }), "List index out of bounds (2)");
}

TEST(NameValueList, DuplicatesAndInsertion) {
  TdomNameValueList list;
  list.SetSorted(true);
  list.SetDuplicates(dupError);
  list.Add(u"b", u"1");
  EXPECT_EQ(ListErrorOf([&] { list.Add(u"b", u"2"); }), "String list does not allow duplicates");
  EXPECT_EQ(Dump(list), u"b=1");
  list.SetDuplicates(dupAccept);
  list.Add(u"b", u"2");
  int i = -1;
  EXPECT_TRUE(list.FindOfNameValue(u"b", u"2", i));
  EXPECT_EQ(list.Values(i), u"2");

  TdomNameValueList plain;
  plain.Add(u"x", u"1");
  plain.Insert(0, u"y", u"2");
  plain.Exchange(0, 1);
  EXPECT_EQ(Dump(plain), u"x=1 y=2");
  TdomNameValueList copy;
  copy.Add(u"old", u"");
  copy.Assign(plain);
  copy.AddList(copy);
  EXPECT_EQ(Dump(copy), u"x=1 y=2 x=1 y=2");
  // Appending a sorted list to itself adds each pair once more.
  copy.SetDuplicates(dupAccept);
  copy.SetSorted(true);
  copy.AddList(copy);
  EXPECT_EQ(Dump(copy), u"x=1 x=1 x=1 x=1 y=2 y=2 y=2 y=2");
  copy.Clear();
  EXPECT_EQ(copy.Count(), 0);
}

TEST(NameValueTree, ChildrenAreOwnedAndChecked) {
  TdomNameValueTree root;
  auto* child = new TdomNameValueTree;
  auto* grandChild = new TdomNameValueTree;
  EXPECT_EQ(root.AddChild(u"a", u"1", child), 0);
  child->AddChild(u"b", u"2", grandChild);
  EXPECT_EQ(child->ParentTree(), &root);
  EXPECT_TRUE(grandChild->HasAncestorTree(&root));
  EXPECT_FALSE(root.HasAncestorTree(grandChild));
  EXPECT_EQ(root.IndexOfChild(child), 0);
  EXPECT_EQ(root.Objects(0), child);

  // A tree below itself, and a child that already has a parent.
  EXPECT_EQ(ListErrorOf([&] { grandChild->AddChild(u"loop", u"", &root); }), "Circular reference");
  EXPECT_EQ(ListErrorOf([&] { root.AddChild(u"self", u"", &root); }), "Circular reference");
  EXPECT_EQ(ListErrorOf([&] { root.AddChild(u"again", u"", grandChild); }),
            "Child name-value tree is in use elsewhere");
  EXPECT_EQ(Dump(root), u"a=1[b=2[]]");

  // A plain object is never taken for a child.
  int plain = 0;
  root.AddObjectChild(u"p", u"", &plain, nullptr);
  EXPECT_FALSE(root.HasChild(1));
  EXPECT_EQ(root.Objects(1), &plain);
  root.Delete(1);
}

TEST(NameValueTree, SetChildHandsBackTheOldOne) {
  TdomNameValueTree root;
  root.Add(u"a", u"");
  auto* first = new TdomNameValueTree;
  first->Add(u"x", u"");
  EXPECT_EQ(root.SetChild(0, first), nullptr);
  std::unique_ptr<TdomNameValueTree> old = root.SetChild(0, new TdomNameValueTree);
  ASSERT_EQ(old.get(), first);
  EXPECT_EQ(old->ParentTree(), nullptr);
  EXPECT_EQ(old->Count(), 1);
  EXPECT_EQ(ListErrorOf([&] { root.SetChild(0, root.Child(0)); }),
            "Child name-value tree is in use elsewhere");
  std::unique_ptr<TdomNameValueTree> removed = root.SetChild(0, nullptr);
  EXPECT_NE(removed, nullptr);
  EXPECT_FALSE(root.HasChild(0));
}

TEST(NameValueTree, DeletingAndDestroyingFreeAndDetach) {
  TdomNameValueTree root;
  auto* child = new TdomNameValueTree;
  child->AddChild(u"deep", u"", new TdomNameValueTree);
  root.AddChild(u"a", u"", child);
  root.Add(u"b", u"");
  root.Delete(0);  // frees child and its subtree; the sanitizer build sees leaks
  EXPECT_EQ(Dump(root), u"b=");

  auto* detached = new TdomNameValueTree;
  root.AddChild(u"c", u"", detached);
  delete detached;  // leaves the pair without child
  EXPECT_EQ(Dump(root), u"b= c=");
  EXPECT_FALSE(root.HasChild(1));

  root.AddChild(u"d", u"", new TdomNameValueTree);
  root.PutObject(2, nullptr);  // replacing the object frees the child
  EXPECT_FALSE(root.HasChild(2));

  // Emptying frees the children too; pairs added afterwards have none.
  TdomNameValueTree emptied;
  emptied.AddChild(u"x", u"", new TdomNameValueTree);
  emptied.Empty();
  EXPECT_EQ(emptied.Count(), 0);
  emptied.Add(u"y", u"");
  EXPECT_FALSE(emptied.HasChild(0));

  // A chain far deeper than any catalog is freed without recursion.
  TdomNameValueTree* tip = &root;
  for (int i = 0; i < 20000; ++i) {
    auto* next = new TdomNameValueTree;
    tip->AddChild(u"n", u"", next);
    tip = next;
  }
  root.Clear();
  EXPECT_EQ(root.Count(), 0);
}

TEST(NameValueTree, IgnoredDuplicateReplacesTheChild) {
  TdomNameValueTree root;
  root.SetSorted(true);
  auto* first = new TdomNameValueTree;
  auto* second = new TdomNameValueTree;
  second->Add(u"new", u"");
  root.AddChild(u"a", u"1", first);
  EXPECT_EQ(root.AddChild(u"a", u"2", second), 0);
  EXPECT_EQ(root.Count(), 1);
  EXPECT_EQ(root.Child(0), second);
  EXPECT_EQ(Dump(root), u"a=1[new=]");

  // Copying pairs of one name into such a tree gives the same result, and
  // the child that gives way is not filled after it is gone.
  TdomNameValueTree source;
  auto* one = new TdomNameValueTree;
  one->Add(u"x", u"");
  auto* two = new TdomNameValueTree;
  two->Add(u"y", u"");
  source.AddChild(u"a", u"1", one);
  source.AddChild(u"a", u"2", two);
  root.Assign(source);
  EXPECT_EQ(Dump(root), u"a=1[y=]");
}

TEST(NameValueTree, AssignMakesADeepCopy) {
  TdomNameValueTree source;
  source.SetSorted(true);
  source.SetDuplicates(dupError);
  auto* targets = new TdomNameValueTree;
  targets->SetSorted(true);
  targets->SetDuplicates(dupError);
  targets->Add(u"t2", u"two");
  targets->Add(u"t1", u"one");
  source.AddChild(u"s", u"", targets);
  int plain = 0;
  source.AddObject(u"p", u"v", &plain);

  TdomNameValueTree copy;
  copy.Add(u"old", u"");
  copy.Assign(source);
  EXPECT_EQ(Dump(copy), u"p=v s=[t1=one t2=two]");
  ASSERT_TRUE(copy.HasChild(1));
  EXPECT_NE(copy.Child(1), targets);
  EXPECT_EQ(copy.Child(1)->ParentTree(), &copy);
  EXPECT_EQ(copy.Objects(0), &plain);
  // The copied child keeps the rules of the original.
  EXPECT_EQ(ListErrorOf([&] { copy.Child(1)->Add(u"t1", u"again"); }),
            "String list does not allow duplicates");
  copy.Child(1)->Add(u"t0", u"zero");
  EXPECT_EQ(copy.Child(1)->Names(0), u"t0");
  EXPECT_EQ(targets->Count(), 2);

  // Assigning a tree's own descendant or ancestor copies safely.
  targets->Assign(source);
  EXPECT_EQ(Dump(source), u"p=v s=[p=v s=[t1=one t2=two]]");
  copy.Child(1)->Assign(copy);
  EXPECT_EQ(Dump(copy), u"p=v s=[p=v s=[t0=zero t1=one t2=two]]");
  copy.Assign(*copy.Child(1));
  EXPECT_EQ(Dump(copy), u"p=v s=[t0=zero t1=one t2=two]");

  TdomNameValueList flat;
  flat.Add(u"k", u"v");
  copy.Assign(flat);
  EXPECT_EQ(Dump(copy), u"k=v");
}

}  // namespace
