// Input sources: encoding detection from the byte order mark and the
// declaration, decoding and its errors, line ends and positions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/stream.h"
#include "unicode/codecs.h"
#include "xml/io/sources/input_source.h"

namespace {

using namespace std::string_literals;

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (char16_t unit : text) {
    char high = static_cast<char>(unit >> 8);
    char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

const std::string kBomUtf8 = "\xEF\xBB\xBF";
const std::string kBomLE = "\xFF\xFE";
const std::string kBomBE = "\xFE\xFF";

// Every character with line ends normalized.
std::u16string ReadChars(TXmlInputSource& source) {
  std::u16string text;
  std::int32_t code;
  while (source.NextChar(code)) {
    if (code > 0xFFFF) {
      text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      text += static_cast<char16_t>(code);
    }
  }
  EXPECT_EQ(code, -1);
  return text;
}

// The message of the decoding error that reading the whole input raises.
std::string DecodingError(const std::string& bytes) {
  TStringStream stream(bytes);
  TXmlInputSource source(&stream, u"", u"");
  try {
    ReadChars(source);
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "no error";
}

TEST(InputSourceTest, NullStreamIsRefused) {
  try {
    TXmlInputSource source(nullptr, u"", u"");
    FAIL() << "no exception";
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.what(), "Stream not specified.");
  }
}

struct DetectionCase {
  const char* name;
  std::string bytes;
  TdomDeclarationType declaration;
  TdomEncodingType encoding;
  bool malformed;
  bool conflict;
  const char16_t* version;
  const char16_t* encodingName;
  TdomStandalone standalone;
  const char16_t* content;  // the characters after the declaration
};

TEST(InputSourceTest, DetectsEncodingAndDeclaration) {
  const char16_t* decl16 = u"<?xml version='1.0' encoding='UTF-16'?><a/>";
  auto le = [](std::u16string_view text) { return kBomLE + Utf16Bytes(text, false); };
  auto be = [](std::u16string_view text) { return kBomBE + Utf16Bytes(text, true); };
  const DetectionCase cases[] = {
      {"empty", "", DT_NO_DECLARATION, etUTF_8, false, false, u"", u"", STANDALONE_UNSPECIFIED,
       u""},
      {"one byte", "<", DT_NO_DECLARATION, etUTF_8, false, false, u"", u"", STANDALONE_UNSPECIFIED,
       u"<"},
      {"no declaration", "<a>\xC3\xA9</a>", DT_NO_DECLARATION, etUTF_8, false, false, u"", u"",
       STANDALONE_UNSPECIFIED, u"<a>é</a>"},
      {"utf-8 mark only", kBomUtf8 + "<a/>", DT_NO_DECLARATION, etUTF_8, false, false, u"", u"",
       STANDALONE_UNSPECIFIED, u"<a/>"},
      {"utf-8 mark and declaration", kBomUtf8 + "<?xml version='1.0'?><a/>", DT_XML_DECLARATION,
       etUTF_8, false, false, u"1.0", u"", STANDALONE_UNSPECIFIED, u"<a/>"},
      {"incomplete utf-8 mark", "\xEF\xBB<a/>", DT_NO_DECLARATION, etUTF_8, true, false, u"", u"",
       STANDALONE_UNSPECIFIED, nullptr},
      {"utf-16 little endian", le(decl16), DT_XML_OR_TEXT_DECLARATION, etUTF_16LE, false, false,
       u"1.0", u"UTF-16", STANDALONE_UNSPECIFIED, u"<a/>"},
      {"utf-16 big endian", be(decl16), DT_XML_OR_TEXT_DECLARATION, etUTF_16BE, false, false,
       u"1.0", u"UTF-16", STANDALONE_UNSPECIFIED, u"<a/>"},
      {"utf-16le after FF FE", le(u"<?xml version='1.0' encoding='UTF-16LE'?>é"),
       DT_XML_OR_TEXT_DECLARATION, etUTF_16LE, false, false, u"1.0", u"UTF-16LE",
       STANDALONE_UNSPECIFIED, u"é"},
      {"utf-16be after FE FF", be(u"<?xml version='1.0' encoding='utf-16be'?>é"),
       DT_XML_OR_TEXT_DECLARATION, etUTF_16BE, false, false, u"1.0", u"utf-16be",
       STANDALONE_UNSPECIFIED, u"é"},
      {"ucs-2 after FF FE", le(u"<?xml version='1.0' encoding='ISO-10646-UCS-2'?>x"),
       DT_XML_OR_TEXT_DECLARATION, etISO_10646_UCS_2, false, false, u"1.0", u"ISO-10646-UCS-2",
       STANDALONE_UNSPECIFIED, u"x"},
      {"utf-16be after FF FE", le(u"<?xml version='1.0' encoding='UTF-16BE'?>"),
       DT_XML_OR_TEXT_DECLARATION, etUTF_16BE, false, true, u"1.0", u"UTF-16BE",
       STANDALONE_UNSPECIFIED, nullptr},
      {"utf-16le after FE FF", be(u"<?xml version='1.0' encoding='UTF-16LE'?>"),
       DT_XML_OR_TEXT_DECLARATION, etUTF_16LE, false, true, u"1.0", u"UTF-16LE",
       STANDALONE_UNSPECIFIED, nullptr},
      {"utf-8 after FF FE", le(u"<?xml version='1.0' encoding='UTF-8'?>"),
       DT_XML_OR_TEXT_DECLARATION, etUTF_8, false, true, u"1.0", u"UTF-8", STANDALONE_UNSPECIFIED,
       nullptr},
      {"latin-1 after utf-8 mark", kBomUtf8 + "<?xml version='1.0' encoding='ISO-8859-1'?>",
       DT_XML_OR_TEXT_DECLARATION, etIso_8859_1, false, true, u"1.0", u"ISO-8859-1",
       STANDALONE_UNSPECIFIED, nullptr},
      {"declared latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\xE9\xFF",
       DT_XML_OR_TEXT_DECLARATION, etIso_8859_1, false, false, u"1.0", u"ISO-8859-1",
       STANDALONE_UNSPECIFIED, u"éÿ"},
      {"standalone yes", "<?xml version='1.0' encoding='latin1' standalone='yes'?>\xE9",
       DT_XML_DECLARATION, etIso_8859_1, false, false, u"1.0", u"latin1", STANDALONE_YES, u"é"},
      {"standalone no", "<?xml version='1.0' standalone=\"no\" ?>", DT_XML_DECLARATION, etUTF_8,
       false, false, u"1.0", u"", STANDALONE_NO, u""},
      {"spaces around equals", "<?xml version = \"1.0-a_b:c\"\tencoding =\n'UTF-8' ?>x",
       DT_XML_OR_TEXT_DECLARATION, etUTF_8, false, false, u"1.0-a_b:c", u"UTF-8",
       STANDALONE_UNSPECIFIED, u"x"},
      {"line ends inside", "<?xml\r\nversion='1.0'\rencoding='UTF-8'\n?>x",
       DT_XML_OR_TEXT_DECLARATION, etUTF_8, false, false, u"1.0", u"UTF-8", STANDALONE_UNSPECIFIED,
       u"x"},
      {"text declaration", "<?xml encoding='UTF-8'?><!ENTITY a 'b'>", DT_TEXT_DECLARATION, etUTF_8,
       false, false, u"", u"UTF-8", STANDALONE_UNSPECIFIED, u"<!ENTITY a 'b'>"},
      {"unknown encoding", "<?xml version='1.0' encoding='x-unknown'?>", DT_XML_OR_TEXT_DECLARATION,
       etUTF_8, false, true, u"1.0", u"x-unknown", STANDALONE_UNSPECIFIED, u""},
      {"stylesheet instruction first", "<?xml-stylesheet href='s.css'?><a/>", DT_NO_DECLARATION,
       etUTF_8, false, false, u"", u"", STANDALONE_UNSPECIFIED,
       u"<?xml-stylesheet href='s.css'?><a/>"},
      {"upper case is no declaration", "<?XML version='1.0'?>", DT_NO_DECLARATION, etUTF_8, false,
       false, u"", u"", STANDALONE_UNSPECIFIED, u"<?XML version='1.0'?>"},
  };
  for (const DetectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    TStringStream stream(c.bytes);
    TXmlInputSource source(&stream, u"pub", u"sys");
    EXPECT_EQ(source.DeclarationType(), c.declaration);
    EXPECT_EQ(source.Encoding(), c.encoding);
    EXPECT_EQ(source.HasMalformedDeclaration(), c.malformed);
    EXPECT_EQ(source.HasEncodingConflict(), c.conflict);
    EXPECT_EQ(source.Version(), c.version);
    EXPECT_EQ(source.EncodingName(), c.encodingName);
    EXPECT_EQ(source.Standalone(), c.standalone);
    if (c.content) {
      EXPECT_EQ(ReadChars(source), c.content);
    }
  }
}

TEST(InputSourceTest, MalformedDeclarationsRestartAfterTheMark) {
  const std::string cases[] = {
      "<?xml encoding='UTF-8' standalone='no'?>",  // standalone in a text declaration
      "<?xml ?>",
      "<?xml",
      "<?xml version='1.0'",
      "<?xml version=''?>",
      "<?xml version='1.0\"?>",
      "<?xml version='1.0' standalone='maybe'?>",
      "<?xml version='1.0' encoding='8bit'?>",
      "<?xml version='1.0'?",
      "<?xml version='1.0' junk='1'?>",
      "<?xml version='1\xFF'?>",  // bytes that do not decode
      // Pseudo-attributes are apart by white space, also from "<?xml".
      "<?xmlversion='1.0'?>",
      "<?xml version='1.0'encoding='UTF-8'?>",
      "<?xml version='1.0'standalone='yes'?>",
      "<?xml version='1.0' encoding='UTF-8'standalone='yes'?>",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    TStringStream stream(kBomUtf8 + bytes + "<a/>");
    TXmlInputSource source(&stream, u"", u"");
    EXPECT_TRUE(source.HasMalformedDeclaration());
    EXPECT_EQ(source.ContentStart(), 3);
    EXPECT_EQ(source.Encoding(), etUTF_8);
    std::int32_t first;
    ASSERT_TRUE(source.NextChar(first));
    EXPECT_EQ(first, '<');
  }
}

TEST(InputSourceTest, ContentStartsAfterTheDeclaration) {
  TStringStream stream(kBomUtf8 + "<?xml version='1.0'?>\n<a/>");
  TXmlInputSource source(&stream, u"", u"");
  EXPECT_EQ(source.ContentStart(), 3 + 21);
  EXPECT_EQ(source.Position(), 3 + 21);
  std::u16string content;
  source.GetContentText(content);
  EXPECT_EQ(content, u"\n<a/>");
}

TEST(InputSourceTest, LineEndsBecomeOneLineFeed) {
  TStringStream stream("a\r\nb\rc\nd\r\r\ne\n\rf\r");
  TXmlInputSource source(&stream, u"", u"");
  EXPECT_EQ(ReadChars(source), u"a\nb\nc\nd\n\ne\n\nf\n");
  EXPECT_EQ(source.Locator()->EndLine(), 9);
}

TEST(InputSourceTest, LocatorCountsLinesAndColumns) {
  TStringStream stream("ab\r\n\tc\rd");
  TXmlInputSource source(&stream, u"", u"doc.xml", 4096, 4);
  TdomInputSourceLocator* at = source.Locator();
  EXPECT_EQ(at->Uri(), u"doc.xml");
  EXPECT_EQ(at->EndLine(), 1);
  EXPECT_EQ(at->EndColumn(), 0);
  struct Step {
    int code, line, column;
    std::int64_t byte;
  };
  const Step steps[] = {{'a', 1, 1, 1}, {'b', 1, 2, 2},  {'\n', 2, 0, 4}, {'\t', 2, 4, 5},
                        {'c', 2, 5, 6}, {'\n', 3, 0, 7}, {'d', 3, 1, 8}};
  for (const Step& step : steps) {
    std::int32_t code;
    ASSERT_TRUE(source.NextChar(code));
    EXPECT_EQ(code, step.code);
    EXPECT_EQ(at->EndLine(), step.line);
    EXPECT_EQ(at->EndColumn(), step.column);
    EXPECT_EQ(at->ByteNumber(), step.byte);
    if (code == 'c') at->MarkStart();
  }
  EXPECT_EQ(at->StartLine(), 2);
  EXPECT_EQ(at->StartColumn(), 5);
}

TEST(InputSourceTest, ByteNumberFollowsMultiByteCharacters) {
  // a, é (2 bytes), € (3), U+1F600 (4), CR LF
  TStringStream stream("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\nz");
  TXmlInputSource source(&stream, u"", u"");
  const std::int64_t after[] = {1, 3, 6, 10, 12, 13};
  for (std::int64_t expected : after) {
    std::int32_t code;
    ASSERT_TRUE(source.NextChar(code));
    EXPECT_EQ(source.Locator()->ByteNumber(), expected);
  }
}

TEST(InputSourceTest, DecodingErrorsNameTheBytePosition) {
  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"a\xC0\x80", "Invalid UTF-8 sequence at position 2"},  // overlong
      {"\x80", "Invalid UTF-8 sequence at position 0"},       // lone continuation byte
      {"ab\xC3"
       "A",
       "Invalid UTF-8 sequence at position 3"},
      {"a\xE2\x82", "Invalid UTF-8 sequence at position 3"},  // input ends inside
      {"\xE0\x80\x80", "Invalid UTF-8 sequence at position 2"},
      {"\xED\xA0\x80", "Invalid UTF-8 sequence at position 2"},      // a surrogate
      {"\xF4\x90\x80\x80", "Invalid UTF-8 sequence at position 3"},  // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", "Invalid UTF-8 sequence at position 4"},
      {"\xFE", "Invalid UTF-8 sequence at position 0"},
      {"\xFF\xFE"
       "a\x00\x00\xDC"s,
       "Invalid UTF-16LE sequence at position 5"},
      {"\xFF\xFE\x00\xD8"
       "a\x00"s,
       "Invalid UTF-16LE sequence at position 5"},
      {"\xFF\xFE\x00\xD8"s, "Invalid UTF-16LE sequence at position 4"},
      {"\xFF\xFE"
       "a",
       "Invalid UTF-16LE sequence at position 3"},
      {"\xFE\xFF\xDC\x00"s, "Invalid UTF-16BE sequence at position 3"},
      {"<?xml version='1.0' encoding='windows-1252'?>\x81",
       "Invalid Windows-1252 sequence of code point 129"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodingError(c.bytes), c.message) << c.message;
  }
  std::string ucs2 =
      kBomLE + Utf16Bytes(u"<?xml version='1.0' encoding='ISO-10646-UCS-2'?>", false);
  EXPECT_EQ(DecodingError(ucs2 + "\x3D\xD8\x00\xDE"s),
            "Invalid ISO-10646-UCS-2 encoding at position " + std::to_string(ucs2.size() + 1));
}

