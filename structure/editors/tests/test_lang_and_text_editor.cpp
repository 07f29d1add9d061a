// The language-and-text editor, driven through its grid's model and the
// methods its buttons call; the DOM is compared as text.

#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>

#include "structure/editors/editing_tree_view.h"
#include "structure/editors/lang_and_text_editor.h"
#include "structure/editors/tests/editor_test_support.h"
#include "tests/support/test_app.h"
#include "xml/dom/element.h"

using editor_test::U16;
using editor_test::U8;

namespace {

const std::u16string kVek(VEK_NAMESPACE);

class LangAndTextEditorTest : public ::testing::Test {
 protected:
  // A title statement with full (en), label (en), full (de) and a trailing
  // author, bound to the full titles.
  TdomElement* BindTitles(const std::string& filter = "full") {
    parent = dom.Parse("vek:titleStmt",
                       "<vek:title vek:type='full' xml:lang='en'>Iliad</vek:title>"
                       "<vek:title vek:type='label' xml:lang='en'>Il.</vek:title>"
                       "<vek:title vek:type='full' xml:lang='de'>Ilias</vek:title>"
                       "<vek:author>Homer</vek:author>");
    editor.Bind(parent, kVek, U16(filter), u"vek:type", kVek, u"vek:title");
    return parent;
  }
  TdomElement* BindParagraphs(const std::string& content) {
    parent = dom.Parse("vek:comment", content);
    editor.Bind(parent, kVek, u"", u"", u"", u"vek:p");
    return parent;
  }
  std::string Cell(int row, int column) {
    return editor.Model()->index(row, column).data().toString().toStdString();
  }
  // The parent's children as text, without the root's declarations.
  std::string Children() {
    std::string out;
    for (TdomNode* n = parent->firstChild(); n; n = n->nextSibling()) out += dom.Xml(n);
    return out;
  }

