// The well-formedness test handler: each failure gives its code, through the
// whole parser chain.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "parser_test_support.h"
#include "xml/core/dom_exception.h"
#include "xml/core/name_value_list.h"
#include "xml/dom/internal/document_type.h"
#include "xml/io/parser/wellformedness_handler.h"

using parser_test::TParserFixture;

namespace {

struct TCase {
  const char* text;
  int code;
  const char* related;  // nullptr: not checked
};

class WellFormedness : public testing::TestWithParam<TCase> {};

TEST_P(WellFormedness, FailureGivesItsCode) {
  TParserFixture f;
  const TCase& c = GetParam();
  EXPECT_EQ(f.Parse(c.text), nullptr) << c.text;
  ASSERT_FALSE(f.errors.empty()) << c.text;
  EXPECT_EQ(f.errors[0].code, c.code) << c.text;
  if (c.related) {
    EXPECT_EQ(f.errors[0].related, c.related) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, WellFormedness,
    testing::Values(
        TCase{"<a/><b/>", 39, "b"}, TCase{"<a><!-- x---></a>", 45, "-"},
        TCase{"<a><!-- x -- y --></a>", 45, "--"}, TCase{"<?XML version='1.0'?><a/>", 48, "XML"},
        TCase{"<a><?xml x?></a>", 48, "xml"}, TCase{"text<a/>", 59, "text"},
        TCase{"&amp;<a/>", 59, "&amp;"}, TCase{"<![CDATA[x]]><a/>", 59, nullptr},
        TCase{"<a b='x&amp'/>", 41, nullptr}, TCase{"<a b='&#xFFFE;'/>", 44, nullptr},
        TCase{"<a b='&1x;'/>", 47, nullptr}, TCase{"<1a/>", 46, "1a"}, TCase{"<a>&1;</a>", 47, "1"},
        TCase{"<a><b></a>", 57, "a"}, TCase{"<a></b>", 57, "b"}, TCase{"<a>", 54, nullptr},
        TCase{"<!-- only -->", 60, nullptr}, TCase{"<a/><!DOCTYPE a>", 64, nullptr},
        TCase{"<!DOCTYPE a><!DOCTYPE a><a/>", 65, nullptr}, TCase{"<a 1b='x'/>", 40, "1b"},
        TCase{"<!ELEMENT><a/>", 46, "!ELEMENT"},
        TCase{"<?xml version='1.0' encoding='ISO-8859-1'?><a>&#xD800;</a>", 44, nullptr},
        TCase{"<?xml encoding='UTF-8'?><a/>", 52, nullptr},
        TCase{"<?xml version='1.0' encoding='x-unknown'?><a/>", 78, nullptr}));

TEST(WellFormednessHandler, WhiteSpaceOutsideTheRootIsAccepted) {
  TParserFixture f;
  TdomDocument* doc = f.Parse(" \n<a/>\n\t ");
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(f.errors.empty());
}

TEST(WellFormednessHandler, SecondTopLevelElementIsFineInAFragment) {
  TParserFixture f;
  TdomDocument* doc = f.impl.createEmptyDocument(u"");
  TdomNode* fragment = doc->createDocumentFragment();
  EXPECT_NO_THROW(f.parser.StringToNode("<a/><b/>text", u"", u"", fragment));
  ASSERT_EQ(fragment->childCount(), 3);
  EXPECT_EQ(f.Write(fragment->firstChild()->nextSibling()), "<b></b>");
}

TEST(WellFormednessHandler, EventsOutsideADocumentAreProgramErrors) {
  TXmlWFTestContentHandler handler;
  std::u16string name = u"a";
  TdomNameValueList list;
  EXPECT_THROW(handler.StartElement(nullptr, nullptr, name, &list), EParserException);
  std::u16string v, e;
  TdomStandalone sd = STANDALONE_UNSPECIFIED;
  EXPECT_TRUE(handler.StartDocument(nullptr, nullptr, v, e, sd));
  EXPECT_THROW(handler.StartDocument(nullptr, nullptr, v, e, sd), EParserException);
  // DTD events never reach a content handler.
  EXPECT_THROW(handler.StartIntDtd(nullptr, nullptr), EParserException);
}

TEST(WellFormednessHandler, DuplicatesInUnsortedListsOfAnyLength) {
  for (int count : {3, 40}) {
    TXmlWFTestContentHandler handler;
    std::u16string v, e;
    TdomStandalone sd = STANDALONE_UNSPECIFIED;
    ASSERT_TRUE(handler.StartDocument(nullptr, nullptr, v, e, sd));
    TdomNameValueList list;
    for (int i = 0; i < count; ++i) {
      list.Add(std::u16string{u'a', char16_t(u'a' + i / 26), char16_t(u'a' + i % 26)}, u"v");
    }
    std::u16string name = u"x";
    EXPECT_TRUE(handler.StartElement(nullptr, nullptr, name, &list)) << count;
    handler.Reset();
    ASSERT_TRUE(handler.StartDocument(nullptr, nullptr, v, e, sd));
    list.Add(u"aab", u"again");
    // Without a reader the fatal code 37 stops at once.
    EXPECT_FALSE(handler.StartElement(nullptr, nullptr, name, &list)) << count;
  }
}

// The handler remembers names that matched; one of the same length and
// ending is still checked on its own, as element and as attribute name.
TEST(WellFormednessHandler, NamesCheckedBeforeStandForThemselvesOnly) {
  TXmlWFTestContentHandler handler;
  std::u16string v, e;
  TdomStandalone sd = STANDALONE_UNSPECIFIED;
  ASSERT_TRUE(handler.StartDocument(nullptr, nullptr, v, e, sd));
  TdomNameValueList list;
  list.Add(u"xab", u"1");
  std::u16string name = u"xab";
  ASSERT_TRUE(handler.StartElement(nullptr, nullptr, name, &list));
  ASSERT_TRUE(handler.StartElement(nullptr, nullptr, name, &list));
  TdomNameValueList bad;
  bad.Add(u"-ab", u"1");
  // Without a reader the fatal codes 46 and 40 stop at once.
  EXPECT_FALSE(handler.StartElement(nullptr, nullptr, name, &bad));
  std::u16string badName = u"-ab";
  EXPECT_FALSE(handler.StartElement(nullptr, nullptr, badName, &list));
}

TEST(WellFormednessHandler, AttributeValueCheck) {
  EXPECT_EQ(TXmlWFTestContentHandler::CheckAttributeValue(u"a &amp; &#65; &#x42;"), 0);
  EXPECT_EQ(TXmlWFTestContentHandler::CheckAttributeValue(u"a<b"), 41);
  EXPECT_EQ(TXmlWFTestContentHandler::CheckAttributeValue(u"a & b"), 41);
  EXPECT_EQ(TXmlWFTestContentHandler::CheckAttributeValue(u"&#xFFFE;"), 44);
  EXPECT_EQ(TXmlWFTestContentHandler::CheckAttributeValue(u"&#X41;"), 44);
  EXPECT_EQ(TXmlWFTestContentHandler::CheckAttributeValue(u"&-x;"), 47);
}

}  // namespace

namespace {

// Text is checked for characters XML allows, in character data, CDATA
// sections, comments and attribute values alike.
struct TCharsCase {
  std::u16string text;
  bool allowed;
};

class WellFormednessChars : public testing::TestWithParam<TCharsCase> {};

TEST_P(WellFormednessChars, TextHoldsOnlyXmlCharacters) {
  const TCharsCase& c = GetParam();
  TXmlWFTestContentHandler handler;
  std::u16string v, e;
  TdomStandalone sd = STANDALONE_UNSPECIFIED;
  ASSERT_TRUE(handler.StartDocument(nullptr, nullptr, v, e, sd));
  std::u16string name = u"r";
  TdomNameValueList list;
  ASSERT_TRUE(handler.StartElement(nullptr, nullptr, name, &list));
  // Without a reader the fatal codes 43 and 41 stop at once.
  std::u16string data = c.text;
  EXPECT_EQ(handler.PCDATA(nullptr, nullptr, data), c.allowed);
  data = c.text;
  EXPECT_EQ(handler.CDATA(nullptr, nullptr, data), c.allowed);
  data = c.text;
  EXPECT_EQ(handler.Comment(nullptr, nullptr, data), c.allowed);
  EXPECT_EQ(TXmlWFTestContentHandler::CheckAttributeValue(c.text), c.allowed ? 0 : 41);
}

// GCC 12 sees an overlap in the inlined string concatenation below in a
// Release build; there is none (a -Wrestrict false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
INSTANTIATE_TEST_SUITE_P(
    Chars, WellFormednessChars,
    testing::Values(TCharsCase{u"plain text\t\n\r", true},
                    TCharsCase{u"\u00E9\u4E2D\uD7FF\uE000\uFFFD", true},
                    TCharsCase{u"pair \U0001F600 end", true}, TCharsCase{u"a\u0001b", false},
                    TCharsCase{u"a\u001Fb", false}, TCharsCase{u"a\uFFFEb", false},
                    TCharsCase{u"a\uFFFF", false}, TCharsCase{std::u16string(1, u'\xD800'), false},
                    TCharsCase{u"x" + std::u16string(1, u'\xDC00') + u"y", false},
                    // Long enough for several units at a time.
                    TCharsCase{u"0123456789\t\n\r\u00E9\U0001F600abcdefghijkl", true},
                    TCharsCase{u"0123456789abcde\u0001fghijkl", false},
                    TCharsCase{u"0123456789abcde\uFFFEfghijkl", false},
                    TCharsCase{u"0123456789abcde" + std::u16string(1, u'\xD800') + u"fghijkl",
                               false}));
#pragma GCC diagnostic pop

}  // namespace
