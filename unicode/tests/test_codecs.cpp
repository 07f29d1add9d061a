#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/exception.h"
#include "unicode/codecs.h"

namespace {

constexpr int kNone = -1;  // undefined byte, or code point that cannot be written

int Decode(TdomEncodingType encoding, int byte) {
  try {
    return DecoderOf(encoding)(static_cast<std::uint8_t>(byte));
  } catch (const EConvertError&) {
    return kNone;
  }
}

int Encode(TdomEncodingType encoding, char32_t codePoint) {
  try {
    return EncoderOf(encoding)(codePoint);
  } catch (const EConvertError&) {
    return kNone;
  }
}

template <typename F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const EConvertError& e) {
    return e.what();
  }
  return "(no error)";
}

struct CodecNames {
  TdomEncodingType encoding;
  const char* decoderName;
  const char* encoderName;
};

constexpr CodecNames kCodecs[] = {
    {etUS_ASCII, "US-ASCII", "US-ASCII"},
    {etIso_8859_1, "ISO-8859-1", "ISO-8859-1"},
    {etIso_8859_2, "ISO-8859-2", "ISO-8859-2"},
    {etIso_8859_3, "ISO-8859-3", "ISO-8859-3"},
    {etIso_8859_4, "ISO-8859-4", "ISO-8859-4"},
    {etIso_8859_5, "ISO-8859-5", "ISO-8859-5"},
    {etIso_8859_6, "ISO-8859-6", "ISO-8859-6"},
    {etIso_8859_7, "ISO-8859-7", "ISO-8859-7"},
    {etIso_8859_8, "ISO-8859-8", "ISO-8859-8"},
    {etIso_8859_9, "ISO-8859-9", "ISO-8859-9"},
    {etIso_8859_10, "ISO-8859-10", "ISO-8859-10"},
    {etIso_8859_13, "ISO-8859-13", "ISO-8859-13"},
    {etIso_8859_14, "ISO-8859-14", "ISO-8859-14"},
    {etIso_8859_15, "ISO-8859-15", "ISO-8859-15"},
    {etKOI8_R, "KOI8-R", "KOI8-R"},
    {etJIS_X0201, "JIS_X0201", "JIS_X0201"},
    {etNextStep, "NextStep", "NextStep"},
    {etCp10000_MacRoman, "cp10000_MacRoman", "cp10000_MacRoman"},
    {etCp10006_MacGreek, "cp10006_MacGreek", "cp10006_MacGreek"},
    {etCp10007_MacCyrillic, "cp10007_MacCyrillic", "cp10007_MacCyrillic"},
    {etCp10029_MacLatin2, "cp10029_MacLatin2", "cp10029_MacLatin2"},
    {etCp10079_MacIcelandic, "cp10079_MacIcelandic", "cp10079_MacIcelandic"},
    {etCp10081_MacTurkish, "cp10081_MacTurkish", "cp10081_MacTurkish"},
    {etIBM037, "cp037", "cp037"},
    {etIBM424, "cp424", "cp424"},
    {etIBM437, "cp437", "cp437"},
    {etDOS_437, "cp437_DOSLatinUS", "cp437_DOSLatinUS"},
    {etIBM500, "cp500", "cp500"},
    {etDOS_737, "cp737_DOSGreek", "cp737_DOSGreek"},
    {etDOS_775, "cp775_DOSBaltRim", "cp775_DOSBaltRim"},
    {etIBM850, "cp850", "cp850"},
    {etDOS_850, "cp850_DOSLatin1", "cp850_DOSLatin1"},
    {etIBM852, "cp852", "cp852"},
    {etDOS_852, "cp852_DOSLatin2", "cp852_DOSLatin2"},
    {etIBM855, "cp855", "cp855"},
    {etDOS_855, "cp855_DOSCyrillic", "cp855_DOSCyrillic"},
    {etPC_856, "cp856_Hebrew_PC", "cp856_Hebrew_PC"},
    {etIBM857, "cp857", "cp857"},
    {etDOS_857, "cp857_DOSTurkish", "cp857_DOSTurkish"},
    {etIBM860, "cp860", "cp860"},
    {etDOS_860, "cp860_DOSPortuguese", "cp860_DOSPortuguese"},
    {etIBM861, "cp861", "cp861"},
    {etDOS_861, "cp861_DOSIcelandic", "cp861_DOSIcelandic"},
    {etIBM862, "cp862", "cp862"},
    {etDOS_862, "cp862_DOSHebrew", "cp862_DOSHebrew"},
    {etIBM863, "cp863", "cp863"},
    {etDOS_863, "cp863_DOSCanadaF", "cp863_DOSCanadaF"},
    {etIBM864, "cp864", "cp864"},
    {etDOS_864, "cp864_DOSArabic", "cp864_DOSArabic"},
    {etIBM865, "cp865", "cp865"},
    {etDOS_865, "cp865_DOSNordic", "cp865_DOSNordic"},
    {etIBM866, "cp866", "cp866"},
    {etDOS_866, "cp866_DOSCyrillicRussian", "cp866_DOSCyrillicRussian"},
    {etIBM869, "cp869", "cp869"},
    {etDOS_869, "cp869_DOSGreek2", "cp869_DOSGreek2"},
    {etCp874, "Windows-874", "Windows-874"},
    {etCp875, "Windows-875", "Windows-875"},
    {etCp1006, "cp1006", "cp1006"},
    {etIBM1026, "cp1026", "cp1026"},
    {etWindows_1250, "Windows-1250", "Windows-1250"},
    {etWindows_1251, "cp1251", "Windows-1251"},
    {etWindows_1252, "Windows-1252", "Windows-1252"},
    {etWindows_1253, "Windows-1253", "Windows-1253"},
    {etWindows_1254, "Windows-1254", "Windows-1254"},
    {etWindows_1255, "Windows-1255", "Windows-1255"},
    {etWindows_1256, "Windows-1256", "Windows-1256"},
    {etWindows_1257, "Windows-1257", "Windows-1257"},
    {etWindows_1258, "Windows-1258", "Windows-1258"},
};
static_assert(std::size(kCodecs) == 68);

