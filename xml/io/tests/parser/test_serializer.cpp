// The serializer and the stream builder: declarations, escaping, encodings,
// byte order marks and line ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/stream.h"
#include "parser_test_support.h"
#include "xml/core/dom_exception.h"
#include "xml/core/internal/error_codes.h"
#include "xml/dom/character_data.h"
#include "xml/dom/element.h"

using parser_test::TParserFixture;

namespace {

class Serializer : public testing::Test {
 protected:
  void SetUp() override {
    doc = f.impl.createDocument(u"doc", nullptr);
    doc->setXmlVersion(u"1.0");
    root = doc->documentElement();
  }
  TParserFixture f;
  TdomDocument* doc = nullptr;
  TdomElement* root = nullptr;
};

TEST_F(Serializer, DeclarationNamesTheChosenEncodingAndOnlyUtf8MarkIsOptional) {
  EXPECT_EQ(f.Write(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<doc></doc>");
  f.writer.SetUseByteOrderMark(true);
  EXPECT_EQ(f.Write(doc), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<doc></doc>");
  doc->setXmlStandalone(STANDALONE_NO);
  f.writer.SetUseByteOrderMark(false);
  EXPECT_EQ(f.Write(doc, u""), "<?xml version=\"1.0\" standalone=\"no\"?>\n<doc></doc>");
}

TEST_F(Serializer, WideStringBeginsWithByteOrderMarkAndNamesItsForm) {
  std::u16string out;
  ASSERT_TRUE(f.writer.DomToWideString(doc, out));
  EXPECT_EQ(out, u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>\n<doc></doc>");
  // What is written reads back as the same document.
  TdomDocument* again = f.parser.WideStringToDocument(out);
  EXPECT_EQ(f.Write(again->documentElement()), "<doc></doc>");

  TdomNode* text = doc->createTextNode(u"a<b");
  ASSERT_TRUE(f.writer.DomToWideString(text, out));
  EXPECT_EQ(out, u"\uFEFFa&lt;b");
}

TEST_F(Serializer, TextEscaping) {
  root->appendChild(doc->createTextNode(u"\r&<>\"'"));
  EXPECT_EQ(f.Write(root), "<doc>&#xD;&amp;&lt;&gt;\"'</doc>");
}

TEST_F(Serializer, CharactersOutsideTheCodePage) {
  root->appendChild(doc->createTextNode(u"\u20AC\u00E9"));
  EXPECT_EQ(f.Write(root, u"ISO-8859-1"), "<doc>&#x20AC;\xE9</doc>");
  TdomElement* piName = doc->createElement(u"x\u03C0");
  root->appendChild(piName);
  std::string out;
  EXPECT_FALSE(f.writer.DomToString(piName, u"ISO-8859-1", out));
  EXPECT_EQ(f.FirstCode(), ecInvalidCharacter);
}

TEST_F(Serializer, LineFeedsBecomeTheNewLineOnlyInSingleByteEncodings) {
  root->appendChild(doc->createTextNode(u"a\nb"));
  EXPECT_EQ(f.Write(root, u"windows-1252"), "<doc>a\r\nb</doc>");
  EXPECT_EQ(f.Write(root, u"UTF-8"), "<doc>a\nb</doc>");
  f.writer.SetNewLine(ntlLF);
  EXPECT_EQ(f.Write(root, u"windows-1252"), "<doc>a\nb</doc>");
}

TEST_F(Serializer, SixteenBitFormsAreRefusedForEightBitStrings) {
  std::string out;
  for (const char16_t* name : {u"UTF-16", u"UTF-16LE", u"ISO-10646-UCS-2"}) {
    try {
      f.writer.DomToString(doc, name, out);
      FAIL();
    } catch (const ENot_Supported_Err& e) {
      EXPECT_STREQ(e.what(), "Encoding not supported error.");
    }
  }
  EXPECT_THROW(f.writer.DomToString(doc, u"no-such-charset", out), ENot_Supported_Err);
}

TEST_F(Serializer, MissingArgumentsRaiseInOrder) {
  TDomToXmlParser bare;
  std::string out;
  try {
    bare.DomToString(doc, u"UTF-8", out);
    FAIL();
  } catch (const EAccessViolation& e) {
    EXPECT_STREQ(e.what(), "DOMImplementation not specified.");
  }
  try {
    f.writer.DomToStream(doc, u"UTF-8", nullptr);
    FAIL();
  } catch (const EAccessViolation& e) {
    EXPECT_STREQ(e.what(), "Destination stream not specified.");
  }
  try {
    f.writer.DomToString(nullptr, u"UTF-8", out);
    FAIL();
  } catch (const EAccessViolation& e) {
    EXPECT_STREQ(e.what(), "Source node not specified.");
  }
}

// A medium that takes nothing, like a full disk.
class TFullStream : public TStream {
 public:
  int64 Read(void*, int64) override { return 0; }
  int64 Write(const void*, int64) override { return 0; }
  int64 Seek(int64, TSeekOrigin) override { return 0; }
};

TEST_F(Serializer, AStreamThatRefusesBytesGivesFalseAndCode43) {
  TFullStream full;
  EXPECT_FALSE(f.writer.DomToStream(doc, u"UTF-8", &full));
  EXPECT_EQ(f.FirstCode(), ecInvalidCharacter);
}

TEST_F(Serializer, StrictCheckingReportsTreeFaults) {
  root->appendChild(doc->createComment(u"a--b"));
  EXPECT_FALSE(f.writer.StrictErrorChecking());
  EXPECT_EQ(f.Write(root), "<doc><!--a--b--></doc>");
  f.writer.SetStrictErrorChecking(true);
  EXPECT_TRUE(f.writer.StrictErrorChecking());
  std::string out;
  EXPECT_FALSE(f.writer.DomToString(root, u"UTF-8", out));
  EXPECT_EQ(f.FirstCode(), ecInvalidComment);
}

TEST_F(Serializer, AttributeLiteralsKeepTheirValue) {
  TdomDocument* parsed = f.Parse("<a x='say \"hi\"' y=\"it's\" z='&amp;&#65;'/>");
  ASSERT_NE(parsed, nullptr);
  std::string out = f.Write(parsed->documentElement());
  EXPECT_EQ(out, "<a x='say \"hi\"' y=\"it's\" z=\"&amp;&#65;\"></a>");
  TdomDocument* again = f.Parse(out);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(f.Write(again->documentElement()), out);
}

TEST_F(Serializer, DoctypeProcessingInstructionsAndEntityReferences) {
  TdomDocument* parsed =
      f.Parse("<!DOCTYPE a PUBLIC \"-//P//EN\" \"a.dtd\" [<!ENTITY e 'x'>]><?go now?><a>&e;</a>");
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(f.Write(parsed),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE a  PUBLIC \"-//P//EN\" \"a.dtd\" [<!ENTITY e 'x'>]><?go now?><a>&e;</a>");
}

}  // namespace
