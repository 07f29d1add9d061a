// The editors as the workbench opens them: from the structure display's
// commands on an open document, through the tree, into the saved file.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "display/packet/display_priority_list.h"
#include "platform/file_dialogs.h"
#include "platform/message_service.h"
#include "structure/display/structure_display.h"
#include "structure/editors/info_edit_dialog.h"
#include "structure/editors/item_edit_dialog.h"
#include "structure/editors/lang_and_text_editor.h"
#include "structure/editors/structure_editor_dialogs.h"
#include "structure/editors/tests/editor_test_support.h"
#include "structure/editors/urn_list_frame.h"
#include "structure/model/structure_model.h"
#include "structure/views/structure_page_control.h"
#include "structure/views/virtual_structure_tree.h"
#include "tests/support/test_app.h"
#include "tests/support/test_support.h"
#include "xml/dom/element.h"

namespace {

const std::string kCaesar =
    std::string(VEK_SOURCE_DIR) + "/structure/testdata/roundtrip/caesar.xml";

class EditorsInDisplayTest : public ::testing::Test {
 protected:
  EditorsInDisplayTest() : app((vek_test::App(), true)), editors(nullptr, &messages) {
    frame.SetServices(&messages, &fileDialogs);
    frame.SetEditors(&editors);
    saved = dir.Path() + "edited.xml";
  }
  void Open() {
    ASSERT_TRUE(frame.OpenFile(kCaesar, u"file:///caesar.xml"));
    ASSERT_EQ(frame.PageControl()->PageCount(), 1);
  }
  TVekVirtualStructureTree* Tree() { return frame.PageControl()->ActiveTree(); }
  // Runs a command of the display the way its button does.
  void Trigger(const char* name) {
    frame.UpdateActions();
    QAction* action = frame.Action(name);
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }
  std::string Save() {
    EXPECT_TRUE(frame.SaveToFile(saved, 0, etUTF_8));
    return vek_test::ReadFile(saved);
  }

  bool app;
  TScriptedMessageService messages;
  TScriptedFileDialogs fileDialogs;
  TVekStructureEditorDialogs editors;
  TVekStructureDisplay frame;
  vek_test::TempDir dir;
  std::string saved;
};

TEST_F(EditorsInDisplayTest, ItemEditorTypedCaptionAndUrnReachTheSavedFile) {
  Open();
  Tree()->FocusItem(Tree()->Model().FirstItem());
  frame.ToggleEditExecute();
  int opened = 0;
  editors.SetModalRunner([&](QDialog& d) {
    ++opened;
    auto& dialog = static_cast<TItemEditDialog&>(d);
    dialog.CaptionEdit()->setText("  Liber primus, edited ");
    TVekUrnListFrame* urns = dialog.ResourceMapUrnList();
    urns->FocusRow(-1);
    urns->AddActionExecute();
    urns->ListView()->InPlaceEditor()->setText("urn:vek:demo:caesar:bg:1:edited");
    urns->ListView()->EndEditing();
    dialog.OKBtnClick();
    return dialog.result();
  });
  Trigger("ItemEdit");
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(frame.PageControl()->Modified(0));
  const std::string text = Save();
  EXPECT_NE(text.find("<vek:caption>Liber primus, edited</vek:caption>"), std::string::npos);
  EXPECT_NE(text.find("xlink:href=\"urn:vek:demo:caesar:bg:1:edited\""), std::string::npos);

  // The saved file opens again with the edit; undo takes it back.
  ASSERT_TRUE(frame.OpenFile(saved, u"file:///edited.xml"));
  EXPECT_EQ(frame.PageControl()->PageCount(), 2);
  EXPECT_NE(frame.PageControl()->GetXml(1).find("Liber primus, edited"), std::string::npos);
  frame.PageControl()->SetActivePageIndex(0);
  Trigger("UndoAction");
  EXPECT_EQ(frame.PageControl()->GetXml(0).find("Liber primus, edited"), std::string::npos);
}

TEST_F(EditorsInDisplayTest, InsertNewItemOpensTheEditorOnTheEmptyItem) {
  Open();
  Tree()->FocusItem(Tree()->Model().FirstItem());
  frame.ToggleEditExecute();
  editors.SetModalRunner([](QDialog& d) {
    auto& dialog = static_cast<TItemEditDialog&>(d);
    EXPECT_TRUE(dialog.CaptionEdit()->text().isEmpty());
    EXPECT_EQ(dialog.NoteLTEditor()->Model()->Count(), 0);
    EXPECT_EQ(dialog.ResourceMapUrnList()->UrnList().Count(), 0);
    dialog.CaptionEdit()->setText("Appendix");
    dialog.NoteLTEditor()->AddActionExecute();
    dialog.NoteLTEditor()->Memo()->setPlainText("A note");
    dialog.OKBtnClick();
    return dialog.result();
  });
  Trigger("AddAction");
  const std::string text = Save();
  EXPECT_NE(text.find("<vek:caption>Appendix</vek:caption><vek:comment><vek:p>A note</vek:p>"),
            std::string::npos)
      << text;
}

TEST_F(EditorsInDisplayTest, InfoEditorDisplayPriorityReachesTheSavedFileAndTheList) {
  Open();
  editors.SetModalRunner([](QDialog& d) {
    auto& dialog = static_cast<TInfoEditDialog&>(d);
    TVekUrnListFrame* roles = dialog.DisplayPriorityUrnList();
    roles->FocusRow(0);
    roles->AddActionExecute();
    roles->ListView()->InPlaceEditor()->setText("commentary");
    roles->ListView()->EndEditing();
    roles->FocusRow(2);
    roles->UpActionExecute();
    dialog.OKBtnClick();
    return dialog.result();
  });
  Trigger("InfoEdit");
  const std::string text = Save();
  EXPECT_NE(text.find("<vek:displayRole vek:uid=\"text\"></vek:displayRole>"
                      "<vek:displayRole vek:uid=\"translation\"></vek:displayRole>"
                      "<vek:displayRole vek:uid=\"commentary\"></vek:displayRole>"),
            std::string::npos)
      << text;
  TVekDisplayPriorityList* list = frame.DisplayPriorityList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->Get(1), u"translation");
}