// Bytes that decode to a code point the encoder writes as another byte.
struct Alias {
  TdomEncodingType encoding;
  int byte;
  int writtenAs;
};
constexpr Alias kAliases[] = {
    {etNextStep, 0xFF, 0xFE}, {etCp875, 0xDC, 0x3F}, {etCp875, 0xE1, 0x3F}, {etCp875, 0xEC, 0x3F},
    {etCp875, 0xED, 0x3F},    {etCp875, 0xFC, 0x3F}, {etCp875, 0xFD, 0x3F}, {etCp1006, 0xB2, 0xB1},
};

// Bytes that can be read but whose code points are never written.
constexpr std::pair<TdomEncodingType, int> kReadOnly[] = {
    {etIso_8859_7, 0xA4}, {etIso_8859_7, 0xA5}, {etIso_8859_7, 0xAA}, {etIso_8859_7, 0xAE}};

TEST(SingleByteCodecs, OnlyCodePagesHaveCodecs) {
  for (TdomEncodingType e : {etUnknown, etUTF_8, etUTF_16BE, etUTF_16LE, etISO_10646_UCS_2}) {
    EXPECT_EQ(DecoderOf(e), nullptr);
    EXPECT_EQ(EncoderOf(e), nullptr);
    EXPECT_EQ(DecodeTableOf(e), nullptr);
    EXPECT_EQ(TryEncodeSingleByte(e, 'a'), -1);
  }
  for (int e = etUS_ASCII; e <= etWindows_1258; ++e) {
    const auto encoding = static_cast<TdomEncodingType>(e);
    ASSERT_NE(DecoderOf(encoding), nullptr);
    ASSERT_NE(EncoderOf(encoding), nullptr);
    EXPECT_EQ(DecoderOf(encoding), DecoderOf(encoding));
    EXPECT_EQ(kCodecs[e - etUS_ASCII].encoding, encoding);
  }
}

