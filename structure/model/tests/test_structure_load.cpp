// Loading a structure document into the model and writing it back.

#include <gtest/gtest.h>

#include "structure/model/tests/structure_fixture.h"
#include "xml/dom/element.h"

namespace {

std::string Item(const std::string& caption, const std::string& sub = "") {
  return "<vek:item><vek:caption>" + caption + "</vek:caption><vek:comment/>" +
         (sub.empty() ? "" : "<vek:list vek:type=\"seq\">" + sub + "</vek:list>") + "</vek:item>";
}

// The written body, from <vek:body> to </vek:body>.
std::string Body(const std::string& xml) {
  auto from = xml.find("<vek:body>");
  auto to = xml.find("</vek:body>");
  if (from == std::string::npos || to == std::string::npos) return "(no body) " + xml;
  return xml.substr(from + 10, to - from - 10);
}

std::string Written(const std::string& caption) {
  return "<vek:item><vek:caption>" + caption +
         "</vek:caption><vek:comment></vek:comment><vek:resourceMap></vek:resourceMap></vek:item>";
}

TEST(StructureLoad, ListsAreWrittenOnlyWhereItemsHaveChildren) {
  TVekStructureModel model;
  LoadText(model, StructureText(FileDescText(), "<vek:list>" + Item("A", Item("B") + Item("C")) +
                                                    Item("D") + Item("E") + "</vek:list>"));
  EXPECT_EQ(Outline(model), "A(B,C),D,E");
  EXPECT_EQ(model.ItemCount(), 5);
  EXPECT_FALSE(model.Modified());
  EXPECT_EQ(Body(model.GetXml()),
            "<vek:list vek:type=\"seq\"><vek:item><vek:caption>A</vek:caption><vek:comment>"
            "</vek:comment><vek:resourceMap></vek:resourceMap><vek:list vek:type=\"seq\">" +
                Written("B") + Written("C") + "</vek:list></vek:item>" + Written("D") +
                Written("E") + "</vek:list>");
}

struct TLoadCase {
  const char* Name;
  std::string Body;
  std::string Outline;
};

class StructureLoadCases : public ::testing::TestWithParam<TLoadCase> {};

TEST_P(StructureLoadCases, ItemsAreFoundWhereverTheyStand) {
  TVekStructureModel model;
  LoadText(model, PermissiveText(FileDescText(), GetParam().Body));
  EXPECT_EQ(Outline(model), GetParam().Outline);
  if (GetParam().Outline.empty()) return;
  // Whatever was read, the written document is valid and reads the same.
  TVekStructureModel again;
  LoadText(again, model.GetXml());
  EXPECT_EQ(Outline(again), GetParam().Outline);
}

INSTANTIATE_TEST_SUITE_P(
    Walk, StructureLoadCases,
    ::testing::Values(
        TLoadCase{"ForeignWrapperAfterAnItem",
                  "<vek:list>" + Item("A") + "<o:wrap>" + Item("X") + "</o:wrap></vek:list>",
                  "A(X)"},
        TLoadCase{"ForeignWrapperFirst",
                  "<vek:list><o:wrap>" + Item("X") + "</o:wrap>" + Item("A") + "</vek:list>",
                  "X,A"},
        TLoadCase{"ItemOfAnotherNamespaceIgnoredItsItemsFound",
                  "<vek:list><o:item>" + Item("X") + Item("Y") + "</o:item></vek:list>", "X,Y"},
        TLoadCase{"ItemsWithoutAList", Item("A") + Item("B", Item("C")), "A,B(C)"},
        TLoadCase{"NoItems", "<vek:list/>", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(StructureLoad, ItemsKeepTheirFirstCaptionCommentAndResourceMapOnly) {
  TVekStructureModel model;
  LoadText(model, PermissiveText(FileDescText(),
                                 "<vek:list><vek:item vek:id=\"i1\" xmlns:o=\"urn:other\">"
                                 "<o:b>extra</o:b><vek:caption>First</vek:caption>"
                                 "<vek:caption>Second</vek:caption>"
                                 "<vek:comment><vek:p xml:lang=\"en\">Note</vek:p></vek:comment>"
                                 "<vek:comment>other</vek:comment></vek:item>"
                                 "<vek:item><vek:caption>B</vek:caption><vek:resourceMap>"
                                 "<vek:resource xlink:href=\"urn:a\"/><vek:resource/>"
                                 "<vek:resource xlink:href=\"\"/></vek:resourceMap></vek:item>"
                                 "</vek:list>"));
  ASSERT_EQ(model.TopLevelCount(), 2);
  TVekStructureItem* first = model.TopLevelItem(0);
  EXPECT_EQ(first->Caption(), u"First");
  ASSERT_EQ(first->NoteParagraphs().size(), 1u);
  EXPECT_EQ(first->NoteParagraphs()[0]->textContent(), u"Note");
  EXPECT_EQ(model.TopLevelItem(1)->Urns(), (std::vector<std::u16string>{u"urn:a", u""}));
  EXPECT_EQ(Body(model.GetXml()),
            "<vek:list vek:type=\"seq\"><vek:item><vek:caption>First</vek:caption><vek:comment>"
            "<vek:p xml:lang=\"en\">Note</vek:p></vek:comment><vek:resourceMap></vek:resourceMap>"
            "</vek:item><vek:item><vek:caption>B</vek:caption><vek:comment></vek:comment>"
            "<vek:resourceMap><vek:resource xlink:href=\"urn:a\"></vek:resource>"
            "<vek:resource xlink:href=\"\"></vek:resource></vek:resourceMap>"
            "</vek:item></vek:list>");
}

TEST(StructureLoad, AnotherPrefixForTheVocabularyLoadsAndWritesAsVek) {
  std::string text =
      StructureText(FileDescText("Tab"), "<vek:list>" + Item("A", Item("B")) + "</vek:list>");
  std::string other;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 4, "vek:") == 0) {
      other += "s:";
      i += 3;
    } else if (text.compare(i, 9, "xmlns:vek") == 0) {
      other += "xmlns:s";
      i += 8;
    } else {
      other += text[i];
    }
  }
  ASSERT_EQ(other.find("vek:"), std::string::npos);
  TVekStructureModel expected, model;
  LoadText(expected, text);
  LoadText(model, other);
  EXPECT_EQ(Outline(model), "A(B)");
  EXPECT_EQ(vekLabelTitle(model.FileDesc()), u"Tab");
  EXPECT_EQ(model.GetXml(), expected.GetXml());
}

TEST(StructureLoad, WhatTheWrittenDocumentTypeForbidsIsWrittenInItsShape) {
  TVekStructureModel model;
  // Markup in a caption, a paragraph outside the comment's paragraphs, a
  // file description out of order with two authors and a role without uid.
  LoadText(model,
           PermissiveText("<vek:fileDesc><vek:notesStmt><vek:note vek:type=\"about\">urn:x"
                          "</vek:note></vek:notesStmt><vek:titleStmt><vek:author>B</vek:author>"
                          "<vek:title vek:type=\"label\">L</vek:title><vek:author>C</vek:author>"
                          "</vek:titleStmt><vek:renderingStmt><vek:displayPriority>"
                          "<vek:displayRole/></vek:displayPriority></vek:renderingStmt>"
                          "</vek:fileDesc>",
                          "<vek:item><vek:caption>A <o:b>bold</o:b></vek:caption><vek:comment>"
                          "text<vek:p>P</vek:p><o:b/></vek:comment></vek:item>"));
  EXPECT_EQ(model.TopLevelItem(0)->Caption(), u"A bold");
  std::string xml = model.GetXml();
  EXPECT_NE(xml.find("<vek:head><vek:fileDesc><vek:titleStmt><vek:title vek:type=\"label\">L"
                     "</vek:title><vek:author>B; C</vek:author>"
                     "</vek:titleStmt><vek:publicationStmt><vek:availability></vek:availability>"
                     "</vek:publicationStmt><vek:sourceDesc></vek:sourceDesc><vek:notesStmt>"
                     "<vek:note vek:type=\"about\">urn:x</vek:note></vek:notesStmt>"
                     "<vek:renderingStmt><vek:displayPriority></vek:displayPriority>"
                     "</vek:renderingStmt></vek:fileDesc></vek:head>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<vek:caption>A bold</vek:caption><vek:comment><vek:p>P</vek:p>"
                     "</vek:comment>"),
            std::string::npos)
      << xml;
  TVekStructureModel again;
  LoadText(again, xml);
  EXPECT_EQ(again.GetXml(), xml);
}

TEST(StructureLoad, DisplayRolesWithoutUidAreSkipped) {
  TVekStructureModel model;
  LoadText(model, PermissiveText("<vek:fileDesc><vek:renderingStmt><vek:displayPriority>"
                                 "<vek:displayRole vek:uid=\"a\"/><vek:displayRole/>"
                                 "<vek:displayRole vek:uid=\"\"/><vek:displayRole vek:uid=\"b\"/>"
                                 "</vek:displayPriority></vek:renderingStmt></vek:fileDesc>",
                                 Item("A")));
  TVekDisplayPriorityList& list = model.DisplayPriorityList();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0), u"a");
  EXPECT_EQ(list.Get(1), u"b");
}

