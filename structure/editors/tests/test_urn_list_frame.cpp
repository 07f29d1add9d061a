// The URN list editor, driven through the methods its buttons call and its
// in-place editor.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include "structure/editors/tests/editor_test_support.h"
#include "structure/editors/urn_list_frame.h"
#include "tests/support/test_app.h"

using editor_test::U16;
using editor_test::U8;

namespace {

class UrnListFrameTest : public ::testing::Test {
 protected:
  void Fill(std::initializer_list<const char*> strings) {
    TdomWideStringList& list = frame.UrnList();
    list.BeginUpdate();
    list.Clear();
    for (const char* s : strings) list.Add(U16(s));
    list.EndUpdate();
  }
  std::string Strings() {
    std::string out;
    for (int i = 0; i < frame.UrnList().Count(); ++i) {
      if (i) out += '|';
      out += U8(frame.UrnList().Get(i));
    }
    return out;
  }
  QLineEdit* Editor() { return frame.ListView()->InPlaceEditor(); }
  void Key(Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(Editor(), &press);
    // The delegate commits an Enter once the edit has seen the key.
    QApplication::processEvents();
  }

  editor_test::TQtApp app;
  TVekUrnListFrame frame;
};

TEST_F(UrnListFrameTest, AddInsertsAfterTheFocusedRowOrAtTheEndAndEditsIt) {
  struct Case {
    std::initializer_list<const char*> strings;
    int focused;
    int newRow;
  };
  const Case cases[] = {{{}, -1, 0}, {{"a", "b", "c"}, 1, 2}, {{"a", "b", "c"}, -1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focused);
    Fill(c.strings);
    EXPECT_EQ(frame.ListView()->model()->rowCount(), frame.UrnList().Count());
    frame.FocusRow(c.focused);
    frame.AddActionExecute();
    EXPECT_EQ(frame.UrnList().Count(), static_cast<int>(c.strings.size()) + 1);
    EXPECT_EQ(frame.UrnList().Get(c.newRow), u"");
    EXPECT_EQ(frame.FocusedRow(), c.newRow);
    ASSERT_NE(Editor(), nullptr);
    Editor()->setText("urn:cts:greekLit:tlg0012 ");
    Key(Qt::Key_Return);
    EXPECT_EQ(Editor(), nullptr);
    // Stored as typed.
    EXPECT_EQ(U8(frame.UrnList().Get(c.newRow)), "urn:cts:greekLit:tlg0012 ");
  }
}

TEST_F(UrnListFrameTest, EscapeCancelsAndAnEmptyCommitIsStored) {
  Fill({"urn:a", "urn:b"});
  frame.FocusRow(0);
  frame.EditActionExecute();
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->text(), "urn:a");
  Editor()->setText("changed");
  Key(Qt::Key_Escape);
  EXPECT_EQ(Strings(), "urn:a|urn:b");
  frame.EditActionExecute();
  Editor()->clear();
  // Another button commits the open edit first.
  frame.DownActionExecute();
  EXPECT_EQ(Strings(), "urn:b|");
  EXPECT_EQ(frame.FocusedRow(), 1);
}

TEST_F(UrnListFrameTest, UpAndDownCaretKeysStayInTheEditor) {
  Fill({"ab", "cd"});
  frame.FocusRow(0);
  frame.EditActionExecute();
  Editor()->setCursorPosition(0);
  Key(Qt::Key_Down);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->cursorPosition(), 1);
  Key(Qt::Key_Up);
  EXPECT_EQ(Editor()->cursorPosition(), 0);
  EXPECT_EQ(frame.FocusedRow(), 0);
}

TEST_F(UrnListFrameTest, RemoveKeepsTheIndexOrStepsBackFromTheLastRow) {
  Fill({"a", "b", "c"});
  frame.FocusRow(2);
  frame.DeleteActionExecute();
  EXPECT_EQ(Strings(), "a|b");
  EXPECT_EQ(frame.FocusedRow(), 1);
  Fill({"a", "b", "c"});
  frame.FocusRow(1);
  frame.DeleteActionExecute();
  EXPECT_EQ(Strings(), "a|c");
  EXPECT_EQ(frame.FocusedRow(), 1);
  frame.FocusRow(0);
  frame.DeleteActionExecute();
  frame.DeleteActionExecute();
  EXPECT_EQ(frame.UrnList().Count(), 0);
  EXPECT_EQ(frame.FocusedRow(), -1);
  EXPECT_FALSE(frame.DeleteAction()->isEnabled());
  EXPECT_FALSE(frame.EditAction()->isEnabled());
}

TEST_F(UrnListFrameTest, MovesExchangeNeighboursAndAreDisabledAtTheEnds) {
  Fill({"a", "b", "c"});
  frame.FocusRow(0);
  EXPECT_FALSE(frame.UpAction()->isEnabled());
  EXPECT_TRUE(frame.DownAction()->isEnabled());
  frame.DownActionExecute();
  EXPECT_EQ(Strings(), "b|a|c");
  EXPECT_EQ(frame.FocusedRow(), 1);
  frame.FocusRow(2);
  EXPECT_FALSE(frame.DownAction()->isEnabled());
  frame.UpActionExecute();
  EXPECT_EQ(Strings(), "b|c|a");
  EXPECT_EQ(frame.FocusedRow(), 1);
}

TEST_F(UrnListFrameTest, AddAtTheLimitIsRefusedAndReported) {
  int reported = 0;
  frame.SetMaxCount(1);
  frame.OnCountLimit = [&](TUrnListFrame&) { ++reported; };
  frame.AddActionExecute();
  frame.ListView()->EndEditing();
  frame.AddActionExecute();
  EXPECT_EQ(frame.UrnList().Count(), 1);
  EXPECT_EQ(reported, 1);
}

}  // namespace
