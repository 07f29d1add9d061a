#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "structure/model/tests/structure_fixture.h"
#include "structure/search/document_items.h"
#include "unicode/codecs.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dtd/standard_read.h"

namespace {

const std::string kTestData = std::string(VEK_SOURCE_DIR) + "/structure/search/testdata/";

class DocumentSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"ilias.xml", "latina.xml"}) {
      TdomReadResult read = domStandardReadFile(FImpl, kTestData + name);
      ASSERT_TRUE(read.Ok()) << name << ": " << read.Errors.size() << " errors "
                             << read.ReadFailure;
      FItems.emplace_back(*read.Document);
      FDocuments.push_back(std::move(read.Document));
    }
  }

  // "path: where, where" for every match in both documents.
  std::vector<std::string> Find(const TVekSearchQuery& query) const {
    std::vector<std::string> lines;
    for (const TVekDocumentItems& items : FItems) {
      for (const TVekItemMatch& match : items.Find(query)) {
        std::u16string line = items.CaptionPath(match.Item) + u":";
        for (std::size_t i = 0; i < match.Places.size(); ++i)
          line +=
              (i ? u", " : u" ") + VekMatchPlaceName(items.Content(match.Item), match.Places[i]);
        lines.push_back(WideToUTF8(line));
      }
    }
    return lines;
  }

  TDomImplementation FImpl;
  std::vector<TdomDocumentHandle> FDocuments;
  std::vector<TVekDocumentItems> FItems;
};

TEST_F(DocumentSearch, ReadsItemsWithTheirNestingAndContent) {
  const TVekDocumentItems& ilias = FItems[0];
  ASSERT_EQ(ilias.Count(), 10u);
  EXPECT_EQ(WideToUTF8(ilias.CaptionPath(3)), "Ἰλιὰς Α > Χρύσης > Ἱκεσία τοῦ Χρύσου");
  EXPECT_EQ(ilias.Parent(0), -1);
  EXPECT_EQ(ilias.Parent(4), 0);
  const TVekSearchItem proem = ilias.Content(1);
  EXPECT_EQ(proem.Paragraphs.size(), 2u);
  ASSERT_EQ(proem.Urns.size(), 1u);
  EXPECT_EQ(WideToUTF8(proem.Urns[0]), "urn:cts:greekLit:tlg0012.tlg001.perseus-grc1:1.1-1.7");
}

