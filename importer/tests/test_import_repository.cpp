#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "importer/repository_importer.h"
#include "importer/tests/import_fixture.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

bool HasLine(const TCtsImportResult& r, const std::string& part) {
  for (const std::string& line : r.Problems)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

std::string Lines(const TCtsImportResult& r) {
  std::string all;
  for (const std::string& line : r.Problems) all += line + "\n";
  return all;
}

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteGroup(Corpus(), "tg", "Auctor");
    WriteWork(Corpus(), "tg", "w1", {"ed:lat:Opus", "~tr:eng:Work"});
    const TTeiEdition sections =
        Edition({u"book", u"chapter", u"section"},
                {P(u"1", u"",
                   {P(u"1.1", u"", {P(u"1.1.1", u"Gallia est omnis…"), P(u"1.1.2", u"Hi")}),
                    P(u"1.2", u"", {P(u"1.2.1", u"Eorum")})})});
    Reader.Editions["tg.w1.ed.xml"] = sections;
    TTeiEdition translation = sections;
    translation.Passages[0].Children[1].Children.clear();  // no 1.2.1: its chapter holds it
    Reader.Editions["tg.w1.tr.xml"] = translation;
  }
  fs::path Corpus() const { return FCorpus.Path(); }
  fs::path Profile() const { return FProfile.Path() / "profile"; }
  TCtsImportOptions Options() {
    TCtsImportOptions o;
    o.CorpusDir = Corpus();
    o.ProfileDir = Profile();
    o.ReadEdition = [this](const fs::path& f, const TTeiReadOptions& r) { return Reader(f, r); };
    return o;
  }

  TImportFixtureDir FCorpus, FProfile;
  TFakeReader Reader;
};

TEST_F(ImportTest, AnItemResolvesToEveryVersionAtItsPassage) {
  const TCtsImportResult r = ImportCtsRepository(Options());
  ASSERT_EQ(r.Skipped, 0) << Lines(r);
  ASSERT_EQ(r.Imported.size(), 1u);
  EXPECT_EQ(r.Imported[0], Profile() / "structures" / "tg.w1.xml");
  EXPECT_EQ(Tabs(Profile(), u"urn:cts:latinLit:tg.w1:1.1.1"),
            "Auctor, Title of w1\n"
            "  Opus 1.1.1\n"
            "    Latin edition tg.w1/tg.w1.ed.1.html#p1.1.1\n"
            "  Work 1.1.1\n"
            "    English translation tg.w1/tg.w1.tr.1.html#p1.1.1\n");
  EXPECT_EQ(Tabs(Profile(), u"urn:cts:latinLit:tg.w1:1.2.1"),
            "Auctor, Title of w1\n"
            "  Opus 1.2.1\n"
            "    Latin edition tg.w1/tg.w1.ed.1.html#p1.2.1\n"
            "  Work 1.2\n"
            "    English translation tg.w1/tg.w1.tr.1.html#p1.2\n");
  EXPECT_EQ(ReadText(Profile() / "texts" / "tg.w1" / "tg.w1.ed.1.html"), "<p>1</p>");
  EXPECT_TRUE(fs::exists(Profile() / "texts" / "tei.css"));
}

// Every file written passes the program's own reading, markup in the
// metadata and the headings included.
TEST_F(ImportTest, EveryFileReadsBackValidWithMarkupEscaped) {
  WriteWork(Corpus(), "tg", "w1", {"ed:lat:Opus", "~tr:eng:A &amp; &lt;B&gt; &quot;c&quot;\t'd'"});
  Reader.Editions["tg.w1.ed.xml"].Passages[0].Children[0].Children[0].Heading = u"x < y & \"z\"";
  ASSERT_EQ(ImportCtsRepository(Options()).Skipped, 0);
  int files = 0;
  for (const auto& [name, bytes] : Snapshot(Profile())) {
    if (!name.ends_with(".xml")) continue;
    TDomImplementation impl;
    const TdomReadResult read = domStandardReadFile(impl, (Profile() / name).string());
    EXPECT_TRUE(read.Ok()) << name;
    ++files;
  }
  EXPECT_EQ(files, 1 + 3 + 2 + 1 + 1);
  EXPECT_THAT(ReadText(Profile() / "structures" / "tg.w1.xml"),
              HasSubstr("<vek:caption>1.1.1 x &lt; y &amp; \"z\"</vek:caption>"));
  EXPECT_THAT(Tabs(Profile(), u"urn:cts:latinLit:tg.w1:1.1.1"),
              HasSubstr("\n  A & <B> \"c\" 'd' 1.1.1\n"));
}

