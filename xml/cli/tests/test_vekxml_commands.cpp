// vekxml wf and cat on real files in a temporary directory.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "xml/cli/tests/vekxml_fixture.h"
#include "xml/cli/vekxml_commands.h"

namespace fs = std::filesystem;

namespace {

using VekXml = VekXmlFixture;

TEST_F(VekXml, WellFormedFilesPrintNothingAndExitZero) {
  std::string a = File("a.xml", "<?xml version='1.0'?>\n<a><b/></a>\n");
  std::string b = File("b.xml", "<b/>");
  EXPECT_EQ(Run({"wf", a, b}), 0);
  EXPECT_EQ(out.str(), "");
}

TEST_F(VekXml, ErrorRecordsArePrintedAsFileLineColumn) {
  std::string good = File("good.xml", "<a/>");
  std::string bad = File("bad.xml", "<a>\n  <1b/>\n</a>");
  EXPECT_EQ(Run({"wf", good, bad}), 1);
  EXPECT_EQ(out.str(), bad + ":2:3: fatal 46: Invalid element name: 1b\n");
}

TEST_F(VekXml, DeclarationProblemsStandAtTheDeclarationAndNameTheEncoding) {
  std::string bad = File("enc.xml", "<?xml version='1.0' encoding='x-none'?><a/>");
  EXPECT_EQ(Run({"wf", bad}), 1);
  EXPECT_EQ(out.str(), bad + ":1:1: fatal 78: Encoding not supported: x-none\n");
}

TEST_F(VekXml, UnreadableFilesAndUsageErrorsExitTwo) {
  std::string bad = File("bad.xml", "<a>");
  EXPECT_EQ(Run({"wf", bad, (dir / "missing.xml").string()}), 2);
  EXPECT_THAT(err.str(), testing::HasSubstr("missing.xml"));
  EXPECT_EQ(Run({"wf", dir.string()}), 2);
  EXPECT_EQ(Run({"wf"}), 2);
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({"frobnicate"}), 2);
  EXPECT_EQ(Run({"cat", "--encoding"}), 2);
  EXPECT_EQ(Run({"cat", "--bogus", bad}), 2);
}

TEST_F(VekXml, HelpExplainsBothCommands) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_THAT(out.str(), testing::HasSubstr("vekxml wf [--namespaces] [--all] FILE..."));
  EXPECT_THAT(out.str(), testing::HasSubstr("vekxml cat [--encoding NAME] [--bom] [--namespaces]"));
}

TEST_F(VekXml, CatWritesTheDocumentBack) {
  std::string f =
      File("c.xml", "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<a x='1'>caf\xE9<b/></a>");
  EXPECT_EQ(Run({"cat", f}), 0);
  EXPECT_EQ(out.str(),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a x=\"1\">caf\xE9<b></b></a>");
  EXPECT_EQ(Run({"cat", "--encoding", "UTF-8", "--bom", f}), 0);
  EXPECT_EQ(
      out.str(),
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a x=\"1\">caf\xC3\xA9<b></b></a>");
  EXPECT_EQ(Run({"cat", "--encoding", "no-such", f}), 2);
}

TEST_F(VekXml, CatWithNamespacesReportsNamespaceErrors) {
  std::string ok = File("ns.xml", "<p:a xmlns:p='urn:p'><p:b/></p:a>");
  EXPECT_EQ(Run({"cat", "--namespaces", ok}), 0);
  EXPECT_EQ(out.str(), "<?xml version=\"1.0\"?>\n<p:a xmlns:p=\"urn:p\"><p:b></p:b></p:a>");
  std::string bad = File("nsbad.xml", "<p:a/>");
  EXPECT_EQ(Run({"cat", "--namespaces", bad}), 1);
  EXPECT_THAT(err.str(), testing::HasSubstr("fatal 76: Namespace URI not found: p:a"));
  EXPECT_EQ(Run({"cat", bad}), 0);
}

}  // namespace