TEST(InputSourceTest, CharactersBeforeABadByteAreDelivered) {
  std::string bytes(5000, 'a');
  bytes += "\xFF";
  TStringStream stream(bytes);
  TXmlInputSource source(&stream, u"", u"");
  std::int32_t code;
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(source.NextChar(code));
  try {
    source.NextChar(code);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Invalid UTF-8 sequence at position 5000");
  }
  EXPECT_THROW(source.NextChar(code), EConvertError);  // stays failed, never loops
}

TEST(InputSourceTest, SequencesAcrossBlockBoundaries) {
  // Multi-byte characters, surrogate pairs and CR LF at every offset
  // around the block size.
  const std::string unit = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n";
  const std::u16string expected = u"aé€\U0001F600\n";
  for (int shift = 0; shift < 13; ++shift) {
    std::string bytes(static_cast<std::size_t>(shift), 'x');
    std::u16string text(static_cast<std::size_t>(shift), u'x');
    while (bytes.size() < 3 * 4096) {
      bytes += unit;
      text += expected;
    }
    for (bool bigEndian : {false, true}) {
      std::string utf16 = (bigEndian ? kBomBE : kBomLE) + Utf16Bytes(text, bigEndian);
      TStringStream stream16(utf16);
      TXmlInputSource source16(&stream16, u"", u"");
      EXPECT_EQ(ReadChars(source16), text);
    }
    TStringStream stream(bytes);
    TXmlInputSource source(&stream, u"", u"");
    ASSERT_EQ(ReadChars(source), text) << "shift " << shift;
    EXPECT_EQ(source.Position(), static_cast<std::int64_t>(bytes.size()));
  }
}

