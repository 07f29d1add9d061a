// The item operations on the model, their focus rules, events and undo.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <set>

#include "structure/model/structure_editors.h"
#include "structure/model/structure_observer.h"
#include "structure/model/tests/structure_fixture.h"
#include "xml/dom/character_data.h"
#include "xml/dom/element.h"

namespace {

// Hears a model through its one channel, the observer.
class TListener : public TVekStructureObserver {
 public:
  explicit TListener(TVekStructureModel& model) : FModel(&model) { model.AddObserver(this); }
  ~TListener() override {
    if (FModel) FModel->RemoveObserver(this);
  }
  std::function<void()> Focus, Modified;
  std::function<void(TdomElement*)> Item, Info;

  void FocusChanged(TVekStructureModel&) override {
    if (Focus) Focus();
  }
  void ModifiedChanged(TVekStructureModel&) override {
    if (Modified) Modified();
  }
  void ItemReplaced(TVekStructureModel&, TVekStructureItem* item, TdomElement*) override {
    if (Item) Item(item->Element());
  }
  void FileDescReplaced(TVekStructureModel& model) override {
    if (Info) Info(model.FileDesc());
  }
  void ModelDestroyed(TVekStructureModel&) override { FModel = nullptr; }

 private:
  TVekStructureModel* FModel;
};

}  // namespace

