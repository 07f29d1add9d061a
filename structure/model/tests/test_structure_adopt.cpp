// A model that takes over the document it is given keeps the read's own
// elements; it must read, write and edit exactly as a model that copied
// them from a document that stays the caller's.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "structure/model/tests/structure_fixture.h"
#include "xml/dom/element.h"

namespace {

std::string FileText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Item(const std::string& caption, const std::string& inner = "") {
  return "<vek:item><vek:caption>" + caption + "</vek:caption><vek:comment/>" + inner +
         "</vek:item>";
}

// Captions, note paragraphs and URNs in pre-order, and the written bytes.
std::string State(TVekStructureModel& model) {
  std::string s = Outline(model) + "\n";
  for (TVekStructureItem* i = model.FirstItem(); i; i = TVekStructureModel::NextItem(i)) {
    s += Utf8(i->Caption()) + " |";
    for (TdomElement* p : i->NoteParagraphs()) s += " " + Utf8(p->textContent());
    s += " |";
    for (const std::u16string& urn : i->Urns()) s += " " + Utf8(urn);
    s += "\n";
  }
  return s + model.GetXml();
}

// The same edits with their undo and redo on both models, comparing after
// each step.
void EditBoth(TVekStructureModel& copied, TVekStructureModel& adopted) {
  using TStep = void (*)(TVekStructureModel&);
  const TStep steps[] = {
      [](TVekStructureModel& m) { m.SetFocusedItem(m.FirstItem()); },
      [](TVekStructureModel& m) { m.AddItem(); },
      [](TVekStructureModel& m) { m.Undo(); },
      [](TVekStructureModel& m) { m.SetFocusedItem(TVekStructureModel::NextItem(m.FirstItem())); },
      [](TVekStructureModel& m) { m.IndentItem(); },
      [](TVekStructureModel& m) { m.MoveItemUp(); },
      [](TVekStructureModel& m) {
        TVekStructureItem* i = m.FirstItem();
        while (i && i->Level() < 1) i = TVekStructureModel::NextItem(i);
        m.SetFocusedItem(i);
      },
      [](TVekStructureModel& m) { m.DeleteItem(); },
      [](TVekStructureModel& m) { m.Undo(); },
      [](TVekStructureModel& m) { m.Redo(); },
      [](TVekStructureModel& m) { m.SetFocusedItem(m.FirstItem()); },
      [](TVekStructureModel& m) { m.ReplaceItemElement(m.FirstItem(), m.FirstItem()->Element()); },
      [](TVekStructureModel& m) { m.ReplaceFileDesc(m.FileDesc()); },
      [](TVekStructureModel& m) { m.Undo(); },
  };
  int n = 0;
  for (TStep step : steps) {
    SCOPED_TRACE("step " + std::to_string(n++));
    step(copied);
    step(adopted);
    ASSERT_EQ(State(adopted), State(copied));
    EXPECT_EQ(adopted.Modified(), copied.Modified());
    EXPECT_EQ(adopted.UndoText(), copied.UndoText());
  }
}

void ExpectAdoptedAsCopied(const std::string& text) {
  TDomImplementation impl;
  TdomDocumentHandle source = ReadText(impl, text);
  ASSERT_TRUE(source);
  TVekStructureModel copied;
  copied.LoadFromDocument(source.get());
  TVekStructureModel adopted;
  LoadText(adopted, text);
  EXPECT_EQ(State(adopted), State(copied));
  EXPECT_EQ(adopted.GetXmlWide(), copied.GetXmlWide());
  EXPECT_EQ(adopted.GetAuthor(), copied.GetAuthor());
  // Nothing of the read is left in the model's document but what the
  // items and the file description hold.
  EXPECT_EQ(adopted.InternalDocument()->firstChild(), nullptr);
  if (copied.ItemCount() > 1) EditBoth(copied, adopted);
}

TEST(StructureAdopt, RoundTripFilesWriteTheSameBytes) {
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(VEK_SOURCE_DIR "/structure/testdata/roundtrip")) {
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().string());
    ExpectAdoptedAsCopied(FileText(entry.path().string()));
    ++count;
  }
  EXPECT_GE(count, 5);
}

struct TAdoptCase {
  const char* Name;
  std::string Head;
  std::string Body;
};

class StructureAdoptCases : public ::testing::TestWithParam<TAdoptCase> {};

