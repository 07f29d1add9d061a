#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Tei(const std::string& urn, const std::string& lang, const std::string& pattern,
                const std::string& body) {
  return "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><titleStmt><title>T"
         "</title></titleStmt><publicationStmt><p>x</p></publicationStmt><sourceDesc><p>x</p>"
         "</sourceDesc></fileDesc><encodingDesc><refsDecl n=\"CTS\">" +
         pattern + "</refsDecl></encodingDesc></teiHeader><text xml:lang=\"" + lang +
         "\"><body><div type=\"edition\" n=\"" + urn + "\">" + body +
         "</div></body></text></TEI>\n";
}

// The whole chain on real TEI: the edition's passages become items, each
// resolves to its page at the passage, the translation cut by books to its
// book; a file that is not well-formed is reported with its position.
TEST(ImportCommandTest, ImportsARepositoryThatResolvesToItsPages) {
  TImportFixtureDir dir;
  const fs::path work = dir.Path() / "data" / "tg" / "w";
  WriteText(
      dir.Path() / "data" / "tg" / "__cts__.xml",
      "<ti:textgroup xmlns:ti=\"http://chs.harvard.edu/xmlns/cts\" urn=\"urn:cts:latinLit:tg\">"
      "<ti:groupname xml:lang=\"eng\">Auctor</ti:groupname></ti:textgroup>");
  WriteText(
      work / "__cts__.xml",
      "<ti:work xmlns:ti=\"http://chs.harvard.edu/xmlns/cts\" urn=\"urn:cts:latinLit:tg.w\">"
      "<ti:title xml:lang=\"eng\">Opus</ti:title>"
      "<ti:edition urn=\"urn:cts:latinLit:tg.w.lat\" xml:lang=\"lat\"><ti:label>Opus</ti:label>"
      "</ti:edition><ti:translation urn=\"urn:cts:latinLit:tg.w.eng\" xml:lang=\"eng\">"
      "<ti:label>Work</ti:label></ti:translation>"
      "<ti:translation urn=\"urn:cts:latinLit:tg.w.bad\"><ti:label>B</ti:label>"
      "</ti:translation></ti:work>");
  const std::string two =
      "<cRefPattern n=\"section\" matchPattern=\"(\\w+).(\\w+)\" replacementPattern=\"#xpath("
      "/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='$1']/tei:div[@n='$2'])\"/>"
      "<cRefPattern n=\"book\" matchPattern=\"(\\w+)\" replacementPattern=\"#xpath("
      "/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='$1'])\"/>";
  WriteText(work / "tg.w.lat.xml",
            Tei("urn:cts:latinLit:tg.w.lat", "lat", two,
                "<div n=\"1\"><div n=\"1\"><p>Gallia est omnis divisa</p></div>"
                "<div n=\"2\"><p>Hi omnes lingua</p></div></div>"));
  WriteText(work / "tg.w.eng.xml",
            Tei("urn:cts:latinLit:tg.w.eng", "eng",
                "<cRefPattern n=\"book\" matchPattern=\"(\\w+)\" replacementPattern=\"#xpath("
                "/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='$1'])\"/>",
                "<div n=\"1\"><p>All Gaul is divided</p></div>"));
  WriteText(work / "tg.w.bad.xml", "<TEI>\n<text>\n</TEI>\n");
  const fs::path profile = dir.Path() / "profile";

  const TCorpusRun run = RunCorpus({"import", dir.Path().string(), profile.string()});
  EXPECT_EQ(run.Status, 1) << run.Err;
  EXPECT_EQ(run.Out, (profile / "structures" / "tg.w.xml").string() + "\n");
  EXPECT_NE(run.Err.find("tg.w.bad.xml:3:"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("1 work imported, 1 skipped"), std::string::npos) << run.Err;

  const TCorpusRun check =
      RunCorpus({"check", profile.string(), (profile / "structures" / "tg.w.xml").string()});
  EXPECT_EQ(check.Status, 0) << check.Out << check.Err;
  EXPECT_EQ(check.Out, "");

  const TCorpusRun resolve =
      RunCorpus({"resolve", "--tabs", profile.string(), "urn:cts:latinLit:tg.w:1.2"});
  EXPECT_EQ(resolve.Status, 0) << resolve.Err;
  std::string texts = "file://";
  (texts += (profile / "texts" / "tg.w").string()) += "/";
  EXPECT_EQ(resolve.Out,
            "Auctor, Opus (urn:cts:latinLit:tg.w.)\n"
            "  Opus 1.2 (urn:cts:latinLit:tg.w.lat:1.2)\n"
            "    Latin edition (" +
                texts +
                "tg.w.lat.1.html#1.2)\n"
                "  Work 1 (urn:cts:latinLit:tg.w.eng:1)\n"
                "    English translation (" +
                texts + "tg.w.eng.1.html#1)\n");
  const std::string page = ReadText(profile / "texts" / "tg.w" / "tg.w.lat.1.html");
  const std::size_t at = page.find("id=\"1.2\"");
  ASSERT_NE(at, std::string::npos) << page;
  EXPECT_NE(page.find("Hi omnes lingua", at), std::string::npos) << page;

  // Twice gives the same bytes.
  const std::string structure = ReadText(profile / "structures" / "tg.w.xml");
  const std::string resolveMap = ReadText(profile / "texts" / "tg.w" / "resolve.xml");
  EXPECT_EQ(
      RunCorpus({"import", "--quiet", "--replace", dir.Path().string(), profile.string()}).Status,
      1);
  EXPECT_EQ(ReadText(profile / "structures" / "tg.w.xml"), structure);
  EXPECT_EQ(ReadText(profile / "texts" / "tg.w" / "resolve.xml"), resolveMap);
}

}  // namespace
