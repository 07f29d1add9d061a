// Output sources: the bytes of each form, line ends, character references
// for what an encoding cannot hold, and the buffer.

#include <gtest/gtest.h>

#include <string>

#include "base/stream.h"
#include "xml/core/dom_exception.h"
#include "xml/io/sources/output_source.h"

namespace {

using namespace std::string_literals;

enum class TWrite { Raw, Text };

std::string Write(TdomEncodingType encoding, std::u16string_view text, TWrite how = TWrite::Raw,
                  TdomNewLineType newLine = nltCRLF) {
  TStringStream stream;
  {
    TXmlOutputSource out(&stream);
    out.SetEncoding(encoding);
    out.SetNewLine(newLine);
    if (how == TWrite::Raw) {
      out.WriteRaw(text);
    } else {
      out.WriteText(text);
    }
  }
  return stream.DataString();
}

// Writes and returns the message of the EWriteError, and what reached the
// stream before it.
std::string WriteError(TdomEncodingType encoding, std::u16string_view text, TWrite how,
                       std::string* written = nullptr) {
  TStringStream stream;
  std::string message = "no error";
  {
    TXmlOutputSource out(&stream);
    out.SetEncoding(encoding);
    try {
      if (how == TWrite::Raw) {
        out.WriteRaw(text);
      } else {
        out.WriteText(text);
      }
    } catch (const EWriteError& e) {
      message = e.Message();
    }
  }
  if (written) *written = stream.DataString();
  return message;
}

TEST(OutputSourceTest, StartsWithUtf8AndCrLf) {
  TStringStream stream;
  TXmlOutputSource out(&stream);
  EXPECT_EQ(out.Encoding(), etUTF_8);
  EXPECT_EQ(out.NewLine(), nltCRLF);
  EXPECT_THROW(TXmlOutputSource(nullptr), EStreamError);
}

TEST(OutputSourceTest, BytesOfEachForm) {
  struct Case {
    TdomEncodingType encoding;
    std::u16string text;
    TdomNewLineType newLine;
    std::string bytes;
  };
  const Case cases[] = {
      {etUTF_8, u"a\nb", nltCRLF, "a\nb"},
      {etUTF_8, u"\uFEFFé€\U0001F600", nltCRLF, "\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {etWindows_1252, u"a\nb", nltCRLF, "a\r\nb"},
      {etWindows_1252, u"a\nb", ntlCR, "a\rb"},
      {etWindows_1252, u"a\nb", ntlLF, "a\nb"},
      {etWindows_1252, u"€Š", nltCRLF, "\x80\x8A"},
      {etUTF_16LE, u"ab", nltCRLF, std::string("a\0b\0", 4)},
      {etUTF_16BE, u"ab", nltCRLF, std::string("\0a\0b", 4)},
      {etUTF_16BE, u"a\n", ntlCR, std::string("\0a\0\n", 4)},  // line feed unchanged
      {etUTF_16LE, u"\U0001F600", nltCRLF, "\x3D\xD8\x00\xDE"s},
      {etISO_10646_UCS_2, u"é\n", nltCRLF, std::string("\xE9\0\n\0", 4)},
      {etIBM037, u"a\nb", nltCRLF, "\x81\x0D\x25\x82"},  // EBCDIC has its own line feed
      {etKOI8_R, u"Жж", nltCRLF, "\xF6\xD6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Write(c.encoding, c.text, TWrite::Raw, c.newLine), c.bytes)
        << "encoding " << int(c.encoding);
  }
}

TEST(OutputSourceTest, TextWritesCharacterReferencesForWhatTheEncodingLacks) {
  struct Case {
    TdomEncodingType encoding;
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {etIso_8859_1, u"\u20AC", "&#x20AC;"},
      {etIso_8859_1, u"a\U0001F600b", "a&#x1F600;b"},
      {etUS_ASCII, u"é\n", "&#xE9;\r\n"},
      {etIBM037, u"€", "\x50\x7B\xA7\xF2\xF0\xC1\xC3\x5E"},  // the reference in EBCDIC
      {etISO_10646_UCS_2, u"x\U0001F600",
       std::string("x\0&\0#\0x\0"
                   "1\0F\0"
                   "6\0"
                   "0\0"
                   "0\0;\0",
                   20)},
      {etUTF_8, u"\U0001F600", "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Write(c.encoding, c.text, TWrite::Text), c.bytes) << "encoding " << int(c.encoding);
  }
}

TEST(OutputSourceTest, CharactersThatCannotBeWrittenRaiseInvalidCharacter) {
  struct Case {
    TdomEncodingType encoding;
    std::u16string text;
    TWrite how;
  };
  const Case cases[] = {
      {etIso_8859_1, u"\u20AC", TWrite::Raw},
      {etIso_8859_1, u"\U0001F600", TWrite::Raw},
      {etIso_8859_1, u"a\xD800", TWrite::Text},  // high surrogate at the end
      {etIso_8859_1, u"\xDC00", TWrite::Text},
      {etIso_8859_1, u"\xD800x", TWrite::Text},
      {etUTF_8, u"\xDC00", TWrite::Raw},
      {etUTF_8, u"ab\xD800", TWrite::Text},
      {etUTF_16LE, u"\xDC00\xD800", TWrite::Raw},
      {etUTF_16BE, u"a\xD800", TWrite::Text},
      {etISO_10646_UCS_2, u"\U0001F600", TWrite::Raw},
      {etISO_10646_UCS_2, u"\xDBFF", TWrite::Text},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteError(c.encoding, c.text, c.how), "Invalid Character")
        << "encoding " << int(c.encoding);
  }
  // A piece that fails in a Unicode form writes nothing of itself.
  std::string written;
  WriteError(etUTF_8, u"abc\xDC00", TWrite::Raw, &written);
  EXPECT_EQ(written, "");
  WriteError(etISO_10646_UCS_2, u"abc\U0001F600", TWrite::Raw, &written);
  EXPECT_EQ(written, "");
  WriteError(etUTF_16BE, u"abc\xDC00", TWrite::Raw, &written);
  EXPECT_EQ(written, "");
}

TEST(OutputSourceTest, UnknownEncodingIsRefused) {
  TStringStream stream;
  TXmlOutputSource out(&stream);
  out.SetEncoding(etIso_8859_2);
  try {
    out.SetEncoding(etUnknown);
    FAIL() << "no exception";
  } catch (const ENot_Supported_Err& e) {
    EXPECT_STREQ(e.what(), "Encoding not supported error.");
  }
  EXPECT_EQ(out.Encoding(), etIso_8859_2);
}

TEST(OutputSourceTest, EachPieceUsesTheEncodingSetBeforeIt) {
  TStringStream stream;
  {
    TXmlOutputSource out(&stream);
    for (TdomEncodingType encoding : {etWindows_1252, etIBM037, etUTF_8, etWindows_1252}) {
      out.SetEncoding(encoding);
      out.WriteText(u"\u00E9\n\u0160");
    }
  }
  EXPECT_EQ(stream.DataString(),
            "\xE9\r\n\x8A"                              // windows-1252
            "\x51\x0D\x25\x50\x7B\xA7\xF1\xF6\xF0\x5E"  // IBM037: &#x160; in EBCDIC
            "\xC3\xA9\n\xC5\xA0"                        // UTF-8
            "\xE9\r\n\x8A");                            // windows-1252 again
}

TEST(OutputSourceTest, ByteOrderMarks) {
  struct Case {
    TdomEncodingType encoding;
    std::string bytes;
  };
  const Case cases[] = {{etUTF_8, "\xEF\xBB\xBF"},
                        {etUTF_16LE, "\xFF\xFE"},
                        {etUTF_16BE, "\xFE\xFF"},
                        {etISO_10646_UCS_2, "\xFF\xFE"},
                        {etWindows_1252, ""}};
  for (const Case& c : cases) {
    TStringStream stream;
    {
      TXmlOutputSource out(&stream);
      out.SetEncoding(c.encoding);
      out.WriteByteOrderMark();
    }
    EXPECT_EQ(stream.DataString(), c.bytes) << "encoding " << int(c.encoding);
  }
}

TEST(OutputSourceTest, BufferReachesTheStreamInBlocks) {
  TStringStream stream;
  std::u16string big(5000, u'y');
  {
    TXmlOutputSource out(&stream, 1024);
    for (int i = 0; i < 700; ++i) out.WriteRaw(u"x");
    EXPECT_EQ(stream.DataString().size(), 0u);  // still buffered
    out.WriteText(big);
    out.WriteRaw(u"z");
    out.Flush();
    EXPECT_EQ(stream.DataString().size(), 5701u);
    out.WriteRaw(u"!");
  }
  const std::string& bytes = stream.DataString();
  ASSERT_EQ(bytes.size(), 5702u);  // the last byte was flushed on destruction
  EXPECT_EQ(bytes.substr(0, 700), std::string(700, 'x'));
  EXPECT_EQ(bytes.substr(700, 5000), std::string(5000, 'y'));
  EXPECT_EQ(bytes.substr(5700), "z!");
}

TEST(CustomWriterTest, LargeWritesGoStraightToTheStream) {
  TStringStream stream;
  TdomCustomWriter writer(&stream, 64);
  std::string large(200, 'L');
  writer.WriteBytes("ab", 2);
  writer.WriteBytes(large.data(), 200);
  EXPECT_EQ(stream.DataString(), "ab" + large);
  writer.WriteBytes("c", 1);
  writer.Flush();
  EXPECT_EQ(stream.DataString(), "ab" + large + "c");
}

}  // namespace
