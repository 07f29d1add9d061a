// The item editor on its private copy, driven without exec().

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "structure/editors/item_edit_dialog.h"
#include "structure/editors/lang_and_text_editor.h"
#include "structure/editors/structure_editor_dialogs.h"
#include "structure/editors/tests/editor_test_support.h"
#include "structure/editors/urn_list_frame.h"
#include "tests/support/test_app.h"
#include "xml/dom/element.h"

using editor_test::U16;
using editor_test::U8;

namespace {

const char* const kItem =
    "<vek:caption>  Book 1 </vek:caption>"
    "<vek:caption>second caption</vek:caption>"
    "<vek:comment><vek:p xml:lang='en'>Wrath</vek:p><vek:p xml:lang='de'>Zorn</vek:p></vek:comment>"
    "<vek:resourceMap>"
    "<vek:resource xlink:href='urn:a' vek:extra='x'/><vek:resource/><vek:other/>"
    "</vek:resourceMap>";

class ItemEditDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vek_test::App();
    item = dom.Parse("vek:item", kItem);
    original = dom.Xml(item);
  }
  std::string Urns(TUrnListFrame* list) {
    std::string out;
    for (int i = 0; i < list->UrnList().Count(); ++i) {
      if (i) out += '|';
      out += U8(list->UrnList().Get(i));
    }
    return out;
  }
  TdomElement* Part(TdomElement* copy, const char16_t* name) {
    return copy->firstElementChildNS(VEK_NAMESPACE, name);
  }

  editor_test::TDomFixture dom;
  TdomElement* item = nullptr;
  std::string original;
};

TEST_F(ItemEditDialogTest, FillsFromACopyOfTheFirstCaptionCommentAndResourceMap) {
  TItemEditDialog dialog;
  dialog.SetItem(item);
  EXPECT_EQ(dialog.windowTitle(), "Item Editor");
  EXPECT_EQ(dialog.PageControl()->tabText(0), "Note");
  EXPECT_EQ(dialog.PageControl()->tabText(1), "Resource Map");
  EXPECT_EQ(dialog.CaptionEdit()->text(), "Book 1");
  EXPECT_EQ(dialog.NoteLTEditor()->Model()->Count(), 2);
  // The resource without xlink:href is an empty entry.
  EXPECT_EQ(Urns(dialog.ResourceMapUrnList()), "urn:a|");
  TdomElement* copy = dialog.Item();
  ASSERT_NE(copy, item);
  EXPECT_NE(copy->ownerDocument(), item->ownerDocument());
  // One caption, trimmed by the fill.
  EXPECT_EQ(dom.Xml(Part(copy, u"caption")), "<vek:caption>Book 1</vek:caption>");
  EXPECT_EQ(Part(copy, u"caption")->nextElementSibling(), Part(copy, u"comment"));
}

TEST_F(ItemEditDialogTest, OkWritesTheCaptionTrimmedAndOnlyResourceLinks) {
  TItemEditDialog dialog;
  dialog.SetItem(item);
  dialog.CaptionEdit()->setText("  Book One\t");
  dialog.ResourceMapUrnList()->UrnList().Add(u"urn:b");
  dialog.OKBtnClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  TdomElement* copy = dialog.Item();
  EXPECT_EQ(dom.Xml(Part(copy, u"caption")), "<vek:caption>Book One</vek:caption>");
  EXPECT_EQ(dom.Xml(Part(copy, u"resourceMap")),
            "<vek:resourceMap><vek:resource xlink:href=\"urn:a\"></vek:resource>"
            "<vek:resource xlink:href=\"\"></vek:resource>"
            "<vek:resource xlink:href=\"urn:b\"></vek:resource></vek:resourceMap>");
  EXPECT_EQ(dom.Xml(item), original);
}

TEST_F(ItemEditDialogTest, CancelAfterEditsInEveryPartAnswersNothingAndLeavesTheItem) {
  TVekStructureEditorDialogs editors;
  editors.SetModalRunner([](QDialog& d) {
    auto& dialog = static_cast<TItemEditDialog&>(d);
    dialog.CaptionEdit()->setText("changed");
    dialog.NoteLTEditor()->FocusRow(0);
    dialog.NoteLTEditor()->Memo()->setPlainText("changed");
    dialog.NoteLTEditor()->AddActionExecute();
    dialog.ResourceMapUrnList()->FocusRow(0);
    dialog.ResourceMapUrnList()->DeleteActionExecute();
    dialog.CancelBtnClick();
    return dialog.result();
  });
  EXPECT_EQ(editors.EditItem(item, "MS Sans Serif"), nullptr);
  EXPECT_EQ(dom.Xml(item), original);
}

TEST_F(ItemEditDialogTest, OkThroughTheEditorsAnswersTheEditedCopy) {
  TVekStructureEditorDialogs editors;
  editors.SetModalRunner([](QDialog& d) {
    auto& dialog = static_cast<TItemEditDialog&>(d);
    dialog.CaptionEdit()->setText("Book A");
    dialog.OKBtnClick();
    return dialog.result();
  });
  TdomElement* edited = editors.EditItem(item, "MS Sans Serif");
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(U8(Part(edited, u"caption")->textContent()), "Book A");
  EXPECT_EQ(dom.Xml(item), original);
}

TEST_F(ItemEditDialogTest, ANewItemOpensEmpty) {
  TdomElement* fresh = dom.Parse("vek:item", "<vek:caption/><vek:comment/><vek:resourceMap/>");
  TItemEditDialog dialog;
  dialog.SetItem(fresh);
  EXPECT_TRUE(dialog.CaptionEdit()->text().isEmpty());
  EXPECT_EQ(dialog.NoteLTEditor()->Model()->Count(), 0);
  EXPECT_EQ(dialog.ResourceMapUrnList()->UrnList().Count(), 0);
  // The note's Add works on the copy's comment.
  dialog.NoteLTEditor()->AddActionExecute();
  EXPECT_EQ(dom.Xml(Part(dialog.Item(), u"comment")), "<vek:comment><vek:p></vek:p></vek:comment>");
}

}  // namespace
