// Saving and closing: the save dialog, the output formats, failed saves,
// the prompts of Close and Close All, and the edit mode.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLineEdit>
#include <csignal>
#include <filesystem>

#include "structure/display/structure_file_writer.h"
#include "structure/display/tests/display_fixture.h"
#include "xml/core/dom_exception.h"

using namespace vek_test;

namespace {

class SaveTest : public DisplayTest {
 protected:
  // Opens a document and marks it modified; answers its path.
  std::string OpenModified(const std::string& name, const std::string& label) {
    const std::string file = WriteDocument(name, label);
    EXPECT_TRUE(display->OpenUrl(Uri(file)));
    Pages().SetModified(display->ActivePageIndex(), true);
    return file;
  }
  std::vector<std::string> OpenIds() {
    std::vector<std::string> ids;
    for (int i = 0; i < Pages().PageCount(); ++i) ids.push_back(Utf8(Pages().SystemId(i)));
    return ids;
  }
};

}  // namespace

TEST_F(SaveTest, NewAndWebDocumentsAskForAName) {
  display->SetTemplateFile(WriteDocument("template.xml", "Template"));
  display->StructureNewExecute();
  Pages().SetModified(0, true);

  const std::string target = dir.Path() + "saved.xml";
  files.SaveAnswers.push_back(target);
  display->StructureSaveExecute();
  ASSERT_EQ(files.Asked.size(), 1u);
  EXPECT_EQ(files.Asked[0].Title, "Save document as ...");
  EXPECT_EQ(files.Asked[0].Filter, "XML files (*.xml)|*.xml");
  EXPECT_EQ(files.Asked[0].DefaultExt, "xml");
  EXPECT_TRUE(files.Asked[0].OverwritePrompt);
  EXPECT_EQ(files.Asked[0].Directory, "");  // no file, no folder used, no profile
  EXPECT_EQ(ReadFile(target), Pages().GetXml(0));
  EXPECT_EQ(Utf8(Pages().SystemId(0)), Uri(target));
  EXPECT_EQ(display->UrlField()->text().toStdString(), Uri(target));
  EXPECT_FALSE(Pages().Modified(0));

  // A document from the web is saved under a name the user gives; a
  // cancelled dialog leaves it as it was.
  Pages().SetSystemId(0, u"http://example.org/a.xml");
  Pages().SetModified(0, true);
  display->StructureSaveExecute();
  ASSERT_EQ(files.Asked.size(), 2u);
  EXPECT_EQ(std::filesystem::path(files.Asked[1].Directory),
            std::filesystem::path(target).parent_path());  // the last folder used
  EXPECT_EQ(Pages().SystemId(0), u"http://example.org/a.xml");
  EXPECT_TRUE(Pages().Modified(0));

  // A saved file is saved again without asking; Save As starts in its folder.
  files.SaveAnswers.push_back(target);
  display->StructureSaveAsExecute();
  EXPECT_EQ(std::filesystem::path(files.Asked.back().Directory),
            std::filesystem::path(target).parent_path());
  Pages().SetModified(0, true);
  display->StructureSaveExecute();
  EXPECT_EQ(files.Asked.size(), 3u);
  EXPECT_FALSE(Pages().Modified(0));
}

TEST_F(SaveTest, SaveAllSavesTheModifiedPages) {
  const std::string a = OpenModified("a.xml", "A");
  WriteDocument("b.xml", "B");
  ASSERT_TRUE(display->OpenUrl(Uri(dir.Path() + "b.xml")));
  display->SetTemplateFile(WriteDocument("template.xml", "Template"));
  display->StructureNewExecute();
  Pages().SetModified(2, true);
  WriteFile(a, "old");
  // The new document's dialog is cancelled: only that page is skipped.
  display->StructureSaveAllExecute();
  EXPECT_EQ(ReadFile(a), Pages().GetXml(0));
  EXPECT_FALSE(Pages().Modified(0));
  EXPECT_TRUE(Pages().Modified(2));
  EXPECT_EQ(files.Asked.size(), 1u);
}

