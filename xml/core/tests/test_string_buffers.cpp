#include <gtest/gtest.h>

#include <cstdint>

#include "base/exception.h"
#include "xml/core/internal/custom_str.h"
#include "xml/core/wide_string_stream.h"

namespace {

template <class E, class F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "";
}

TEST(WideStringStream, ReadSeekAndSize) {
  TdomWideStringStream stream(u"ab");
  EXPECT_EQ(stream.Size(), 4);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(stream.Seek(1, soFromEnd), 3);
  EXPECT_EQ(stream.Seek(-10, soFromCurrent), 0);
  EXPECT_EQ(stream.Seek(10, soFromBeginning), 4);
  // Offsets at the ends of the integer range clamp too.
  EXPECT_EQ(stream.Seek(INT64_MAX, soFromCurrent), 4);
  EXPECT_EQ(stream.Seek(INT64_MIN, soFromCurrent), 0);
  EXPECT_EQ(stream.Seek(INT64_MIN, soFromEnd), 4);
  EXPECT_EQ(stream.Seek(INT64_MAX, soFromEnd), 0);
  stream.SetPosition(2);
  char16_t unit = 0;
  EXPECT_EQ(stream.Read(&unit, 2), 2);
  EXPECT_EQ(unit, u'b');
  EXPECT_EQ(stream.Read(&unit, 2), 0);

  EXPECT_EQ(ErrorOf<EStreamError>([&] { stream.SetSize(3); }), "Odd size not valid for WideString");
  EXPECT_EQ(ErrorOf<EStreamError>([&] { stream.SetSize(-2); }), "Negative stream size invalid");
  EXPECT_EQ(ErrorOf<EStreamError>([&] { stream.SetCapacity(2); }),
            "Capacity cannot be less than size");
  EXPECT_EQ(stream.DataString(), u"ab");
  stream.SetSize(2);
  EXPECT_EQ(stream.Position(), 2);
  EXPECT_EQ(stream.DataString(), u"a");
}

TEST(WideStringStream, WritesGrowToEvenSizes) {
  TdomWideStringStream stream;
  const char bytes[] = {'x', 0, 'y'};
  EXPECT_EQ(stream.Write(bytes, 3), 3);
  EXPECT_EQ(stream.Size(), 4);  // rounded up to whole code units
  EXPECT_EQ(stream.Position(), 3);
  EXPECT_EQ(stream.Capacity(), 12);
  EXPECT_EQ(stream.DataString(), u"xy");
  stream.SetPosition(0);
  std::u16string text(40, u'z');
  stream.WriteBuffer(text.data(), 80);
  EXPECT_EQ(stream.Capacity(), 100);
  EXPECT_EQ(stream.DataString(), text);
  stream.SetCapacity(80);
  EXPECT_EQ(stream.DataString(), text);
}

TEST(CustomStr, BuildsAndIndexesFromOne) {
  TdomCustomStr s;
  s.AppendChar(u'a');
  s.AppendString(u"bc");
  s.AppendCodePoint(0x1F600);
  s.AppendCodePoint(0xE9);
  EXPECT_EQ(s.Value(), u"abc\U0001F600\u00E9");
  EXPECT_EQ(s.Length(), 6);
  EXPECT_EQ(s.CharAt(1), u'a');
  s.SetCharAt(3, u'C');
  EXPECT_TRUE(s.StartsWith(u"abC"));
  EXPECT_TRUE(s.EndsWith(u"\u00E9"));
  EXPECT_FALSE(s.StartsWith(u""));
  EXPECT_FALSE(s.EndsWith(u""));
  EXPECT_FALSE(s.EndsWith(u"zzzzzzzzzz"));
  EXPECT_TRUE(s.Equals(u"abC\U0001F600\u00E9"));
  EXPECT_THROW(s.CharAt(0), EInvalidOperation);
  EXPECT_THROW(s.SetCharAt(7, u'x'), EInvalidOperation);

  EXPECT_EQ(ErrorOf<EConvertError>([&] { s.AppendCodePoint(0xD800); }),
            "55296 is not a valid ISO-10646-UCS4 code point.");
  EXPECT_THROW(s.AppendCodePoint(0x110000), EConvertError);
  EXPECT_EQ(s.Length(), 6);

  for (int i = 0; i < 1000; ++i) s.AppendChar(u'x');
  EXPECT_EQ(s.Length(), 1006);
  s.Reset();
  EXPECT_EQ(s.Length(), 0);
  EXPECT_TRUE(s.Value().empty());
}

}  // namespace
