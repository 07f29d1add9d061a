#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/stream.h"
#include "base/string_list.h"
#include "base/tests/temp_dir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string> Items(const TStringList& list) {
  std::vector<std::string> result;
  for (int i = 0; i < list.Count(); ++i) result.push_back(list[i]);
  return result;
}

TStringList ListOf(std::initializer_list<std::string> items) {
  TStringList list;
  for (const auto& s : items) list.Add(s);
  return list;
}

struct DelimitedCase {
  std::string text;
  char delimiter;
  bool strict;
  std::vector<std::string> items;
};

class DelimitedSplit : public ::testing::TestWithParam<DelimitedCase> {};

TEST_P(DelimitedSplit, SplitsIntoItems) {
  const DelimitedCase& c = GetParam();
  TStringList list;
  list.Add("stale");
  list.SetDelimiter(c.delimiter);
  list.SetStrictDelimiter(c.strict);
  list.SetDelimitedText(c.text);
  EXPECT_THAT(Items(list), ElementsAreArray(c.items)) << "text: [" << c.text << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedSplit,
    ::testing::Values(
        DelimitedCase{"", ',', false, {}}, DelimitedCase{"   ", ',', false, {}},
        DelimitedCase{"a,b,c", ',', false, {"a", "b", "c"}},
        DelimitedCase{" a , b ", ',', false, {"a", "b"}},
        DelimitedCase{"a b\tc", ',', false, {"a", "b", "c"}},  // blanks split too
        DelimitedCase{"a,,b", ',', false, {"a", "", "b"}},
        DelimitedCase{",a", ',', false, {"", "a"}},
        DelimitedCase{"a,", ',', false, {"a", ""}},  // a final delimiter: empty last item
        DelimitedCase{"a ,", ',', false, {"a", ""}},
        DelimitedCase{"\"a b\",c", ',', false, {"a b", "c"}},
        DelimitedCase{"\"say \"\"hi\"\"\"", ',', false, {"say \"hi\""}},
        DelimitedCase{"\"\"", ',', false, {""}}, DelimitedCase{"\"a,b", ',', false, {"a,b"}},
        DelimitedCase{"\"a\"b", ',', false, {"a", "b"}},
        // The autorun mapping list: semicolons and unquoted blanks separate.
        DelimitedCase{"maps/a.xml;\"my maps/b;c.xml\" d.xml;",
                      ';',
                      false,
                      {"maps/a.xml", "my maps/b;c.xml", "d.xml", ""}},
        DelimitedCase{" a b ,c", ',', true, {" a b ", "c"}},  // strict: only the delimiter
        DelimitedCase{"a,,", ',', true, {"a", "", ""}},
        DelimitedCase{"\"x,y\",z", ',', true, {"x,y", "z"}}));

TEST(StringList, DelimitedTextQuotesWhereNeeded) {
  struct Case {
    std::vector<std::string> items;
    bool strict;
    std::string text;
  };
  const Case cases[] = {
      {{}, false, ""},
      {{""}, false, "\"\""},
      {{"a", "b"}, false, "a,b"},
      {{"a b", "c,d", "e\"f", ""}, false, "\"a b\",\"c,d\",\"e\"\"f\","},
      {{"a b", "c,d"}, true, "a b,\"c,d\""},
      {{"tab\there"}, false, "\"tab\there\""},
  };
  for (const Case& c : cases) {
    TStringList list;
    for (const auto& s : c.items) list.Add(s);
    list.SetStrictDelimiter(c.strict);
    EXPECT_EQ(list.DelimitedText(), c.text);
    TStringList back;
    back.SetStrictDelimiter(c.strict);
    back.SetDelimitedText(list.DelimitedText());
    EXPECT_THAT(Items(back), ElementsAreArray(c.items)) << c.text;
  }
}

TEST(StringList, CommaTextIgnoresTheListsDelimiterSettings) {
  TStringList list = ListOf({"a b", "c;d"});
  list.SetDelimiter(';');
  list.SetQuoteChar('\'');
  list.SetStrictDelimiter(true);
  EXPECT_EQ(list.CommaText(), "\"a b\",c;d");
  list.SetCommaText("x y,'z'");
  EXPECT_THAT(Items(list), ElementsAre("x", "y", "'z'"));
  EXPECT_EQ(list.Delimiter(), ';');
  EXPECT_TRUE(list.StrictDelimiter());
}

TEST(StringList, TextSplitsOnEveryLineBreakKind) {
  TStringList list;
  list.SetText("a\r\nb\nc\rd\n\ne");
  EXPECT_THAT(Items(list), ElementsAre("a", "b", "c", "d", "", "e"));
  list.SetText("one\n");
  EXPECT_THAT(Items(list), ElementsAre("one"));
  list.SetText("\n\r\n");
  EXPECT_THAT(Items(list), ElementsAre("", ""));
  EXPECT_EQ(ListOf({"x", "", "y"}).Text(), "x\n\ny\n");
}