namespace {

std::string Item(const std::string& caption, const std::string& sub = "") {
  return "<vek:item><vek:caption>" + caption + "</vek:caption><vek:comment/>" +
         (sub.empty() ? "" : "<vek:list>" + sub + "</vek:list>") + "</vek:item>";
}

// R(A(A1,A2(A21)),B(B1),C)
std::string Sample() {
  return StructureText(FileDescText(),
                       "<vek:list>" +
                           Item("R", Item("A", Item("A1") + Item("A2", Item("A21"))) +
                                         Item("B", Item("B1")) + Item("C")) +
                           "</vek:list>");
}

class StructureOperations : public ::testing::Test {
 protected:
  void SetUp() override { LoadText(FModel, Sample()); }
  void Focus(const char16_t* caption) {
    TVekStructureItem* item = ItemNamed(FModel, caption);
    ASSERT_TRUE(item) << Utf8(caption);
    FModel.SetFocusedItem(item);
  }
  std::string Focused() const {
    return FModel.FocusedItem() ? Utf8(FModel.FocusedItem()->Caption()) : "(none)";
  }
  std::string Enabled() const {
    std::string s;
    s += FModel.CanAddItem() ? "a" : "-";
    s += FModel.CanDeleteItem() ? "d" : "-";
    s += FModel.CanMoveItemUp() ? "u" : "-";
    s += FModel.CanMoveItemDown() ? "n" : "-";
    s += FModel.CanIndentItem() ? "i" : "-";
    s += FModel.CanPullOutItem() ? "p" : "-";
    s += FModel.CanEditItem() ? "e" : "-";
    return s;
  }
  TVekStructureModel FModel;
};

TEST_F(StructureOperations, PreconditionsFollowLevelAndSiblings) {
  EXPECT_EQ(Enabled(), "-------");
  Focus(u"R");  // the only top-level item
  EXPECT_EQ(Enabled(), "a-----e");
  Focus(u"A");
  EXPECT_EQ(Enabled(), "ad-ni-e");  // level 1: no pull out
  Focus(u"C");
  EXPECT_EQ(Enabled(), "adu---e");
  Focus(u"A2");
  EXPECT_EQ(Enabled(), "adu--pe");
  Focus(u"A21");
  EXPECT_EQ(Enabled(), "ad---pe");
}

struct TOperationCase {
  const char* Name;
  const char16_t* Focus;
  void (TVekStructureModel::*Operation)();
  const char* Outline;
  const char* FocusAfter;
};

class StructureOperationCases : public StructureOperations,
                                public ::testing::WithParamInterface<TOperationCase> {};

TEST_P(StructureOperationCases, DoUndoRedoRestoreTheExactXml) {
  const TOperationCase& c = GetParam();
  Focus(c.Focus);
  const std::string before = FModel.GetXml();
  int focusEvents = 0;
  TListener listener(FModel);
  listener.Focus = [&] { ++focusEvents; };
  (FModel.*c.Operation)();
  EXPECT_EQ(Outline(FModel), c.Outline);
  EXPECT_EQ(Focused(), c.FocusAfter);
  EXPECT_TRUE(FModel.Modified());
  const std::string after = FModel.GetXml();
  ASSERT_NE(after, before);
  ASSERT_TRUE(FModel.CanUndo());
  FModel.Undo();
  EXPECT_EQ(FModel.GetXml(), before);
  EXPECT_EQ(Focused(), Utf8(c.Focus));
  EXPECT_FALSE(FModel.Modified());
  FModel.Redo();
  EXPECT_EQ(FModel.GetXml(), after);
  EXPECT_EQ(Focused(), c.FocusAfter);
  EXPECT_TRUE(FModel.Modified());
  EXPECT_GE(focusEvents, std::string(c.FocusAfter) == Utf8(c.Focus) ? 0 : 3);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, StructureOperationCases,
    ::testing::Values(
        TOperationCase{"MoveUp", u"B", &TVekStructureModel::MoveItemUp, "R(B(B1),A(A1,A2(A21)),C)",
                       "B"},
        TOperationCase{"MoveDown", u"A", &TVekStructureModel::MoveItemDown,
                       "R(B(B1),A(A1,A2(A21)),C)", "A"},
        TOperationCase{"IndentMakesTheFirstChildOfTheNextSibling", u"A",
                       &TVekStructureModel::IndentItem, "R(B(A(A1,A2(A21)),B1),C)", "A"},
        TOperationCase{"PullOutGoesBeforeTheParent", u"A2", &TVekStructureModel::PullOutItem,
                       "R(A2(A21),A(A1),B(B1),C)", "A2"},
        TOperationCase{"DeleteFocusesThePreviousSibling", u"B", &TVekStructureModel::DeleteItem,
                       "R(A(A1,A2(A21)),C)", "A"},
        TOperationCase{"DeleteFirstFocusesTheNextSibling", u"A", &TVekStructureModel::DeleteItem,
                       "R(B(B1),C)", "B"},
        TOperationCase{"DeleteOnlyChildFocusesNothing", u"B1", &TVekStructureModel::DeleteItem,
                       "R(A(A1,A2(A21)),B,C)", "(none)"},
        TOperationCase{"AddAppendsALastChild", u"A", &TVekStructureModel::AddItem,
                       "R(A(A1,A2(A21),),B(B1),C)", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StructureOperations, IndentThenPullOutPutsTheItemBack) {
  Focus(u"A1");
  const std::string before = FModel.GetXml();
  FModel.IndentItem();
  EXPECT_EQ(Outline(FModel), "R(A(A2(A1,A21)),B(B1),C)");
  FModel.PullOutItem();
  EXPECT_EQ(Outline(FModel), "R(A(A1,A2(A21)),B(B1),C)");
  EXPECT_EQ(FModel.GetXml(), before);
  // Pulling out stops at level 1: the top level never grows.
  FModel.PullOutItem();
  EXPECT_EQ(Outline(FModel), "R(A1,A(A2(A21)),B(B1),C)");
  EXPECT_FALSE(FModel.CanPullOutItem());
  FModel.PullOutItem();
  EXPECT_EQ(FModel.TopLevelCount(), 1);
}

TEST_F(StructureOperations, RefusedOperationsChangeNothing) {
  Focus(u"R");
  const std::string before = FModel.GetXml();
  FModel.DeleteItem();
  FModel.MoveItemUp();
  FModel.MoveItemDown();
  FModel.IndentItem();
  FModel.PullOutItem();
  EXPECT_EQ(FModel.GetXml(), before);
  EXPECT_FALSE(FModel.Modified());
  EXPECT_FALSE(FModel.CanUndo());
}

TEST_F(StructureOperations, ModifiedFollowsTheHistoryToTheSavedState) {
  std::vector<bool> changes;
  TListener listener(FModel);
  listener.Modified = [&] { changes.push_back(FModel.Modified()); };
  Focus(u"B");
  FModel.MoveItemUp();
  FModel.SetModified(false);  // saved here
  FModel.MoveItemDown();
  EXPECT_TRUE(FModel.Modified());
  FModel.Undo();
  EXPECT_FALSE(FModel.Modified());
  FModel.Undo();
  EXPECT_TRUE(FModel.Modified());
  FModel.Redo();
  EXPECT_FALSE(FModel.Modified());
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false, true, false}));
  // Undo before the saved state and edit: the saved state cannot come back.
  FModel.Undo();
  Focus(u"C");
  FModel.MoveItemUp();
  EXPECT_FALSE(FModel.CanRedo());
  FModel.Undo();
  EXPECT_TRUE(FModel.Modified());
  // A modified mark from outside holds until the next save.
  FModel.SetModified(false);
  FModel.SetModified(true);
  FModel.Redo();
  FModel.Undo();
  EXPECT_TRUE(FModel.Modified());
  EXPECT_EQ(FModel.RedoText(), "Move Item Up");
}

