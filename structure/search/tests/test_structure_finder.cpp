#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "structure/model/structure_model.h"
#include "structure/model/tests/structure_fixture.h"
#include "structure/search/structure_finder.h"
#include "unicode/codecs.h"
#include "xml/core/namespaces.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dtd/standard_read.h"

namespace {

const std::string kTestData = std::string(VEK_SOURCE_DIR) + "/structure/search/testdata/";

// Two open documents, as the structure display holds them.
class StructureFinder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"ilias.xml", "latina.xml"}) {
      TdomReadResult read = domStandardReadFile(FImpl, kTestData + name);
      ASSERT_TRUE(read.Ok()) << name;
      FModels.push_back(std::make_unique<TVekStructureModel>());
      FModels.back()->LoadFromDocument(read.Document.get());
    }
    FFinder.SetModels({FModels[0].get(), FModels[1].get()});
    FFinder.OnMatchesChanged = [this](TVekStructureFinder*) { ++FChanges; };
  }
  void TearDown() override {
    FFinder.SetModels({});
    FModels.clear();
  }

  static std::string Caption(const TVekFinderMatch* match) {
    return match ? WideToUTF8(match->Item->Caption()) : "(none)";
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const TVekFinderMatch& m : FFinder.Matches())
      out.push_back(std::to_string(m.Document) + " " + Caption(&m));
    return out;
  }
  TVekStructureItem* ItemCaptioned(TVekStructureModel& model, const std::u16string& caption) {
    for (TVekStructureItem* i = model.FirstItem(); i; i = TVekStructureModel::NextItem(i))
      if (i->Caption() == caption) return i;
    return nullptr;
  }
  // Gives item a new caption through the model, as the item editor does.
  void Recaption(TVekStructureModel& model, TVekStructureItem* item, const std::u16string& text) {
    TdomDocument* doc = model.InternalDocument();
    auto* copy = static_cast<TdomElement*>(item->Element()->cloneNode(true));
    TdomElement* caption = copy->firstElementChildNS(VEK_NAMESPACE, u"caption");
    caption->clearChildren();
    caption->appendChild(doc->createTextNode(text));
    model.ReplaceItemElement(item, copy);
    doc->freeTreeNode(copy);
  }

  TDomImplementation FImpl;
  std::vector<std::unique_ptr<TVekStructureModel>> FModels;
  TVekStructureFinder FFinder;
  int FChanges = 0;
};