TEST_F(ImportTest, TheStructureIsValidWithCaptionsUrnsAndFileDescription) {
  ASSERT_EQ(ImportCtsRepository(Options()).Skipped, 0);
  const fs::path file = Profile() / "structures" / "tg.w1.xml";
  TDomImplementation impl;
  const TdomReadResult read = domStandardReadFile(impl, file.string());
  ASSERT_TRUE(read.Ok()) << ReadText(file);
  const std::string xml = ReadText(file);
  for (const char* part : {
           "<vek:caption>Book 1</vek:caption>",
           "<vek:caption>1.1</vek:caption>",
           "<vek:caption>1.1.1 Gallia est omnis…</vek:caption>",
           "xlink:href=\"urn:cts:latinLit:tg.w1:1.1.1\"",
           "<vek:title xml:lang=\"en\" vek:type=\"full\">Title of w1</vek:title>",
           "<vek:title xml:lang=\"la\" vek:type=\"full\">Titulus</vek:title>",
           "<vek:title vek:type=\"label\">Auctor, Title of w1</vek:title>",
           "<vek:author>Auctor</vek:author>",
           "<vek:availability vek:status=\"free\">",
           "CC BY-SA (https://creativecommons.org/licenses/by-sa/4.0/)",
           "<vek:p xml:lang=\"en\">About ed</vek:p>",
           "<vek:note vek:type=\"about\">urn:cts:latinLit:tg.w1</vek:note>",
           "<vek:displayRole vek:uid=\"urn:cts:latinLit:tg.w1.\"/>",
       })
    EXPECT_THAT(xml, HasSubstr(part));
}

// Where a version cites by other units, an item shows the unit that starts
// at or before its passage; where it lacks a level, the passage that holds it.
TEST_F(ImportTest, VersionsThatCiteByOtherUnitsAreAligned) {
  WriteWork(Corpus(), "tg", "w2", {"lat:lat:Carmen", "lat2:lat:Aliud", "~eng:eng:Song"});
  std::vector<TTeiPassage> lines;
  for (char16_t n = u'1'; n <= u'6'; ++n) lines.push_back(P(std::u16string(u"1.") + n, u"verse"));
  Reader.Editions["tg.w2.lat.xml"] = Edition({u"book", u"line"}, {P(u"1", u"", lines)});
  Reader.Editions["tg.w2.lat2.xml"] = Edition({u"book"}, {P(u"1", u"Arma")});
  Reader.Editions["tg.w2.eng.xml"] =
      Edition({u"book", u"card"}, {P(u"1", u"", {P(u"1.1"), P(u"1.4")})});
  const TCtsImportResult r = ImportCtsRepository(Options());
  ASSERT_EQ(r.Skipped, 0) << Lines(r);
  const struct {
    std::u16string Item;
    std::string Other, Translation;
  } cases[] = {
      {u"1", "Aliud 1", "Song 1"},     {u"1.1", "Aliud 1", "Song 1.1"},
      {u"1.3", "Aliud 1", "Song 1.1"}, {u"1.4", "Aliud 1", "Song 1.4"},
      {u"1.6", "Aliud 1", "Song 1.4"},
  };
  for (const auto& c : cases) {
    const std::string tabs = Tabs(Profile(), u"urn:cts:latinLit:tg.w2:" + c.Item);
    EXPECT_THAT(tabs, HasSubstr("\n  " + c.Other + "\n")) << tabs;
    EXPECT_THAT(tabs, HasSubstr("\n  " + c.Translation + "\n")) << tabs;
  }
}

TEST_F(ImportTest, WhatCannotBeAlignedIsReported) {
  WriteWork(Corpus(), "tg", "w1", {"ed:lat:Opus", "~tr:eng:Work"});
  Reader.Editions["tg.w1.tr.xml"] = Edition({u"book"}, {P(u"2", u"Other book")});
  const TCtsImportResult r = ImportCtsRepository(Options());
  EXPECT_EQ(r.Skipped, 0);
  EXPECT_TRUE(HasLine(r,
                      "tg.w1.tr.xml: 6 passages of the edition cannot be aligned with it "
                      "(the first: 1)"))
      << Lines(r);
  EXPECT_EQ(Tabs(Profile(), u"urn:cts:latinLit:tg.w1:1.1"),
            "Auctor, Title of w1\n  Opus 1.1\n    Latin edition tg.w1/tg.w1.ed.1.html#p1.1\n");
}

