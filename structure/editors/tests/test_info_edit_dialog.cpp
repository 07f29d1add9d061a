// The document info editor on its private copy, driven without exec().

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "platform/message_service.h"
#include "structure/editors/info_edit_dialog.h"
#include "structure/editors/lang_and_text_editor.h"
#include "structure/editors/structure_editor_dialogs.h"
#include "structure/editors/tests/editor_test_support.h"
#include "structure/editors/urn_list_frame.h"
#include "tests/support/test_app.h"
#include "xml/dom/element.h"

using editor_test::U16;
using editor_test::U8;

namespace {

const char* const kTitleStmt =
    "<vek:titleStmt>"
    "<vek:title vek:type='full' xml:lang='en'>Iliad</vek:title>"
    "<vek:title vek:type='label' xml:lang='en'>Il.</vek:title>"
    "<vek:author>Homer</vek:author>"
    "</vek:titleStmt>";
const char* const kRest =
    "<vek:publicationStmt><vek:availability vek:status='free'><vek:p>Public domain</vek:p>"
    "</vek:availability></vek:publicationStmt>"
    "<vek:sourceDesc><vek:p>Oxford text</vek:p></vek:sourceDesc>"
    "<vek:notesStmt><vek:note>plain</vek:note><vek:note vek:type='about'>urn:first</vek:note>"
    "<vek:note vek:type='about'>urn:second</vek:note></vek:notesStmt>"
    "<vek:renderingStmt><vek:displayPriority><vek:displayRole vek:uid='text'/>"
    "<vek:displayRole/></vek:displayPriority></vek:renderingStmt>";

class InfoEditDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { vek_test::App(); }
  TdomElement* FileDesc(const std::string& content = std::string(kTitleStmt) + kRest) {
    TdomElement* e = dom.Parse("vek:fileDesc", content);
    original = dom.Xml(e);
    return e;
  }
  std::string Strings(TUrnListFrame* list) {
    std::string out;
    for (int i = 0; i < list->UrnList().Count(); ++i) {
      if (i) out += '|';
      out += U8(list->UrnList().Get(i));
    }
    return out;
  }
  static TdomElement* Child(TdomElement* e, const char16_t* name) {
    return e ? e->firstElementChildNS(VEK_NAMESPACE, name) : nullptr;
  }

  editor_test::TDomFixture dom;
  TScriptedMessageService messages;
  std::string original;
};

TEST_F(InfoEditDialogTest, FillsEveryTabFromTheCopy) {
  TInfoEditDialog dialog(nullptr, &messages);
  dialog.SetFileDesc(FileDesc());
  EXPECT_EQ(dialog.windowTitle(), "Document Info Editor");
  QStringList tabs;
  for (int i = 0; i < dialog.PageControl()->count(); ++i) tabs << dialog.PageControl()->tabText(i);
  EXPECT_EQ(tabs.join(","), "Title,Publication,Source Desc.,Notes,Rendering");
  EXPECT_EQ(dialog.FullTitleLTEditor()->Model()->Count(), 1);
  EXPECT_EQ(dialog.LabelLTEditor()->Model()->Count(), 1);
  EXPECT_EQ(Strings(dialog.AuthorList()), "Homer");
  EXPECT_EQ(dialog.StatusComboBox()->currentText(), "free");
  EXPECT_EQ(dialog.AvailabilityLTEditor()->Model()->Count(), 1);
  EXPECT_EQ(dialog.SourceDescLTEditor()->Model()->Count(), 1);
  // The first "about" note is the one edited.
  EXPECT_EQ(dialog.AboutUrnEdit()->text(), "urn:first");
  EXPECT_EQ(Strings(dialog.DisplayPriorityUrnList()), "text|");
}

