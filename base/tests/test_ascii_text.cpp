#include <gtest/gtest.h>

#include "base/ascii_text.h"

namespace {

TEST(AsciiText, EqualsIgnoringAsciiCaseFoldsAsciiLettersOnly) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {"UTF-16", "utf-16", true},
      {"Section", "SECTION", true},
      {"", "", true},
      {"abc", "abd", false},
      {"abc", "abcd", false},
      {"@[`{", "@[`{", true},
      {"@", "`", false},
      {"[", "{", false},                // neighbours of the letters
      {"\xc3\xa9", "\xc3\x89", false},  // é and É: not ASCII
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
}

TEST(AsciiText, WideAndMixedTexts) {
  EXPECT_TRUE(EqualsIgnoringAsciiCase(u"Traversal", u"TRAVERSAL"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase(u"\u00e9", u"\u00c9"));
  EXPECT_TRUE(EqualsIgnoringAsciiCase(u"utf-16", "UTF-16"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase(u"utf-16", "UTF-8"));
  // A byte above 0x7F never meets a UTF-16 unit, whatever its value.
  EXPECT_FALSE(EqualsIgnoringAsciiCase(u"\u00e9", "\xe9"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase(u"\uffe9", "\xe9"));
}

}  // namespace