// Every defined byte of every code page comes back as itself (or as the byte
// chosen for its code point); undefined bytes and every code point outside
// the code page raise with the code page's message.
TEST(SingleByteCodecs, EveryDefinedByteRoundTripsAndTheRestRaise) {
  std::set<char32_t> candidates = {0xFFFD, 0xFFFE, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF, 0x110000};
  for (char32_t cp = 0; cp < 0x300; ++cp) candidates.insert(cp);
  for (const CodecNames& codec : kCodecs) {
    for (int b = 0; b < 256; ++b) {
      const int unit = Decode(codec.encoding, b);
      if (unit != kNone) candidates.insert(static_cast<char32_t>(unit));
    }
  }
  for (const CodecNames& codec : kCodecs) {
    SCOPED_TRACE(codec.decoderName);
    const TSingleByteDecoder decode = DecoderOf(codec.encoding);
    const TSingleByteEncoder encode = EncoderOf(codec.encoding);
    std::set<char32_t> written;
    for (int b = 0; b < 256; ++b) {
      const int unit = Decode(codec.encoding, b);
      if (unit == kNone) {
        EXPECT_EQ(DecodeTableOf(codec.encoding)[b], kUndefinedByte);
        EXPECT_EQ(MessageOf([&] { decode(static_cast<std::uint8_t>(b)); }),
                  std::string("Invalid ") + codec.decoderName + " sequence of code point " +
                      std::to_string(b));
        continue;
      }
      EXPECT_EQ(DecodeTableOf(codec.encoding)[b], unit);
      bool readOnly = false;
      for (auto [e, byte] : kReadOnly) readOnly |= e == codec.encoding && byte == b;
      int expected = b;
      for (const Alias& a : kAliases) {
        if (a.encoding == codec.encoding && a.byte == b) expected = a.writtenAs;
      }
      if (readOnly) continue;
      EXPECT_EQ(Encode(codec.encoding, static_cast<char32_t>(unit)), expected) << "byte " << b;
      EXPECT_EQ(TryEncodeSingleByte(codec.encoding, static_cast<char32_t>(unit)), expected);
      written.insert(static_cast<char32_t>(unit));
    }
    for (char32_t cp : candidates) {
      if (written.count(cp) != 0) continue;
      EXPECT_EQ(TryEncodeSingleByte(codec.encoding, cp), -1);
      EXPECT_EQ(MessageOf([&] { encode(cp); }), std::string("Invalid ") + codec.encoderName +
                                                    " sequence of Unicode code point " +
                                                    std::to_string(static_cast<unsigned>(cp)))
          << "U+" << std::hex << static_cast<unsigned>(cp);
    }
  }
}

struct ByteCase {
  TdomEncodingType encoding;
  int byte;
  int unit;  // kNone: undefined
};