TEST_F(InfoEditDialogTest, OkRewritesRolesAndAuthorsAfterTheTitles) {
  TInfoEditDialog dialog(nullptr, &messages);
  dialog.SetFileDesc(FileDesc());
  dialog.AboutUrnEdit()->setText(" urn:cts:greekLit:tlg0012 ");
  dialog.StatusComboBox()->setEditText("restricted ");
  dialog.DisplayPriorityUrnList()->UrnList().Insert(0, u"translation");
  dialog.AuthorList()->UrnList().Put(0, u"Homerus");
  dialog.OKBtnClick();
  TdomElement* copy = dialog.FileDesc();
  EXPECT_EQ(dom.Xml(Child(copy, u"titleStmt")),
            "<vek:titleStmt>"
            "<vek:title vek:type=\"full\" xml:lang=\"en\">Iliad</vek:title>"
            "<vek:title vek:type=\"label\" xml:lang=\"en\">Il.</vek:title>"
            "<vek:author>Homerus</vek:author></vek:titleStmt>");
  EXPECT_EQ(dom.Xml(Child(Child(copy, u"renderingStmt"), u"displayPriority")),
            "<vek:displayPriority><vek:displayRole vek:uid=\"translation\"></vek:displayRole>"
            "<vek:displayRole vek:uid=\"text\"></vek:displayRole>"
            "<vek:displayRole vek:uid=\"\"></vek:displayRole></vek:displayPriority>");
  EXPECT_EQ(U8(Child(Child(copy, u"publicationStmt"), u"availability")
                   ->getAttributeNS(VEK_NAMESPACE, u"status")),
            "restricted");
  TdomElement* notes = Child(copy, u"notesStmt");
  EXPECT_EQ(U8(notes->firstElementChild()->nextElementSibling()->textContent()),
            "urn:cts:greekLit:tlg0012");
  EXPECT_EQ(U8(notes->lastElementChild()->textContent()), "urn:second");
}

TEST(InfoEditDialogAuthors, TheLimitFollowsTheDocumentType) {
  struct Case {
    const char16_t* doctype;
    int allowed;
  };
  const Case cases[] = {
      {u"<!ELEMENT vek:titleStmt (vek:title*, vek:author?)>", 1},
      {u"<!ELEMENT vek:titleStmt (vek:title*, vek:author)>", 1},
      {u"<!ELEMENT vek:titleStmt (vek:title*, vek:author*)>\n<!ELEMENT vek:x (vek:author?)>", 0},
      {u"<!ELEMENT vek:titleStmt (vek:title*, vek:author+)>", 0},
      {u"", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TInfoEditDialog::AuthorsAllowedBy(c.doctype), c.allowed) << U8(c.doctype);
}

TEST_F(InfoEditDialogTest, SeveralAuthorsFollowTheTitlesWhereTheDocumentTypeAllowsThem) {
  TInfoEditDialog dialog(nullptr, &messages);
  dialog.SetMaxAuthors(0);
  dialog.SetFileDesc(FileDesc());
  dialog.AuthorList()->FocusRow(0);
  dialog.AuthorList()->AddActionExecute();
  dialog.AuthorList()->ListView()->InPlaceEditor()->setText("Pseudo-Homer");
  dialog.OKBtnClick();
  EXPECT_TRUE(messages.Messages.empty());
  const std::string titles = dom.Xml(Child(dialog.FileDesc(), u"titleStmt"));
  EXPECT_NE(titles.find("Il.</vek:title><vek:author>Homer</vek:author>"
                        "<vek:author>Pseudo-Homer</vek:author></vek:titleStmt>"),
            std::string::npos)
      << titles;
}

TEST_F(InfoEditDialogTest, WhereOneAuthorIsAllowedASecondIsRefusedAndNoNameIsLost) {
  TInfoEditDialog dialog(nullptr, &messages);
  dialog.SetMaxAuthors(1);
  dialog.SetFileDesc(FileDesc());
  // A second entry is refused with the reason ...
  dialog.AuthorList()->AddActionExecute();
  EXPECT_EQ(dialog.AuthorList()->UrnList().Count(), 1);
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0], TInfoEditDialog::kOneAuthorMessage);
  // ... and a copy that came with several authors keeps every name in one.
  dialog.SetFileDesc(FileDesc(
      "<vek:titleStmt><vek:author>A</vek:author><vek:author>B</vek:author></vek:titleStmt>"));
  EXPECT_EQ(Strings(dialog.AuthorList()), "A|B");
  dialog.OKBtnClick();
  EXPECT_EQ(dom.Xml(Child(dialog.FileDesc(), u"titleStmt")),
            "<vek:titleStmt><vek:author>A; B</vek:author></vek:titleStmt>");
}