// ASCII is decoded many bytes at a time: runs of every length up to a few
// such steps, each ended by a character of another length, and a bad byte
// after each run.
TEST(InputSourceTest, AsciiRunsOfEveryLengthBetweenOtherCharacters) {
  const std::pair<const char*, std::u16string_view> others[] = {
      {"\xC3\xA9", u"\u00E9"}, {"\xE2\x82\xAC", u"\u20AC"}, {"\xF0\x9F\x98\x80", u"\U0001F600"}};
  std::string bytes;
  std::u16string text;
  for (std::size_t length = 0; length <= 40; ++length) {
    const auto& other = others[length % std::size(others)];
    const char letter = static_cast<char>('a' + length % 26);
    bytes += std::string(length, letter) + other.first;
    text += std::u16string(length, static_cast<char16_t>(letter)) + std::u16string(other.second);
    const std::string bad = std::string(length, letter) + "\xFF";
    EXPECT_EQ(DecodingError(bad), "Invalid UTF-8 sequence at position " + std::to_string(length));
  }
  TStringStream stream(bytes);
  TXmlInputSource source(&stream, u"", u"");
  EXPECT_EQ(ReadChars(source), text);
}

TEST(InputSourceTest, CarriageReturnAtTheEndOfABlock) {
  for (std::size_t length = 4090; length < 4112; ++length) {
    std::string bytes(length, 'a');
    bytes += "\r\nb\r";
    TStringStream stream(bytes);
    TXmlInputSource source(&stream, u"", u"", 1024);
    std::u16string text = ReadChars(source);
    ASSERT_EQ(text.size(), length + 3) << length;
    EXPECT_EQ(text.substr(length - 1), u"a\nb\n");
    EXPECT_EQ(source.Locator()->EndLine(), 3);
  }
}