// Where the code pages differ from the published tables, and a known
// character of each base table so that a page wired to the wrong table shows.
TEST(SingleByteCodecs, DecodersFollowTheirTables) {
  const ByteCase cases[] = {
      {etUS_ASCII, 0x7F, 0x7F},
      {etUS_ASCII, 0x80, kNone},
      {etIso_8859_1, 0xE9, 0xE9},
      {etIso_8859_1, 0x85, 0x85},
      {etIso_8859_2, 0xA1, 0x0104},
      {etIso_8859_3, 0xA1, 0x0126},
      {etIso_8859_3, 0xA5, kNone},
      {etIso_8859_4, 0xA2, 0x0138},
      {etIso_8859_5, 0xB0, 0x0410},
      {etIso_8859_6, 0xC1, 0x0621},
      {etIso_8859_6, 0xA1, kNone},
      {etIso_8859_7, 0xA4, 0x0374},
      {etIso_8859_7, 0xA5, 0x0375},
      {etIso_8859_7, 0xAA, 0x037A},
      {etIso_8859_7, 0xAE, 0x037E},
      {etIso_8859_7, 0xC1, 0x0391},
      {etIso_8859_7, 0xD2, kNone},
      {etIso_8859_8, 0xAF, 0x203E},
      {etIso_8859_8, 0xE0, 0x05D0},
      {etIso_8859_8, 0xFD, kNone},
      {etIso_8859_8, 0xFE, kNone},
      {etIso_8859_9, 0xD0, 0x011E},
      {etIso_8859_10, 0xA1, 0x0104},
      {etIso_8859_13, 0xA1, 0x201D},
      {etIso_8859_14, 0xA1, 0x1E02},
      {etIso_8859_15, 0xA4, 0x20AC},
      {etIso_8859_15, 0xA6, 0x0160},
      {etKOI8_R, 0xC1, 0x0430},
      {etKOI8_R, 0x80, 0x2500},
      {etJIS_X0201, 0x0A, kNone},
      {etJIS_X0201, 0x1F, kNone},
      {etJIS_X0201, 0x20, 0x20},
      {etJIS_X0201, 0x5C, 0x00A5},
      {etJIS_X0201, 0x7E, 0x203E},
      {etJIS_X0201, 0x7F, kNone},
      {etJIS_X0201, 0xA0, kNone},
      {etJIS_X0201, 0xA1, 0xFF61},
      {etJIS_X0201, 0xDF, 0xFF9F},
      {etJIS_X0201, 0xE0, kNone},
      {etNextStep, 0x80, 0x00A0},
      {etNextStep, 0xA4, 0x2044},
      {etNextStep, 0xFD, 0x00FF},
      {etNextStep, 0xFE, 0xFFFD},
      {etNextStep, 0xFF, 0xFFFD},
      {etCp10000_MacRoman, 0x80, 0x00C4},
      {etCp10000_MacRoman, 0xBD, 0x2126},
      {etCp10000_MacRoman, 0xDB, 0x00A4},
      {etCp10000_MacRoman, 0xF0, kNone},
      {etCp10079_MacIcelandic, 0xA0, 0x00DD},
      {etCp10079_MacIcelandic, 0xBD, 0x2126},
      {etCp10079_MacIcelandic, 0xDB, 0x00A4},
      {etCp10079_MacIcelandic, 0xF0, kNone},
      {etCp10006_MacGreek, 0x9C, 0x00AD},
      {etCp10006_MacGreek, 0xAF, 0x0387},
      {etCp10006_MacGreek, 0xFF, kNone},
      {etCp10006_MacGreek, 0xA1, 0x0393},
      {etCp10007_MacCyrillic, 0xA2, 0x00A2},
      {etCp10007_MacCyrillic, 0xB6, 0x2202},
      {etCp10007_MacCyrillic, 0xFF, 0x00A4},
      {etCp10007_MacCyrillic, 0x80, 0x0410},
      {etCp10029_MacLatin2, 0x81, 0x0100},
      {etCp10081_MacTurkish, 0xBD, 0x2126},
      {etCp10081_MacTurkish, 0xF0, kNone},
      {etCp10081_MacTurkish, 0xF5, kNone},
      {etCp10081_MacTurkish, 0xDA, 0x011E},
      {etIBM037, 0xC1, 'A'},
      {etIBM037, 0x40, ' '},
      {etIBM037, 0xBA, '['},
      {etIBM500, 0x4A, '['},
      {etIBM1026, 0x48, '{'},
      {etIBM424, 0x41, 0x05D0},
      {etCp875, 0x41, 0x0391},
      {etCp875, 0x3F, 0x1A},
      {etCp875, 0xDC, 0x1A},
      {etCp875, 0xE1, 0x1A},
      {etCp875, 0xEC, 0x1A},
      {etCp875, 0xED, 0x1A},
      {etCp875, 0xFC, 0x1A},
      {etCp875, 0xFD, 0x1A},
      {etPC_856, 0x80, 0x05D0},
      {etCp1006, 0xB1, 0xFE8E},
      {etCp1006, 0xB2, 0xFE8E},
      {etDOS_437, 0x1A, 0x1A},
      {etDOS_437, 0x1C, 0x1C},
      {etDOS_437, 0x7F, 0x7F},
      {etDOS_437, 0x80, 0x00C7},
      {etDOS_737, 0x80, 0x0391},
      {etDOS_775, 0x80, 0x0106},
      {etDOS_850, 0x9B, 0x00F8},
      {etDOS_852, 0x85, 0x016F},
      {etDOS_852, 0xAA, 0x00AC},
      {etDOS_855, 0x80, 0x0452},
      {etDOS_857, 0x8D, 0x0131},
      {etDOS_860, 0x84, 0x00E3},
      {etDOS_861, 0x8B, 0x00D0},
      {etDOS_862, 0x80, 0x05D0},
      {etDOS_863, 0x84, 0x00C2},
      {etDOS_864, 0x25, 0x066A},
      {etDOS_864, 0x9B, 0x9B},
      {etDOS_864, 0x9C, 0x9C},
      {etDOS_864, 0x9F, 0x9F},
      {etDOS_864, 0xA6, 0xF8BE},
      {etDOS_864, 0xA7, 0xF8BF},
      {etDOS_864, 0xFF, kNone},
      {etDOS_864, 0xD7, 0xFEC1},
      {etDOS_865, 0x9D, 0x00D8},
      {etDOS_866, 0x80, 0x0410},
      {etDOS_869, 0x88, 0x00B7},
      {etDOS_869, 0xEF, 0x0384},
      {etDOS_869, 0x80, kNone},
      {etIBM852, 0xAA, kNone},
      {etIBM852, 0x85, 0x016F},
      {etIBM864, 0x9F, 0x200C},
      {etIBM864, 0xD7, 0xFEC3},
      {etIBM864, 0xD8, 0xFEC7},
      {etIBM864, 0xF1, 0xFE7C},
      {etIBM864, 0x9B, kNone},
      {etIBM864, 0xA6, kNone},
      {etIBM869, 0x88, 0x0387},
      {etIBM869, 0xEF, 0x00B4},
      {etCp874, 0xA1, 0x0E01},
      {etCp874, 0x80, 0x20AC},
      {etWindows_1250, 0x8A, 0x0160},
      {etWindows_1251, 0xC0, 0x0410},
      {etWindows_1251, 0x98, kNone},
      {etWindows_1252, 0x80, 0x20AC},
      {etWindows_1252, 0x81, kNone},
      {etWindows_1253, 0xC1, 0x0391},
      {etWindows_1254, 0xD0, 0x011E},
      {etWindows_1255, 0xE0, 0x05D0},
      {etWindows_1256, 0xC1, 0x0621},
      {etWindows_1257, 0xC0, 0x0104},
      {etWindows_1258, 0xC3, 0x0102},
  };
  for (const ByteCase& c : cases) {
    EXPECT_EQ(Decode(c.encoding, c.byte), c.unit)
        << kCodecs[c.encoding - etUS_ASCII].decoderName << " byte " << std::hex << c.byte;
  }
  // The thirteen IBM members exchange three control characters of the DOS tables.
  for (TdomEncodingType e : {etIBM437, etIBM850, etIBM852, etIBM855, etIBM857, etIBM860, etIBM861,
                             etIBM862, etIBM863, etIBM864, etIBM865, etIBM866, etIBM869}) {
    EXPECT_EQ(Decode(e, 0x1A), 0x1C);
    EXPECT_EQ(Decode(e, 0x1C), 0x7F);
    EXPECT_EQ(Decode(e, 0x7F), 0x1A);
    EXPECT_EQ(Encode(e, 'A'), 0x41);
  }
}