TEST_F(DocumentSearch, FindsTextInCaptionsNotesAndUrns) {
  struct Case {
    const char16_t* Query;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {u"μηνιν", {"Ἰλιὰς Α > Προοίμιον: note 1"}},
      {u"ΑΧΙΛ",
       {"Ἰλιὰς Α > Προοίμιον: note 1", "Ἰλιὰς Α > Ἔρις Ἀγαμέμνονος καὶ Ἀχιλλέως: caption"}},
      {u"achilles", {"Ἰλιὰς Α > Προοίμιον: note 2"}},
      {u"χρυσ", {"Ἰλιὰς Α > Χρύσης: caption", "Ἰλιὰς Α > Χρύσης > Ἱκεσία τοῦ Χρύσου: caption"}},
      {u"εκδοσις", {"ΕΚΔΟΣΙΣ: caption"}},
      {u"Ilias", {"Ἰλιὰς Α: caption", "Ἰλιὰς Β: caption", "Iliás Latina: caption"}},
      {u"menin", {"Ἰλιὰς Α > Προοίμιον: note 1"}},
      {u"politeia 327a", {"Πολιτεία 327a: caption"}},
      {u"divisa", {"LIBER I > Gallia eſt omnis diuiſa: note 1"}},
      {u"est omnis", {"LIBER I > Gallia eſt omnis diuiſa: caption, note 1"}},
      {u"fortissimi", {"LIBER I > Belgæ: note 1"}},
      {u"fines", {"LIBER I > Belgæ: note 1"}},
      {u"perseus-grc1:1.8",
       {"Ἰλιὰς Α > Χρύσης: resource urn:cts:greekLit:tlg0012.tlg001.perseus-grc1:1.8-1.52"}},
      {u"isbn", {"ΕΚΔΟΣΙΣ: resource urn:isbn:978-0-19-814528-4"}},
      {u"nowhere", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Find(TVekSearchQuery(smText, c.Query)), c.Lines) << WideToUTF8(c.Query);
}

TEST_F(DocumentSearch, FindsItemsCitingAPassage) {
  const std::u16string il = u"urn:cts:greekLit:tlg0012.tlg001:";
  const std::u16string bg = u"urn:cts:latinLit:phi0448.phi001:";
  const std::string ilr = "resource urn:cts:greekLit:tlg0012.tlg001.perseus-grc1:";
  struct Case {
    std::u16string Urn;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {il + u"1.5", {"Ἰλιὰς Α: " + ilr + "1", "Ἰλιὰς Α > Προοίμιον: " + ilr + "1.1-1.7"}},
      {il + u"1.10-1.12",
       {"Ἰλιὰς Α: " + ilr + "1", "Ἰλιὰς Α > Χρύσης: " + ilr + "1.8-1.52",
        "Ἰλιὰς Α > Χρύσης > Ἱκεσία τοῦ Χρύσου: " + ilr + "1.12"}},
      {il + u"2.5",
       {"Ἰλιὰς Β: " + ilr + "2", "Ἰλιὰς Β > Ὄνειρος: " + ilr + "2.1-2.40",
        "Ἀπὸ τῆς Α εἰς τὴν Β: " + ilr + "1.600-2.10"}},
      {bg + u"1.1.3",
       {"LIBER I: resource " + WideToUTF8(bg) + "1",
        "LIBER I > Belgæ: resource " + WideToUTF8(bg) + "1.1.2-1.1.4"}},
      {bg + u"pr", {"Praefatio: resource " + WideToUTF8(bg) + "pr"}},
      {u"urn:cts:greekLit:tlg0059.tlg030:328a",
       {"Πολιτεία 327b-328b: resource urn:cts:greekLit:tlg0059.tlg030:327b-328b"}},
      {u"urn:isbn:978-0-19-814528-4", {"ΕΚΔΟΣΙΣ: resource urn:isbn:978-0-19-814528-4"}},
      {u"urn:isbn:978-0-19-814528", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Find(TVekSearchQuery(smCites, c.Urn)), c.Lines) << WideToUTF8(c.Urn);
}

std::string Item(const std::string& caption, const std::string& inner = "") {
  return "<vek:item><vek:caption>" + caption + "</vek:caption><vek:comment/>" + inner +
         "</vek:item>";
}

// Outlines and searches walk the read instead of a model: they must meet the
// items the model takes from it, with the same nesting and texts, however
// oddly the items are placed.
TEST(ItemWalk, MeetsTheItemsOfTheModelInItsOrder) {
  const std::string cases[] = {
      "<vek:list>\n  " + Item("A", "<vek:list>\n" + Item("B") + Item("C") + "</vek:list>") +
          "\n  " + Item("D") + "</vek:list>",
      "<vek:list><vek:item><o:b>x</o:b><vek:caption>A</vek:caption><vek:caption>A2</vek:caption>"
      "<vek:resourceMap><vek:resource xlink:href=\"urn:a\"/></vek:resourceMap></vek:item>" +
          Item("B") + "</vek:list>",
      "<vek:list><vek:item><vek:caption>A " + Item("B") + " end</vek:caption></vek:item>" +
          Item("C") + "</vek:list>",
      // Items in a wrapper before and after an item, and a list after a wrapper.
      "<o:wrap>" + Item("A") + "<o:wrap>" + Item("B") + "</o:wrap></o:wrap>" + Item("C") +
          "<o:wrap><vek:list>" + Item("D") + "</vek:list>" + Item("E") + "</o:wrap>" +
          "<vek:list>" + Item("F", "<o:wrap>" + Item("G") + "</o:wrap>") + "</vek:list>",
  };
  for (const std::string& body : cases) {
    const std::string text = PermissiveText("<vek:fileDesc><vek:titleStmt><vek:title>" + Item("H") +
                                                "</vek:title></vek:titleStmt>" + "</vek:fileDesc>",
                                            body);
    TVekStructureModel model;
    LoadText(model, text);
    std::vector<std::string> expected;
    std::vector<const TVekStructureItem*> order;
    for (const TVekStructureItem* i = model.FirstItem(); i; i = TVekStructureModel::NextItem(i)) {
      const auto parent = std::find(order.begin(), order.end(), i->Parent());
      expected.push_back(std::to_string(i->Level()) + " " + Utf8(i->Caption()) + " parent " +
                         std::to_string(i->Parent() ? parent - order.begin() : -1));
      order.push_back(i);
    }
    TDomImplementation impl;
    const TdomDocumentHandle document = ReadText(impl, text);
    std::vector<std::string> walked;
    TVekItemWalk walk(*document);
    while (const TdomElement* item = walk.Next()) {
      std::u16string scratch;
      const std::u16string caption(
          VekTextView(item->firstElementChildNS(VEK_NAMESPACE, u"caption"), scratch));
      walked.push_back(std::to_string(walk.Level()) + " " + Utf8(caption) + " parent " +
                       std::to_string(walk.Parent()));
      EXPECT_EQ(walk.Index(), static_cast<long>(walked.size()) - 1);
    }
    EXPECT_EQ(walked, expected) << body;
  }
}

TEST(SearchQuery, ReadsTheCitesPrefixAndMarksTheMatchedText) {
  const TVekSearchQuery cites = TVekSearchQuery::Parse(u"  Cites: urn:cts:g:w:1 ");
  EXPECT_EQ(cites.Mode(), smCites);
  EXPECT_EQ(cites.Citation().Urn(), u"urn:cts:g:w:1");
  EXPECT_EQ(TVekSearchQuery::Parse(u"citesx").Mode(), smText);

  TVekSearchItem item;
  item.Caption = u"Μῆνιν ἄειδε θεὰ";
  const TVekPreparedItem prepared = VekPrepareSearchItem(item);
  for (const char16_t* query : {u"αειδε", u"aeide"}) {
    const std::vector<TVekMatchPlace> places =
        VekMatchItem(prepared, TVekSearchQuery(smText, query));
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(item.Caption.substr(places[0].Begin, places[0].End - places[0].Begin), u"ἄειδε");
  }
  const std::vector<TVekMatchPlace> places =
      VekMatchItem(prepared, TVekSearchQuery(smText, u"de thea"));
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(item.Caption.substr(places[0].Begin), u"δε θεὰ");
}

}  // namespace