namespace {

constexpr const char* kValidDoc =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE list [\n"
    "  <!ELEMENT list (entry+)>\n"
    "  <!ELEMENT entry (#PCDATA)>\n"
    "  <!ATTLIST entry id ID #REQUIRED>\n"
    "]>\n"
    "<list><entry id=\"a\">one</entry><entry id=\"b\">two</entry></list>\n";

TEST_F(VekXml, ValidAcceptsDocumentsValidAgainstTheirInternalSubset) {
  EXPECT_EQ(Run({"valid", File("good.xml", kValidDoc)}), 0);
  EXPECT_EQ(out.str(), "");
}

TEST_F(VekXml, ValidRejectsInvalidAndMalformedFilesWithTheirRecords) {
  std::string invalid = kValidDoc;
  invalid.replace(invalid.find("id=\"b\""), 6, "id=\"a\"");  // a duplicate ID
  const std::string bad = File("invalid.xml", invalid);
  EXPECT_EQ(Run({"valid", File("good.xml", kValidDoc), bad}), 1);
  // The record found on the tree points at the second entry's start tag and
  // names the attribute.
  EXPECT_EQ(out.str(), bad + ":7:32: error 11: Duplicate ID value: id\n");

  const std::string broken = File("broken.xml", "<list><entry id=\"a\">one</list>");
  EXPECT_EQ(Run({"valid", broken}), 1);
  EXPECT_THAT(out.str(), testing::HasSubstr(broken + ":1:"));

  EXPECT_EQ(Run({"valid"}), 2);
  EXPECT_EQ(Run({"valid", (dir / "missing.xml").string()}), 2);
  EXPECT_EQ(Run({"valid", "--bogus", bad}), 2);
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::string Repeat(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

TEST_F(VekXml, ValidOfADocumentWithoutADocumentTypeSaysSoOnce) {
  // Without the declaration every element and attribute would have a record.
  const std::string plain = File(
      "plain.xml", "<?xml version='1.0'?>\n<TEI a='1'>" + Repeat("<p n='x'>t</p>", 500) + "</TEI>");
  EXPECT_EQ(Run({"valid", plain}), 1);
  EXPECT_EQ(out.str(), plain +
                           ":2:1: error 20: Element type declaration not found: no document type "
                           "declaration\n");
}

TEST_F(VekXml, EveryCommandShowsAHundredRecordsAFileUnlessAllAreAsked) {
  // 300 elements declared empty and not: a record each.
  const std::string doc =
      File("many.xml", "<!DOCTYPE d [<!ELEMENT d (e*)><!ELEMENT e EMPTY>]>\n<d>" +
                           Repeat("<e>x</e>\n", 300) + "</d>");
  const std::string tail = doc + ": 200 more records not shown (--all shows every record)\n";
  EXPECT_EQ(Run({"valid", doc, doc}), 1);
  EXPECT_EQ(Lines(out.str()), 2 * 101);
  EXPECT_NE(out.str().find(tail + doc + ":2:4: error 19:"), std::string::npos);
  EXPECT_TRUE(out.str().ends_with(tail));
  EXPECT_EQ(Run({"valid", "--all", doc}), 1);
  EXPECT_EQ(Lines(out.str()), 300);
  EXPECT_EQ(out.str().find("more records"), std::string::npos);
  EXPECT_EQ(Run({"wf", "--all", doc}), 0);
}

TEST_F(VekXml, ATextFileGivenAsXmlYieldsAShortRecord) {
  const std::string text = File("big.txt", Repeat("root:x:0:0:root:/root:/bin/bash\n", 300'000));
  for (const char* command : {"wf", "valid", "cat"}) {
    EXPECT_EQ(Run({command, text}), 1) << command;
    EXPECT_LT(out.str().size() + err.str().size(), 300u) << command << out.str();
  }
}

}  // namespace

namespace {

std::string Fixture(const std::string& name) {
  return std::string(VEK_SOURCE_DIR) + "/xml/io/testdata/dtd/" + name;
}

TEST_F(VekXml, ValidReadsTheWorkbenchFixtures) {
  EXPECT_EQ(Run({"valid", Fixture("structure_valid.xml")}), 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(Run({"valid", Fixture("structure_valid.xml"), Fixture("structure_invalid.xml")}), 1);
  EXPECT_THAT(out.str(), testing::HasSubstr(" error 21: "));
}

// wf, cat and valid answer a file they cannot read in the same words.
TEST_F(VekXml, EveryCommandReportsAnUnreadableFileAlike) {
  const std::string missing = (dir / "missing.xml").string();
  for (const char* command : {"wf", "valid", "cat"}) {
    EXPECT_EQ(Run({command, missing}), 2) << command;
    EXPECT_EQ(err.str(), "vekxml: cannot read " + missing + "\n") << command;
    EXPECT_EQ(Run({command, dir.string()}), 2) << command;
    EXPECT_EQ(err.str(), "vekxml: " + dir.string() + " is a directory\n") << command;
  }
}

}  // namespace