TEST(InputSourceTest, NextCodePointKeepsLineEnds) {
  TStringStream stream("a\r\n\xF0\x9F\x98\x80");
  TXmlInputSource source(&stream, u"", u"");
  std::vector<std::int32_t> codes;
  std::int32_t code;
  while (source.NextCodePoint(code)) codes.push_back(code);
  EXPECT_EQ(codes, (std::vector<std::int32_t>{'a', 0x0D, 0x0A, 0x1F600}));
  EXPECT_EQ(source.Locator()->EndColumn(), 0);  // the locator did not move
}

TEST(InputSourceTest, ContentTextLeavesTheReadingPosition) {
  TStringStream stream("<?xml version='1.0' encoding='ISO-8859-1'?>\xE9t\r\xE9");
  TXmlInputSource source(&stream, u"", u"");
  std::int32_t code;
  ASSERT_TRUE(source.NextChar(code));
  EXPECT_EQ(code, 0xE9);
  std::u16string content;
  source.GetContentText(content);
  EXPECT_EQ(content, u"ét\ré");
  EXPECT_EQ(ReadChars(source), u"t\né");

  TStringStream bad("ok\xC3");
  TXmlInputSource failing(&bad, u"", u"");
  try {
    failing.GetContentText(content);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Invalid character code error.");
  }
  EXPECT_TRUE(failing.NextChar(code));
  EXPECT_EQ(code, 'o');
}

