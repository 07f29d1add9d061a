#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/exception.h"
#include "base/stream.h"
#include "unicode/codecs.h"
#include "unicode/conversion_stream.h"
#include "unicode/utf16.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// The UTF-8 stream's result for text, written in one piece.
std::string ThroughStream(std::u16string_view text) {
  TStringStream target;
  TUTF16BEToUTF8Stream stream(&target);
  stream.WriteBuffer(text.data(), static_cast<int64>(text.size() * 2));
  return target.DataString();
}

template <typename F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(Surrogates, SplitAndJoinCodePoints) {
  const std::tuple<char32_t, char16_t, char16_t> cases[] = {
      {0x10000, 0xD800, 0xDC00}, {0x1F600, 0xD83D, 0xDE00}, {0x10FFFF, 0xDBFF, 0xDFFF}};
  for (auto [cp, high, low] : cases) {
    EXPECT_EQ(HighSurrogateOf(cp), high);
    EXPECT_EQ(LowSurrogateOf(cp), low);
    EXPECT_EQ(SurrogatesToCodePoint(high, low), cp);
  }
  EXPECT_TRUE(IsHighSurrogate(0xD800) && IsHighSurrogate(0xDBFF));
  EXPECT_FALSE(IsHighSurrogate(0xD7FF) || IsHighSurrogate(0xDC00));
  EXPECT_TRUE(IsLowSurrogate(0xDC00) && IsLowSurrogate(0xDFFF));
  EXPECT_FALSE(IsLowSurrogate(0xDBFF) || IsLowSurrogate(0xE000));
}

TEST(WideToUTF8, EncodesBoundariesPairsAndMarks) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"", ""},
      {u"a\u00E9\u20AC\xD83D\xDE00",
       Bytes({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80})},
      {u"\u007F", Bytes({0x7F})},
      {u"\u0080", Bytes({0xC2, 0x80})},
      {u"\u07FF", Bytes({0xDF, 0xBF})},
      {u"\u0800", Bytes({0xE0, 0xA0, 0x80})},
      {u"\uD7FF", Bytes({0xED, 0x9F, 0xBF})},
      {u"\uE000", Bytes({0xEE, 0x80, 0x80})},
      {u"\uFFFF", Bytes({0xEF, 0xBF, 0xBF})},
      {u"\uFFFE", Bytes({0xEF, 0xBF, 0xBE})},
      {u"\xD800\xDC00", Bytes({0xF0, 0x90, 0x80, 0x80})},
      {u"\xDBFF\xDFFF", Bytes({0xF4, 0x8F, 0xBF, 0xBF})},
      {std::u16string(1, u'\0'), std::string(1, '\0')},
      {u"\uFEFFx", "x"},
      {u"x\uFEFF", Bytes({0x78, 0xEF, 0xBB, 0xBF})},
      {u"\uFEFF\uFEFF", Bytes({0xEF, 0xBB, 0xBF})},
      {u"\uFEFF", ""},
  };
  for (const auto& [text, utf8] : cases) {
    EXPECT_EQ(WideToUTF8(text), utf8);
    EXPECT_EQ(ThroughStream(text), utf8);
  }
}

TEST(WideToUTF8, UnpairedSurrogatesRaise) {
  const std::pair<std::u16string, const char*> cases[] = {
      {u"ab\xD83D", "High surrogate D83D without low surrogate."},
      {u"\xD83D"
       u"a",
       "High surrogate D83D without low surrogate."},
      {u"\xD800\xD800\xDC00", "High surrogate D800 without low surrogate."},
      {u"\xDE00", "Low surrogate DE00 without high surrogate."},
      {u"a\xDFFF\xD800", "Low surrogate DFFF without high surrogate."},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_EQ(MessageOf([&] { WideToUTF8(text); }), message);
    EXPECT_THROW(WideToUTF8(text), EConvertError);
    EXPECT_EQ(MessageOf([&] { ThroughStream(text); }), message);
  }
}

// The direct conversion and the stream agree on long mixed texts, across the
// stream's buffer growth.
TEST(WideToUTF8, AgreesWithTheStreamOnMixedText) {
  std::mt19937 random(7);
  const char16_t samples[] = {u'a', u'Z', u'\n', 0x00E9, 0x03B1, 0x05D0, 0x0800, 0x20AC, 0xFFFD};
  for (int round = 0; round < 20; ++round) {
    std::u16string text;
    const int length = static_cast<int>(random() % 3000);
    for (int i = 0; i < length; ++i) {
      if (random() % 10 == 0) {
        const char32_t cp = 0x10000 + random() % 0x100000;
        text += HighSurrogateOf(cp);
        text += LowSurrogateOf(cp);
      } else {
        text += samples[random() % std::size(samples)];
      }
    }
    ASSERT_EQ(WideToUTF8(text), ThroughStream(text));
  }
}

