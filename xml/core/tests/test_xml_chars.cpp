#include <gtest/gtest.h>

#include "xml/core/internal/xml_chars.h"

namespace {

struct TCharCase {
  char32_t Char;
  bool Expected;
};

void ExpectClass(const char* name, bool (*test)(char32_t), std::initializer_list<TCharCase> cases) {
  for (const TCharCase& c : cases) {
    EXPECT_EQ(test(c.Char), c.Expected)
        << name << " U+" << std::hex << std::uppercase << static_cast<unsigned>(c.Char);
  }
}

TEST(XmlChars, XmlCharBoundaries) {
  ExpectClass("CharIsXmlChar", CharIsXmlChar,
              {{0x00, false},
               {0x08, false},
               {0x09, true},
               {0x0A, true},
               {0x0B, false},
               {0x0C, false},
               {0x0D, true},
               {0x1F, false},
               {0x20, true},
               {0xD7FF, true},
               {0xD800, false},
               {0xDFFF, false},
               {0xE000, true},
               {0xFFFD, true},
               {0xFFFE, false},
               {0xFFFF, false},
               {0x10000, true},
               {0x10FFFF, true},
               {0x110000, false}});
  // Surrogate code units pass the unit test; the string tests pair them.
  EXPECT_TRUE(UnitIsXmlChar(u'\xD800'));
  EXPECT_TRUE(UnitIsXmlChar(u'\xDFFF'));
  EXPECT_TRUE(UnitIsXmlChar(u'\xFFFD'));
  EXPECT_FALSE(UnitIsXmlChar(u'\xFFFE'));
  EXPECT_FALSE(UnitIsXmlChar(u'\x1F'));
  EXPECT_TRUE(UnitIsXmlChar(u'\x09'));
}

bool Letter(char32_t c) { return CharIsLetter(c); }
bool BaseChar(char32_t c) { return CharIsBaseChar(c); }
bool Ideographic(char32_t c) { return CharIsIdeographic(c); }
bool Combining(char32_t c) { return CharIsCombiningChar(c); }
bool Digit(char32_t c) { return CharIsDigit(c); }
bool Extender(char32_t c) { return CharIsExtender(c); }
bool NameChar(char32_t c) { return CharIsNameChar(c); }
bool NCNameChar(char32_t c) { return CharIsNCNameChar(c); }
bool Space(char32_t c) { return CharIsSpace(c); }
bool Pubid(char32_t c) { return CharIsPubidChar(c); }

TEST(XmlChars, AppendixBRangeBoundaries) {
  ExpectClass(
      "BaseChar", BaseChar,
      {{'@', false},    {'A', true},     {'Z', true},     {'[', false},    {0xBF, false},
       {0xC0, true},    {0xD6, true},    {0xD7, false},   {0xF7, false},   {0xFF, true},
       {0x0131, true},  {0x0132, false}, {0x0386, true},  {0x0387, false}, {0x03A2, false},
       {0x1F00, true},  {0x1FFC, true},  {0x1FFD, false}, {0x3094, true},  {0x3095, false},
       {0xABFF, false}, {0xAC00, true},  {0xD7A3, true},  {0xD7A4, false}, {0x10400, false}});
  ExpectClass("Ideographic", Ideographic,
              {{0x3006, false},
               {0x3007, true},
               {0x3008, false},
               {0x3021, true},
               {0x3029, true},
               {0x302A, false},
               {0x4DFF, false},
               {0x4E00, true},
               {0x9FA5, true},
               {0x9FA6, false}});
  ExpectClass("CombiningChar", Combining,
              {{0x02FF, false},
               {0x0300, true},
               {0x0345, true},
               {0x0346, false},
               {0x05A2, false},
               {0x05BF, true},
               {0x20D0, true},
               {0x20DC, true},
               {0x20DD, false},
               {0x309A, true},
               {0x309B, false}});
  ExpectClass("Digit", Digit,
              {{'/', false},
               {'0', true},
               {'9', true},
               {':', false},
               {0x0660, true},
               {0x0669, true},
               {0x066A, false},
               {0x0BE6, false},
               {0x0BE7, true},
               {0x0F29, true},
               {0x0F2A, false}});
  ExpectClass("Extender", Extender,
              {{0xB6, false},
               {0xB7, true},
               {0xB8, false},
               {0x02D0, true},
               {0x02D1, true},
               {0x02D2, false},
               {0x3031, true},
               {0x3035, true},
               {0x3036, false},
               {0x30FE, true},
               {0x30FF, false}});
  ExpectClass("Letter", Letter,
              {{'a', true}, {'_', false}, {0xAA, false}, {0x3007, true}, {0x0300, false}});
  ExpectClass("NameChar", NameChar,
              {{'.', true},
               {'-', true},
               {'_', true},
               {':', true},
               {'/', false},
               {0xB7, true},
               {0x0300, true},
               {0x0660, true},
               {' ', false},
               {0x2000, false},
               {0x1D400, false}});
  ExpectClass("NCNameChar", NCNameChar, {{':', false}, {'a', true}, {'.', true}});
}

TEST(XmlChars, AsciiClasses) {
  ExpectClass("Space", Space,
              {{0x20, true},
               {0x09, true},
               {0x0A, true},
               {0x0D, true},
               {0x0C, false},
               {0xA0, false},
               {0x3000, false}});
  EXPECT_TRUE(CharIsSpaceOrNull(U'\0'));
  EXPECT_FALSE(CharIsSpaceOrNull(U'x'));
  ExpectClass("PubidChar", Pubid,
              {{' ', true},
               {'\r', true},
               {'\n', true},
               {'\t', false},
               {'a', true},
               {'Z', true},
               {'0', true},
               {'@', true},
               {'%', true},
               {'\'', true},
               {'"', false},
               {'<', false},
               {'&', false},
               {'&', false},
               {'^', false},
               {0xE9, false}});
  for (char16_t c : std::u16string_view(u"-'()+,./:=?;!*#@$_%")) EXPECT_TRUE(CharIsPubidChar(c));
  EXPECT_TRUE(CharIsVersionNumChar(u':'));
  EXPECT_FALSE(CharIsVersionNumChar(u'+'));
  EXPECT_TRUE(CharIsEncNameStart(u'U'));
  EXPECT_FALSE(CharIsEncNameStart(u'8'));
  EXPECT_TRUE(CharIsEncNameChar(u'8'));
  EXPECT_FALSE(CharIsEncNameChar(u':'));
  EXPECT_FALSE(CharIsEncNameChar(u'\xE9'));
  // Other integral types go through the code-point form.
  EXPECT_TRUE(CharIsSpace(' '));
  EXPECT_TRUE(CharIsNameChar(0x0300));
  EXPECT_FALSE(CharIsNameChar(-1));
  EXPECT_FALSE(CharIsNCNameStart(static_cast<unsigned char>(':')));
}

// The bitmaps behind Letter and NameChar must agree with the Appendix B
// classes for every code unit, and the code-point form with the unit form.
TEST(XmlChars, DerivedClassesAgreeOverTheWholeBmp) {
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    auto u = static_cast<char16_t>(c);
    bool letter = CharIsBaseChar(u) || CharIsIdeographic(u);
    ASSERT_EQ(CharIsLetter(u), letter) << std::hex << static_cast<unsigned>(c);
    bool nameChar = letter || CharIsDigit(u) || CharIsCombiningChar(u) || CharIsExtender(u) ||
                    c == '.' || c == '-' || c == '_' || c == ':';
    ASSERT_EQ(CharIsNameChar(u), nameChar) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(CharIsNameStart(u), letter || c == '_' || c == ':');
    ASSERT_EQ(CharIsNameChar(c), nameChar);
    ASSERT_EQ(CharIsXmlChar(c) || (c >= 0xD800 && c <= 0xDFFF), UnitIsXmlChar(u));
  }
}

}  // namespace