  editor_test::TQtApp app;
  editor_test::TDomFixture dom;
  TVekLanguageAndTextEditor editor;
  TdomElement* parent = nullptr;
};

TEST_F(LangAndTextEditorTest, FilterKeepsOnlyElementsWithTheFilterValue) {
  BindTitles("full");
  ASSERT_EQ(editor.Model()->Count(), 2);
  EXPECT_EQ(Cell(0, 0), "en");
  EXPECT_EQ(Cell(0, 1), "Iliad");
  EXPECT_EQ(Cell(1, 0), "de");
  BindTitles("label");
  ASSERT_EQ(editor.Model()->Count(), 1);
  EXPECT_EQ(Cell(0, 1), "Il.");
  EXPECT_EQ(editor.Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Lang.");
  EXPECT_EQ(editor.Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Text");
  // Nothing focused: only Add can act, the memo takes no text.
  EXPECT_FALSE(editor.UpAction()->isEnabled());
  EXPECT_FALSE(editor.DeleteAction()->isEnabled());
  EXPECT_TRUE(editor.AddAction()->isEnabled());
  EXPECT_FALSE(editor.Memo()->isEnabled());
}

TEST_F(LangAndTextEditorTest, MovesTakeTheElementAlongAndLeaveOtherChildrenInPlace) {
  BindTitles();
  editor.FocusRow(1);
  EXPECT_TRUE(editor.UpAction()->isEnabled());
  EXPECT_FALSE(editor.DownAction()->isEnabled());
  editor.UpActionExecute();
  EXPECT_EQ(editor.FocusedRow(), 0);
  EXPECT_EQ(Cell(0, 0), "de");
  EXPECT_EQ(Children(),
            "<vek:title vek:type=\"full\" xml:lang=\"de\">Ilias</vek:title>"
            "<vek:title vek:type=\"full\" xml:lang=\"en\">Iliad</vek:title>"
            "<vek:title vek:type=\"label\" xml:lang=\"en\">Il.</vek:title>"
            "<vek:author>Homer</vek:author>");
  // Down to the last row: the element goes to the very end of the parent.
  editor.DownActionExecute();
  EXPECT_EQ(editor.FocusedRow(), 1);
  EXPECT_EQ(Children(),
            "<vek:title vek:type=\"full\" xml:lang=\"en\">Iliad</vek:title>"
            "<vek:title vek:type=\"label\" xml:lang=\"en\">Il.</vek:title>"
            "<vek:author>Homer</vek:author>"
            "<vek:title vek:type=\"full\" xml:lang=\"de\">Ilias</vek:title>");
}

TEST_F(LangAndTextEditorTest, AddCopiesTheFocusedLanguageAndReadiesTheMemo) {
  BindTitles();
  editor.SetCopyLanguageOnAddition(true);
  editor.FocusRow(1);  // de
  editor.AddActionExecute();
  ASSERT_EQ(editor.Model()->Count(), 3);
  EXPECT_EQ(editor.FocusedRow(), 2);
  EXPECT_EQ(Cell(2, 0), "de");
  EXPECT_EQ(editor.Grid()->currentIndex().column(), TLangAndTextModel::colText);
  EXPECT_EQ(editor.Grid()->InPlaceEditor(), nullptr);
  EXPECT_TRUE(editor.Memo()->isEnabled());
  EXPECT_TRUE(editor.Memo()->toPlainText().isEmpty());
  editor.Memo()->setPlainText("Ilias (Voss)  \n");
  // Inserted right after the focused row's element, with the filter value.
  EXPECT_EQ(dom.Xml(parent->lastChild()->previousSibling()),
            "<vek:title vek:type=\"full\" xml:lang=\"de\">Ilias (Voss)</vek:title>");
  EXPECT_EQ(editor.Memo()->toPlainText().toStdString(), "Ilias (Voss)  \n");
}

TEST_F(LangAndTextEditorTest, AddWithoutCopyUsesTheDefaultLanguageAndOpensItsCell) {
  struct Case {
    const char* defaultLanguage;
    const char* expected;
  };
  for (const Case& c :
       {Case{"", "<vek:p></vek:p>"}, Case{"la", "<vek:p xml:lang=\"la\"></vek:p>"}}) {
    SCOPED_TRACE(c.defaultLanguage);
    BindParagraphs("<vek:p xml:lang='de'>Text</vek:p>");
    editor.SetDefaultLanguage(U16(c.defaultLanguage));
    editor.FocusRow(0);
    editor.AddActionExecute();
    EXPECT_EQ(dom.Xml(parent->lastChild()), c.expected);
    EXPECT_EQ(editor.Grid()->currentIndex().column(), TLangAndTextModel::colLanguage);
    ASSERT_NE(editor.Grid()->InPlaceEditor(), nullptr);
    editor.Grid()->InPlaceEditor()->setText(" fr ");
    editor.Grid()->EndEditing();
    EXPECT_EQ(Cell(1, 0), "fr");
  }
}

TEST_F(LangAndTextEditorTest, ClearingTheLanguageRemovesTheAttribute) {
  BindParagraphs("<vek:p xml:lang='de'>Text</vek:p>");
  EXPECT_TRUE(editor.Model()->setData(editor.Model()->index(0, 0), QString("  "), Qt::EditRole));
  EXPECT_EQ(dom.Xml(parent->firstChild()), "<vek:p>Text</vek:p>");
  EXPECT_EQ(Cell(0, 0), "");
}

TEST_F(LangAndTextEditorTest, FocusTrimsPlainTextButKeepsMarkupUntilEdited) {
  BindParagraphs("<vek:p>  padded \t</vek:p><vek:p> with <vek:p>inner</vek:p> markup </vek:p>");
  editor.FocusRow(0);
  EXPECT_EQ(editor.Memo()->toPlainText().toStdString(), "padded");
  EXPECT_EQ(dom.Xml(parent->firstChild()), "<vek:p>padded</vek:p>");
  editor.FocusRow(1);
  EXPECT_EQ(editor.Memo()->toPlainText().toStdString(), "with inner markup");
  EXPECT_EQ(parent->lastChild()->childCount(), 3);
  editor.Memo()->setPlainText("typed ");
  EXPECT_EQ(dom.Xml(parent->lastChild()), "<vek:p>typed</vek:p>");
}

TEST_F(LangAndTextEditorTest, RemoveFocusesThePreviousElseTheNextRow) {
  BindParagraphs("<vek:p>a</vek:p><vek:p>b</vek:p><vek:p>c</vek:p>");
  editor.FocusRow(0);
  editor.DeleteActionExecute();
  EXPECT_EQ(editor.FocusedRow(), 0);
  EXPECT_EQ(Cell(0, 1), "b");
  EXPECT_EQ(Children(), "<vek:p>b</vek:p><vek:p>c</vek:p>");
  editor.FocusRow(1);
  editor.DeleteActionExecute();
  EXPECT_EQ(editor.FocusedRow(), 0);
  editor.DeleteActionExecute();
  EXPECT_EQ(editor.FocusedRow(), -1);
  EXPECT_EQ(parent->childCount(), 0);
  EXPECT_FALSE(editor.Memo()->isEnabled());
  EXPECT_FALSE(editor.DeleteAction()->isEnabled());
}

TEST_F(LangAndTextEditorTest, BindRefusesBadNamesAndKeepsTheBinding) {
  BindParagraphs("<vek:p>a</vek:p>");
  struct Case {
    std::u16string ns, filterValue, filterName, filterNs, element;
    const char* message;
  };
  const Case cases[] = {
      {kVek, u"", u"", u"", u"1p", "Invalid character error."},
      {u"", u"", u"", u"", u"vek:p", "Namespace error."},
      {u"urn:x", u"", u"", u"", u"xml:p", "Namespace error."},
      {kVek, u"", u"", u"", u"a:b:c", "Namespace error."},
      {kVek, u"full", u"", u"", u"vek:p", "Invalid character error."},
      {kVek, u"full", u"vek:type", u"", u"vek:p", "Namespace error."},
      {kVek, u"full", u"xmlns:t", kVek, u"vek:p", "Namespace error."},
      {kVek, u"full", u"xmlns", u"", u"vek:p", "Namespace error."},
      {kVek, u"en", u"xml:lang", kVek, u"vek:p", "Namespace error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.element) + " " + U8(c.filterName));
    std::string message = "(none)";
    try {
      editor.Bind(nullptr, c.ns, c.filterValue, c.filterName, c.filterNs, c.element);
    } catch (const EDomException& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(editor.BoundParent(), parent);
    EXPECT_EQ(editor.Model()->Count(), 1);
  }
  // The fixed names the dialogs use pass.
  EXPECT_NO_THROW(
      editor.Bind(parent, u"", u"en", u"xml:lang", std::u16string(XML_NAMESPACE), u"p"));
}

TEST_F(LangAndTextEditorTest, AddWithoutBindingDoesNothing) {
  editor.AddActionExecute();
  EXPECT_EQ(editor.Model()->Count(), 0);
}

}  // namespace