TEST(InputSourceTest, StreamIsLeftAtTheFirstUnreadCharacter) {
  TStringStream stream("abcdef");
  {
    TXmlInputSource source(&stream, u"", u"");
    std::int32_t code;
    source.NextChar(code);
    source.NextChar(code);
  }
  EXPECT_EQ(stream.Position(), 2);
}

TEST(InputSourceTest, PositionsAreOffsetsInTheStream) {
  TStringStream stream("junk" + kBomUtf8 + "<?xml version='1.0'?>ab");
  stream.SetPosition(4);
  TXmlInputSource source(&stream, u"", u"");
  EXPECT_EQ(source.DeclarationType(), DT_XML_DECLARATION);
  EXPECT_EQ(source.ContentStart(), 4 + 3 + 21);
  std::int32_t code;
  ASSERT_TRUE(source.NextChar(code));
  EXPECT_EQ(code, 'a');
  EXPECT_EQ(source.Locator()->ByteNumber(), 29);
  std::u16string content;
  source.GetContentText(content);
  EXPECT_EQ(content, u"ab");
}

TEST(CustomReaderTest, BuffersSmallReadsAndPassesLargeOnes) {
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i % 251);
  TStringStream stream(bytes);
  TdomCustomReader reader(&stream, 1024);
  std::uint8_t small[3];
  ASSERT_TRUE(reader.ReadBytes(small, 3));
  EXPECT_EQ(small[2], 2);
  EXPECT_EQ(reader.Position(), 3);
  EXPECT_EQ(stream.Position(), 1024);  // one buffer-full was read
  std::vector<std::uint8_t> large(2000);
  ASSERT_TRUE(reader.ReadBytes(large.data(), 2000));
  EXPECT_EQ(large[0], 3);
  EXPECT_EQ(reader.Position(), 2003);
  reader.DiscardBuffer();
  EXPECT_EQ(stream.Position(), 2003);
  std::vector<std::uint8_t> rest(1000);
  EXPECT_FALSE(reader.ReadBytes(rest.data(), 1000));  // only 997 left
  reader.SetPosition(10);
  ASSERT_TRUE(reader.ReadBytes(small, 1));
  EXPECT_EQ(small[0], 10);
}

}  // namespace

