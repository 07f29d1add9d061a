// A multilingual fixture written in every encoding the output source can
// write, with and without a byte order mark, read back through an input
// source and written again: the second writing must equal the first byte
// for byte, and the text read must be what was written.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/stream.h"
#include "unicode/charset_lookup.h"
#include "unicode/codecs.h"
#include "unicode/cs_mib.h"
#include "unicode/encoding_registry.h"
#include "xml/io/sources/input_source.h"
#include "xml/io/sources/output_source.h"

namespace {

// Whether a name may stand in an encoding declaration.
bool IsEncName(const std::string& name) {
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
      return false;
  return true;
}

// A name that selects each member in a declaration, from the code: the code
// pages outside the IANA registry by their own names, the others by the first
// registry name (the preferred one first) that resolves to them and can
// stand in a declaration; "" for etUnknown.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> result(kEncodingTypeCount);
    for (int e = 0; e < kEncodingTypeCount; ++e)
      result[e] = CodePageName(static_cast<TdomEncodingType>(e));
    TCSMIB mib;
    for (int i = 0; i < CharsetMibCount(); ++i) {
      mib.SetEnum(CharsetMibAt(i));
      std::vector<std::string> candidates = {mib.GetPreferredMIMEName()};
      for (int n = 0; n < mib.AliasCount(); ++n) candidates.push_back(mib.AliasName(n));
      for (const std::string& name : candidates) {
        const TdomEncodingType e = EncodingTypeOfName(name);
        if (e != etUnknown && result[e].empty() && IsEncName(name)) result[e] = name;
      }
    }
    return result;
  }();
  return names;
}

TEST(EncodingNames, EveryMemberHasOne) {
  for (int e = etUTF_8; e < kEncodingTypeCount; ++e) {
    EXPECT_FALSE(Names()[e].empty()) << e;
    EXPECT_EQ(EncodingTypeOfName(Names()[e]), e) << Names()[e];
  }
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string LoadSample() {
  std::ifstream file(VEK_SOURCE_DIR "/xml/io/testdata/sources/sample.txt", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  TStringStream stream(bytes.str());
  TXmlInputSource source(&stream, u"", u"");
  std::u16string text;
  source.GetContentText(text);
  return text;
}

bool Representable(TdomEncodingType encoding, char32_t code) {
  if (encoding == etUTF_8 || encoding == etUTF_16BE || encoding == etUTF_16LE) return true;
  if (code > 0xFFFF) return false;
  if (encoding == etISO_10646_UCS_2) return true;
  try {
    std::uint8_t byte = EncoderOf(encoding)(code);
    return DecoderOf(encoding)(byte) == code;
  } catch (const EConvertError&) {
    return false;
  }
}

// The characters of the sample the encoding can hold both ways.
std::u16string RepresentablePart(TdomEncodingType encoding, const std::u16string& sample) {
  std::u16string part;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    char32_t code = sample[i];
    std::size_t units = 1;
    if (code >= 0xD800 && code <= 0xDBFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (sample[i + 1] - 0xDC00);
      units = 2;
    }
    if (Representable(encoding, code)) part += sample.substr(i, units);
    i += units - 1;
  }
  return part;
}

std::string WriteDocument(TdomEncodingType encoding, bool byteOrderMark, const std::u16string& name,
                          const std::u16string& content) {
  TStringStream stream;
  {
    TXmlOutputSource out(&stream, 1024);
    out.SetEncoding(encoding);
    if (byteOrderMark) out.WriteByteOrderMark();
    out.WriteRaw(u"<?xml version=\"1.0\" encoding=\"" + name + u"\"?>");
    out.WriteRaw(content);
  }
  return stream.DataString();
}

std::u16string ReadContent(TXmlInputSource& source) {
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
  return text;
}

// Whether the declaration is written with the ASCII bytes, so that it can
// be found before the encoding is known.
bool DeclarationReadable(TdomEncodingType encoding) {
  if (!IsSingleByteEncoding(encoding)) return true;
  for (char c : std::string(
           "<?xml version=\"1.0\" "
           "encoding=\"_-.:\"?>0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
    try {
      if (EncoderOf(encoding)(static_cast<char32_t>(c)) != static_cast<std::uint8_t>(c)) {
        return false;
      }
    } catch (const EConvertError&) {
      return false;
    }
  }
  return true;
}

class EncodingRoundTrip : public testing::TestWithParam<int> {};

TEST_P(EncodingRoundTrip, WritesReadsAndWritesTheSameBytes) {
  const auto encoding = static_cast<TdomEncodingType>(GetParam());
  const std::u16string name = Widen(Names()[encoding]);
  ASSERT_EQ(EncodingTypeOfName(Names()[encoding]), encoding) << Names()[encoding];
  static const std::u16string sample = LoadSample();
  ASSERT_GT(sample.size(), 900u);
  const std::u16string content = RepresentablePart(encoding, sample);
  ASSERT_GT(content.size(), 60u);

  for (bool byteOrderMark : {false, true}) {
    SCOPED_TRACE(byteOrderMark ? "with byte order mark" : "without byte order mark");
    const std::string bytes = WriteDocument(encoding, byteOrderMark, name, content);
    if (!DeclarationReadable(encoding) ||
        (!byteOrderMark && encoding >= etUTF_16BE && encoding <= etISO_10646_UCS_2)) {
      // Nothing tells a reader this encoding; the codec alone must give the
      // text back (EBCDIC pages), or the mark is only a prefix (16-bit forms).
      if (IsSingleByteEncoding(encoding)) {
        std::u16string decoded = DecodeSingleByte(bytes, DecoderOf(encoding));
        std::u16string expected = u"<?xml version=\"1.0\" encoding=\"" + name + u"\"?>";
        for (char16_t unit : content) {
          if (unit == u'\n') expected += u'\r';
          expected += unit;
        }
        EXPECT_EQ(decoded, expected);
      } else {
        EXPECT_EQ(WriteDocument(encoding, true, name, content),
                  (encoding == etUTF_16BE ? "\xFE\xFF" : "\xFF\xFE") + bytes);
      }
      continue;
    }
    TStringStream stream(bytes);
    TXmlInputSource source(&stream, u"", u"");
    EXPECT_EQ(source.Encoding(), encoding);
    EXPECT_EQ(source.DeclarationType(), DT_XML_OR_TEXT_DECLARATION);
    EXPECT_FALSE(source.HasEncodingConflict());
    EXPECT_FALSE(source.HasMalformedDeclaration());
    const std::u16string read = ReadContent(source);
    EXPECT_EQ(read, content);
    EXPECT_EQ(WriteDocument(encoding, byteOrderMark, name, read), bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWritableEncoding, EncodingRoundTrip,
                         testing::Range(static_cast<int>(etUTF_8), kEncodingTypeCount),
                         [](const testing::TestParamInfo<int>& info) {
                           std::string name = Names()[info.param];
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(EncodingRoundTripTest, PlainUtf16TakesTheByteOrderOfTheMark) {
  const std::u16string content = u"<a>é\U0001F600</a>";
  for (TdomEncodingType encoding : {etUTF_16LE, etUTF_16BE}) {
    const std::string bytes = WriteDocument(encoding, true, u"UTF-16", content);
    TStringStream stream(bytes);
    TXmlInputSource source(&stream, u"", u"");
    EXPECT_EQ(source.Encoding(), encoding);
    EXPECT_FALSE(source.HasEncodingConflict());
    std::u16string whole;
    source.GetContentText(whole);
    EXPECT_EQ(whole, content);
    EXPECT_EQ(ReadContent(source), content);
  }
}

}  // namespace
