#include <gtest/gtest.h>

#include "base/exception.h"
#include "xml/core/xml_char_refs.h"

namespace {

// Runs f and answers the EConvertError message, or "" when nothing was raised.
template <class F>
std::string ConvertErrorOf(F f) {
  try {
    f();
  } catch (const EConvertError& e) {
    return e.what();
  }
  return "";
}

TEST(XmlCharRefs, CharRefToCodePoint) {
  EXPECT_EQ(CharRefToCodePoint(u"&#65;"), U'A');
  EXPECT_EQ(CharRefToCodePoint(u"&#x1F600;"), U'\U0001F600');
  EXPECT_EQ(CharRefToCodePoint(u"&#xe9;"), U'\u00E9');
  EXPECT_EQ(CharRefToCodePoint(u"&#9;"), U'\t');
  EXPECT_EQ(CharRefToCodePoint(u"&#x10FFFF;"), U'\U0010FFFF');
  EXPECT_EQ(CharRefToString(u"&#x1F600;"), u"\xD83D\xDE00");
  EXPECT_EQ(CharRefToString(u"&#60;"), u"<");
  for (std::u16string_view bad : {u"&#0;", u"&#xD800;", u"&#x110000;", u"&#xFFFE;", u"&#1;",
                                  u"&#99999999999999999999;", u"&#x41", u"&#X41;", u"abc"}) {
    std::string text(bad.begin(), bad.end());
    EXPECT_EQ(ConvertErrorOf([&] { CharRefToCodePoint(bad); }),
              text + " is not a valid XmlCharRef value.");
  }
}

TEST(XmlCharRefs, CodePointToCharRef) {
  EXPECT_EQ(CodePointToCharRef(0xE9), u"&#xE9;");
  EXPECT_EQ(CodePointToCharRef(0x1F600), u"&#x1F600;");
  EXPECT_EQ(CodePointToCharRef(0x26), u"&#x26;");
  EXPECT_EQ(CodePointToCharRef(0), u"&#x0;");
}

TEST(XmlCharRefs, EncodeAndDecodeRoundTrip) {
  EXPECT_EQ(EncodeWithCharRefs(u"a&b", etIso_8859_1), "a&#x26;b");
  EXPECT_EQ(EncodeWithCharRefs(u"\xFEFFz\u00E9\u20AC", etIso_8859_1), "z\xE9&#x20AC;");
  EXPECT_EQ(EncodeWithCharRefs(u"\U0001F600", etIso_8859_1), "&#x1F600;");
  EXPECT_EQ(EncodeWithCharRefs(u"\u00E9", etUS_ASCII), "&#xE9;");
  EXPECT_EQ(EncodeWithCharRefs(u"", etIso_8859_1), "");

  for (std::u16string_view text :
       {std::u16string_view(u"a&b"), std::u16string_view(u"\u00E9\u20AC & \U0001F600 &#x41;"),
        std::u16string_view(u"&amp;&")}) {
    for (TdomEncodingType encoding : {etIso_8859_1, etUS_ASCII, etWindows_1252, etIso_8859_5}) {
      EXPECT_EQ(DecodeWithCharRefs(EncodeWithCharRefs(text, encoding), encoding), text)
          << static_cast<int>(encoding);
    }
  }
}

TEST(XmlCharRefs, DecodeKeepsWhatIsNoReference) {
  EXPECT_EQ(DecodeWithCharRefs("&#65;", etIso_8859_1), u"A");
  EXPECT_EQ(DecodeWithCharRefs("&#x1F600;", etIso_8859_1), u"\U0001F600");
  EXPECT_EQ(DecodeWithCharRefs("&#&#65;&#x4a;", etIso_8859_1), u"&#AJ");
  for (const char* kept :
       {"&#xZZ;", "&#X41;", "&#;", "&#x;", "& #65;", "&#65", "&#x110000;", "a & b", "&"}) {
    std::string bytes(kept);
    EXPECT_EQ(DecodeWithCharRefs(bytes, etIso_8859_1), std::u16string(bytes.begin(), bytes.end()))
        << kept;
  }
  EXPECT_EQ(DecodeWithCharRefs("\xE9", etIso_8859_1), u"\u00E9");
}

TEST(XmlCharRefs, EncodingErrors) {
  EXPECT_EQ(ConvertErrorOf([] { EncodeWithCharRefs(u"a", etUTF_8); }), "Encoding not supported.");
  EXPECT_EQ(ConvertErrorOf([] { DecodeWithCharRefs("a", etUnknown); }), "Encoding not supported.");
  EXPECT_EQ(ConvertErrorOf([] { EncodeWithCharRefs(u"a\xDC00", etIso_8859_1); }),
            "WideString must not start with a UTF-16 low surrogate.");
  EXPECT_EQ(ConvertErrorOf([] { EncodeWithCharRefs(u"a\xD800", etIso_8859_1); }),
            "WideString must not end with a UTF-16 high surrogate.");
  EXPECT_EQ(ConvertErrorOf([] { EncodeWithCharRefs(u"\xD800x", etIso_8859_1); }),
            "WideString contains an UTF-16 high surrogate without its corresponding low "
            "surrogate.");
}

TEST(XmlCharRefs, ExpandCharRefsStrict) {
  EXPECT_EQ(ExpandCharRefsStrict(u"\xFEFF&#65;&amp;&#x1F600;b"),
            u"\xFEFF"
            u"A&amp;\U0001F600b");
  EXPECT_EQ(ExpandCharRefsStrict(u""), u"");
  struct TCase {
    std::u16string_view Text;
    const char* Message;
  } cases[] = {
      {u"a\x01", "WideString contains an invalid character."},
      {u"a & b", "WideString contains an '&' without a ';'."},
      {u"&a b;", "WideString contains an invalid reference &a b;."},
      {u"&#xZ;", "WideString contains an invalid reference &#xZ;."},
      {u"&#0;", "&#0; is not a valid XmlCharRef value."},
      {u"\xDC00", "WideString must not start with a UTF-16 low surrogate."},
      {u"x\xD800", "WideString must not end with a UTF-16 high surrogate."},
      {u"\xD800x",
       "WideString contains an UTF-16 high surrogate without its corresponding low "
       "surrogate."},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ConvertErrorOf([&] { ExpandCharRefsStrict(c.Text); }), c.Message);
  }
}

TEST(AttributeValueToLiteral, EscapesWhatWouldChangeTheValueAndNothingElse) {
  const struct {
    std::u16string_view Value;
    std::u16string_view Literal;
  } cases[] = {
      {u"urn:cts:latinLit:phi0448.phi001:1.1", u"urn:cts:latinLit:phi0448.phi001:1.1"},
      {u"a&b<c", u"a&amp;b&lt;c"},
      {u"\"q\" 'a'", u"&#34;q&#34; &#39;a&#39;"},
      {u"one\ttwo\nthree\r", u"one&#9;two&#10;three&#13;"},
      {u">", u">"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AttributeValueToLiteral(c.Value), c.Literal);
    EXPECT_EQ(AttributeValueNeedsEscape(c.Value), c.Value != c.Literal);
  }
}

}  // namespace
