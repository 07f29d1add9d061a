// The find bar of the structure display over two open documents, offscreen.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <chrono>
#include <string>

#include "structure/display/find_bar.h"
#include "structure/display/find_result_model.h"
#include "structure/display/structure_display.h"
#include "structure/search/structure_finder.h"
#include "structure/views/structure_page_control.h"
#include "structure/views/virtual_structure_tree.h"
#include "tests/support/test_app.h"

namespace {

const std::string kData = VEK_SOURCE_DIR "/structure/search/testdata/";

void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(widget, &release);
}

class FindBar : public ::testing::Test {
 protected:
  void SetUp() override {
    vek_test::App();
    FDisplay = std::make_unique<TVekStructureDisplay>();
    FDisplay->resize(700, 500);
    FDisplay->show();
    for (const char* name : {"ilias.xml", "latina.xml"}) {
      const std::string file = kData + name;
      ASSERT_TRUE(
          FDisplay->OpenFile(file, u"file://" + QString::fromStdString(file).toStdU16String()));
    }
    ASSERT_EQ(FDisplay->PageControl()->PageCount(), 2);
    // The enabled rules run when the window is idle; a test runs them itself.
    FDisplay->UpdateActions();
    FBar = FDisplay->FindBar();
    ASSERT_NE(FBar, nullptr);
  }

  // The caption of the focused item of the active page.
  QString Focused() const {
    TVekVirtualStructureTree* tree = FDisplay->PageControl()->ActiveTree();
    const TVekStructureItem* item = tree ? tree->Model().FocusedItem() : nullptr;
    return item ? QString::fromStdU16String(item->Caption()) : QString();
  }
  int ActivePage() const { return FDisplay->PageControl()->ActivePageIndex(); }
  QString Count() const { return FBar->CountLabel()->text(); }

  std::unique_ptr<TVekStructureDisplay> FDisplay;
  TVekFindBar* FBar = nullptr;
};