namespace {

TEST(InputSourceTest, EveryTruncatedPrefixDecodesOrFailsAtTheEnd) {
  const std::u16string text = u"<?xml version='1.0'?><a>é€\U0001F600</a>";
  const std::string utf8 = WideToUTF8(text);
  const std::string forms[] = {utf8, kBomUtf8 + utf8, kBomLE + Utf16Bytes(text, false),
                               kBomBE + Utf16Bytes(text, true)};
  for (const std::string& bytes : forms) {
    // One byte of a 16-bit mark is a bad UTF-8 byte, not a truncation.
    const std::size_t first = bytes[0] == '\xFF' || bytes[0] == '\xFE' ? 2 : 0;
    for (std::size_t length = first; length <= bytes.size(); ++length) {
      SCOPED_TRACE(length);
      TStringStream stream(bytes.substr(0, length));
      TXmlInputSource source(&stream, u"", u"");
      try {
        // A prefix of the text, or of the content once the declaration is whole.
        std::u16string read = ReadChars(source);
        const std::u16string_view whole(text);
        EXPECT_TRUE(whole.starts_with(read) || whole.substr(21).starts_with(read));
      } catch (const EConvertError& e) {
        // Only an unfinished last character fails, and at the end.
        std::string message = e.Message();
        EXPECT_EQ(message.substr(message.rfind(' ') + 1), std::to_string(length));
      }
    }
  }
}

TEST(InputSourceTest, ArbitraryBytesNeverCrashOrHang) {
  std::uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245 + 12345;
    return static_cast<char>(seed >> 16);
  };
  const std::string prefixes[] = {"",
                                  kBomUtf8,
                                  kBomLE,
                                  kBomBE,
                                  "<?xml version='1.0' encoding='windows-1253'?>",
                                  "<?xml version='1.0' encoding='ISO-10646-UCS-2'?>"};
  for (const std::string& prefix : prefixes) {
    for (int round = 0; round < 200; ++round) {
      std::string bytes = prefix;
      for (int i = 0; i < 64; ++i) bytes += next();
      TStringStream stream(bytes);
      TXmlInputSource source(&stream, u"", u"");
      std::size_t count = 0;
      try {
        std::int32_t code;
        while (source.NextChar(code)) {
          ASSERT_GE(code, 0);
          ASSERT_LE(code, 0x10FFFF);
          ++count;
        }
      } catch (const EConvertError&) {
      }
      EXPECT_LE(count, bytes.size());
    }
  }
}

}  // namespace

