// vekcorpus outline and rewrite on the case documents and on bad input.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "corpus/corpus_commands.h"
#include "corpus/tests/corpus_files.h"
#include "corpus/tests/corpus_run.h"
#include "corpus/tests/deep_structure.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"

namespace {

const std::string kCases = VEK_SOURCE_DIR "/structure/testdata/roundtrip/";

class OutlineCommandTest : public CorpusFilesTest {
 protected:
  OutlineCommandTest() : CorpusFilesTest("vek_outline_") {}
};

TEST_F(OutlineCommandTest, OutlineIndentsItemsAndListsTheirUrns) {
  TCorpusRun run = RunCorpus({"outline", kCases + "caesar.xml"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out.substr(0, run.Out.find("  2.")),
            "Liber I\n"
            "  - urn:vek:demo:caesar:bg:1\n"
            "  1. Gallia est omnis divisa in partes tres\n"
            "    - urn:vek:demo:caesar:bg:1.1\n");
  TCorpusRun other = RunCorpus({"outline", kCases + "other_prefix.xml"});
  EXPECT_EQ(other.Out, run.Out);
}

TEST_F(OutlineCommandTest, RewritePrintsWhatSavingWritesAndItReadsBack) {
  TCorpusRun run = RunCorpus({"rewrite", kCases + "no_file_desc_foreign.xml"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  TDomImplementation impl;
  EXPECT_TRUE(domStandardReadBytes(impl, run.Out, u"file:///out.xml").Ok()) << run.Out;
  std::string saved = Write("saved.xml", run.Out);
  EXPECT_EQ(RunCorpus({"rewrite", saved}).Out, run.Out);
  EXPECT_EQ(RunCorpus({"outline", saved}).Out,
            RunCorpus({"outline", kCases + "no_file_desc_foreign.xml"}).Out);
}

TEST_F(OutlineCommandTest, UnusableFilesAnswerOneWithTheirRecords) {
  TCorpusRun missing = RunCorpus({"outline", (FDir / "missing.xml").string()});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_NE(missing.Err.find("missing.xml"), std::string::npos);

  std::string broken = Write("broken.xml", "<?xml version=\"1.0\"?>\n<a><b></a>\n");
  TCorpusRun bad = RunCorpus({"rewrite", broken});
  EXPECT_EQ(bad.Status, 1);
  EXPECT_EQ(bad.Out, "");
  EXPECT_NE(bad.Err.find(broken + ":2:"), std::string::npos) << bad.Err;
  EXPECT_NE(bad.Err.find(": fatal "), std::string::npos) << bad.Err;

  std::string other =
      Write("other.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ELEMENT a EMPTY>]>\n<a/>\n");
  TCorpusRun foreign = RunCorpus({"outline", other});
  EXPECT_EQ(foreign.Status, 1);
  EXPECT_NE(foreign.Err.find("not a structure document"), std::string::npos);

  std::string empty = Write("empty.xml",
                            "<?xml version=\"1.0\"?>\n<!DOCTYPE vek:structureTable ["
                            "<!ELEMENT vek:structureTable EMPTY><!ATTLIST "
                            "vek:structureTable xmlns:vek CDATA #IMPLIED>]>\n"
                            "<vek:structureTable xmlns:vek=\"http://www.vek-workbench."
                            "org/vek/test-001\"/>\n");
  EXPECT_EQ(RunCorpus({"outline", empty}).Status, 0);
  TCorpusRun unwritable = RunCorpus({"rewrite", empty});
  EXPECT_EQ(unwritable.Status, 1);
  EXPECT_EQ(unwritable.Out, "");
}

TEST_F(OutlineCommandTest, DeepNestingKeepsTheIndentBoundedAndNamesTheLevel) {
  TCorpusRun run = RunCorpus({"outline", Write("deep.xml", DeepStructureDocument(2000))});
  ASSERT_EQ(run.Status, 0) << run.Err;
  std::istringstream lines(run.Out);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  ASSERT_EQ(all.size(), 2000u);
  EXPECT_EQ(all[16], std::string(32, ' ') + "L16");
  EXPECT_EQ(all[17], std::string(32, ' ') + "(level 17) L17");
  EXPECT_EQ(all[1999], std::string(32, ' ') + "(level 1999) L1999");
  // Linear output: no line is longer than the bounded indent and its text.
  EXPECT_LT(run.Out.size(), 2000u * 60);
}

TEST_F(OutlineCommandTest, UsageErrorsAnswerTwo) {
  for (const TCorpusArgs& args : std::vector<TCorpusArgs>{
           {"outline"}, {"rewrite"}, {"outline", "a.xml", "b.xml"}, {"outline", "--x"}}) {
    TCorpusRun run = RunCorpus(args);
    EXPECT_EQ(run.Status, 2) << args.size();
    EXPECT_NE(run.Err.find("usage: vekcorpus"), std::string::npos);
  }
}

}  // namespace