TEST_F(StructureFinder, FindsOverAllDocumentsAndStepsWithWrapAround) {
  // A final sigma in the query finds the medial and the capital one too.
  FFinder.SetQuery(TVekSearchQuery::Parse(u"ις"));
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{"0 Ἔρις Ἀγαμέμνονος καὶ Ἀχιλλέως", "0 Ἀπὸ τῆς Α εἰς τὴν Β",
                                      "0 ΕΚΔΟΣΙΣ", "1 Πολιτεία 327a"}));
  EXPECT_EQ(FFinder.Current(), -1);

  EXPECT_EQ(Caption(FFinder.Next()), "Ἔρις Ἀγαμέμνονος καὶ Ἀχιλλέως");
  EXPECT_EQ(Caption(FFinder.Next()), "Ἀπὸ τῆς Α εἰς τὴν Β");
  EXPECT_EQ(Caption(FFinder.Next()), "ΕΚΔΟΣΙΣ");
  EXPECT_EQ(Caption(FFinder.Next()), "Πολιτεία 327a");
  EXPECT_FALSE(FFinder.Wrapped());
  EXPECT_EQ(FFinder.CurrentMatch()->Model, FModels[1].get());
  EXPECT_EQ(Caption(FFinder.Next()), "Ἔρις Ἀγαμέμνονος καὶ Ἀχιλλέως");
  EXPECT_TRUE(FFinder.Wrapped());
  EXPECT_EQ(Caption(FFinder.Previous()), "Πολιτεία 327a");
  EXPECT_TRUE(FFinder.Wrapped());
  EXPECT_EQ(Caption(FFinder.Previous()), "ΕΚΔΟΣΙΣ");
  EXPECT_FALSE(FFinder.Wrapped());
  EXPECT_EQ(FFinder.CurrentMatch()->Model, FModels[0].get());

  // After a new query the moves start from where the user stands.
  FFinder.SetQuery(TVekSearchQuery::Parse(u"ις"));
  TVekStructureModel& ilias = *FModels[0];
  EXPECT_EQ(Caption(FFinder.Next(ItemCaptioned(ilias, u"Ἰλιὰς Β"))), "Ἀπὸ τῆς Α εἰς τὴν Β");
  EXPECT_FALSE(FFinder.Wrapped());
  FFinder.SetQuery(TVekSearchQuery::Parse(u"ις"));
  EXPECT_EQ(Caption(FFinder.Previous(ItemCaptioned(ilias, u"ΕΚΔΟΣΙΣ"))), "ΕΚΔΟΣΙΣ");
  FFinder.SetQuery(TVekSearchQuery::Parse(u"ις"));
  EXPECT_EQ(Caption(FFinder.Previous(ItemCaptioned(ilias, u"Ἰλιὰς Β"))),
            "Ἔρις Ἀγαμέμνονος καὶ Ἀχιλλέως");
  FFinder.SetQuery(TVekSearchQuery::Parse(u"ις"));
  EXPECT_EQ(Caption(FFinder.Previous(ItemCaptioned(ilias, u"Ἰλιὰς Α"))), "Πολιτεία 327a");
  EXPECT_TRUE(FFinder.Wrapped());
  TVekStructureModel& latina = *FModels[1];
  FFinder.SetQuery(TVekSearchQuery::Parse(u"ις"));
  EXPECT_EQ(Caption(FFinder.Next(ItemCaptioned(latina, u"Πολιτεία 1000"))),
            "Ἔρις Ἀγαμέμνονος καὶ Ἀχιλλέως");
  EXPECT_TRUE(FFinder.Wrapped());

  // From no current match, Previous starts at the end.
  FFinder.SetQuery(TVekSearchQuery::Parse(u"cites: urn:cts:greekLit:tlg0012.tlg001:1.5"));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"0 Ἰλιὰς Α", "0 Προοίμιον"}));
  EXPECT_EQ(Caption(FFinder.Previous()), "Προοίμιον");

  FFinder.SetQuery(TVekSearchQuery::Parse(u"Odysseus"));
  EXPECT_EQ(FFinder.Count(), 0);
  EXPECT_EQ(FFinder.Next(), nullptr);
  EXPECT_EQ(FFinder.Previous(), nullptr);
}

TEST_F(StructureFinder, FollowsEditsWithoutPreparingEveryItemAgain) {
  FFinder.SetQuery(TVekSearchQuery::Parse(u"χρυσ"));
  ASSERT_EQ(FFinder.Count(), 2);
  FFinder.Next();
  TVekStructureModel& ilias = *FModels[0];
  const int items = ilias.ItemCount();

  // A new caption is found at once; the current match stays on its item.
  TVekStructureItem* onar = ItemCaptioned(ilias, u"Ὄνειρος");
  ASSERT_NE(onar, nullptr);
  const int changesBefore = FChanges;
  Recaption(ilias, onar, u"Ὄνειρος Χρυσοῦς");
  EXPECT_GT(FChanges, changesBefore);
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{"0 Χρύσης", "0 Ἱκεσία τοῦ Χρύσου", "0 Ὄνειρος Χρυσοῦς"}));
  EXPECT_EQ(Caption(FFinder.CurrentMatch()), "Χρύσης");

  // Deleting an item with its sub-item drops both; undo brings them back.
  ilias.SetFocusedItem(ItemCaptioned(ilias, u"Χρύσης"));
  ilias.DeleteItem();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"0 Ὄνειρος Χρυσοῦς"}));
  EXPECT_EQ(FFinder.Current(), -1);
  ilias.Undo();
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{"0 Χρύσης", "0 Ἱκεσία τοῦ Χρύσου", "0 Ὄνειρος Χρυσοῦς"}));
  ilias.Undo();  // the new caption goes again
  EXPECT_EQ(FFinder.Count(), 2);
  EXPECT_EQ(ilias.ItemCount(), items);

  // A document taken out is no longer searched.
  FFinder.SetQuery(TVekSearchQuery::Parse(u"ilias"));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"0 Ἰλιὰς Α", "0 Ἰλιὰς Β", "1 Iliás Latina"}));
  FFinder.SetQuery(TVekSearchQuery::Parse(u"πολιτεια 327"));
  ASSERT_EQ(FFinder.Count(), 2);
  FFinder.RemoveModel(FModels[0].get());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"0 Πολιτεία 327a", "0 Πολιτεία 327b-328b"}));

  // A model destroyed while the finder holds it leaves the matches at once.
  FFinder.AddModel(FModels[0].get());
  FFinder.SetQuery(TVekSearchQuery::Parse(u"ις"));
  ASSERT_EQ(FFinder.Count(), 4);
  FModels[1].reset();
  EXPECT_EQ(FFinder.Count(), 3);
  EXPECT_EQ(FFinder.Models(), (std::vector<TVekStructureModel*>{FModels[0].get()}));
}

