// The parser tested three ways: every truncated prefix of a document fails
// with an error record; every fixture encoding round-trips into every other
// byte for byte; and a folder of cases with input and expected output.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/stream.h"
#include "parser_test_support.h"

using parser_test::TParserFixture;

namespace {

const std::filesystem::path kTestData =
    std::filesystem::path(VEK_SOURCE_DIR) / "xml/io/testdata/parser";

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ParserTruncation, EveryPrefixOfADocumentFails) {
  const std::string documents[] = {
      "<?xml version='1.0' encoding='UTF-8' standalone='no'?>"
      "<!DOCTYPE a SYSTEM 'a.dtd' [<!ELEMENT a ANY><!-- ] -->]>"
      "<a b='1' c=\"&amp;\"><!-- c --><?p d?><![CDATA[x]]>t&amp;&#65;&#x42;<e/></a>",
      "<p:a xmlns:p='urn:p'>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</p:a>",
  };
  for (const std::string& text : documents) {
    TParserFixture whole;
    ASSERT_NE(whole.Parse(text), nullptr) << text;
    for (std::size_t n = 1; n < text.size(); ++n) {
      TParserFixture f;
      std::string prefix = text.substr(0, n);
      EXPECT_EQ(f.Parse(prefix), nullptr) << prefix;
      EXPECT_FALSE(f.errors.empty()) << prefix;
    }
  }
}

// The fixture in each encoding; the declaration names the encoding as the
// serializer is asked to write it.
struct TEncodingFixture {
  const char* file;
  const char16_t* name;
};
const TEncodingFixture kEncodings[] = {
    {"utf-8.xml", u"UTF-8"},
    {"utf-16.xml", u"UTF-16"},
    {"utf-16le.xml", u"UTF-16LE"},
    {"iso-8859-1.xml", u"ISO-8859-1"},
    {"iso-8859-15.xml", u"ISO-8859-15"},
    {"windows-1252.xml", u"windows-1252"},
    {"us-ascii.xml", u"US-ASCII"},
};

TEST(ParserEncodings, EveryFixtureRoundTripsIntoEveryOtherByteForByte) {
  for (const auto& from : kEncodings) {
    TParserFixture f;
    TStringStream input(ReadFile(kTestData / "encodings" / from.file));
    TdomDocument* doc = nullptr;
    ASSERT_NO_THROW(doc = f.parser.StreamToDocument(&input)) << from.file;
    for (const auto& to : kEncodings) {
      TStringStream output;
      ASSERT_TRUE(f.writer.DomToStream(doc, to.name, &output)) << from.file << " -> " << to.file;
      EXPECT_EQ(output.DataString(), ReadFile(kTestData / "encodings" / to.file))
          << from.file << " -> " << to.file;
    }
  }
}

TEST(ParserCases, FolderOfInputsAndExpectedOutputs) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kTestData / "cases")) {
    if (entry.path().extension() != ".xml") continue;
    ++count;
    std::string name = entry.path().stem().string();
    std::string expected =
        ReadFile(std::filesystem::path(entry.path()).replace_extension(".expected"));
    TParserFixture f;
    TdomDocument* doc = f.Parse(ReadFile(entry.path()));
    if (expected.rfind("error ", 0) == 0) {
      EXPECT_EQ(doc, nullptr) << name;
      ASSERT_FALSE(f.errors.empty()) << name;
      const auto& e = f.errors.front();
      EXPECT_EQ("error " + std::to_string(e.code) + " " + std::to_string(e.line) + ":" +
                    std::to_string(e.column),
                expected)
          << name;
    } else {
      ASSERT_NE(doc, nullptr) << name << ": " << (f.errors.empty() ? 0 : f.errors[0].code);
      EXPECT_EQ(f.Write(doc), expected) << name;
    }
  }
  EXPECT_GT(count, 0);
}

}  // namespace
