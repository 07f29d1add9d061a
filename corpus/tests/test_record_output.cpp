// What the vekcorpus commands print of a file's records: a hundred and a
// count of the rest, or all of them with --all; a short excerpt of a text.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "corpus/tests/corpus_files.h"
#include "corpus/tests/corpus_run.h"
#include "corpus/tests/mapping_profile_fixture.h"

namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class CorpusRecordsTest : public CorpusFilesTest {
 protected:
  CorpusRecordsTest() : CorpusFilesTest("vek_records_") {}
};

TEST_F(CorpusRecordsTest, ACommandShowsAHundredRecordsAFileUnlessAllAreAsked) {
  // 300 elements declared empty and not: a record each.
  const std::string doc =
      Write("many.xml", "<!DOCTYPE d [<!ELEMENT d (e*)><!ELEMENT e EMPTY>]>\n<d>" +
                            Repeat("<e>x</e>\n", 300) + "</d>");
  const std::string tail = doc + ": 200 more records not shown (--all shows every record)\n";
  for (const TCorpusArgs& args : std::vector<TCorpusArgs>{{"outline", doc},
                                                          {"rewrite", doc},
                                                          {"find", doc, "--", "x"},
                                                          {"cites", "urn:x:1", doc}}) {
    TCorpusRun run = RunCorpus(args);
    EXPECT_EQ(run.Status, 1) << args[0];
    EXPECT_EQ(Lines(run.Err), 1 + 101) << args[0];
    EXPECT_TRUE(run.Err.ends_with(tail)) << args[0];
  }
  TCorpusRun all = RunCorpus({"outline", "--all", doc});
  EXPECT_EQ(Lines(all.Err), 1 + 300);
  EXPECT_EQ(all.Err.find("more records"), std::string::npos);
  // After "--" it is the query's text.
  EXPECT_EQ(Lines(RunCorpus({"find", doc, "--", "--all"}).Err), 1 + 101);
}

TEST_F(CorpusRecordsTest, CheckQuotesAShortExcerptOfATextGivenAsACatalog) {
  TTestProfile profile;
  const std::string catalog = profile.Dir() + "/catalogs/resolve_maps.xml";
  std::ofstream(catalog, std::ios::binary) << Repeat("root:x:0:0:root:/root:/bin/bash\n", 300'000);
  const TCorpusRun run = RunCorpus({"check", profile.Dir()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Out.find(catalog + ": catalog file is not valid\n"), std::string::npos) << run.Out;
  EXPECT_LT(run.Out.size(), 2000u);
}

TEST_F(CorpusRecordsTest, CheckShowsAHundredRecordsOfACatalogUnlessAllAreAsked) {
  TTestProfile profile;
  const std::string catalog = profile.Dir() + "/catalogs/resolve_maps.xml";
  std::ofstream(catalog, std::ios::binary)
      << "<!DOCTYPE d [<!ELEMENT d (e*)><!ELEMENT e EMPTY>]>\n<d>" << Repeat("<e>x</e>\n", 300)
      << "</d>";
  const std::string more = catalog + ": 200 more records not shown (--all shows every record)\n";
  EXPECT_NE(RunCorpus({"check", profile.Dir()}).Out.find(more), std::string::npos);
  const TCorpusRun all = RunCorpus({"check", "--all", profile.Dir()});
  EXPECT_EQ(all.Out.find(more), std::string::npos);
  EXPECT_GE(Lines(all.Out), 300);
}

}  // namespace