TEST(StructureLoad, MissingFileDescriptionIsWrittenAsEmptyStatementsThatOpenAgain) {
  TVekStructureModel model;
  LoadText(model, PermissiveText("", Item("A")));
  EXPECT_EQ(model.FileDesc(), nullptr);
  EXPECT_EQ(model.DisplayPriorityList().Count(), 0);
  EXPECT_EQ(model.GetAuthor(), u"");
  std::string xml = model.GetXml();
  EXPECT_NE(xml.find("<vek:head><vek:fileDesc><vek:titleStmt></vek:titleStmt><vek:publicationStmt>"
                     "<vek:availability></vek:availability></vek:publicationStmt><vek:sourceDesc>"
                     "</vek:sourceDesc><vek:notesStmt></vek:notesStmt><vek:renderingStmt>"
                     "<vek:displayPriority></vek:displayPriority></vek:renderingStmt>"
                     "</vek:fileDesc></vek:head>"),
            std::string::npos)
      << xml;
  TVekStructureModel again;
  LoadText(again, xml);
  EXPECT_EQ(again.GetXml(), xml);
}

TEST(StructureLoad, AModelWithoutItemsWritesNothing) {
  TVekStructureModel model;
  EXPECT_EQ(model.GetXml(), "");
  LoadText(model, StructureText(FileDescText(), "<vek:list/>"));
  EXPECT_EQ(model.ItemCount(), 0);
  EXPECT_EQ(model.GetXml(), "");
  EXPECT_EQ(model.GetXmlWide(), u"");
}