TEST_F(FindBar, FindsOverBothDocumentsAndGoesRoundBothWays) {
  TVekStructurePageControl* pages = FDisplay->PageControl();
  pages->SetActivePageIndex(0);
  pages->Tree(0)->FocusItem(pages->Tree(0)->Model().FirstItem());
  EXPECT_TRUE(FBar->isHidden());
  FBar->FindAction()->trigger();  // Ctrl+F
  EXPECT_TRUE(FBar->isVisible());

  // Typed without accents and with a final sigma.
  FBar->QueryField()->setText(QStringLiteral("ις"));
  EXPECT_EQ(Count(), "4 matches");

  Press(FBar->QueryField(), Qt::Key_Return);
  EXPECT_EQ(ActivePage(), 0);
  EXPECT_EQ(Focused(), QStringLiteral("Ἔρις Ἀγαμέμνονος καὶ Ἀχιλλέως"));
  EXPECT_EQ(Count(), "1 of 4");

  FBar->FindNextAction()->trigger();  // F3
  Press(FBar->QueryField(), Qt::Key_Enter);
  EXPECT_EQ(Focused(), QStringLiteral("ΕΚΔΟΣΙΣ"));
  FBar->FindNextAction()->trigger();
  EXPECT_EQ(ActivePage(), 1);
  EXPECT_EQ(Focused(), QStringLiteral("Πολιτεία 327a"));
  EXPECT_EQ(Count(), "4 of 4");

  // Past the last match it goes round to the first, in the first document.
  FBar->FindNextAction()->trigger();
  EXPECT_EQ(ActivePage(), 0);
  EXPECT_EQ(Focused(), QStringLiteral("Ἔρις Ἀγαμέμνονος καὶ Ἀχιλλέως"));
  EXPECT_EQ(Count(), "1 of 4 (wrapped)");

  // And back round the other way (Shift+Enter, Shift+F3).
  Press(FBar->QueryField(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(ActivePage(), 1);
  EXPECT_EQ(Focused(), QStringLiteral("Πολιτεία 327a"));
  EXPECT_EQ(Count(), "4 of 4 (wrapped)");
  FBar->FindPreviousAction()->trigger();
  EXPECT_EQ(ActivePage(), 0);
  EXPECT_EQ(Focused(), QStringLiteral("ΕΚΔΟΣΙΣ"));

  Press(FBar->QueryField(), Qt::Key_Escape);
  EXPECT_TRUE(FBar->isHidden());

  FBar->OpenBar();
  FBar->QueryField()->setText(QStringLiteral("Odysseus"));
  EXPECT_EQ(Count(), "No matches");
  Press(FBar->QueryField(), Qt::Key_Return);
  EXPECT_EQ(Focused(), QStringLiteral("ΕΚΔΟΣΙΣ"));  // nothing moved

  // A new query starts where the user stands: here past the last match.
  pages->SetActivePageIndex(1);
  TVekVirtualStructureTree* latina = pages->Tree(1);
  latina->FocusItem(latina->Model().TopLevelItem(latina->Model().TopLevelCount() - 1));
  FBar->QueryField()->setText(QStringLiteral("ις"));
  Press(FBar->QueryField(), Qt::Key_Return);
  EXPECT_EQ(ActivePage(), 0);
  EXPECT_EQ(Focused(), QStringLiteral("Ἔρις Ἀγαμέμνονος καὶ Ἀχιλλέως"));
  EXPECT_EQ(Count(), "1 of 4 (wrapped)");
}

TEST_F(FindBar, ListsTheItemsCitingThePassageOfTheFocusedItem) {
  TVekStructurePageControl* pages = FDisplay->PageControl();
  pages->SetActivePageIndex(0);
  TVekVirtualStructureTree* ilias = pages->Tree(0);
  for (TVekStructureItem* i = ilias->Model().FirstItem(); i; i = TVekStructureModel::NextItem(i))
    if (i->Caption() == u"Προοίμιον") ilias->FocusItem(i);

  FBar->CitingAction()->trigger();
  EXPECT_TRUE(FBar->isVisible());
  EXPECT_TRUE(FBar->ResultsVisible());
  EXPECT_EQ(FBar->QueryField()->text(), "urn:cts:greekLit:tlg0012.tlg001.perseus-grc1:1.1-1.7");
  const TVekFindResultModel* results = FBar->ResultModel();
  ASSERT_EQ(results->rowCount(), 2);
  // A document without a short title is named by its file.
  EXPECT_EQ(results->CellText(0, TVekFindResultModel::rcDocument), "ilias.xml");
  EXPECT_EQ(results->CellText(0, TVekFindResultModel::rcItem), QStringLiteral("Ἰλιὰς Α"));
  EXPECT_EQ(results->CellText(1, TVekFindResultModel::rcItem),
            QStringLiteral("Ἰλιὰς Α > Προοίμιον"));
  EXPECT_EQ(results->CellText(1, TVekFindResultModel::rcWhere),
            "resource urn:cts:greekLit:tlg0012.tlg001.perseus-grc1:1.1-1.7");

  // A note match shows its context; choosing a row goes to its item.
  FBar->Search(QStringLiteral("achilles"));
  ASSERT_EQ(results->rowCount(), 1);
  EXPECT_EQ(results->CellText(0, TVekFindResultModel::rcWhere), "note 2: The wrath of Achilles");
  pages->SetActivePageIndex(1);
  FBar->GoToMatch(0);
  EXPECT_EQ(ActivePage(), 0);
  EXPECT_EQ(Focused(), QStringLiteral("Προοίμιον"));
}

// In the narrow structure pane the document column is there only when it
// tells documents apart, and the item path leaves room for where it matched.
TEST_F(FindBar, ResultColumnsShareANarrowPane) {
  FDisplay->resize(300, 500);
  FBar->OpenBar();
  FBar->Search(QStringLiteral("ιλια"));
  FBar->SetResultsVisible(true);
  QCoreApplication::sendPostedEvents();  // lays out the shown list
  QTreeView* view = FBar->ResultView();
  const int width = view->viewport()->width();
  ASSERT_GT(width, 100);
  EXPECT_FALSE(view->isColumnHidden(TVekFindResultModel::rcDocument));
  EXPECT_LE(view->columnWidth(TVekFindResultModel::rcDocument), width / 4);
  const int rest = width - view->columnWidth(TVekFindResultModel::rcDocument);
  EXPECT_LE(view->columnWidth(TVekFindResultModel::rcItem), rest / 2 + 1);
  EXPECT_GE(view->columnWidth(TVekFindResultModel::rcWhere), rest / 2 - 1);
  EXPECT_EQ(view->model()->index(0, TVekFindResultModel::rcItem).data(Qt::ToolTipRole),
            FBar->ResultModel()->CellText(0, TVekFindResultModel::rcItem));

  ASSERT_TRUE(FDisplay->PageControl()->ClosePage(1));
  FBar->Search(QStringLiteral("ιλια"));
  EXPECT_TRUE(view->isColumnHidden(TVekFindResultModel::rcDocument));
  EXPECT_LE(view->columnWidth(TVekFindResultModel::rcItem), width / 2 + 1);
}

TEST_F(FindBar, FollowsPagesThatCloseAndEditsOfTheDocuments) {
  FBar->Search(QStringLiteral("cites: urn:cts:greekLit:tlg0059.tlg030:327a"));
  EXPECT_EQ(FBar->Finder().Count(), 1);
  FBar->Search(QStringLiteral("ιλια"));
  EXPECT_EQ(FBar->Finder().Count(), 2);

  // An edit in the first document is found at once.
  TVekStructurePageControl* pages = FDisplay->PageControl();
  pages->SetActivePageIndex(0);
  TVekVirtualStructureTree* ilias = pages->Tree(0);
  ilias->FocusItem(ilias->Model().TopLevelItem(0)->Child(0));
  ASSERT_TRUE(pages->DeleteItem());
  EXPECT_EQ(FBar->Finder().Count(), 2);
  pages->SetActivePageIndex(0);
  ilias->FocusItem(ilias->Model().TopLevelItem(0));
  ilias->Model().AddItem();  // no editors: an empty item stays
  EXPECT_EQ(FBar->Finder().Count(), 2);

  // Closing the edited page takes its matches away.
  ASSERT_TRUE(pages->ClosePage(0));
  EXPECT_EQ(FBar->Finder().Count(), 0);
  FBar->Search(QStringLiteral("πολιτεια"));
  EXPECT_EQ(FBar->Finder().Count(), 3);
  FDisplay.reset();  // the pages go before the bar; nothing is left pointing at them
}

// With nothing prepared at once, every query waits for the index: the
// count says so, the window goes on taking events, and the query (and an
// Enter pressed meanwhile) runs when the index is ready.
TEST_F(FindBar, AQueryBeforeTheIndexIsReadyShowsPreparingAndRunsWhenItIs) {
  FBar->SetPreparationAtOnce(std::chrono::milliseconds(0));
  TVekStructurePageControl* pages = FDisplay->PageControl();
  pages->SetActivePageIndex(0);
  pages->Tree(0)->FocusItem(pages->Tree(0)->Model().FirstItem());
  FBar->OpenBar();
  FBar->QueryField()->setText(QStringLiteral("ις"));
  ASSERT_TRUE(FBar->Finder().Waiting());
  EXPECT_TRUE(FBar->Preparing());
  EXPECT_TRUE(Count().startsWith("Preparing...")) << Count().toStdString();
  Press(FBar->QueryField(), Qt::Key_Return);
  EXPECT_EQ(Focused(), QString::fromStdU16String(pages->Tree(0)->Model().FirstItem()->Caption()));
  // The preparation runs from the event loop, as do the step and typing.
  for (int turns = 0; turns < 1000 && (FBar->Preparing() || Count() != "1 of 4"); ++turns)
    QApplication::processEvents();
  EXPECT_FALSE(FBar->Finder().Waiting());
  EXPECT_EQ(Count(), "1 of 4");
  EXPECT_EQ(Focused(), QStringLiteral("Ἔρις Ἀγαμέμνονος καὶ Ἀχιλλέως"));

  // An edit of the tree makes the index start over: the query waits again.
  TVekVirtualStructureTree* ilias = pages->Tree(0);
  ilias->FocusItem(ilias->Model().TopLevelItem(0));
  ilias->Model().AddItem();
  EXPECT_TRUE(Count().startsWith("Preparing...")) << Count().toStdString();
  EXPECT_LT(FBar->Finder().Progress().first, FBar->Finder().Progress().second);
  for (int turns = 0; turns < 1000 && FBar->Preparing(); ++turns) QApplication::processEvents();
  EXPECT_EQ(Count(), "1 of 4");  // the current match stays
}

}  // namespace