struct CodePointCase {
  TdomEncodingType encoding;
  char32_t codePoint;
  int byte;  // kNone: cannot be written
};

TEST(SingleByteCodecs, EncodersFollowTheirTables) {
  const CodePointCase cases[] = {
      {etUS_ASCII, 0x7F, 0x7F},        {etUS_ASCII, 0xE9, kNone},
      {etIso_8859_1, 0xFF, 0xFF},      {etIso_8859_1, 0x100, kNone},
      {etIso_8859_2, 0xE9, 0xE9},      {etIso_8859_15, 0x20AC, 0xA4},
      {etIso_8859_15, 0xA4, kNone},    {etIso_8859_7, 0x0374, kNone},
      {etIso_8859_7, 0x0375, kNone},   {etIso_8859_7, 0x037A, kNone},
      {etIso_8859_7, 0x037E, kNone},   {etIso_8859_7, 0x20AC, kNone},
      {etIso_8859_7, 0x20AF, kNone},   {etIso_8859_7, 0x0391, 0xC1},
      {etIso_8859_8, 0x203E, 0xAF},    {etIso_8859_8, 0x00AF, kNone},
      {etIso_8859_8, 0x200E, kNone},   {etJIS_X0201, 0x00A5, 0x5C},
      {etJIS_X0201, 0x005C, kNone},    {etJIS_X0201, 0x007E, kNone},
      {etJIS_X0201, 0x000A, kNone},    {etJIS_X0201, 0xFF61, 0xA1},
      {etNextStep, 0xFFFD, 0xFE},      {etCp875, 0x1A, 0x3F},
      {etCp1006, 0xFE8E, 0xB1},        {etIBM437, 0x1A, 0x7F},
      {etIBM437, 0x1C, 0x1A},          {etIBM437, 0x7F, 0x1C},
      {etDOS_437, 0x1A, 0x1A},         {etDOS_864, 0x25, kNone},
      {etDOS_864, 0x066A, 0x25},       {etWindows_1252, 0x20AC, 0x80},
      {etWindows_1252, 0x0081, kNone}, {etWindows_1251, 0x0410, 0xC0},
      {etIBM037, 'A', 0xC1},
  };
  for (const CodePointCase& c : cases) {
    EXPECT_EQ(Encode(c.encoding, c.codePoint), c.byte)
        << kCodecs[c.encoding - etUS_ASCII].encoderName << " U+" << std::hex
        << static_cast<unsigned>(c.codePoint);
  }
}