TEST(StructureLoad, WideTextIsTheSameDocument) {
  TVekStructureModel model;
  LoadText(model, StructureText(FileDescText(),
                                "<vek:list>" + Item("\xC3\xA4\xF0\x9D\x84\x9E") + "</vek:list>"));
  std::u16string wide = model.GetXmlWide();
  ASSERT_FALSE(wide.empty());
  EXPECT_NE(wide.find(u"<vek:caption>\u00E4\U0001D11E</vek:caption>"), std::u16string::npos);
}

TEST(StructureLoad, DeepNestingLoadsAndWritesWithoutRecursion) {
  const int depth = 20000;
  std::string body;
  for (int i = 0; i < depth; ++i)
    body += "<vek:item><vek:caption>x</vek:caption><vek:comment/><vek:list>";
  for (int i = 0; i < depth; ++i) body += "</vek:list></vek:item>";
  TVekStructureModel model;
  LoadText(model, StructureText(FileDescText(), "<vek:list>" + body + "</vek:list>"));
  EXPECT_EQ(model.ItemCount(), depth);
  std::string xml = model.GetXml();
  EXPECT_FALSE(xml.empty());
  TVekStructureModel again;
  LoadText(again, xml);
  EXPECT_EQ(again.ItemCount(), depth);
}

}  // namespace