TEST_F(SaveTest, OutputFormats) {
  EXPECT_EQ(display->OutputFormat(), etUTF_8);
  try {
    display->SetOutputFormat(etIso_8859_1);
    ADD_FAILURE() << "accepted";
  } catch (const ENot_Supported_Err& e) {
    EXPECT_STREQ(e.what(), "Not supported error.");
  }
  EXPECT_EQ(display->OutputFormat(), etUTF_8);

  const std::string file = OpenModified("wide.xml", "Wide \xc3\xa4\xe2\x82\xac");
  display->SetOutputFormat(etUTF_16BE);
  display->StructureSaveExecute();
  const std::string bytes = ReadFile(file);
  ASSERT_GT(bytes.size(), 40u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFE\xFF\0<", 4));  // mark, then '<' high byte first
  // The declaration names what the bytes are.
  std::string ascii;
  for (std::size_t i = 3; i < 100; i += 2) ascii += bytes[i];
  EXPECT_EQ(ascii.rfind("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", 0), 0u) << ascii;
  // It reads back as the same document.
  ASSERT_TRUE(display->OpenUrl(Uri(file)));
  EXPECT_EQ(Pages().GetXml(1), Pages().GetXml(0));
  EXPECT_EQ(Captions()[1], "Wide \xc3\xa4\xe2\x82\xac");
}

TEST_F(SaveTest, Utf16Declarations) {
  struct Case {
    std::u16string text;
    std::string declaration;
  };
  const Case cases[] = {
      {u"\xFEFF<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>\n<a/>",
       "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a/>"},
      {u"<?xml version=\"1.0\" encoding='utf-8' standalone=\"yes\"?><a/>",
       "<?xml version=\"1.0\" encoding='UTF-16' standalone=\"yes\"?><a/>"},
      {u"<?xml version=\"1.0\"?><a/>", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>"},
      {u"<a/>", "<a/>"},
  };
  for (const Case& c : cases) {
    const std::string bytes = VekUtf16BEBytes(c.text);
    std::string ascii;
    for (std::size_t i = 3; i < bytes.size(); i += 2) ascii += bytes[i];
    EXPECT_EQ(bytes.substr(0, 2), "\xFE\xFF");
    EXPECT_EQ(ascii, c.declaration);
  }
  EXPECT_EQ(VekUtf16BEBytes(u"\xFEFF"), "");
}

TEST_F(SaveTest, FailedSaveKeepsTheOldFileAndTheChanges) {
  // A document without items cannot be written: the file keeps its text.
  const std::string empty = Write("empty.xml", Document("Empty", ""));
  ASSERT_TRUE(display->OpenUrl(Uri(empty)));
  Pages().SetModified(0, true);
  display->StructureSaveExecute();
  EXPECT_EQ(ReadFile(empty), Document("Empty", ""));
  EXPECT_TRUE(Pages().Modified(0));
  ASSERT_EQ(messages.Errors.size(), 1u);
  EXPECT_NE(messages.Errors[0].find("\"" + empty + "\""), std::string::npos) << messages.Errors[0];

  // A target that cannot be written: a folder, a folder that does not exist.
  OpenModified("doc.xml", "Doc");
  for (const std::string& target : {dir.Path(), dir.Path() + "missing/doc.xml"}) {
    files.SaveAnswers.push_back(target);
    messages.Errors.clear();
    display->StructureSaveAsExecute();
    EXPECT_TRUE(Pages().Modified(1)) << target;
    EXPECT_EQ(Utf8(Pages().SystemId(1)), Uri(dir.Path() + "doc.xml"));
    ASSERT_EQ(messages.Errors.size(), 1u) << target;
    EXPECT_NE(messages.Errors[0].find(target), std::string::npos);
  }
}

TEST_F(SaveTest, WriteThatFailsMidwayLeavesTheOldFile) {
  const std::string file = Write("kept.xml", "the old text");
  // Files may not grow beyond 1000 bytes in this process, so the write of a
  // larger text fails part of the way.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool ok = VekSaveFileBytes(file, std::string(5000, 'x'), error);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadFile(file), "the old text");
  // No temporary file is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(VekSaveFileBytes(file, "", error));
  EXPECT_EQ(ReadFile(file), "the old text");
}

// What the workbench does under ulimit -f: it ignores SIGXFSZ, so that a
// save past the limit fails with the save's message and keeps the changes.
// In a child process, whose limit and signal leave the tests alone.
TEST_F(SaveTest, SavePastAFileSizeLimitFailsWithItsMessage) {
  const std::string file = OpenModified("big.xml", "Big " + std::string(4000, 'x'));
  const std::string before = ReadFile(file);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // as main does
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Pages().SetModified(0, true);
    display->StructureSaveExecute();
    const bool failedAsItShould = Pages().Modified(0) && messages.Errors.size() == 1 &&
                                  messages.Errors[0].find(file) != std::string::npos &&
                                  ReadFile(file) == before;
    ::_exit(failedAsItShould ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(file), before);
}

TEST_F(SaveTest, CloseAllPrompts) {
  const std::string a = OpenModified("a.xml", "A");
  const std::string b = OpenModified("b.xml", "B");
  const std::string c = OpenModified("c.xml", "C");

  // No at the first prompt (the last page), Cancel at the second.
  messages.Answers = {TVekMessageAnswer::maNo, TVekMessageAnswer::maCancel};
  EXPECT_FALSE(display->CloseAll());
  EXPECT_EQ(OpenIds(), (std::vector<std::string>{Uri(a), Uri(b)}));
  EXPECT_EQ(messages.Messages, (std::vector<std::string>{"Save changes of " + Uri(c) + "?",
                                                         "Save changes of " + Uri(b) + "?"}));

  // No to All at the first prompt closes everything without saving.
  ASSERT_TRUE(display->OpenUrl(Uri(c)));
  Pages().SetModified(2, true);
  messages.Messages.clear();
  messages.Answers = {TVekMessageAnswer::maNoToAll};
  EXPECT_TRUE(display->CloseAll());
  EXPECT_EQ(Pages().PageCount(), 0);
  EXPECT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(ReadFile(a), Document("A", Item("A 1") + Item("A 2")));

  // Yes saves; a new document whose dialog is cancelled stops the close.
  OpenModified("a.xml", "A");
  display->SetTemplateFile(WriteDocument("template.xml", "Template"));
  display->StructureNewExecute();
  Pages().SetModified(1, true);
  OpenModified("b.xml", "B");
  WriteFile(b, "old");
  messages.Messages.clear();
  messages.Answers = {TVekMessageAnswer::maYes, TVekMessageAnswer::maYes};
  EXPECT_FALSE(display->CloseAll());
  EXPECT_NE(ReadFile(b), "old");
  EXPECT_EQ(Pages().PageCount(), 2);
  EXPECT_EQ(messages.Messages.back(), "Save changes of the new document?");
  EXPECT_TRUE(Pages().Modified(1));
}

TEST_F(SaveTest, CloseActivePromptsAndEditMode) {
  const std::string a = OpenModified("a.xml", "A");
  messages.Answers = {TVekMessageAnswer::maCancel};
  EXPECT_FALSE(display->CloseActive());
  EXPECT_EQ(Pages().PageCount(), 1);

  // Yes with a save that fails keeps the page: closing it would lose the
  // changes.
  std::filesystem::remove(a);
  std::filesystem::create_directory(a);
  messages.Answers = {TVekMessageAnswer::maYes};
  EXPECT_FALSE(display->CloseActive());
  EXPECT_EQ(Pages().PageCount(), 1);
  EXPECT_EQ(messages.Errors.size(), 1u);
  std::filesystem::remove(a);

  messages.Answers = {TVekMessageAnswer::maYes};
  display->ToggleEditExecute();
  ASSERT_TRUE(display->EditToolBarVisible());
  display->StructureCloseExecute();
  EXPECT_EQ(Pages().PageCount(), 0);
  EXPECT_NE(ReadFile(a).find("<vek:caption>A 2</vek:caption>"), std::string::npos);  // saved
  // Closing the last page leaves edit mode.
  EXPECT_FALSE(display->EditToolBarVisible());
  display->UpdateActions();
  EXPECT_FALSE(display->Action("ToggleEdit")->isChecked());
  EXPECT_FALSE(display->Action("ToggleEdit")->isEnabled());

  // Close All keeps the edit tool bar as it was.
  ASSERT_TRUE(display->OpenUrl(Uri(a)));
  ASSERT_TRUE(display->OpenUrl(Uri(a)));
  display->ToggleEditExecute();
  display->StructureCloseAllExecute();
  EXPECT_EQ(Pages().PageCount(), 0);
  EXPECT_TRUE(display->EditToolBarVisible());
  EXPECT_FALSE(display->CloseActive());  // no page
}

TEST_F(SaveTest, EditModeAndInfoViewNeverCoexist) {
  const std::string a = WriteDocument("a.xml", "A");
  ASSERT_TRUE(display->OpenUrl(Uri(a)));
  display->UpdateActions();
  EXPECT_TRUE(display->Action("StructureDisplay")->isChecked());
  EXPECT_FALSE(display->Action("InfoDisplay")->isChecked());

  display->ToggleEditExecute();
  display->InfoDisplayExecute();
  EXPECT_FALSE(display->EditToolBarVisible());
  EXPECT_TRUE(display->ShowInfo());
  EXPECT_TRUE(Pages().Tree(0)->ShowInfo());
  display->UpdateActions();
  EXPECT_TRUE(display->Action("InfoDisplay")->isChecked());
  EXPECT_FALSE(display->Action("StructureDisplay")->isChecked());

  // Edit mode brings the structure back.
  display->ToggleEditExecute();
  EXPECT_TRUE(display->EditToolBarVisible());
  EXPECT_FALSE(display->ShowInfo());
  display->ToggleEditExecute();
  EXPECT_FALSE(display->EditToolBarVisible());
}

TEST_F(SaveTest, EnabledRules) {
  struct Rule {
    const char* action;
    bool none, one, two;  // enabled with no, one and two (one modified) pages
  };
  const Rule rules[] = {
      {"StructureOpen", true, true, true},    {"StructureNew", true, true, true},
      {"StructureClose", false, true, true},  {"StructureCloseAll", false, false, true},
      {"StructureSave", false, false, true},  {"StructureSaveAll", false, false, true},
      {"StructureSaveAs", false, true, true}, {"ToggleEdit", false, true, true},
      {"StructureDisplay", true, true, true}, {"InfoDisplay", true, true, true},
      {"InfoEdit", true, true, true},         {"AddAction", false, false, false},
      {"UndoAction", false, false, false},    {"FindAction", false, true, true},
      {"FindNextAction", false, true, true},  {"CitingAction", false, true, true},
  };
  const std::string a = WriteDocument("a.xml", "A");
  for (int pages = 0; pages <= 2; ++pages) {
    if (pages > 0) {
      ASSERT_TRUE(display->OpenUrl(Uri(a)));
    }
    if (pages == 2) Pages().SetModified(1, true);
    display->UpdateActions();
    for (const Rule& r : rules) {
      const bool expected = pages == 0 ? r.none : pages == 1 ? r.one : r.two;
      EXPECT_EQ(display->Action(r.action)->isEnabled(), expected) << r.action << " " << pages;
    }
  }
  FocusFirstItem();
  display->UpdateActions();
  EXPECT_TRUE(display->Action("AddAction")->isEnabled());
  EXPECT_TRUE(display->Action("ItemEdit")->isEnabled());
  EXPECT_FALSE(display->Action("DeleteAction")->isEnabled());  // a top-level item
  EXPECT_TRUE(display->Action("DownAction")->isEnabled());
  EXPECT_EQ(display->Action("StructureSaveAs")->toolTip(), "Save document as");
  EXPECT_EQ(display->Action("StructureSaveAs")->statusTip(),
            "Saves the active document with a new name");
  EXPECT_EQ(display->Action("StructureOpen")->shortcut(), QKeySequence::fromString("Ctrl+O"));
  EXPECT_FALSE(display->StopButton()->isEnabled());
  // Every button has its picture.
  for (const QAction* action : display->actions()) {
    EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
  }
  EXPECT_FALSE(display->StopButton()->icon().isNull());
}
