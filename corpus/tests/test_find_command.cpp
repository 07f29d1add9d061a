#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "corpus/corpus_commands.h"
#include "corpus/tests/corpus_run.h"
#include "corpus/tests/deep_structure.h"

namespace {

const std::string kData = std::string(VEK_SOURCE_DIR) + "/structure/search/testdata/";
const std::string kIlias = kData + "ilias.xml";
const std::string kLatina = kData + "latina.xml";

TEST(FindCommand, PrintsOneLinePerMatchingItem) {
  const TCorpusRun run = RunCorpus({"find", kIlias, kLatina, "--", "ΑΧΙΛ"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, kIlias + ": Ἰλιὰς Α > Προοίμιον: note 1\n" + kIlias +
                         ": Ἰλιὰς Α > Ἔρις Ἀγαμέμνονος καὶ Ἀχιλλέως: caption\n");
  EXPECT_EQ(run.Err, "");

  // The words after "--" form one query; accents and the long s do not matter.
  const TCorpusRun words = RunCorpus({"find", kLatina, "--", "est", "omnis"});
  EXPECT_EQ(words.Status, 0);
  EXPECT_EQ(words.Out, kLatina + ": LIBER I > Gallia eſt omnis diuiſa: caption, note 1\n");

  // Latin letters find Greek in transliteration.
  const TCorpusRun latin = RunCorpus({"find", kIlias, "--", "menin"});
  EXPECT_EQ(latin.Status, 0);
  EXPECT_EQ(latin.Out, kIlias + ": Ἰλιὰς Α > Προοίμιον: note 1\n");
}

TEST(FindCommand, AnswersOneWhenNothingMatchedOrAFileIsUnusable) {
  const TCorpusRun none = RunCorpus({"find", kIlias, "--", "Odysseus"});
  EXPECT_EQ(none.Status, 1);
  EXPECT_EQ(none.Out, "");

  // The other files are still searched; the bad one is named.
  const TCorpusRun bad = RunCorpus({"find", kData + "missing.xml", kLatina, "--", "ilias"});
  EXPECT_EQ(bad.Status, 1);
  EXPECT_EQ(bad.Out, kLatina + ": Iliás Latina: caption\n");
  EXPECT_NE(bad.Err.find("missing.xml"), std::string::npos);

  const TCorpusRun invalid =
      RunCorpus({"find", std::string(VEK_SOURCE_DIR) + "/xml/io/testdata/dtd/structure_invalid.xml",
                 "--", "x"});
  EXPECT_EQ(invalid.Status, 1);
  EXPECT_NE(invalid.Err.find("not a valid structure document"), std::string::npos);
}

TEST(FindCommand, DeepItemsShowTheNearestLevelsOfTheirPath) {
  const std::string file = std::filesystem::temp_directory_path() /
                           ("vek_find_deep_" + std::to_string(::getpid()) + ".xml");
  std::ofstream(file, std::ios::binary) << DeepStructureDocument(3000);
  const TCorpusRun deep = RunCorpus({"find", file, "--", "L2999"});
  const TCorpusRun shallow = RunCorpus({"find", file, "--", "L1"});
  std::filesystem::remove(file);
  EXPECT_EQ(deep.Status, 0) << deep.Err;
  EXPECT_EQ(deep.Out, file + ": \u2026 > L2997 > L2998 > L2999: caption\n");
  // Paths of three levels or fewer are whole.
  EXPECT_EQ(shallow.Out.substr(0, shallow.Out.find('\n')), file + ": L0 > L1: caption");
}

TEST(FindCommand, RefusesIncompleteCommandLines) {
  for (const TCorpusArgs& args :
       {TCorpusArgs{"find"}, TCorpusArgs{"find", kIlias}, TCorpusArgs{"find", kIlias, "--"},
        TCorpusArgs{"find", kIlias, "--", "  "}, TCorpusArgs{"find", "--", "x"},
        TCorpusArgs{"cites"}, TCorpusArgs{"cites", "urn:cts:greekLit:tlg0012.tlg001:1.5"}}) {
    const TCorpusRun run = RunCorpus(args);
    EXPECT_EQ(run.Status, 2) << args.size();
    EXPECT_NE(run.Err.find("usage: vekcorpus " + args[0]), std::string::npos);
  }
}

TEST(CitesCommand, ListsItemsWhoseRangesCoverThePassage) {
  const std::string urn = "urn:cts:greekLit:tlg0012.tlg001.perseus-grc1:";
  const TCorpusRun run =
      RunCorpus({"cites", "urn:cts:greekLit:tlg0012.tlg001:1.5", kLatina, kIlias});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, kIlias + ": Ἰλιὰς Α: resource " + urn + "1\n" + kIlias +
                         ": Ἰλιὰς Α > Προοίμιον: resource " + urn + "1.1-1.7\n");

  const TCorpusRun none = RunCorpus({"cites", "urn:cts:greekLit:tlg0012.tlg001:3.1", kIlias});
  EXPECT_EQ(none.Status, 1);
  EXPECT_EQ(none.Out, "");
}

}  // namespace
