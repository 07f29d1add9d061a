// The document reader's events and its own error codes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "parser_test_support.h"
#include "xml/core/internal/error_codes.h"

using parser_test::RunReader;
using testing::ElementsAre;

namespace {

TEST(DocumentReader, EntityReferencesSplitTextAndCharacterReferencesJoinIt) {
  auto run = RunReader("<p>a &amp; b &#65;&#x41;z</p>");
  EXPECT_TRUE(run.result);
  EXPECT_THAT(run.events, ElementsAre("StartDocument(|)", "Start(p)", "PCDATA(a )",
                                      "EntityRef(amp)", "PCDATA( b AAz)", "End(p)", "EndDocument"));
}

TEST(DocumentReader, BadCharacterReferencesGiveCode44WithTheDigitsAsWritten) {
  struct Case {
    const char* text;
    const char* related;
  };
  for (Case c :
       {Case{"<p>&#X41;</p>", "&#X41;"}, Case{"<p>&#1;</p>", "&#1;"},
        Case{"<p>&#xFFFE;</p>", "&#xFFFE;"}, Case{"<p>&#99999999999;</p>", "&#99999999999;"}}) {
    auto run = RunReader(c.text);
    EXPECT_FALSE(run.result) << c.text;
    ASSERT_FALSE(run.errors.empty()) << c.text;
    EXPECT_EQ(run.errors[0].code, ecInvalidCharacterReference) << c.text;
    EXPECT_EQ(run.errors[0].related, c.related) << c.text;
  }
}

TEST(DocumentReader, TagsAttributesAndEmptyElements) {
  auto run = RunReader("<a z='1' b=\"x>y\"><e/><f  q = '2' /></a  >");
  EXPECT_TRUE(run.result);
  // Attribute lists are sorted by name; ">" inside a quoted value does not end the tag.
  EXPECT_THAT(run.events, ElementsAre("StartDocument(|)", "Start(a b=x>y z=1)", "Start(e)",
                                      "End(e)", "Start(f q=2)", "End(f)", "End(a)", "EndDocument"));
}

// Names of every length around the width the reader looks at at once,
// ended by each kind of white space or by "=".
TEST(DocumentReader, NamesOfEveryLengthEndAtWhiteSpaceOrEquals) {
  for (std::size_t length = 1; length <= 20; ++length) {
    for (const char* space : {" ", "\t", "\n", "\r\n", ""}) {
      std::string element(length, '-');
      element[0] = 'e';
      const std::string attribute(length, 'q');
      std::string text = "<";
      text.append(element).append(*space ? space : " ").append(attribute).append(space);
      text.append("='v'").append(space).append("/>");
      std::string start = "Start(";
      start.append(element).append(" ").append(attribute).append("=v)");
      std::string end = "End(";
      end.append(element).append(")");
      auto run = RunReader(text);
      EXPECT_TRUE(run.result) << text;
      EXPECT_THAT(run.events, ElementsAre("StartDocument(|)", start, end, "EndDocument")) << text;
    }
  }
}

// Values of every length around the width the reader looks at at once,
// holding the other quote.
TEST(DocumentReader, ValuesOfEveryLengthEndAtTheirQuote) {
  for (std::size_t length = 0; length <= 20; ++length) {
    for (const char* quotes : {"'\"", "\"'"}) {
      std::string value(length, 'v');
      if (length > 0) value[length / 2] = quotes[1];
      const std::string q(1, quotes[0]);
      const std::string text = "<e a=" + q + value + q + " b=" + q + "x" + q + "/>";
      auto run = RunReader(text);
      EXPECT_TRUE(run.result) << text;
      EXPECT_THAT(run.events, ElementsAre("StartDocument(|)", "Start(e a=" + value + " b=x)",
                                          "End(e)", "EndDocument"))
          << text;
    }
  }
}

TEST(DocumentReader, StartTagSyntaxErrors) {
  struct Case {
    const char* text;
    int code;
  };
  for (Case c : {Case{"<a b=1/>", 56}, Case{"<a b='1' b='2'/>", 37}, Case{"<a b='1'c='2'/>", 58},
                 Case{"<a b/>", 55}}) {
    auto run = RunReader(c.text);
    EXPECT_FALSE(run.result) << c.text;
    ASSERT_FALSE(run.errors.empty()) << c.text;
    EXPECT_EQ(run.errors[0].code, c.code) << c.text;
  }
}

TEST(DocumentReader, UnfinishedPieceAtTheEndIsCode43WithItsText) {
  auto run = RunReader("<a><b c='1'");
  EXPECT_FALSE(run.result);
  ASSERT_EQ(run.errors.size(), 1u);
  EXPECT_EQ(run.errors[0].code, ecInvalidCharacter);
  EXPECT_EQ(run.errors[0].related, "<b c='1'");
}

TEST(DocumentReader, BareReferenceAtTheEndIsNotAccepted) {
  for (const char* text : {"<a/>&", "<a/>&#", "<a/>&#x4", "<a/>&am"}) {
    auto run = RunReader(text);
    EXPECT_FALSE(run.result) << text;
    ASSERT_FALSE(run.errors.empty()) << text;
    EXPECT_EQ(run.errors[0].code, ecInvalidCharacter) << text;
  }
}

TEST(DocumentReader, EmptyProcessingInstructionOpeningDoesNotCloseItself) {
  auto run = RunReader("<a><?></a>");
  EXPECT_FALSE(run.result);
  ASSERT_FALSE(run.errors.empty());
  EXPECT_EQ(run.errors[0].code, ecInvalidCharacter);
  EXPECT_EQ(run.errors[0].related, "<?></a>");
}

TEST(DocumentReader, PrefixMappingEventsSurroundTheElement) {
  const char* text = "<a xmlns:p='urn:p' xmlns='urn:d' k='v'/>";
  auto withAttrs = RunReader(text, true, false);
  EXPECT_THAT(withAttrs.events,
              ElementsAre("StartDocument(|)", "StartPrefix(p=urn:p)", "StartPrefix(=urn:d)",
                          "Start(a k=v xmlns=urn:d xmlns:p=urn:p)", "End(a)", "EndPrefix()",
                          "EndPrefix(p)", "EndDocument"));
  auto suppressed = RunReader(text, true, true);
  EXPECT_THAT(suppressed.events,
              ElementsAre("StartDocument(|)", "StartPrefix(p=urn:p)", "StartPrefix(=urn:d)",
                          "Start(a k=v)", "End(a)", "EndPrefix()", "EndPrefix(p)", "EndDocument"));
}

TEST(DocumentReader, CommentsProcessingInstructionsAndCData) {
  // White space at the end of a processing instruction is its data's.
  auto run = RunReader("<?pi  some data  ?><a><!-- c - d --><![CDATA[x<y]]]><?t?></a>");
  EXPECT_TRUE(run.result);
  EXPECT_THAT(run.events,
              ElementsAre("StartDocument(|)", "PI(pi|some data  )", "Start(a)", "Comment( c - d )",
                          "CDATA(x<y])", "PI(t|)", "End(a)", "EndDocument"));
}

TEST(DocumentReader, DoctypeIsCollectedWholeAndSplit) {
  auto run =
      RunReader("<!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY e \"]>\"><!-- ] > --><?p ]>?>]><r/>");
  EXPECT_TRUE(run.result);
  ASSERT_GE(run.events.size(), 2u);
  EXPECT_EQ(run.events[1], "Doctype(r||r.dtd|<!ENTITY e \"]>\"><!-- ] > --><?p ]>?>)");
  // A bracket inside the system literal does not open the internal subset.
  auto bracket = RunReader("<!DOCTYPE r SYSTEM \"a[1].dtd\"><r/>");
  ASSERT_GE(bracket.events.size(), 2u);
  EXPECT_EQ(bracket.events[1], "Doctype(r||a[1].dtd|)");
  auto pub = RunReader("<!DOCTYPE r PUBLIC '-//X//EN' 'x.dtd'><r/>");
  ASSERT_GE(pub.events.size(), 2u);
  EXPECT_EQ(pub.events[1], "Doctype(r|-//X//EN|x.dtd|)");
}

TEST(DocumentReader, MalformedDoctypeIsCode68) {
  for (const char* text :
       {"<!DOCTYPE 1r><r/>", "<!DOCTYPE r SYSTEM><r/>",
        "<!DOCTYPE r [ <!ELEMENT r ANY> ] junk><r/>", "<!DOCTYPE r SYSTEM 'a' 'b'><r/>"}) {
    auto run = RunReader(text);
    EXPECT_FALSE(run.result) << text;
    ASSERT_FALSE(run.errors.empty()) << text;
    EXPECT_EQ(run.errors[0].code, ecInvalidDoctypeDeclaration) << text;
  }
}

TEST(DocumentReader, ErrorsCarryTheirPosition) {
  auto run = RunReader("<a>\n  <b x=1/>\n</a>");
  ASSERT_FALSE(run.errors.empty());
  EXPECT_EQ(run.errors[0].code, ecMissingQuotationMarks);
  // At the attribute, not at its tag.
  EXPECT_EQ(run.errors[0].line, 2);
  EXPECT_EQ(run.errors[0].column, 6);
}

// Positions after runs of text and tag characters: tabs (width 1), line
// ends in every form, characters beyond ASCII and beyond the BMP.
TEST(DocumentReader, PositionsFollowEveryCharacterOfARun) {
  struct TCase {
    const char* text;
    int code;
    int line;
    int column;
  };
  for (const TCase& c : {
           TCase{"<a>\tx\x01</a>", 43, 1, 6},
           TCase{"<a>x\r\ny\x01</a>", 43, 2, 2},
           TCase{"<a>x\ry\x01</a>", 43, 2, 2},
           TCase{"<a>\xC3\xA9\xE4\xB8\xAD\x01</a>", 43, 1, 6},
           TCase{"<a>\xF0\x9F\x98\x80\x01</a>", 43, 1, 5},
           TCase{"<a b='\t\r\nx\x01'/>", 43, 2, 2},
           TCase{"<a>\n\t<b\r\n\tx=1/></a>", 56, 3, 2},
           // In tags, outside and inside literals that hold quotes and ">".
           TCase{"<a\x01 b='1'/>", 43, 1, 3},
           TCase{"<a b=\"x\x01\"/>", 43, 1, 8},
           TCase{"<a b='>\"'\t\x02/>", 43, 1, 11},
           TCase{"<a\n b='\n>'\n\x02/>", 43, 4, 1},
       }) {
    auto run = RunReader(c.text);
    ASSERT_FALSE(run.errors.empty()) << c.text;
    EXPECT_EQ(run.errors[0].code, c.code) << c.text;
    EXPECT_EQ(run.errors[0].line, c.line) << c.text;
    EXPECT_EQ(run.errors[0].column, c.column) << c.text;
  }
}

// A tag that a character outside the quick run interrupts (a carriage
// return, a character beyond the BMP) is finished character by character;
// what follows its ">" is text again, not another tag.
TEST(DocumentReader, InterruptedTagsEndAtTheirCloseAndTextFollows) {
  struct TCase {
    const char* text;
    std::vector<std::string> events;
  };
  for (const TCase& c : {
           TCase{"<a \r>b=\"1\">x</a>", {"Start(a)", "PCDATA(b=\"1\">x)", "End(a)"}},
           TCase{"<a><b\r>t</b\r>u<c/></a>",
                 {"Start(a)", "Start(b)", "PCDATA(t)", "End(b)", "PCDATA(u)", "Start(c)", "End(c)",
                  "End(a)"}},
           TCase{"<a b='\xF0\x9F\x98\x80'>t<c/></a>",
                 {"Start(a b=\xF0\x9F\x98\x80)", "PCDATA(t)", "Start(c)", "End(c)", "End(a)"}},
       }) {
    auto run = RunReader(c.text);
    EXPECT_TRUE(run.result) << c.text;
    std::vector<std::string> expected{"StartDocument(|)"};
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    expected.push_back("EndDocument");
    EXPECT_EQ(run.events, expected) << c.text;
  }
}

TEST(DocumentReader, NonXmlCharacterIsCode43) {
  auto run = RunReader(std::string("<a>x\x01y</a>"));
  EXPECT_FALSE(run.result);
  ASSERT_FALSE(run.errors.empty());
  EXPECT_EQ(run.errors[0].code, ecInvalidCharacter);
}

TEST(DocumentReader, InvalidBytesForTheEncodingEndTheScan) {
  auto run = RunReader("<a>\xC0\x80</a>");
  EXPECT_FALSE(run.result);
  ASSERT_FALSE(run.errors.empty());
  EXPECT_EQ(run.errors[0].code, ecInvalidCharacter);
}

// Inside a tag, the record holds the tag as far as it was read.
TEST(DocumentReader, InvalidBytesInATagReportTheTagReadSoFar) {
  for (const auto& [text, related] : {std::pair{"<a b=\"x\xC0\x80y\"/>", "<a b=\"x"},
                                      std::pair{"<a><b>t</b\xC0\x80></a>", "</b"}}) {
    auto run = RunReader(text);
    EXPECT_FALSE(run.result) << text;
    ASSERT_FALSE(run.errors.empty()) << text;
    EXPECT_EQ(run.errors[0].code, ecInvalidCharacter) << text;
    EXPECT_EQ(run.errors[0].related, related) << text;
  }
}

}  // namespace