TEST(StructureIndex, AnEditPreparesOnlyTheItemsItTouched) {
  TDomImplementation impl;
  TdomReadResult read = domStandardReadFile(impl, kTestData + "ilias.xml");
  ASSERT_TRUE(read.Ok());
  TVekStructureModel model;
  model.LoadFromDocument(read.Document.get());
  TVekStructureIndex index(&model);
  index.PrepareAll();
  const std::size_t all = static_cast<std::size_t>(model.ItemCount());
  EXPECT_EQ(index.PreparedCount(), all);

  // An edited item is prepared again in its place; nothing else is.
  TVekStructureItem* proem = model.TopLevelItem(0)->Child(0);
  TdomDocument* doc = model.InternalDocument();
  auto* copy = static_cast<TdomElement*>(proem->Element()->cloneNode(true));
  TdomElement* caption = copy->firstElementChildNS(VEK_NAMESPACE, u"caption");
  caption->clearChildren();
  caption->appendChild(doc->createTextNode(u"Ἀρχή, πάνυ μακρά"));
  model.ReplaceItemElement(proem, copy);
  doc->freeTreeNode(copy);
  EXPECT_EQ(index.PreparedCount(), all);
  EXPECT_EQ(index.Find(TVekSearchQuery(smText, u"προοιμιον")).size(), 0u);
  EXPECT_EQ(index.Find(TVekSearchQuery(smText, u"pany makra")).size(), 1u);
  EXPECT_EQ(index.Find(TVekSearchQuery(smText, u"χρυσησ")).size(), 1u);  // the runs after it
  EXPECT_EQ(index.Find(TVekSearchQuery(smCites, u"urn:cts:greekLit:tlg0012.tlg001:1.5")).size(),
            2u);
  model.Undo();
  EXPECT_EQ(index.Find(TVekSearchQuery(smText, u"προοιμιον")).size(), 1u);

  // Moving an item keeps every prepared item; deleting forgets the subtree.
  TVekStructureItem* second = model.TopLevelItem(1);
  model.SetFocusedItem(second);
  model.MoveItemUp();
  EXPECT_EQ(index.PreparedCount(), all);
  EXPECT_EQ(model.TopLevelItem(0), second);
  for (TVekStructureItem* i = model.FirstItem(); i; i = TVekStructureModel::NextItem(i))
    if (i->Caption() == u"Χρύσης") model.SetFocusedItem(i);
  model.DeleteItem();
  EXPECT_EQ(index.PreparedCount(), all - 2);
  const TVekSearchQuery query(smText, u"ικεσια");
  EXPECT_EQ(index.Find(query).size(), 0u);
  model.Undo();
  const std::vector<TVekStructureItem*> found = index.Find(query);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(index.Places(found[0], query).size(), 1u);
  EXPECT_EQ(WideToUTF8(VekStructureCaptionPath(found[0])), "Ἰλιὰς Α > Χρύσης > Ἱκεσία τοῦ Χρύσου");
  EXPECT_EQ(index.PreparedCount(), all);
}