namespace {

TEST(InputSourceTest, Utf8BoundaryValuesDecode) {
  struct Case {
    std::string bytes;
    std::int32_t code;
  };
  const Case cases[] = {{"\x7F", 0x7F},
                        {"\xC2\x80", 0x80},
                        {"\xDF\xBF", 0x7FF},
                        {"\xE0\xA0\x80", 0x800},
                        {"\xED\x9F\xBF", 0xD7FF},
                        {"\xEE\x80\x80", 0xE000},
                        {"\xEF\xBF\xBF", 0xFFFF},
                        {"\xF0\x90\x80\x80", 0x10000},
                        {"\xF4\x8F\xBF\xBF", 0x10FFFF}};
  for (const Case& c : cases) {
    TStringStream stream("x" + c.bytes + "y");
    TXmlInputSource source(&stream, u"", u"");
    std::vector<std::int32_t> codes;
    std::int32_t code;
    while (source.NextCodePoint(code)) codes.push_back(code);
    EXPECT_EQ(codes, (std::vector<std::int32_t>{'x', c.code, 'y'})) << c.code;
  }
}

// Runs of letters of random length up to maxRun, each followed by one of
// pieces, count times, as the bytes of little-endian UTF-16.
template <std::size_t N>
std::string MixedText(const std::u16string (&pieces)[N], int count, unsigned maxRun,
                      unsigned seed) {
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245 + 12345;
    text.append((seed >> 8) % maxRun, u'a' + static_cast<char16_t>(i % 26));
    text += pieces[(seed >> 20) % N];
  }
  return kBomLE + Utf16Bytes(text, false);
}

// The reference the runs are held to: every character NextChar gives, with
// the locator's end after it.
struct TStep {
  std::int32_t code, line, column;
};
std::vector<TStep> ReferenceSteps(const std::string& bytes) {
  std::vector<TStep> steps;
  TStringStream stream(bytes);
  TXmlInputSource source(&stream, u"", u"");
  std::int32_t code;
  while (source.NextChar(code))
    steps.push_back({code, source.Locator()->EndLine(), source.Locator()->EndColumn()});
  return steps;
}