TEST_F(ImportTest, ImportingTwiceGivesTheSameBytes) {
  ASSERT_EQ(ImportCtsRepository(Options()).Skipped, 0);
  const auto first = Snapshot(Profile());
  TCtsImportOptions again = Options();
  again.Replace = true;
  ASSERT_EQ(ImportCtsRepository(again).Skipped, 0);
  EXPECT_EQ(Snapshot(Profile()), first);
  // The structure, three catalogs, two pages, two display maps, the resolve map, the info file, the
  // css.
  EXPECT_EQ(first.size(), 11u);
}

TEST_F(ImportTest, AnExistingStructureIsReplacedOnlyWhenAsked) {
  ASSERT_EQ(ImportCtsRepository(Options()).Skipped, 0);
  const fs::path structure = Profile() / "structures" / "tg.w1.xml";
  WriteText(structure, "mine");
  EXPECT_EQ(CtsExistingStructures(Corpus(), Profile()), std::vector<fs::path>{structure});
  const TCtsImportResult kept = ImportCtsRepository(Options());
  EXPECT_EQ(kept.Skipped, 1);
  EXPECT_TRUE(HasLine(kept, "tg.w1.xml: exists; not replaced")) << Lines(kept);
  EXPECT_EQ(ReadText(structure), "mine");
  TCtsImportOptions replace = Options();
  replace.Replace = true;
  EXPECT_EQ(ImportCtsRepository(replace).Skipped, 0);
  EXPECT_NE(ReadText(structure), "mine");
}

TEST_F(ImportTest, ACancelledWorkLeavesTheProfileAsItWas) {
  WriteWork(Corpus(), "tg", "w2", {"ed:lat:Opus"});
  Reader.Editions["tg.w2.ed.xml"] = Reader.Editions["tg.w1.ed.xml"];
  // Cancel while the second work is read: the first stays, the second is not there.
  TCtsImportOptions o = Options();
  o.Cancelled = [this] { return Reader.Read.size() >= 3; };
  const TCtsImportResult r = ImportCtsRepository(o);
  EXPECT_TRUE(r.Cancelled);
  EXPECT_EQ(r.Imported.size(), 1u);
  EXPECT_TRUE(fs::exists(Profile() / "structures" / "tg.w1.xml"));
  EXPECT_FALSE(fs::exists(Profile() / "structures" / "tg.w2.xml"));
  EXPECT_FALSE(fs::exists(Profile() / "texts" / "tg.w2"));
  for (const auto& [name, bytes] : Snapshot(Profile())) {
    EXPECT_FALSE(name.starts_with(".import")) << name;
    EXPECT_EQ(bytes.find("tg.w2"), std::string::npos) << name;
  }
}

// A work that fails half-way (here a page name that would leave the
// profile) leaves the import before it whole, and writes nothing outside.
TEST_F(ImportTest, AFailedWorkLeavesThePreviousImportWhole) {
  ASSERT_EQ(ImportCtsRepository(Options()).Skipped, 0);
  const auto before = Snapshot(Profile());
  TCtsImportOptions o = Options();
  o.Replace = true;
  o.ReadEdition = [this](const fs::path& f, const TTeiReadOptions& r) {
    TTeiEdition e = Reader(f, r);
    if (!e.Pages.empty()) e.Pages[0].FileName = "../../../escaped.html";
    return e;
  };
  const TCtsImportResult r = ImportCtsRepository(o);
  EXPECT_EQ(r.Skipped, 1);
  EXPECT_TRUE(HasLine(r, "is not a plain file name")) << Lines(r);
  EXPECT_EQ(Snapshot(Profile()), before);
  EXPECT_FALSE(fs::exists(FProfile.Path() / "escaped.html"));
  EXPECT_FALSE(fs::exists(Profile().parent_path().parent_path() / "escaped.html"));
}

