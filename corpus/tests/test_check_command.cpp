#include <gtest/gtest.h>

#include <filesystem>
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

TEST(CheckCommandTest, UsageErrors) {
  EXPECT_EQ(RunCorpus({"check"}).Status, 2);
  EXPECT_EQ(RunCorpus({"check", "/no/such/profile"}).Status, 2);
}