// A plain run takes exactly the characters that NextChar would give up to
// the first stop, control or character beyond the surrogates, and leaves the locator where NextChar
// would: runs of every length around stops of several kinds, with few and with many stops.
TEST(InputSourceTest, PlainRunsStopWhereCharactersNeedTheFullPath) {
  const std::u16string pieces[] = {u"<",      u"&",      u">",          u"\t",     u"\n",
                                   u"|",      u"\"",     u"\u00E9",     u"\u8000", u"\uD7FF",
                                   u"\uE000", u"\uFFFD", u"\U00010000", u"\x01"};
  const std::string bytes = MixedText(pieces, 400, 41, 7);
  const std::vector<TStep> steps = ReferenceSteps(bytes);
  for (const TdomAsciiSet& stops :
       {TdomAsciiSet{'<', '&', '>'}, TdomAsciiSet{}, TdomAsciiSet{'|'},
        TdomAsciiSet{'<', '&', '"', '|'}, TdomAsciiSet{'<', '&', '>', '"', '|'}}) {
    auto needsFullPath = [&](std::int32_t c) {
      return c < 0x80 ? (c < 0x20 && c != 0x09 && c != 0x0A) || stops.Contains(char16_t(c))
                      : c >= 0xD800;
    };
    TStringStream stream(bytes);
    TXmlInputSource source(&stream, u"", u"", 64);
    std::size_t at = 0;
    for (;;) {
      std::u16string run = u"x";
      source.AppendPlainRun(run, stops);
      std::size_t end = at;
      while (end < steps.size() && !needsFullPath(steps[end].code)) ++end;
      ASSERT_EQ(run.size(), 1 + end - at) << at;
      for (std::size_t k = at; k < end; ++k) ASSERT_EQ(run[1 + k - at], steps[k].code) << k;
      if (end > at) {
        EXPECT_EQ(source.Locator()->EndLine(), steps[end - 1].line) << end;
        EXPECT_EQ(source.Locator()->EndColumn(), steps[end - 1].column) << end;
      }
      std::int32_t code;
      if (!source.NextChar(code)) {
        EXPECT_EQ(end, steps.size());
        break;
      }
      ASSERT_LT(end, steps.size());
      EXPECT_EQ(code, steps[end].code) << end;
      at = end + 1;
    }
  }
}

// A markup run takes what NextChar would up to the ">" outside quoted
// literals, following the quotes across blocks; it stops before what needs
// the full path (among them a NUL), inside and outside a literal.
TEST(InputSourceTest, MarkupRunsEndAtTheCloseOutsideLiterals) {
  const std::u16string pieces[] = {
      u">",   u"'",      u"\"",     u"\t",         u"\n",
      u"=",   u"\u00E9", u"\uE000", u"\U00010000", std::u16string(1, u'\0'),
      u"\x01"};
  const std::string bytes = MixedText(pieces, 600, 23, 11);
  const std::vector<TStep> steps = ReferenceSteps(bytes);
  auto needsFullPath = [](std::int32_t c) {
    return c < 0x20 ? c != 0x09 && c != 0x0A : c >= 0xD800;
  };
  TStringStream stream(bytes);
  TXmlInputSource source(&stream, u"", u"", 64);
  std::size_t at = 0;
  char16_t quote = 0;
  int closes = 0;
  while (at < steps.size()) {
    // The reference: the characters the run should take, the quote after them.
    std::size_t end = at;
    char16_t expectedQuote = quote;
    bool closed = false;
    while (end < steps.size() && !needsFullPath(steps[end].code)) {
      const auto c = static_cast<char16_t>(steps[end++].code);
      if (expectedQuote) {
        if (c == expectedQuote) expectedQuote = 0;
      } else if (c == u'"' || c == u'\'') {
        expectedQuote = c;
      } else if (c == u'>') {
        closed = true;
        break;
      }
    }
    std::u16string run = u"x";
    ASSERT_EQ(source.AppendMarkupRun<'>'>(run, quote), closed) << at;
    ASSERT_EQ(run.size(), 1 + end - at) << at;
    for (std::size_t k = at; k < end; ++k) ASSERT_EQ(run[1 + k - at], steps[k].code) << k;
    EXPECT_EQ(quote, expectedQuote) << at;
    if (end > at) {
      EXPECT_EQ(source.Locator()->EndLine(), steps[end - 1].line) << end;
      EXPECT_EQ(source.Locator()->EndColumn(), steps[end - 1].column) << end;
    }
    at = end;
    if (closed) {
      ++closes;
      continue;
    }
    std::int32_t code;
    if (!source.NextChar(code)) break;
    ASSERT_LT(at, steps.size());
    EXPECT_EQ(code, steps[at].code) << at;
    ++at;
  }
  EXPECT_EQ(at, steps.size());
  EXPECT_GT(closes, 20);
}

}  // namespace