TEST_F(EditorsInDisplayTest, CancelledInfoEditorLeavesTheDocumentUnmodified) {
  Open();
  const std::string before = frame.PageControl()->GetXml(0);
  editors.SetModalRunner([](QDialog& d) {
    auto& dialog = static_cast<TInfoEditDialog&>(d);
    dialog.AboutUrnEdit()->setText("urn:changed");
    dialog.DisplayPriorityUrnList()->UrnList().Clear();
    dialog.CancelBtnClick();
    return dialog.result();
  });
  Trigger("InfoEdit");
  EXPECT_FALSE(frame.PageControl()->Modified(0));
  EXPECT_EQ(frame.PageControl()->GetXml(0), before);
}

TEST(EditorsOnAModelTest, ADocumentWithoutFileDescriptionGetsTheOneTypedIn) {
  vek_test::App();
  editor_test::TDomFixture dom;
  TdomElement* root = dom.Parse(
      "vek:structureTable",
      "<vek:head/><vek:body><vek:list vek:type='seq'><vek:item><vek:caption>Only</vek:caption>"
      "<vek:comment/><vek:resourceMap/></vek:item></vek:list></vek:body>");
  TVekStructureModel model;
  model.LoadFromDocument(root->ownerDocument());
  ASSERT_EQ(model.FileDesc(), nullptr);
  TScriptedMessageService messages;
  TVekStructureEditorDialogs editors(nullptr, &messages);
  editors.SetModalRunner([](QDialog& d) {
    auto& dialog = static_cast<TInfoEditDialog&>(d);
    dialog.AboutUrnEdit()->setText("urn:vek:demo:new");
    dialog.DisplayPriorityUrnList()->UrnList().Add(u"text");
    dialog.OKBtnClick();
    return dialog.result();
  });
  VekEditInfo(model, editors, "");
  EXPECT_TRUE(model.Modified());
  const std::string xml = model.GetXml();
  EXPECT_NE(xml.find("<vek:note vek:type=\"about\">urn:vek:demo:new</vek:note>"), std::string::npos)
      << xml;
  ASSERT_EQ(model.DisplayPriorityList().Count(), 1);
  EXPECT_EQ(model.DisplayPriorityList().Get(0), u"text");
}

}  // namespace