TEST_F(ImportTest, BadInputIsReportedAndSkipped) {
  // A work without metadata, one whose metadata is not well-formed, an
  // edition the reader refuses beside a good one, a listed file that is
  // missing, a file nobody lists, a version of another work.
  WriteText(Corpus() / "data" / "tg" / "old" / "tg.old.lat1.xml", "<TEI.2>");
  WriteText(Corpus() / "data" / "tg" / "bad" / "__cts__.xml", "<ti:work xmlns:ti='x'");
  WriteWork(Corpus(), "tg", "w1", {"ed:lat:Opus", "~tr:eng:Work", "ed2:lat:Broken", "gone:lat:G"});
  fs::remove(Corpus() / "data" / "tg" / "w1" / "tg.w1.gone.xml");
  WriteText(Corpus() / "data" / "tg" / "w1" / "tg.w1.extra.xml", "<TEI/>");
  std::string meta = ReadText(Corpus() / "data" / "tg" / "w1" / "__cts__.xml");
  meta.insert(
      meta.rfind("</ti:work>"),
      "<ti:edition urn=\"urn:cts:latinLit:tg.w1/../../x\"><ti:label>X</ti:label></ti:edition>");
  WriteText(Corpus() / "data" / "tg" / "w1" / "__cts__.xml", meta);

  const TCtsImportResult r = ImportCtsRepository(Options());
  EXPECT_EQ(r.Imported.size(), 1u);
  EXPECT_EQ(r.Skipped, 5) << Lines(r);
  for (const char* line : {
           "old/tg.old.lat1.xml: the work has no metadata (__cts__.xml); skipped",
           "bad/__cts__.xml:1:",
           "; the work is skipped",
           "tg.w1.ed2.xml:3:1: not well-formed",
           "tg.w1.gone.xml: listed in __cts__.xml but missing; skipped",
           "tg.w1.extra.xml: not listed in __cts__.xml; skipped",
           "\"urn:cts:latinLit:tg.w1/../../x\" is not a version of urn:cts:latinLit:tg.w1; skipped",
       })
    EXPECT_TRUE(HasLine(r, line)) << line << "\n" << Lines(r);
  EXPECT_EQ(Tabs(Profile(), u"urn:cts:latinLit:tg.w1:1").find("Broken"), std::string::npos);
}

// What the reader hands over but cannot be cited: a reference twice, a
// passage without one, an edition without any passage.
TEST_F(ImportTest, ReferencesThatCannotBeCitedAreReported) {
  WriteWork(Corpus(), "tg", "w2", {"ed:lat:Opus"});
  Reader.Editions["tg.w1.ed.xml"] =
      Edition({u"book", u"section"},
              {P(u"1", u"", {P(u"1.1", u"a"), P(u"1.1", u"b"), P(u"")}), P(u"", u"", {P(u"x")})});
  Reader.Editions["tg.w2.ed.xml"] = Edition({u"book"}, {P(u"")});
  const TCtsImportResult r = ImportCtsRepository(Options());
  EXPECT_TRUE(HasLine(r,
                      "tg.w1.ed.xml: the reference 1.1 stands twice; only its first passage is "
                      "linked"))
      << Lines(r);
  EXPECT_TRUE(HasLine(r, "tg.w1.ed.xml: 2 passages without a reference; left out")) << Lines(r);
  EXPECT_TRUE(HasLine(r, "tg.w2.ed.xml: 1 passages without a reference; left out")) << Lines(r);
  EXPECT_TRUE(HasLine(r, "tg.w2.ed.xml: no citable passage; skipped")) << Lines(r);
  EXPECT_EQ(r.Imported, std::vector<fs::path>{Profile() / "structures" / "tg.w1.xml"});
  EXPECT_EQ(Tabs(Profile(), u"urn:cts:latinLit:tg.w1:1.1"),
            "Auctor, Title of w1\n"
            "  Opus 1.1\n    Latin edition tg.w1/tg.w1.ed.1.html#p1.1\n"
            "  Work 1.1\n    English translation tg.w1/tg.w1.tr.1.html#p1.1\n");
}

TEST_F(ImportTest, SymbolicLinksOutOfTheCorpusAreRefused) {
  TImportFixtureDir outside;
  WriteText(outside.Path() / "secret.xml", "<TEI/>");
  WriteWork(outside.Path(), "og", "ow", {"ed:lat:Outside"});
  fs::remove(Corpus() / "data" / "tg" / "w1" / "tg.w1.tr.xml");
  fs::create_symlink(outside.Path() / "secret.xml",
                     Corpus() / "data" / "tg" / "w1" / "tg.w1.tr.xml");
  fs::create_symlink(outside.Path() / "data" / "og" / "ow", Corpus() / "data" / "tg" / "ow");
  // A link that stays inside the corpus is followed.
  fs::create_directories(Corpus() / "data" / "tg" / "w3");
  WriteWork(Corpus(), "tg", "w3", {"ed:lat:Opus"});
  fs::rename(Corpus() / "data" / "tg" / "w3", Corpus() / "stash");
  fs::create_symlink(Corpus() / "stash", Corpus() / "data" / "tg" / "w3");
  Reader.Editions["tg.w3.ed.xml"] = Reader.Editions["tg.w1.ed.xml"];

  const TCtsImportResult r = ImportCtsRepository(Options());
  EXPECT_TRUE(HasLine(r, "w1/tg.w1.tr.xml: a symbolic link that leads out of the corpus; skipped"))
      << Lines(r);
  EXPECT_TRUE(HasLine(r, "tg/ow: a symbolic link that leads out of the corpus; skipped"))
      << Lines(r);
  EXPECT_EQ(r.Imported.size(), 2u) << Lines(r);
  for (const std::string& file : Reader.Read) EXPECT_NE(file, "secret.xml");
}

