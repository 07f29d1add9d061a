// What the info view shows of a file description, and the language rule.

#include <gtest/gtest.h>

#include "structure/model/file_desc_summary.h"
#include "structure/model/tests/structure_fixture.h"

namespace {

struct TLanguageCase {
  std::vector<std::u16string> Languages;
  int Chosen;
};

TEST(FileDescSummary, LanguageRulePrefersTheWantedThenNoLanguageThenTheFirst) {
  const std::vector<TLanguageCase> cases = {
      {{u"en", u"de"}, 1},
      {{u"en", u""}, 1},
      {{u"en", u"fr"}, 0},
      {{u"", u"", u"de"}, 2},
      {{u"fr", u"", u"", u"de"}, 3},
      {{u"", u"fr"}, 0},
      {{u"de", u"de"}, 0},
      {{}, -1},
      // A text whose language is exactly "x-" is never chosen, even alone.
      {{u"x-"}, -1},
      {{u"x-", u""}, 1},
      {{u"x-", u"fr"}, 1},
      {{u"x-", u"x-", u"de"}, 2},
      {{u"x-de", u"x-"}, 0},
  };
  for (const TLanguageCase& c : cases) {
    EXPECT_EQ(vekChooseByLanguage(c.Languages, u"de"), c.Chosen) << c.Languages.size();
  }
}

TEST(FileDescSummary, EachTabShowsTheChosenVariant) {
  TVekStructureModel model;
  LoadText(model,
           StructureText(
               "<vek:fileDesc><vek:titleStmt>"
               "<vek:title xml:lang=\"en\" vek:type=\"full\">Full en</vek:title>"
               "<vek:title xml:lang=\"de\" vek:type=\"full\">Full de</vek:title>"
               "<vek:title vek:type=\"label\">Label none</vek:title>"
               "<vek:title xml:lang=\"fr\" vek:type=\"label\">Label fr</vek:title>"
               "<vek:title xml:lang=\"de\">Untyped de</vek:title>"
               "<vek:author>Writer</vek:author></vek:titleStmt>"
               "<vek:publicationStmt><vek:availability vek:status=\"restricted\">"
               "<vek:p xml:lang=\"en\">Avail en</vek:p><vek:p xml:lang=\"de\">Avail de</vek:p>"
               "</vek:availability></vek:publicationStmt>"
               "<vek:sourceDesc><vek:p xml:lang=\"fr\">Src fr</vek:p><vek:p xml:lang=\"it\">Src it"
               "</vek:p></vek:sourceDesc><vek:notesStmt>"
               "<vek:note vek:type=\"about\">urn:first</vek:note><vek:note>plain</vek:note>"
               "<vek:note vek:type=\"about\">urn:last</vek:note></vek:notesStmt>"
               "<vek:renderingStmt><vek:displayPriority><vek:displayRole vek:uid=\"a\"/>"
               "<vek:displayRole vek:uid=\"\"/><vek:displayRole vek:uid=\"b\"/>"
               "</vek:displayPriority></vek:renderingStmt></vek:fileDesc>",
               "<vek:list/>"));
  TVekFileDescSummary s = vekSummarizeFileDesc(model.FileDesc(), iso639_de);
  EXPECT_EQ(s.FullTitle, u"Full de");
  EXPECT_EQ(s.Label, u"Label none");
  EXPECT_EQ(s.Author, u"Writer");
  EXPECT_EQ(s.Status, u"restricted");
  EXPECT_EQ(s.Availability, u"Avail de");
  EXPECT_EQ(s.SourceDesc, u"Src fr");
  EXPECT_EQ(s.AboutUrn, u"urn:last");  // the view shows the last "about" note
  EXPECT_EQ(s.DisplayRoles, (std::vector<std::u16string>{u"a", u"", u"b"}));
  EXPECT_EQ(vekSummarizeFileDesc(model.FileDesc(), iso639_en).FullTitle, u"Full en");

  TVekFileDescSummary none = vekSummarizeFileDesc(nullptr, iso639_de);
  EXPECT_EQ(none.FullTitle, u"");
  EXPECT_TRUE(none.DisplayRoles.empty());
}

TEST(FileDescSummary, TabCaptionIsTheFirstLabelTitle) {
  auto caption = [](const std::string& titles) {
    TVekStructureModel model;
    LoadText(model, StructureText("<vek:fileDesc><vek:titleStmt>" + titles +
                                      "</vek:titleStmt><vek:publicationStmt><vek:availability/>"
                                      "</vek:publicationStmt><vek:sourceDesc/><vek:notesStmt/>"
                                      "<vek:renderingStmt><vek:displayPriority/>"
                                      "</vek:renderingStmt></vek:fileDesc>",
                                  "<vek:list/>"));
    return Utf8(vekLabelTitle(model.FileDesc()));
  };
  EXPECT_EQ(caption("<vek:title vek:type=\"full\">Full only</vek:title>"), "");
  EXPECT_EQ(caption("<vek:title xml:lang=\"la\" vek:type=\"label\">Prima</vek:title>"
                    "<vek:title xml:lang=\"en\" vek:type=\"label\">First</vek:title>"),
            "Prima");
  EXPECT_EQ(caption(""), "");
}

}  // namespace