// The search looks at several places at once: a text is found at every
// place of a run, at its ends too, and a near miss nowhere.
TEST(StructureIndex, FindsATextAtEveryPlaceOfARun) {
  std::string body = "<vek:list>";
  for (int k = 0; k <= 24; ++k) {
    body += "<vek:item><vek:caption>" + std::string(static_cast<std::size_t>(k), 'a') + "Ωmega" +
            std::string(static_cast<std::size_t>(24 - k), 'b') +
            "</vek:caption><vek:comment/></vek:item>";
  }
  TVekStructureModel model;
  LoadText(model, StructureText(FileDescText(), body + "</vek:list>"));
  TVekStructureIndex index(&model);
  struct Case {
    const char16_t* Query;
    std::size_t Found;
  };
  const Case cases[] = {{u"ωmega", 25}, {u"ω", 25},     {u"aωm", 24},  {u"gab", 24},
                        {u"ωmegb", 0},  {u"aaaaω", 21}, {u"abbb", 22}, {u"ωmegabbbbbbbbbbb", 14}};
  for (const Case& c : cases)
    EXPECT_EQ(index.Find(TVekSearchQuery(smText, c.Query)).size(), c.Found) << WideToUTF8(c.Query);
}

// Preparing in parts, as the find bar does between the window's events.
class FinderInParts : public ::testing::Test {
 protected:
  void SetUp() override {
    // Enough items for many parts: books of sections, some captions and
    // notes holding the words looked for.
    std::string body = "<vek:list>";
    for (int b = 0; b < 12; ++b) {
      body += "<vek:item><vek:caption>Book " + std::to_string(b) +
              "</vek:caption><vek:comment/><vek:list>";
      for (int s = 0; s < 40; ++s) {
        const int n = b * 40 + s;
        body += "<vek:item><vek:caption>" + std::string(n % 37 == 0 ? "Μῆνις " : "Section ") +
                std::to_string(n) + "</vek:caption><vek:comment><vek:p>" +
                (n % 53 == 0 ? "wrath" : "text") +
                "</vek:p></vek:comment><vek:resourceMap><vek:resource xlink:href=\"urn:cts:g:w:" +
                std::to_string(b) + "." + std::to_string(s) + "\"/></vek:resourceMap></vek:item>";
      }
      body += "</vek:list></vek:item>";
    }
    for (auto* model : {&FModel, &FOther})
      LoadText(*model, StructureText(FileDescText(), body + "</vek:list>"));
    FFinder.SetPrepareInParts(true);
    FFinder.SetModels({&FModel, &FOther});
    FFinder.OnMatchesChanged = [this](TVekStructureFinder*) { ++FChanges; };
  }
  void TearDown() override { FFinder.SetModels({}); }

  // A few items at a time (the deadline is past at every look at the
  // clock); answers how many parts it took.
  int PrepareInParts() {
    int parts = 1;
    while (!FFinder.PrepareUntil(std::chrono::steady_clock::time_point::min())) ++parts;
    return parts;
  }
  // What a finder that prepares at once finds, as "document caption".
  std::vector<std::string> AtOnce(const TVekSearchQuery& query) {
    TVekStructureFinder finder;
    finder.SetModels({&FModel, &FOther});
    finder.SetQuery(query);
    const std::vector<std::string> found = Found(finder);
    finder.SetModels({});
    return found;
  }
  static std::vector<std::string> Found(const TVekStructureFinder& finder) {
    std::vector<std::string> out;
    for (const TVekFinderMatch& m : finder.Matches())
      out.push_back(std::to_string(m.Document) + " " + WideToUTF8(m.Item->Caption()));
    return out;
  }

  TVekStructureModel FModel, FOther;
  TVekStructureFinder FFinder;
  int FChanges = 0;
};