TEST_P(StructureAdoptCases, ReadsWritesAndEditsAsACopy) {
  ExpectAdoptedAsCopied(PermissiveText(GetParam().Head, GetParam().Body));
}

// An item inside another item's caption or comment is both part of that
// text and an item of its own.
INSTANTIATE_TEST_SUITE_P(
    Shapes, StructureAdoptCases,
    ::testing::Values(
        TAdoptCase{"NestedListsAndText", FileDescText(),
                   "<vek:list>\n  " +
                       Item("A", "<vek:list>\n" + Item("B") + Item("C") + "</vek:list>") + "\n  " +
                       Item("D") + "</vek:list>"},
        TAdoptCase{"ItemAttributesAndExtraChildren", FileDescText(),
                   "<vek:list><vek:item vek:id=\"i1\"><o:b>x</o:b><vek:caption>A</vek:caption>"
                   "<vek:caption>A2</vek:caption><vek:resourceMap><vek:resource "
                   "xlink:href=\"urn:a\"/></vek:resourceMap><vek:comment><vek:p>n</vek:p>"
                   "</vek:comment></vek:item>" +
                       Item("B") + "</vek:list>"},
        TAdoptCase{"ItemInsideACaption", FileDescText(),
                   "<vek:list><vek:item><vek:caption>A " + Item("B") +
                       " end</vek:caption><vek:comment/></vek:item>" + Item("C") + "</vek:list>"},
        TAdoptCase{"ItemInsideAComment", FileDescText(),
                   "<vek:list><vek:item><vek:caption>A</vek:caption><vek:comment><vek:p>p " +
                       Item("B") + "</vek:p></vek:comment></vek:item>" + Item("C") + "</vek:list>"},
        TAdoptCase{"ItemInsideTheFileDescription",
                   "<vek:fileDesc><vek:titleStmt><vek:title vek:type=\"label\">L " + Item("X") +
                       "</vek:title><vek:author>Au</vek:author></vek:titleStmt></vek:fileDesc>",
                   "<vek:list>" + Item("A") + Item("B") + "</vek:list>"},
        TAdoptCase{"NoFileDescription", "", "<vek:list>" + Item("A") + Item("B") + "</vek:list>"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(StructureAdopt, AttributesADeclarationSuppliesAreWrittenAsFromACopy) {
  const std::string text =
      // The first declaration of an attribute is the one that holds.
      "<?xml version=\"1.0\"?>\n<!DOCTYPE vek:structureTable [\n"
      "<!ATTLIST vek:p xml:lang CDATA 'la'>\n"
      "<!ATTLIST vek:note xml:lang CDATA 'de'>\n" +
      StructureDoctype() +
      "]>\n"
      "<vek:structureTable xmlns:vek=\"http://www.vek-workbench.org/vek/test-001\" "
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><vek:head>" +
      FileDescText() +
      "</vek:head><vek:body><vek:list><vek:item><vek:caption>A</vek:caption><vek:comment>"
      "<vek:p>one</vek:p><vek:p xml:lang=\"en\">two</vek:p></vek:comment></vek:item>"
      "</vek:list></vek:body></vek:structureTable>";
  ExpectAdoptedAsCopied(text);
  TVekStructureModel adopted;
  LoadText(adopted, text);
  const std::string written = adopted.GetXml();
  EXPECT_NE(written.find("xml:lang=\"la\">one"), std::string::npos) << written;
  EXPECT_NE(written.find("xml:lang=\"en\""), std::string::npos) << written;
}

TEST(StructureAdopt, ASecondDocumentReplacesTheFirstWithItsImplementation) {
  TVekStructureModel model;
  LoadText(model, PermissiveText(FileDescText("One"),
                                 "<vek:list>" + Item("A") + Item("C") + "</vek:list>"));
  model.SetFocusedItem(model.FirstItem());
  model.AddItem();
  ASSERT_TRUE(model.CanUndo());
  LoadText(model, PermissiveText(FileDescText("Two"), "<vek:list>" + Item("B") + "</vek:list>"));
  EXPECT_FALSE(model.CanUndo());
  EXPECT_FALSE(model.Modified());
  EXPECT_EQ(Outline(model), "B");
  EXPECT_EQ(vekLabelTitle(model.FileDesc()), u"Two");
  // An empty hand-over leaves an empty model.
  model.AdoptDocument({});
  EXPECT_EQ(model.ItemCount(), 0);
  EXPECT_EQ(model.FileDesc(), nullptr);
}

}  // namespace