TEST_F(StructureOperations, UndoTextsNameTheOperations) {
  Focus(u"A2");
  FModel.PullOutItem();
  EXPECT_EQ(FModel.UndoText(), "Pull Out Item");
  EXPECT_EQ(FModel.RedoText(), "");
  FModel.Undo();
  EXPECT_EQ(FModel.RedoText(), "Pull Out Item");
  EXPECT_EQ(FModel.UndoText(), "");
}

TEST_F(StructureOperations, AuthorIsReadAndSetWithoutMarkingTheDocument) {
  EXPECT_EQ(FModel.GetAuthor(), u"Somebody");
  FModel.SetAuthor(u"Jane Doe");
  EXPECT_EQ(FModel.GetAuthor(), u"Jane Doe");
  EXPECT_FALSE(FModel.Modified());
  EXPECT_NE(FModel.GetXml().find("<vek:author>Jane Doe</vek:author>"), std::string::npos);

  TVekStructureModel bare;
  LoadText(bare, PermissiveText("", Item("A")));
  bare.SetAuthor(u"Nobody");
  EXPECT_EQ(bare.GetAuthor(), u"");
  EXPECT_EQ(bare.FileDesc(), nullptr);
}

// Answers scripted copies, as the dialogs do on OK; none on Cancel.
class TScriptedEditors : public TVekStructureEditors {
 public:
  TScriptedEditors() {
    FDocument = FImpl.createDocumentNS(std::u16string(VEK_NAMESPACE), u"vek:x", nullptr);
  }
  TdomElement* EditItem(TdomElement* item, const std::string& font) override {
    Font = font;
    ++ItemCalls;
    if (Cancel) return nullptr;
    auto* copy = static_cast<TdomElement*>(FDocument->importNode(item, true));
    TdomElement* caption = vekChild(copy, u"caption");
    caption->clearChildren();
    caption->appendChild(FDocument->createTextNode(NewCaption));
    return copy;
  }
  TdomElement* EditInfo(TdomElement*, const std::string&) override {
    ++InfoCalls;
    if (Cancel) return nullptr;
    TDomImplementation impl;
    TdomDocumentHandle doc = ReadText(
        impl, StructureText("<vek:fileDesc><vek:titleStmt><vek:title vek:type=\"label\">New"
                            "</vek:title></vek:titleStmt><vek:publicationStmt><vek:availability/>"
                            "</vek:publicationStmt><vek:sourceDesc/><vek:notesStmt/>"
                            "<vek:renderingStmt><vek:displayPriority><vek:displayRole "
                            "vek:uid=\"x\"/><vek:displayRole vek:uid=\"y\"/></vek:displayPriority>"
                            "</vek:renderingStmt></vek:fileDesc>",
                            "<vek:list/>"));
    return static_cast<TdomElement*>(FDocument->importNode(vekFindFileDesc(doc.get()), true));
  }
  std::u16string NewCaption = u"Edited";
  bool Cancel = false;
  int ItemCalls = 0;
  int InfoCalls = 0;
  std::string Font;

