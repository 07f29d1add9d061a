#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "corpus/corpus_commands.h"
#include "corpus/tests/mapping_profile_fixture.h"

// The test profile carries one planted mistake of each kind check knows.
TEST(CheckCommandTest, NamesEachPlantedMistakeAndNothingElse) {
  TTestProfile profile;
  const std::string p = profile.Dir();
  const TCorpusRun run = RunCorpus({"check", p, p + "/caesar.xml"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(
      run.Out,
      p + "/catalogs/display_maps.xml:14:27: role \"page\" is listed twice under target file://" +
          p + "/maps/caesar_display.xml\n" + p +
          "/maps/notes_display.xml:20:68: display role \"notes\" has no title in the display "
          "catalog\n" +
          p +
          "/catalogs/resolve_maps.xml:5:27: target is not a local file URL: "
          "http://example.org/remote.xml\n" +
          p +
          "/maps/broken.xml:22:3: Content of an element with element content does not match the "
          "declaration\n" +
          p + "/maps/broken.xml:23:5: Element type declaration not found\n" + p +
          "/maps/broken.xml:23:5: Attribute definition not found\n" + p +
          "/catalogs/resolve_maps.xml:11:27: target file is not valid: file://" + p +
          "/maps/broken.xml\n" + p +
          "/catalogs/resolve_maps.xml:15:27: target file is a displayMap, which does not belong in "
          "the resolve catalog (a resolveMap does): file://" +
          p + "/maps/caesar_display.xml\n" + p +
          "/catalogs/resolve_maps.xml:23:27: target file is missing: file://" + p +
          "/maps/missing.xml\n" + p +
          "/maps/caesar_commentary.xml:20:29: source \"urn:vek:caesar:\" differs from the catalog "
          "source \"urn:vek:caesar:bg:\" it is listed under in " +
          p + "/catalogs/resolve_maps.xml\n" + p +
          "/maps/livy_resolve.xml:20:56: mapping identifier \"livy-text\" has no title in the info "
          "catalog\n" +
          p + "/caesar.xml:82:37: URN resolves to nothing: urn:vek:caesar:bg:1\n");
}

TEST(CheckCommandTest, CleanProfileAndBrokenCatalogs) {
  TTestProfile profile;
  const std::string p = profile.Dir();
  // Only the good part: the Caesar text, its pages and labels.
  const std::string good =
      "<vek:catalog><vek:source vek:href=\"http://texts.example.org/caesar/\"><vek:target "
      "vek:href=\"file://" +
      p +
      "/maps/caesar_display.xml\"><vek:title>Pages</vek:title><vek:role "
      "vek:href=\"page\"><vek:title>Page image</vek:title></vek:role></vek:target></vek:source>"
      "</vek:catalog>";
  std::string display = TTestProfile::Read(p + "/catalogs/display_maps.xml");
  display.erase(display.find("<vek:catalog>"));
  std::ofstream(p + "/catalogs/display_maps.xml") << display << good;
  std::string resolve = display;
  std::ofstream(p + "/catalogs/resolve_maps.xml")
      << resolve
      << "<vek:catalog><vek:source vek:href=\"urn:vek:caesar:\"><vek:target vek:href=\"file://" << p
      << "/maps/caesar_resolve.xml\"><vek:title>T</vek:title><vek:role vek:href=\"caesar-text\">"
      << "<vek:title>T</vek:title></vek:role></vek:target></vek:source></vek:catalog>";
  const TCorpusRun clean = RunCorpus({"check", p});
  EXPECT_EQ(clean.Out, "");
  EXPECT_EQ(clean.Status, 0);

  std::filesystem::remove(p + "/catalogs/info_files.xml");
  std::ofstream(p + "/catalogs/resolve_maps.xml") << "<vek:catalog>";
  const TCorpusRun broken = RunCorpus({"check", p});
  EXPECT_EQ(broken.Status, 1);
  EXPECT_NE(broken.Out.find(p + "/catalogs/info_files.xml: catalog file is missing\n"),
            std::string::npos)
      << broken.Out;
  EXPECT_NE(broken.Out.find(p + "/catalogs/resolve_maps.xml: catalog file is not valid\n"),
            std::string::npos);
}

// Catalog files that are not regular files are refused before a read, as
// loading them refuses them: a FIFO would block, /dev/zero never end.
TEST(CheckCommandTest, CatalogFilesThatAreNoRegularFilesAreNamed) {
  TTestProfile profile;
  const std::string p = profile.Dir();
  const std::string display = p + "/catalogs/display_maps.xml";
  const std::string info = p + "/catalogs/info_files.xml";
  std::filesystem::remove(display);
  std::filesystem::remove(info);
  ASSERT_EQ(::mkfifo(display.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", info);
  const TCorpusRun run = RunCorpus({"check", p});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Out.find(display + ": catalog file is not a regular file\n"), std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find(info + ": catalog file is not a regular file\n"), std::string::npos);
}

// Files in another vocabulary namespace are named, not passed over in silence.
TEST(CheckCommandTest, FilesInAnotherNamespaceAreNamed) {
  const std::string vek = "http://www.vek-workbench.org/vek/test-001";
  auto moveToOtherNamespace = [&](const std::string& file) {
    std::string text = TTestProfile::Read(file);
    for (std::size_t at; (at = text.find(vek)) != std::string::npos;)
      text.replace(at, vek.size(), "urn:other");
    std::ofstream(file, std::ios::binary) << text;
  };
  const std::string expected = " in namespace \"urn:other\", where ";
  TTestProfile profile;
  const std::string p = profile.Dir();
  moveToOtherNamespace(p + "/catalogs/resolve_maps.xml");
  moveToOtherNamespace(p + "/caesar.xml");
  const TCorpusRun run = RunCorpus({"check", p, p + "/caesar.xml"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Out.find(p +
                         "/catalogs/resolve_maps.xml: catalog file holds no catalog: its "
                         "document element is vek:catalog" +
                         expected + "vek:catalog in namespace \"" + vek + "\" is expected\n"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find(p +
                         "/caesar.xml: not a structure document: its document element is "
                         "vek:structureTable" +
                         expected),
            std::string::npos);

  TTestProfile other;
  const std::string o = other.Dir();
  moveToOtherNamespace(o + "/maps/caesar_resolve.xml");
  const TCorpusRun target = RunCorpus({"check", o});
  EXPECT_NE(target.Out.find(": target file is a vek:resolveMap in namespace \"urn:other\", which "
                            "does not belong in the resolve catalog (a resolveMap in namespace \"" +
                            vek + "\" does): file://" + o + "/maps/caesar_resolve.xml\n"),
            std::string::npos)
      << target.Out;
}

TEST(CheckCommandTest, UsageErrors) {
  EXPECT_EQ(RunCorpus({"check"}).Status, 2);
  EXPECT_EQ(RunCorpus({"check", "/no/such/profile"}).Status, 2);
}