TEST_F(FinderInParts, AQueryWaitsForThePreparationAndThenFindsWhatAtOnceFinds) {
  const TVekSearchQuery queries[] = {TVekSearchQuery::Parse(u"μηνις"),
                                     TVekSearchQuery::Parse(u"menis"),
                                     TVekSearchQuery::Parse(u"wrath"),
                                     TVekSearchQuery::Parse(u"section 4"),
                                     TVekSearchQuery::Parse(u"cites: urn:cts:g:w:3.7"),
                                     TVekSearchQuery::Parse(u"nowhere")};
  FFinder.SetQuery(queries[0]);
  EXPECT_TRUE(FFinder.Waiting());
  EXPECT_FALSE(FFinder.Ready());
  EXPECT_EQ(FFinder.Count(), 0);
  EXPECT_EQ(FFinder.Next(), nullptr);
  const int changes = FChanges;
  const auto [before, total] = FFinder.Progress();
  EXPECT_EQ(before, 0u);
  EXPECT_EQ(total, 2u * 12 * 41);
  ASSERT_TRUE(FFinder.PrepareUntil(std::chrono::steady_clock::time_point::min()) == false);
  EXPECT_GT(FFinder.Progress().first, 0u);
  EXPECT_LT(FFinder.Progress().first, total);
  EXPECT_GT(PrepareInParts(), 2);
  // Ready: the query ran and said so.
  EXPECT_FALSE(FFinder.Waiting());
  EXPECT_GT(FChanges, changes);
  EXPECT_EQ(FFinder.Progress(), std::make_pair(total, total));
  for (const TVekSearchQuery& query : queries) {
    FFinder.SetQuery(query);
    EXPECT_FALSE(FFinder.Waiting());
    EXPECT_EQ(Found(FFinder), AtOnce(query)) << WideToUTF8(query.Text().Folded());
  }
  EXPECT_EQ(Found(FFinder), std::vector<std::string>{});
  FFinder.SetQuery(queries[0]);
  EXPECT_EQ(FFinder.Count(), 2 * 13);
}

TEST_F(FinderInParts, EditsDuringThePreparationAreFollowed) {
  const TVekSearchQuery wrath = TVekSearchQuery::Parse(u"wrath");
  FFinder.SetQuery(wrath);
  FFinder.PrepareUntil(std::chrono::steady_clock::time_point::min());
  // A caption edited, an item deleted and one moved, each while the
  // preparation is under way; an empty query does not wait.
  TVekStructureItem* item = FModel.TopLevelItem(5)->Child(3);
  TdomDocument* doc = FModel.InternalDocument();
  auto* copy = static_cast<TdomElement*>(item->Element()->cloneNode(true));
  TdomElement* caption = copy->firstElementChildNS(VEK_NAMESPACE, u"caption");
  caption->clearChildren();
  caption->appendChild(doc->createTextNode(u"The wrath of the edit"));
  FModel.ReplaceItemElement(item, copy);
  doc->freeTreeNode(copy);
  EXPECT_TRUE(FFinder.Waiting());
  FFinder.PrepareUntil(std::chrono::steady_clock::time_point::min());
  FModel.SetFocusedItem(FModel.TopLevelItem(0)->Child(0));  // "Μῆνις 0", its note "wrath"
  FModel.DeleteItem();
  FFinder.PrepareUntil(std::chrono::steady_clock::time_point::min());
  FOther.SetFocusedItem(FOther.TopLevelItem(11));
  FOther.MoveItemUp();
  PrepareInParts();
  EXPECT_FALSE(FFinder.Waiting());
  const std::vector<std::string> found = Found(FFinder);
  EXPECT_EQ(found, AtOnce(wrath));
  EXPECT_NE(std::find(found.begin(), found.end(), "0 The wrath of the edit"), found.end());
  EXPECT_EQ(std::count(found.begin(), found.end(), "0 Μῆνις 0"), 0);
  EXPECT_EQ(found.size(), 2u * 10);  // ten of each; one gone, one new

  // A document taken out while its index is being prepared is left out.
  FOther.SetFocusedItem(FOther.TopLevelItem(3));
  FOther.MoveItemDown();
  EXPECT_TRUE(FFinder.Waiting());
  FFinder.PrepareUntil(std::chrono::steady_clock::time_point::min());
  FFinder.RemoveModel(&FOther);
  PrepareInParts();
  EXPECT_EQ(FFinder.Count(), 10);
  FFinder.AddModel(&FOther);
  PrepareInParts();
  EXPECT_EQ(Found(FFinder), AtOnce(wrath));

  // After it, an edit keeps the finder ready unless the tree changes.
  FModel.Undo();
  EXPECT_TRUE(FFinder.Waiting());
  PrepareInParts();
  EXPECT_EQ(Found(FFinder), AtOnce(wrath));
  FFinder.SetQuery(TVekSearchQuery());
  FModel.Undo();
  EXPECT_FALSE(FFinder.Waiting());
}

}  // namespace
