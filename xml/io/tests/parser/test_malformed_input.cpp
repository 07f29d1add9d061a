// Malformed input of any kind ends in error records and a false result:
// huge names, deep nesting left open, bytes that the declared encoding does
// not allow, and binary noise.

#include <gtest/gtest.h>

#include "parser_test_support.h"
#include "xml/core/internal/error_codes.h"

using parser_test::TParserFixture;

namespace {

TEST(MalformedInput, HugeNames) {
  const std::string name(1 << 20, 'n');
  TParserFixture ok;
  ASSERT_NE(ok.Parse("<" + name + "/>"), nullptr);

  struct Case {
    std::string text;
    int code;
  };
  for (const Case& c : {Case{"<1" + name + "/>", 46}, Case{"<a>&" + name, 43}, Case{"<" + name, 43},
                        Case{"<a " + name + "/>", 55}}) {
    TParserFixture f;
    EXPECT_EQ(f.Parse(c.text), nullptr);
    ASSERT_FALSE(f.errors.empty());
    EXPECT_EQ(f.errors[0].code, c.code);
  }
}

TEST(MalformedInput, DeepNestingLeftOpen) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "<e a='1'>";
  TParserFixture f;
  EXPECT_EQ(f.Parse(text), nullptr);
  ASSERT_FALSE(f.errors.empty());
  EXPECT_EQ(f.errors[0].code, ecMissingEndTag);
}

TEST(MalformedInput, BytesTheDeclaredEncodingDoesNotAllow) {
  const std::string cases[] = {
      // A 16-bit form cut in the middle of a unit.
      std::string("\xFF\xFE<\0a\0/\0>\0<", 11),
      // A lone low surrogate in UTF-16.
      std::string("\xFF\xFE<\0a\0>\0\x00\xDC<\0/\0a\0>\0", 18),
      // An undefined byte of windows-1252.
      "<?xml version='1.0' encoding='windows-1252'?><a>\x81</a>",
      // Overlong and truncated UTF-8.
      "<a>\xC0\xAF</a>",
      "<a>\xE2\x82</a>",
      // A declaration that names a 16-bit form over 8-bit bytes.
      "<?xml version='1.0' encoding='UTF-16'?><a/>",
  };
  for (const std::string& text : cases) {
    TParserFixture f;
    EXPECT_EQ(f.Parse(text), nullptr);
    EXPECT_FALSE(f.errors.empty());
  }
}

TEST(MalformedInput, BinaryNoise) {
  std::string noise;
  unsigned x = 12345;
  for (int i = 0; i < 4096; ++i) {
    x = x * 1103515245 + 12345;
    noise.push_back(static_cast<char>(x >> 16));
  }
  for (std::size_t start = 0; start < noise.size(); start += 512) {
    TParserFixture f;
    EXPECT_EQ(f.Parse(noise.substr(start)), nullptr);
    EXPECT_FALSE(f.errors.empty());
  }
  TParserFixture nul;
  EXPECT_EQ(nul.Parse(std::string("<a>\0</a>", 8)), nullptr);
  ASSERT_FALSE(nul.errors.empty());
  EXPECT_EQ(nul.errors[0].code, ecInvalidCharacter);
}

}  // namespace
