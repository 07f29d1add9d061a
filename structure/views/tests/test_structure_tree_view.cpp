// The structure tree view: rows found from the counts kept along the
// ancestors, through every kind of change, and documents of any depth.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <memory>
#include <string>
#include <vector>

#include "structure/model/structure_item.h"
#include "structure/model/tests/structure_fixture.h"
#include "structure/views/structure_item_model.h"
#include "structure/views/structure_tree_view.h"
#include "structure/views/virtual_structure_tree.h"
#include "tests/support/test_app.h"

namespace {

std::string Item(const std::string& caption, const std::string& sub = "") {
  return "<vek:item><vek:caption>" + caption + "</vek:caption><vek:comment/>" +
         (sub.empty() ? "" : "<vek:list vek:type=\"seq\">" + sub + "</vek:list>") + "</vek:item>";
}

// The captions the rows should show: a walk of the model in document
// order that skips what lies below a collapsed item.
std::vector<std::u16string> Expected(TVekStructureTreeView& view, TVekStructureModel& model) {
  std::vector<std::u16string> rows;
  std::vector<TVekStructureItem*> stack;
  for (int i = model.Root()->ChildCount() - 1; i >= 0; --i) stack.push_back(model.Root()->Child(i));
  auto* items = static_cast<TVekStructureItemModel*>(view.model());
  while (!stack.empty()) {
    TVekStructureItem* item = stack.back();
    stack.pop_back();
    rows.push_back(item->Caption());
    if (!view.isExpanded(items->IndexOf(item))) continue;
    for (int i = item->ChildCount() - 1; i >= 0; --i) stack.push_back(item->Child(i));
  }
  return rows;
}

// The rows as the view finds them, each checked against the way back.
std::vector<std::u16string> Shown(TVekStructureTreeView& view) {
  std::vector<std::u16string> rows;
  for (int r = 0; r < view.ShownRowCount(); ++r) {
    TVekStructureItem* item = view.ItemAtRow(r);
    if (!item) break;
    EXPECT_EQ(view.RowOfItem(item), r) << r;
    rows.push_back(item->Caption());
  }
  EXPECT_EQ(view.ItemAtRow(view.ShownRowCount()), nullptr);
  return rows;
}

class StructureTreeView : public ::testing::Test {
 protected:
  StructureTreeView() { Tree.resize(300, 200); }
  TVekStructureItem* Named(const char16_t* caption) { return ItemNamed(Tree.Model(), caption); }
  QModelIndex IndexOf(const char16_t* caption) { return Tree.ItemModel()->IndexOf(Named(caption)); }
  void ExpectRowsMatch(const char* step) {
    EXPECT_EQ(Shown(*Tree.TreeView()), Expected(*Tree.TreeView(), Tree.Model())) << step;
  }
  // The application comes before the first widget.
  bool FApp = (vek_test::App(), true);
  TVekVirtualStructureTree Tree;
};

TEST_F(StructureTreeView, RowsFollowEveryChangeCollapseAndUndo) {
  LoadText(Tree.Model(),
           StructureText(FileDescText(),
                         "<vek:list>" + Item("A", Item("B", Item("C") + Item("D")) + Item("E")) +
                             Item("F", Item("G")) + Item("H") + "</vek:list>"));
  TVekStructureTreeView& view = *Tree.TreeView();
  Tree.show();
  ASSERT_EQ(view.ShownRowCount(), 8);
  ExpectRowsMatch("loaded, all expanded");

  view.collapse(IndexOf(u"B"));
  EXPECT_EQ(view.ShownRowCount(), 6);
  ExpectRowsMatch("B collapsed");
  view.collapse(IndexOf(u"A"));
  ExpectRowsMatch("A collapsed around B");
  view.expand(IndexOf(u"A"));
  EXPECT_EQ(view.ShownRowCount(), 6);  // B stays collapsed
  ExpectRowsMatch("A expanded again");

  // Changes inside and around the collapsed item, then their undo.
  view.collapse(IndexOf(u"F"));
  Tree.FocusItem(Named(u"A"));
  Tree.IndentItem();  // A with its sub-items under F, which opens to show it
  EXPECT_TRUE(view.isExpanded(IndexOf(u"F")));
  ExpectRowsMatch("A indented under F");
  Tree.FocusItem(Named(u"F"));
  Tree.MoveItemDown();
  ExpectRowsMatch("F moved down");
  Tree.DeleteItem();
  ExpectRowsMatch("F deleted");
  Tree.FocusItem(Named(u"H"));
  Tree.AddItem();
  ExpectRowsMatch("item added under H");
  while (Tree.CanUndo()) {
    Tree.Undo();
    ExpectRowsMatch("undo");
  }
  view.collapseAll();
  EXPECT_EQ(view.ShownRowCount(), 3);
  ExpectRowsMatch("all collapsed");

  // A click on the branch sign of the first row opens it; the keyboard
  // walks the rows and closes an open item.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(view.isExpanded(IndexOf(u"A")));
  ExpectRowsMatch("A opened by a click");
  Tree.FocusItem(Named(u"A"));
  view.setFocus();
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(Tree.Model().FocusedItem(), Named(u"B"));
  QTest::keyClick(&view, Qt::Key_Up);
  QTest::keyClick(&view, Qt::Key_Left);
  EXPECT_FALSE(view.isExpanded(IndexOf(u"A")));
  ExpectRowsMatch("A closed by the keyboard");
}

// Deep nesting is where a view that recurses per level runs out of stack.
TEST_F(StructureTreeView, ThirtyThousandLevelsShowScrollAndSave) {
  const int depth = 30000;
  std::string body;
  for (int i = 0; i < depth; ++i)
    body +=
        "<vek:item><vek:caption>L" + std::to_string(i) + "</vek:caption><vek:comment/><vek:list>";
  for (int i = 0; i < depth; ++i) body += "</vek:list></vek:item>";
  LoadText(Tree.Model(), StructureText(FileDescText(), "<vek:list>" + body + "</vek:list>"));
  TVekStructureTreeView& view = *Tree.TreeView();
  Tree.show();
  EXPECT_EQ(view.ShownRowCount(), depth);
  EXPECT_FALSE(Tree.grab().isNull());

  // Scrolled down, the rows in sight are brought in from the side.
  view.verticalScrollBar()->setValue(depth / 4);
  const QModelIndex top = Tree.ItemModel()->IndexOf(view.ItemAtRow(depth / 4));
  EXPECT_TRUE(view.viewport()->rect().intersects(view.visualRect(top)));

  TVekStructureItem* middle = view.ItemAtRow(depth / 2);
  ASSERT_TRUE(middle);
  EXPECT_EQ(middle->Caption(), u"L15000");
  EXPECT_EQ(view.RowOfItem(middle), depth / 2);
  Tree.FocusItem(middle);
  EXPECT_GT(view.verticalScrollBar()->value(), 0);
  EXPECT_GT(view.horizontalScrollBar()->value(), 0);
  const QRect shown = view.visualRect(view.currentIndex());
  EXPECT_TRUE(view.viewport()->rect().intersects(shown));
  EXPECT_EQ(view.indexAt(shown.center()), view.currentIndex());
  EXPECT_FALSE(Tree.grab().isNull());

  view.collapse(Tree.ItemModel()->IndexOf(view.ItemAtRow(0)));
  EXPECT_EQ(view.ShownRowCount(), 1);
  view.expandAll();
  EXPECT_EQ(view.ShownRowCount(), depth);
  TVekVirtualStructureTree again;
  LoadText(again.Model(), Tree.GetXml());
  EXPECT_EQ(again.TreeView()->ShownRowCount(), depth);
}

// A caption wider than its row is elided in the middle and told whole by
// the tool tip; one that fits is shown as it stands.
TEST_F(StructureTreeView, LongCaptionsElideInTheMiddleWithTheWholeCaptionAsToolTip) {
  const std::string whole = "Beginning of a long caption that goes on and on until its end";
  LoadText(Tree.Model(), StructureText(FileDescText(),
                                       "<vek:list>" + Item(whole) + Item("Short") + "</vek:list>"));
  TVekStructureTreeView& view = *Tree.TreeView();
  Tree.resize(160, 200);
  Tree.show();
  const QModelIndex index =
      IndexOf(u"Beginning of a long caption that goes on and on until its end");
  const QString shown = view.ShownCaption(index);
  EXPECT_TRUE(shown.startsWith("Beg")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("end")) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_LE(view.fontMetrics().horizontalAdvance(shown), view.viewport()->width());
  EXPECT_EQ(view.ShownCaption(IndexOf(u"Short")), "Short");

  QHelpEvent help(QEvent::ToolTip, view.visualRect(index).center(),
                  view.viewport()->mapToGlobal(view.visualRect(index).center()));
  QCoreApplication::sendEvent(view.viewport(), &help);
  EXPECT_EQ(QToolTip::text().toStdString(), whole);
  QToolTip::hideText();

  // Wide enough, the whole caption shows.
  Tree.resize(900, 200);
  EXPECT_EQ(view.ShownCaption(index).toStdString(), whole);
}

// The context menu copies the URN and the citation of the item it was
// opened on, or of the current item when opened from the keyboard.
TEST_F(StructureTreeView, ContextMenuCopiesUrnAndCitation) {
  auto withUrn = [](const std::string& caption, const std::string& urn) {
    return "<vek:item><vek:caption>" + caption +
           "</vek:caption><vek:comment/><vek:resourceMap><vek:resource xlink:href=\"" + urn +
           "\"/></vek:resourceMap></vek:item>";
  };
  LoadText(
      Tree.Model(),
      StructureText(FileDescText(),
                    "<vek:list>" +
                        withUrn("1.1 Gallia  est\n omnis", "urn:cts:latinLit:phi0448.phi001:1.1") +
                        withUrn("1.2 Apud Helvetios", "urn:x:2") + Item("Bare") + "</vek:list>"));
  TVekStructureTreeView& view = *Tree.TreeView();
  Tree.show();
  std::vector<std::u16string> copied;
  view.OnCopied = [&copied](const std::u16string& text) { copied.push_back(text); };
  auto entry = [](QMenu& menu, const char* name) {
    QAction* action = menu.findChild<QAction*>(name);
    EXPECT_TRUE(action) << name;
    return action;
  };

  view.setCurrentIndex(IndexOf(u"1.2 Apud Helvetios"));
  const QPoint first = view.visualRect(IndexOf(u"1.1 Gallia  est\n omnis")).center();
  {
    std::unique_ptr<QMenu> menu = view.CreateContextMenu(first);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Copy &URN");
    EXPECT_EQ(menu->actions()[1]->text(), "Copy &Citation");
    entry(*menu, "TreeCopyUrnAction")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "urn:cts:latinLit:phi0448.phi001:1.1");
    entry(*menu, "TreeCopyCitationAction")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "1.1 Gallia est omnis (urn:cts:latinLit:phi0448.phi001:1.1)");
  }
  // Off the rows (the menu key's case), the current item is meant.
  {
    std::unique_ptr<QMenu> menu = view.CreateContextMenu(QPoint(-1, -1));
    ASSERT_TRUE(menu);
    entry(*menu, "TreeCopyCitationAction")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1.2 Apud Helvetios (urn:x:2)");
  }
  // An item without a URN has nothing for Copy URN; its citation is the caption.
  {
    std::unique_ptr<QMenu> menu =
        view.CreateContextMenu(view.visualRect(IndexOf(u"Bare")).center());
    ASSERT_TRUE(menu);
    EXPECT_FALSE(entry(*menu, "TreeCopyUrnAction")->isEnabled());
    entry(*menu, "TreeCopyCitationAction")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Bare");
  }
  EXPECT_EQ(copied, (std::vector<std::u16string>{
                        u"urn:cts:latinLit:phi0448.phi001:1.1",
                        u"1.1 Gallia est omnis (urn:cts:latinLit:phi0448.phi001:1.1)",
                        u"1.2 Apud Helvetios (urn:x:2)", u"Bare"}));
}

}  // namespace
