#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "corpus/tests/corpus_run.h"

namespace fs = std::filesystem;

namespace {

class TImportFixtureDir {
 public:
  TImportFixtureDir() {
    std::string pattern = (fs::temp_directory_path() / "vek-import-cli-XXXXXX").string();
    FPath = mkdtemp(pattern.data());
  }
  ~TImportFixtureDir() {
    std::error_code ec;
    fs::remove_all(FPath, ec);
  }
  const fs::path& Path() const { return FPath; }

 private:
  fs::path FPath;
};

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(ImportCommandTest, UsageErrorsExitTwo) {
  TImportFixtureDir dir;
  const std::string corpus = dir.Path().string();
  const TCorpusArgs cases[] = {
      {"import"},
      {"import", corpus},
      {"import", corpus, "p", "extra"},
      {"import", "--force", corpus, "p"},
      {"import", (dir.Path() / "missing").string(), "p"},
  };
  for (const TCorpusArgs& args : cases) {
    const TCorpusRun run = RunCorpus(args);
    EXPECT_EQ(run.Status, 2) << args.size();
    EXPECT_NE(run.Err.find("vekcorpus import"), std::string::npos) << run.Err;
  }
}

TEST(ImportCommandTest, SkippedWorksAreReportedAndExitOne) {
  TImportFixtureDir dir;
  WriteText(dir.Path() / "data" / "tg" / "old" / "tg.old.lat1.xml", "<TEI.2>");
  const fs::path profile = dir.Path() / "profile";
  const TCorpusRun run = RunCorpus({"import", dir.Path().string(), profile.string()});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("tg.old.lat1.xml: the work has no metadata (__cts__.xml); skipped\n"),
            std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("0 works imported, 1 skipped"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out, "");
  const TCorpusRun quiet = RunCorpus({"import", "--quiet", dir.Path().string(), profile.string()});
  EXPECT_EQ(quiet.Status, 1);
  EXPECT_EQ(quiet.Err.find("imported"), std::string::npos) << quiet.Err;
}

}  // namespace