 private:
  TDomImplementation FImpl;
  TdomDocument* FDocument;
};

TEST_F(StructureOperations, EditorsReplaceAndUndoRestores) {
  // The model knows no editor: these open one and hand its answer to the
  // model's replace operations.
  Focus(u"A");
  TScriptedEditors editors;
  std::vector<std::u16string> itemEvents;
  int infoEvents = 0;
  TListener listener(FModel);
  listener.Item = [&](TdomElement* e) {
    itemEvents.push_back(vekChild(e, u"caption")->textContent());
  };
  listener.Info = [&](TdomElement* e) {
    ++infoEvents;
    EXPECT_EQ(e, FModel.FileDesc());
  };
  const std::string before = FModel.GetXml();
  EXPECT_TRUE(VekEditFocusedItem(FModel, editors, "Serif"));
  EXPECT_EQ(editors.Font, "Serif");
  EXPECT_EQ(ItemNamed(FModel, u"Edited"), FModel.FocusedItem());
  EXPECT_TRUE(FModel.Modified());
  FModel.Undo();
  EXPECT_EQ(FModel.GetXml(), before);
  EXPECT_EQ(itemEvents, (std::vector<std::u16string>{u"Edited", u"A"}));

  EXPECT_TRUE(VekEditInfo(FModel, editors, "Serif"));
  EXPECT_EQ(vekLabelTitle(FModel.FileDesc()), u"New");
  ASSERT_EQ(FModel.DisplayPriorityList().Count(), 2);
  EXPECT_EQ(FModel.DisplayPriorityList().Get(1), u"y");
  FModel.Undo();
  EXPECT_EQ(FModel.GetXml(), before);
  EXPECT_EQ(FModel.DisplayPriorityList().Count(), 1);
  EXPECT_EQ(infoEvents, 2);

  // Adding opens the editor on the new item; Cancel keeps it, empty.
  editors.Cancel = true;
  VekAddItemAndEdit(FModel, &editors, "Serif");
  EXPECT_EQ(editors.ItemCalls, 2);
  EXPECT_EQ(Outline(FModel), "R(A(A1,A2(A21),),B(B1),C)");
  EXPECT_TRUE(FModel.Modified());
  EXPECT_FALSE(VekEditInfo(FModel, editors, "Serif"));
  EXPECT_EQ(editors.InfoCalls, 2);
  EXPECT_EQ(FModel.UndoText(), "Insert New Item");
}

TEST_F(StructureOperations, InfoEditorGivesADocumentWithoutOneItsFileDescription) {
  TVekStructureModel bare;
  LoadText(bare, PermissiveText("", Item("A")));
  TScriptedEditors editors;
  TdomElement* edited = nullptr;
  TListener listener(bare);
  listener.Info = [&](TdomElement* e) { edited = e; };
  VekEditInfo(bare, editors, "");
  ASSERT_NE(bare.FileDesc(), nullptr);
  EXPECT_EQ(edited, bare.FileDesc());
  EXPECT_EQ(vekLabelTitle(bare.FileDesc()), u"New");
  EXPECT_EQ(bare.DisplayPriorityList().Count(), 2);
  EXPECT_TRUE(bare.Modified());
  bare.Undo();
  EXPECT_EQ(bare.FileDesc(), nullptr);
  EXPECT_EQ(edited, nullptr);
  EXPECT_EQ(bare.DisplayPriorityList().Count(), 0);
  EXPECT_FALSE(bare.Modified());
}

