// The Qt tree and page control over real documents, offscreen.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>

#include "structure/model/structure_editors.h"
#include "structure/model/structure_observer.h"
#include "structure/model/structure_vocabulary.h"
#include "structure/views/file_desc_disp_frame.h"
#include "structure/views/structure_item_model.h"
#include "structure/views/structure_page_control.h"
#include "structure/views/structure_tree_view.h"
#include "structure/views/virtual_structure_tree.h"
#include "tests/support/test_app.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dtd/standard_read.h"

namespace {

const std::string kCaesar = VEK_SOURCE_DIR "/structure/testdata/roundtrip/caesar.xml";

class StructureViews : public ::testing::Test {
 protected:
  void SetUp() override { vek_test::App(); }

  bool Open(TVekStructurePageControl& pages, const std::string& file) {
    auto impl = std::make_unique<TDomImplementation>();
    TdomReadResult read = domStandardReadFile(*impl, file);
    EXPECT_TRUE(read.Ok()) << file;
    return pages.AddDocument({std::move(impl), std::move(read.Document)});
  }

  static QString CurrentCaption(TVekVirtualStructureTree* tree) {
    return tree->TreeView()->currentIndex().data().toString();
  }
};

TEST_F(StructureViews, OpenFocusMoveUndoShowInTheTree) {
  TVekStructurePageControl pages;
  pages.resize(600, 400);
  std::vector<int> focusEvents;
  pages.OnFocusChanged = [&](TVekStructurePageControl&, int index) {
    focusEvents.push_back(index);
  };
  ASSERT_TRUE(Open(pages, kCaesar));
  EXPECT_EQ(pages.PageCount(), 1);
  EXPECT_EQ(pages.ActivePageIndex(), 0);
  EXPECT_EQ(pages.TabCaption(0), "Caesar, Gallic War I");
  EXPECT_EQ(focusEvents, std::vector<int>{0});
  TVekVirtualStructureTree* tree = pages.Tree(0);
  ASSERT_TRUE(tree);
  QAbstractItemModelTester tester(tree->ItemModel(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  auto* view = tree->TreeView();
  QModelIndex book = view->model()->index(0, 0);
  EXPECT_EQ(view->model()->rowCount(book), 3);
  EXPECT_TRUE(view->isExpanded(book));

  // The user clicks the second chapter: the model follows the view.
  QModelIndex second = view->model()->index(1, 0, book);
  view->setCurrentIndex(second);
  EXPECT_EQ(focusEvents.size(), 2u);
  ASSERT_TRUE(tree->Model().FocusedItem());
  EXPECT_EQ(tree->Model().FocusedItem()->Caption(), u"2. Orgetorix");
  EXPECT_TRUE(pages.CanMoveItemUp());
  EXPECT_FALSE(pages.CanPullOutItem());

  ASSERT_TRUE(pages.MoveItemUp());
  EXPECT_EQ(view->model()->index(0, 0, book).data().toString(), "2. Orgetorix");
  EXPECT_EQ(CurrentCaption(tree), "2. Orgetorix");
  EXPECT_TRUE(pages.Modified(0));
  // Leaves say they have no children, so expanding everything stores no
  // state for them; one that gets a sub-item opens and shows it.
  const QPersistentModelIndex sibling = view->model()->index(1, 0, book);
  EXPECT_TRUE(sibling.flags() & Qt::ItemNeverHasChildren);
  EXPECT_FALSE(view->isExpanded(sibling));
  ASSERT_TRUE(pages.IndentItem());
  EXPECT_EQ(view->model()->rowCount(book), 2);
  EXPECT_EQ(CurrentCaption(tree), "2. Orgetorix");
  EXPECT_EQ(view->currentIndex().parent(), sibling);
  EXPECT_FALSE(sibling.flags() & Qt::ItemNeverHasChildren);
  EXPECT_TRUE(view->isExpanded(sibling));
  EXPECT_TRUE(view->visualRect(view->currentIndex()).isValid());
  ASSERT_TRUE(pages.DeleteItem());
  EXPECT_FALSE(view->currentIndex().isValid());  // it was an only child
  EXPECT_EQ(pages.FocusedElement(0), nullptr);

  // The undo action names the last edit and undoes it.
  EXPECT_TRUE(pages.UndoAction()->isEnabled());
  EXPECT_EQ(pages.UndoAction()->text(), "&Undo Remove Item");
  EXPECT_EQ(pages.UndoAction()->shortcut(), QKeySequence(QKeySequence::Undo));
  EXPECT_FALSE(pages.RedoAction()->isEnabled());
  pages.UndoAction()->trigger();
  EXPECT_EQ(pages.RedoAction()->text(), "&Redo Remove Item");
  EXPECT_EQ(CurrentCaption(tree), "2. Orgetorix");
  while (pages.CanUndo()) pages.Undo();
  EXPECT_FALSE(pages.UndoAction()->isEnabled());
  EXPECT_FALSE(pages.Modified(0));
  EXPECT_EQ(view->model()->index(1, 0, book).data().toString(), "2. Orgetorix");
  EXPECT_EQ(CurrentCaption(tree), "2. Orgetorix");
  pages.Redo();
  EXPECT_EQ(view->model()->index(0, 0, book).data().toString(), "2. Orgetorix");

  // The keyboard moves the focus, and the model follows.
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(tree->Model().FocusedItem(), tree->Model().Root()->Child(0)->Child(1));

  // Every kind of change passes the item model's checks (the tester is
  // fatal) and leaves the view's current item on the model's focus.
  while (pages.CanUndo()) pages.Undo();
  const std::string before = pages.GetXml(0);
  TVekStructureItem* book2 = tree->Model().Root()->Child(0);
  tree->FocusItem(book2->Child(0));
  for (auto op : {&TVekStructurePageControl::IndentItem, &TVekStructurePageControl::PullOutItem,
                  &TVekStructurePageControl::MoveItemDown, &TVekStructurePageControl::IndentItem,
                  &TVekStructurePageControl::AddItem, &TVekStructurePageControl::DeleteItem,
                  &TVekStructurePageControl::MoveItemUp}) {
    (pages.*op)();
    EXPECT_EQ(tree->ItemModel()->ItemOf(view->currentIndex()), tree->Model().FocusedItem());
  }
  while (pages.CanUndo()) pages.Undo();
  EXPECT_EQ(pages.GetXml(0), before);
  while (pages.CanRedo()) pages.Redo();
  while (pages.CanUndo()) pages.Undo();

  // Programmatic focus shows the item.
  TVekStructureItem* third = tree->Model().Root()->Child(0)->Child(2);
  tree->FocusItem(third);
  EXPECT_EQ(CurrentCaption(tree), "3. The preparations of the Helvetii");
}

TEST_F(StructureViews, InfoViewSettingsAndClosingPages) {
  TVekStructurePageControl pages;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Open(pages, kCaesar));
  EXPECT_EQ(pages.ActivePageIndex(), 2);
  pages.SetShowInfo(true);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pages.Tree(i)->ShowInfo());
  ASSERT_TRUE(Open(pages, kCaesar));
  EXPECT_TRUE(pages.Tree(3)->ShowInfo());
  TFileDescDispFrame* info = pages.Tree(3)->InfoView();
  EXPECT_EQ(info->FullTitleText(), "C. Iulii Caesaris Commentarii de bello Gallico, liber I");
  EXPECT_EQ(info->StatusText(), "free");
  EXPECT_EQ(info->AboutUrnText(), "urn:vek:demo:caesar:bg:1");
  EXPECT_EQ(info->DisplayPriorityText(), "text\ntranslation");
  // A title longer than its field shows its beginning.
  for (const QLineEdit* edit : info->findChildren<QLineEdit*>()) {
    EXPECT_EQ(edit->cursorPosition(), 0) << edit->text().toStdString();
  }
  pages.SetDisplayFontName("Serif");
  EXPECT_EQ(pages.Tree(0)->DisplayFontName(), "Serif");
  EXPECT_EQ(pages.Tree(0)->TreeView()->font().family(), "Serif");

  // The user's tab choice asks OnChanging first and reports OnChange; the
  // operations that change the active page report nothing.
  pages.show();
  int changes = 0;
  bool allow = false;
  pages.OnChange = [&](TVekStructurePageControl&) { ++changes; };
  pages.OnChanging = [&](TVekStructurePageControl&, bool& allowChange) { allowChange = allow; };
  QTabBar* bar = pages.Tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  EXPECT_EQ(pages.ActivePageIndex(), 3);
  EXPECT_EQ(changes, 0);
  allow = true;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  EXPECT_EQ(pages.ActivePageIndex(), 0);
  EXPECT_EQ(changes, 1);
  pages.SetActivePageIndex(2);
  EXPECT_EQ(changes, 1);
  pages.OnChange = nullptr;
  pages.OnChanging = nullptr;

  // Focusing an item of another page makes that page active.
  TVekStructureItem* item = pages.Model(0)->Root()->Child(0)->Child(1);
  ASSERT_TRUE(pages.FocusItem(item));
  EXPECT_EQ(pages.ActivePageIndex(), 0);
  EXPECT_EQ(pages.FocusedElement(0), item->Element());
  EXPECT_FALSE(pages.FocusItem(nullptr));

  // An index over a page's items hears when its page goes.
  struct TWatcher : TVekStructureObserver {
    void ModelDestroyed(TVekStructureModel&) override { ++Destroyed; }
    int Destroyed = 0;
  } watcher;
  pages.Model(1)->AddObserver(&watcher);

  // Closing: the active middle page gives way to the one that followed it.
  TVekVirtualStructureTree* follower = pages.Tree(2);
  pages.SetActivePageIndex(1);
  ASSERT_TRUE(pages.ClosePage(1));
  EXPECT_EQ(watcher.Destroyed, 1);
  EXPECT_EQ(pages.ActivePageIndex(), 1);
  EXPECT_EQ(pages.Tree(1), follower);
  // A page before the active one: the same document stays active.
  ASSERT_TRUE(pages.ClosePage(0));
  EXPECT_EQ(pages.Tree(pages.ActivePageIndex()), follower);
  // The active last page: the previous one becomes active.
  pages.SetActivePageIndex(1);
  ASSERT_TRUE(pages.ClosePage(1));
  EXPECT_EQ(pages.ActivePageIndex(), 0);
  ASSERT_TRUE(pages.ClosePage(0));
  EXPECT_EQ(pages.ActivePageIndex(), -1);
  EXPECT_FALSE(pages.UndoAction()->isEnabled());
  EXPECT_FALSE(pages.ClosePage(0));
  EXPECT_EQ(pages.ModifiedCount(), 0);
  EXPECT_FALSE(pages.AddItem());
  EXPECT_FALSE(pages.CanAddItem());
  EXPECT_FALSE(pages.Undo());
  EXPECT_FALSE(pages.AddDocument({}));
}

// Answers a copy with a new caption, as the item editor does on OK; none
// once Cancel is set.
class TScriptedEditors : public TVekStructureEditors {
 public:
  TdomElement* EditItem(TdomElement* item, const std::string&) override {
    ++Calls;
    if (Cancel) return nullptr;
    FCopy.reset(new TDomImplementation);
    TdomDocument* doc = FCopy->createDocumentNS(std::u16string(VEK_NAMESPACE), u"vek:x", nullptr);
    auto* copy = static_cast<TdomElement*>(doc->importNode(item, true));
    TdomElement* caption = vekChild(copy, u"caption");
    caption->clearChildren();
    caption->appendChild(doc->createTextNode(u"Edited"));
    return copy;
  }
  // A copy of the file description with the label titles renamed.
  TdomElement* EditInfo(TdomElement* fileDesc, const std::string&) override {
    if (Cancel || !fileDesc) return nullptr;
    FInfo.reset(new TDomImplementation);
    TdomDocument* doc = FInfo->createDocumentNS(std::u16string(VEK_NAMESPACE), u"vek:x", nullptr);
    auto* copy = static_cast<TdomElement*>(doc->importNode(fileDesc, true));
    TdomElement* titles = vekChild(copy, u"titleStmt");
    for (TdomElement* t = vekChild(titles, u"title"); t; t = vekNextSibling(t, u"title")) {
      if (vekAttribute(t, u"type") != u"label") continue;
      t->clearChildren();
      t->appendChild(doc->createTextNode(u"Renamed & more"));
    }
    return copy;
  }
  int Calls = 0;
  bool Cancel = false;