TEST(SingleByteCodecs, MessagesNameTheCodePageAndTheValue) {
  EXPECT_EQ(MessageOf([] { DecoderOf(etUS_ASCII)(0x80); }),
            "Invalid US-ASCII sequence of code point 128");
  EXPECT_EQ(MessageOf([] { EncoderOf(etUS_ASCII)(0xE9); }),
            "Invalid US-ASCII sequence of Unicode code point 233");
  EXPECT_EQ(MessageOf([] { EncoderOf(etIso_8859_1)(0x100); }),
            "Invalid ISO-8859-1 sequence of Unicode code point 256");
  EXPECT_EQ(MessageOf([] { DecoderOf(etWindows_1252)(0x81); }),
            "Invalid Windows-1252 sequence of code point 129");
  EXPECT_EQ(MessageOf([] { DecoderOf(etWindows_1251)(0x98); }),
            "Invalid cp1251 sequence of code point 152");
  EXPECT_EQ(MessageOf([] { EncoderOf(etWindows_1251)(0x20AC + 1); }),
            "Invalid Windows-1251 sequence of Unicode code point 8365");
  EXPECT_EQ(MessageOf([] { DecoderOf(etJIS_X0201)(0x0A); }),
            "Invalid JIS_X0201 sequence of code point 10");
}

TEST(SingleByteStrings, ConvertWithByteOrderMarks) {
  const TSingleByteEncoder ascii = EncoderOf(etUS_ASCII);
  EXPECT_EQ(EncodeSingleByte(u"\uFEFFab", ascii), "ab");
  EXPECT_EQ(EncodeSingleByte(u"\uFFFE\u4100\u4200", ascii), "AB");
  // Only a leading mark is taken as one.
  EXPECT_THROW(EncodeSingleByte(u"a\uFEFF", EncoderOf(etIso_8859_1)), EConvertError);
  EXPECT_EQ(EncodeSingleByte(u"", ascii), "");
  EXPECT_EQ(EncodeSingleByte(u"\uFEFF", ascii), "");
  EXPECT_THROW(EncodeSingleByte(u"a\u00E9", ascii), EConvertError);

  EXPECT_EQ(Latin1ToWide("\xE9"), u"\u00E9");
  EXPECT_EQ(Latin1ToWide(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
  EXPECT_EQ(DecodeSingleByte("\xFF\xFE"
                             "a",
                             DecoderOf(etIso_8859_1)),
            u"\u00FF\u00FEa");
  EXPECT_EQ(DecodeSingleByte("\xC1\xC2", DecoderOf(etKOI8_R)), u"\u0430\u0431");
  EXPECT_THROW(DecodeSingleByte("a\x80", DecoderOf(etUS_ASCII)), EConvertError);
  // Any decoder function serves, not only the code pages' own.
  const TSingleByteDecoder shifted = [](std::uint8_t b) { return static_cast<char16_t>(b + 1); };
  EXPECT_EQ(DecodeSingleByte("ab", shifted), u"bc");

  EXPECT_EQ(WideToASCII(u"http://x/a"), "http://x/a");
  EXPECT_THROW(WideToASCII(u"\u00E9"), EConvertError);
  EXPECT_EQ(WideToLatin1(u"Caf\u00E9"), "Caf\xE9");
  EXPECT_THROW(WideToLatin1(u"\u20AC"), EConvertError);
}

}  // namespace

TEST(UTF8ToWide, DecodesWellFormedTextAndReplacesWhatItCannotUse) {
  const struct {
    std::string_view bytes;
    std::u16string expected;
  } cases[] = {
      {"Gallia", u"Gallia"},
      {"\xCE\xBC\xE1\xBF\x86\xCE\xBD\xCE\xB9\xCE\xBD", u"μῆνιν"},
      {"\xF0\x90\x85\x83", u"\U00010143"},  // beyond the BMP: a surrogate pair
      {"a\xFF"
       "b",
       u"a\uFFFD"
       "b"},                                    // no lead byte
      {"\xCE", u"\uFFFD"},                      // cut short
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(UTF8ToWide(c.bytes), c.expected) << c.bytes;
}