TEST_F(ImportTest, SizesAboveTheLimitAreRefusedBeforeReading) {
  TCtsImportOptions o = Options();
  o.MaxFileBytes = 100;  // the work's metadata is larger
  const TCtsImportResult r = ImportCtsRepository(o);
  EXPECT_TRUE(HasLine(r, "bytes, more than the 100 a file may have; the work is skipped"))
      << Lines(r);
  EXPECT_TRUE(Reader.Read.empty());
  o.MaxFileBytes = 5000;
  ImportCtsRepository(o);
  EXPECT_EQ(Reader.MaxFileBytes, 5000u);  // the TEI reader refuses larger editions itself
}

TEST_F(ImportTest, OtherEntriesOfTheCatalogsStay) {
  WriteWork(Corpus(), "tg", "w2", {"ed:lat:Opus"});
  Reader.Editions["tg.w2.ed.xml"] = Reader.Editions["tg.w1.ed.xml"];
  ASSERT_EQ(ImportCtsRepository(Options()).Imported.size(), 2u);
  fs::remove_all(Corpus() / "data" / "tg" / "w2");
  TCtsImportOptions o = Options();
  o.Replace = true;
  ASSERT_EQ(ImportCtsRepository(o).Imported.size(), 1u);
  EXPECT_THAT(Tabs(Profile(), u"urn:cts:latinLit:tg.w2:1"), HasSubstr("  Opus 1\n"));
  const std::string catalog = ReadText(Profile() / "catalogs" / "resolve_maps.xml");
  EXPECT_EQ(catalog.find("tg.w1/resolve.xml"), catalog.rfind("tg.w1/resolve.xml"));
}

// Imported again without its translation, a work keeps no catalog entry
// that leads to the translation's display.
TEST_F(ImportTest, AVersionGoneFromTheMetadataLeavesTheCatalogs) {
  ASSERT_EQ(ImportCtsRepository(Options()).Skipped, 0);
  WriteWork(Corpus(), "tg", "w1", {"ed:lat:Opus"});
  fs::remove(Corpus() / "data" / "tg" / "w1" / "tg.w1.tr.xml");
  TCtsImportOptions o = Options();
  o.Replace = true;
  const TCtsImportResult r = ImportCtsRepository(o);
  ASSERT_EQ(r.Skipped, 0) << Lines(r);
  EXPECT_EQ(ReadText(Profile() / "catalogs" / "display_maps.xml").find("display-tr"),
            std::string::npos);
  EXPECT_EQ(Tabs(Profile(), u"urn:cts:latinLit:tg.w1:1.1.1"),
            "Auctor, Title of w1\n"
            "  Opus 1.1.1\n"
            "    Latin edition tg.w1/tg.w1.ed.1.html#p1.1.1\n");
}

TEST_F(ImportTest, AProfileThatCannotHoldTheImportIsRefused) {
  TImportFixtureDir outside;
  fs::create_directories(Profile());
  fs::create_directory_symlink(outside.Path(), Profile() / "texts");
  const TCtsImportResult r = ImportCtsRepository(Options());
  EXPECT_TRUE(r.Failed);
  EXPECT_TRUE(HasLine(r, "not a folder inside the profile")) << Lines(r);
  EXPECT_TRUE(Snapshot(outside.Path()).empty());

  fs::remove(Profile() / "texts");
  WriteText(Profile() / "catalogs" / "resolve_maps.xml", "hand-written, broken");
  const TCtsImportResult broken = ImportCtsRepository(Options());
  EXPECT_TRUE(broken.Failed);
  EXPECT_EQ(ReadText(Profile() / "catalogs" / "resolve_maps.xml"), "hand-written, broken");
}

}  // namespace