 private:
  std::unique_ptr<TDomImplementation> FCopy;
  std::unique_ptr<TDomImplementation> FInfo;
};

TEST_F(StructureViews, EditorsReachTheTreeAndTheEventsCarryThePage) {
  TVekStructurePageControl pages;
  ASSERT_TRUE(Open(pages, kCaesar));
  TVekVirtualStructureTree* tree = pages.Tree(0);
  tree->FocusItem(tree->Model().Root()->Child(0));
  // Without editors nothing opens and nothing changes.
  EXPECT_TRUE(pages.EditItem());
  EXPECT_FALSE(pages.Modified(0));

  TScriptedEditors editors;
  pages.SetEditors(&editors);
  std::vector<int> edited;
  pages.OnItemModfied = [&](TVekStructurePageControl&, int index) { edited.push_back(index); };
  ASSERT_TRUE(pages.EditItem());
  EXPECT_EQ(edited, std::vector<int>{0});
  EXPECT_EQ(tree->TreeView()->model()->index(0, 0).data().toString(), "Edited");
  pages.Undo();
  EXPECT_EQ(tree->TreeView()->model()->index(0, 0).data().toString(), "Liber I");

  // A new file description renames the tab and refreshes the info view.
  std::vector<int> infoEvents;
  pages.OnInfoModified = [&](TVekStructurePageControl&, int index) { infoEvents.push_back(index); };
  ASSERT_TRUE(pages.EditInfo());
  EXPECT_EQ(infoEvents, std::vector<int>{0});
  EXPECT_EQ(pages.TabCaption(0), "Renamed & more");
  EXPECT_EQ(pages.Tabs()->tabText(0), "Renamed && more");
  EXPECT_EQ(tree->InfoView()->LabelText(), "Renamed & more");
  pages.Undo();
  EXPECT_EQ(pages.TabCaption(0), "Caesar, Gallic War I");
  EXPECT_EQ(tree->InfoView()->LabelText(), "Caesar, Gallic War I");
  EXPECT_EQ(infoEvents, (std::vector<int>{0, 0}));

  // Adding opens the editor for the new item; Cancel keeps it, empty.
  editors.Cancel = true;
  ASSERT_TRUE(pages.AddItem());
  EXPECT_EQ(editors.Calls, 2);
  EXPECT_TRUE(pages.Modified(0));
  QModelIndex added = tree->TreeView()->currentIndex();
  EXPECT_EQ(added.data().toString(), "");
  EXPECT_EQ(added.parent().data().toString(), "Liber I");
}

}  // namespace