TEST_F(StructureOperations, ItemEditorCopyIsBroughtIntoShape) {
  Focus(u"A");
  FModel.ReplaceItemElement(FModel.FocusedItem(), nullptr);
  EXPECT_FALSE(FModel.Modified());
  // A copy with an attribute and its parts out of order: the item keeps
  // caption, comment and resource map, in this order.
  TDomImplementation impl;
  TdomDocument* doc = impl.createDocumentNS(std::u16string(VEK_NAMESPACE), u"x:item", nullptr);
  TdomElement* item = doc->documentElement();
  item->setAttributeNS(std::u16string(VEK_NAMESPACE), u"x:id", u"7");
  TdomElement* map = doc->createElementNS(std::u16string(VEK_NAMESPACE), u"x:resourceMap");
  item->appendChild(map);
  TdomElement* caption = doc->createElementNS(std::u16string(VEK_NAMESPACE), u"x:caption");
  caption->appendChild(doc->createTextNode(u"New"));
  item->appendChild(caption);
  FModel.ReplaceItemElement(FModel.FocusedItem(), item);
  std::string xml = FModel.GetXml();
  EXPECT_NE(xml.find("<vek:item><vek:caption>New</vek:caption><vek:comment></vek:comment>"
                     "<vek:resourceMap></vek:resourceMap><vek:list"),
            std::string::npos)
      << xml;
}

// Keeps a set of the items in the tree from the observer calls alone, as an
// index over the items does.
class TItemIndex : public TVekStructureObserver {
 public:
  void ModelReset(TVekStructureModel& model) override {
    Items.clear();
    for (TVekStructureItem* i = model.FirstItem(); i; i = TVekStructureModel::NextItem(i)) {
      Items.insert(i);
    }
  }
  void ItemInserted(TVekStructureModel&, TVekStructureItem* item) override {
    ForSubtree(item, [&](TVekStructureItem* i) { EXPECT_TRUE(Items.insert(i).second); });
  }
  void ItemAboutToBeRemoved(TVekStructureModel&, TVekStructureItem* item) override {
    ForSubtree(item, [&](TVekStructureItem* i) { EXPECT_EQ(Items.erase(i), 1u); });
  }
  void ItemReplaced(TVekStructureModel&, TVekStructureItem* item, TdomElement* old) override {
    EXPECT_TRUE(Items.count(item));
    EXPECT_NE(item->Element(), old);
  }
  static void ForSubtree(TVekStructureItem* item,
                         const std::function<void(TVekStructureItem*)>& f) {
    f(item);
    for (int i = 0; i < item->ChildCount(); ++i) ForSubtree(item->Child(i), f);
  }
  std::set<TVekStructureItem*> Items;
};

TEST_F(StructureOperations, ObserversSeeEveryChangeThroughRandomEditsAndUndo) {
  TItemIndex index;
  FModel.AddObserver(&index);
  LoadText(FModel, Sample());
  TScriptedEditors editors;
  std::mt19937 random(11);
  std::vector<std::string> states = {FModel.GetXml()};
  for (int step = 0; step < 400; ++step) {
    std::vector<TVekStructureItem*> all(index.Items.begin(), index.Items.end());
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->Caption() < b->Caption(); });
    FModel.SetFocusedItem(all[random() % all.size()]);
    editors.NewCaption = u"E" + std::u16string(1, static_cast<char16_t>(u'a' + step % 26));
    switch (random() % 9) {
      case 0:
        VekAddItemAndEdit(FModel, &editors, "");
        break;
      case 1:
        if (all.size() > 3) FModel.DeleteItem();
        break;
      case 2:
        FModel.MoveItemUp();
        break;
      case 3:
        FModel.MoveItemDown();
        break;
      case 4:
        FModel.IndentItem();
        break;
      case 5:
        FModel.PullOutItem();
        break;
      case 6:
        VekEditFocusedItem(FModel, editors, "");
        break;
      case 7:
        FModel.Undo();
        break;
      default:
        FModel.Redo();
        break;
    }
    std::set<TVekStructureItem*> actual;
    for (TVekStructureItem* i = FModel.FirstItem(); i; i = TVekStructureModel::NextItem(i)) {
      actual.insert(i);
      ASSERT_EQ(i->ParentOrRoot()->Child(i->Row()), i);
    }
    ASSERT_EQ(index.Items, actual) << "step " << step;
  }
  // Everything undone gives back the loaded document, unmodified.
  while (FModel.CanUndo()) FModel.Undo();
  EXPECT_EQ(FModel.GetXml(), states.front());
  EXPECT_FALSE(FModel.Modified());
  FModel.RemoveObserver(&index);
}

}  // namespace