// Exposes the buffer growth and the long forms of the original UTF-8 scheme.
class ProbeStream : public TUTF16BEToUTF8Stream {
 public:
  using TConversionStream::EnsureConversionIndex;
  using TUTF16BEToUTF8Stream::TUTF16BEToUTF8Stream;
  std::string Encode(std::uint32_t cp) {
    int64 position = 0;
    CodePointToUTF8(cp, position);
    return std::string(reinterpret_cast<const char*>(ConversionBuffer()),
                       static_cast<std::size_t>(position));
  }
};

TEST(TUTF16BEToUTF8Stream, GrowsItsBufferByAQuarter) {
  TStringStream target;
  ProbeStream stream(&target);
  EXPECT_EQ(stream.ConversionBufferSize(), 0);
  const std::pair<int, int> growth[] = {{0, 8}, {3, 12}, {7, 16}, {8, 16}, {40, 48}, {100, 124}};
  for (auto [index, size] : growth) {
    ProbeStream fresh(&target);
    fresh.EnsureConversionIndex(index);
    EXPECT_EQ(fresh.ConversionBufferSize(), size) << index;
  }
  const std::pair<std::uint32_t, std::string> forms[] = {
      {0x1FFFFF, Bytes({0xF7, 0xBF, 0xBF, 0xBF})},
      {0x200000, Bytes({0xF8, 0x88, 0x80, 0x80, 0x80})},
      {0x3FFFFFF, Bytes({0xFB, 0xBF, 0xBF, 0xBF, 0xBF})},
      {0x4000000, Bytes({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80})},
      {0x7FFFFFFF, Bytes({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF})},
  };
  for (const auto& [cp, utf8] : forms) EXPECT_EQ(stream.Encode(cp), utf8);
}

TEST(TUTF16BEToUTF8Stream, WritesEachPieceAtOnce) {
  TStringStream target;
  TUTF16BEToUTF8Stream stream(&target);
  const std::u16string first = u"\uFEFFab";
  const std::u16string second = u"\u00E9";
  EXPECT_EQ(stream.Write(first.data(), 6), 6);
  EXPECT_EQ(stream.ConvertedCount(), 2);
  EXPECT_EQ(target.DataString(), "ab");
  EXPECT_EQ(stream.Write(second.data(), 2), 2);
  EXPECT_EQ(stream.ConvertedCount(), 2);
  EXPECT_EQ(target.DataString(), "ab\xC3\xA9");
  EXPECT_EQ(stream.Write(second.data(), 0), 0);
  EXPECT_EQ(stream.ConvertedCount(), 0);
  EXPECT_EQ(stream.Write(second.data(), -2), -2);  // nothing to convert, nothing read
  EXPECT_EQ(target.DataString(), "ab\xC3\xA9");
}

TEST(TUTF16BEToUTF8Stream, RejectsBadWritesAndKeepsTheTargetClean) {
  EXPECT_EQ(MessageOf([] { TUTF16BEToUTF8Stream stream(nullptr); }), "Must have a target stream");
  EXPECT_THROW(TConversionStream(nullptr), EConversionStream);

  TStringStream target;
  TUTF16BEToUTF8Stream stream(&target);
  const char odd[3] = {'a', 0, 'b'};
  EXPECT_EQ(MessageOf([&] { stream.Write(odd, 3); }), "Odd size not valid for WideString");
  EXPECT_THROW(stream.Write(odd, 3), EStreamError);
  const std::u16string broken = u"abc\xD800";
  EXPECT_THROW(stream.Write(broken.data(), 8), EConvertError);
  EXPECT_EQ(target.DataString(), "");
}

// A target that takes at most limit bytes per write.
class ShortStream : public TStringStream {
 public:
  explicit ShortStream(int64 limit) : FLimit(limit) {}
  int64 Write(const void* buffer, int64 count) override {
    return TStringStream::Write(buffer, std::min(count, FLimit));
  }

 private:
  int64 FLimit;
};

TEST(TUTF16BEToUTF8Stream, ReportsATargetThatTakesTooLittle) {
  ShortStream target(2);
  TUTF16BEToUTF8Stream stream(&target);
  const std::u16string text = u"\u20AC";
  EXPECT_EQ(stream.Write(text.data(), 2), -2);
  EXPECT_THROW(stream.WriteBuffer(text.data(), 2), EWriteError);
}

TEST(TConversionStream, ReadsThroughAndDoesNotSeek) {
  TStringStream target(std::string("\xC3\xA9xyz"));
  TUTF16BEToUTF8Stream stream(&target);
  char buffer[8] = {};
  EXPECT_EQ(stream.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "\xC3\xA9x");
  EXPECT_EQ(stream.ConvertedCount(), 0);
  EXPECT_EQ(stream.Seek(2, soFromBeginning), 0);
  EXPECT_EQ(stream.Read(buffer, 8), 2);
  EXPECT_EQ(std::string(buffer, 2), "yz");

  // The base stream converts nothing: what is written never arrives.
  TStringStream sink;
  TConversionStream plain(&sink);
  EXPECT_EQ(plain.Write("abc", 3), 3);
  EXPECT_EQ(sink.DataString(), "");
}

}  // namespace