TEST_F(InfoEditDialogTest, MissingPartsTakeNoEditsAndTheirControlsAreOff) {
  TInfoEditDialog dialog(nullptr, &messages);
  dialog.SetFileDesc(FileDesc("<vek:publicationStmt/>"));
  EXPECT_FALSE(dialog.AboutUrnEdit()->isEnabled());
  EXPECT_FALSE(dialog.AuthorList()->isEnabled());
  EXPECT_FALSE(dialog.AvailabilityLTEditor()->isEnabled());
  EXPECT_TRUE(dialog.StatusComboBox()->isEnabled());
  dialog.AboutUrnEdit()->setText("urn:x");
  dialog.AuthorList()->UrnList().Add(u"someone");
  // Emptying the status still stores it, creating the availability.
  dialog.StatusComboBox()->setEditText("x");
  dialog.StatusComboBox()->setEditText("");
  EXPECT_TRUE(dialog.AvailabilityLTEditor()->isEnabled());
  dialog.OKBtnClick();
  EXPECT_EQ(dom.Xml(dialog.FileDesc()),
            "<vek:fileDesc xmlns:vek=\"http://www.vek-workbench.org/vek/test-001\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><vek:publicationStmt>"
            "<vek:availability vek:status=\"\"></vek:availability></vek:publicationStmt>"
            "</vek:fileDesc>");
}

TEST_F(InfoEditDialogTest, WithoutAFileDescriptionTheEditorStartsAnEmptyOne) {
  TInfoEditDialog dialog(nullptr, &messages);
  dialog.SetFileDesc(nullptr);
  dialog.AboutUrnEdit()->setText("urn:about");
  dialog.DisplayPriorityUrnList()->UrnList().Add(u"text");
  dialog.FullTitleLTEditor()->AddActionExecute();
  dialog.FullTitleLTEditor()->Memo()->setPlainText("Title");
  dialog.OKBtnClick();
  EXPECT_EQ(dom.Xml(dialog.FileDesc()),
            "<vek:fileDesc><vek:titleStmt><vek:title vek:type=\"full\">Title</vek:title>"
            "</vek:titleStmt><vek:publicationStmt><vek:availability></vek:availability>"
            "</vek:publicationStmt><vek:sourceDesc></vek:sourceDesc><vek:notesStmt>"
            "<vek:note vek:type=\"about\">urn:about</vek:note></vek:notesStmt><vek:renderingStmt>"
            "<vek:displayPriority><vek:displayRole vek:uid=\"text\"></vek:displayRole>"
            "</vek:displayPriority></vek:renderingStmt></vek:fileDesc>");
}

TEST_F(InfoEditDialogTest, CancelAfterEditsInEveryTabAnswersNothingAndLeavesTheOriginal) {
  TdomElement* fileDesc = FileDesc();
  TVekStructureEditorDialogs editors(nullptr, &messages);
  editors.SetModalRunner([](QDialog& d) {
    auto& dialog = static_cast<TInfoEditDialog&>(d);
    dialog.FullTitleLTEditor()->FocusRow(0);
    dialog.FullTitleLTEditor()->Memo()->setPlainText("changed");
    dialog.LabelLTEditor()->FocusRow(0);
    dialog.LabelLTEditor()->DeleteActionExecute();
    dialog.AuthorList()->UrnList().Put(0, u"changed");
    dialog.StatusComboBox()->setEditText("unknown");
    dialog.AvailabilityLTEditor()->AddActionExecute();
    dialog.SourceDescLTEditor()->FocusRow(0);
    dialog.SourceDescLTEditor()->DeleteActionExecute();
    dialog.AboutUrnEdit()->setText("changed");
    dialog.DisplayPriorityUrnList()->UrnList().Clear();
    dialog.CancelBtnClick();
    return dialog.result();
  });
  EXPECT_EQ(editors.EditInfo(fileDesc, "MS Sans Serif"), nullptr);
  EXPECT_EQ(dom.Xml(fileDesc), original);
}

TEST_F(InfoEditDialogTest, EditInfoWithoutAFileDescriptionAnswersTheNewOneOnOk) {
  TVekStructureEditorDialogs editors(nullptr, &messages);
  editors.SetModalRunner([](QDialog& d) {
    auto& dialog = static_cast<TInfoEditDialog&>(d);
    dialog.AboutUrnEdit()->setText("urn:about");
    dialog.OKBtnClick();
    return dialog.result();
  });
  TdomElement* edited = editors.EditInfo(nullptr, "MS Sans Serif");
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(U8(Child(Child(edited, u"notesStmt"), u"note")->textContent()), "urn:about");
}

}  // namespace