TEST(StringList, IndexErrorsAndObjects) {
  TStringList list;
  int object = 7;
  list.AddObject("a", &object);
  list.Insert(0, "first");
  list.Insert(2, "last");
  EXPECT_THAT(Items(list), ElementsAre("first", "a", "last"));
  EXPECT_EQ(list.Objects(1), &object);
  EXPECT_EQ(list.IndexOfObject(&object), 1);

  const auto message = [](auto&& f) {
    try {
      f();
    } catch (const EStringListError& e) {
      return e.Message();
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { list.Get(3); }), "List index out of bounds (3)");
  EXPECT_EQ(message([&] { list.Delete(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(message([&] { list.Insert(4, "x"); }), "List index out of bounds (4)");
  EXPECT_EQ(message([&] { list.Put(3, "x"); }), "List index out of bounds (3)");
  EXPECT_EQ(list.Count(), 3);

  list.Move(0, 2);
  EXPECT_THAT(Items(list), ElementsAre("a", "last", "first"));
  list.Exchange(0, 1);
  list.Delete(2);
  EXPECT_THAT(Items(list), ElementsAre("last", "a"));
}

TEST(StringList, SortedListsAndDuplicates) {
  TStringList list;
  list.SetSorted(true);
  list.Add("b");
  list.Add("a");
  EXPECT_EQ(list.Add("B"), 1);  // ignored: matches "b" without regard to case
  EXPECT_THAT(Items(list), ElementsAre("a", "b"));

  list.SetDuplicates(dupError);
  EXPECT_THROW(list.Add("b"), EStringListError);
  EXPECT_THAT(Items(list), ElementsAre("a", "b"));
  EXPECT_THROW(list.Insert(0, "c"), EStringListError);
  EXPECT_THROW(list.Put(0, "c"), EStringListError);

  list.SetDuplicates(dupAccept);
  list.Add("b");
  list.Add("0");
  EXPECT_THAT(Items(list), ElementsAre("0", "a", "b", "b"));
  int index = -1;
  EXPECT_TRUE(list.Find("B", index));
  EXPECT_EQ(index, 2);  // the first of the equal items
  EXPECT_FALSE(list.Find("ab", index));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(list.IndexOf("A"), 1);

  TStringList cased = ListOf({"b", "B", "a", "A"});
  cased.SetCaseSensitive(true);
  cased.Sort();
  EXPECT_THAT(Items(cased), ElementsAre("A", "B", "a", "b"));
  EXPECT_EQ(cased.IndexOf("a"), 2);
}

TEST(StringList, NamesAndValues) {
  TStringList list = ListOf({"Key=v=w", "plain", "other="});
  EXPECT_EQ(list.Names(0), "Key");
  EXPECT_EQ(list.Names(1), "");
  EXPECT_EQ(list.ValueFromIndex(0), "v=w");
  EXPECT_EQ(list.ValueFromIndex(1), "");
  EXPECT_EQ(list.Values("key"), "v=w");
  EXPECT_EQ(list.Values("plain"), "");
  EXPECT_EQ(list.IndexOfName("OTHER"), 2);

  list.SetValues("key", "new");
  list.SetValues("added", "1");
  list.SetValues("other", "");  // an empty value removes the item
  EXPECT_THAT(Items(list), ElementsAre("key=new", "plain", "added=1"));
  list.SetValueFromIndex(2, "2");
  EXPECT_EQ(list[2], "added=2");
}

TEST(StringList, ChangeEventsFireOncePerUpdateBracket) {
  TStringList list;
  int changing = 0;
  int changed = 0;
  list.OnChanging = [&](TStringList&) { ++changing; };
  list.OnChange = [&](TStringList&) { ++changed; };
  list.Add("a");
  EXPECT_EQ(changed, 1);
  list.SetText("a\nb\nc");
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 2);
}

TEST(StringList, FilesAndStreamsKeepBytes) {
  TempDir dir;
  dir.Write("in.txt",
            "\xEF\xBB\xBF"
            "first\r\nsecond \xC3\xA4\r\n");
  TStringList list;
  list.LoadFromFile(dir.File("in.txt"));
  EXPECT_THAT(Items(list), ElementsAre("\xEF\xBB\xBF"
                                       "first",
                                       "second \xC3\xA4"));
  list.SaveToFile(dir.File("out.txt"));
  EXPECT_EQ(dir.Read("out.txt"),
            "\xEF\xBB\xBF"
            "first\nsecond \xC3\xA4\n");
  EXPECT_THROW(list.LoadFromFile(dir.File("missing.txt")), EFOpenError);
  EXPECT_EQ(list.Count(), 2);  // a failed load leaves the list as it was

  TStringStream stream("skip|x\ny");
  stream.SetPosition(5);  // reads from the position on
  list.LoadFromStream(stream);
  EXPECT_THAT(Items(list), ElementsAre("x", "y"));
  TStringStream out;
  list.SaveToStream(out);
  EXPECT_EQ(out.DataString(), "x\ny\n");
}

}  // namespace
