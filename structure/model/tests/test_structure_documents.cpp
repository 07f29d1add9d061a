// The documents controller without a window: open, save, save as, save all
// and close with the prompts, over a plain list of pages and scripted
// prompts and dialogs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_dialogs.h"
#include "platform/message_service.h"
#include "structure/model/structure_documents.h"
#include "structure/model/tests/structure_fixture.h"
#include "xml/core/dom_exception.h"
#include "xml/core/uri.h"

namespace {

std::string Doc(const std::string& label) {
  return StructureText(FileDescText(label),
                       "<vek:list><vek:item><vek:caption>" + label +
                           " 1</vek:caption><vek:comment/></vek:item></vek:list>");
}

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DocumentsTest : public ::testing::Test {
 protected:
  DocumentsTest() : documents(pages) {
    dir = std::filesystem::temp_directory_path() /
          ("vekdocs" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    documents.SetServices(&messages, &files);
  }
  ~DocumentsTest() override { std::filesystem::remove_all(dir); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string file = (dir / name).string();
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // Opens the files as the display does; all modified.
  void OpenModified(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      const std::string file = Write(name, Doc(name));
      const std::string url = FilenameToFileUri(file);
      ASSERT_TRUE(documents.OpenFile(file, std::u16string(url.begin(), url.end())));
      pages.Model(pages.ActivePageIndex())->SetModified(true);
    }
  }

  std::filesystem::path dir;
  TVekDocumentList pages;
  TScriptedMessageService messages;
  TScriptedFileDialogs files;
  TVekStructureDocuments documents;
};

TEST_F(DocumentsTest, CloseAllAsksForEachModifiedPageFromTheLast) {
  OpenModified({"a.xml", "b.xml", "c.xml"});
  const std::string before = ReadAll((dir / "c.xml").string());
  // Yes for the last page saves it; Cancel at the next stops with two open.
  messages.Answers = {TVekMessageAnswer::maYes, TVekMessageAnswer::maCancel};
  EXPECT_FALSE(documents.CloseAll());
  EXPECT_EQ(pages.PageCount(), 2);
  ASSERT_EQ(messages.Messages.size(), 2u);
  EXPECT_EQ(messages.Messages[0],
            "Save changes of " + FilenameToFileUri((dir / "c.xml").string()) + "?");
  EXPECT_NE(ReadAll((dir / "c.xml").string()), before);  // written as saving writes it
  EXPECT_TRUE(pages.Model(1)->Modified());

  // No to All: the rest close unsaved, without more prompts.
  messages.Messages.clear();
  messages.Answers = {TVekMessageAnswer::maNoToAll};
  const std::string a = ReadAll((dir / "a.xml").string());
  EXPECT_TRUE(documents.CloseAll());
  EXPECT_EQ(pages.PageCount(), 0);
  EXPECT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(ReadAll((dir / "a.xml").string()), a);
}

TEST_F(DocumentsTest, NewDocumentGoesThroughSaveAsAndACancelledDialogKeepsThePage) {
  OpenModified({"n.xml"});
  TVekStructureModel& model = *pages.Model(0);
  model.SetSystemId(u"");
  std::vector<int> savedAs;
  documents.OnSavedAs = [&](int index) { savedAs.push_back(index); };

  // Close, Yes, and the dialog cancelled: the page stays, still modified.
  messages.Answers = {TVekMessageAnswer::maYes};
  EXPECT_FALSE(documents.CloseActive());
  EXPECT_EQ(messages.Messages.back(), "Save changes of the new document?");
  EXPECT_EQ(pages.PageCount(), 1);
  ASSERT_EQ(files.Asked.size(), 1u);
  EXPECT_EQ(files.Asked[0].Title, "Save document as ...");

  // Saved under a name: the page takes the file's address.
  const std::string target = (dir / "saved.xml").string();
  files.SaveAnswers = {target};
  documents.Save();
  EXPECT_FALSE(model.Modified());
  EXPECT_EQ(Utf8(model.SystemId()), FilenameToFileUri(target));
  EXPECT_EQ(savedAs, std::vector<int>{0});
  EXPECT_NE(ReadAll(target).find("n.xml 1"), std::string::npos);

  // UTF-16 on request; other formats are refused.
  documents.SetOutputFormat(etUTF_16BE);
  model.SetModified(true);
  documents.SaveAll();
  EXPECT_EQ(ReadAll(target).substr(0, 2), "\xFE\xFF");
  EXPECT_THROW(documents.SetOutputFormat(etUTF_16LE), ENot_Supported_Err);
  EXPECT_EQ(documents.OutputFormat(), etUTF_16BE);
}

TEST_F(DocumentsTest, AFailedWriteIsShownAndTheCloseStops) {
  OpenModified({"w.xml"});
  const std::string file = (dir / "w.xml").string();
  const std::string before = ReadAll(file);
  documents.SetFileWriter([](const std::string&, const std::string&, std::string& error) {
    error = "disk full";
    return false;
  });
  messages.Answers = {TVekMessageAnswer::maYes};
  EXPECT_FALSE(documents.CloseActive());
  EXPECT_EQ(pages.PageCount(), 1);
  EXPECT_TRUE(pages.Model(0)->Modified());
  ASSERT_EQ(messages.Errors.size(), 1u);
  EXPECT_EQ(messages.Errors[0], "The document could not be saved as \"" + file + "\": disk full");
  EXPECT_EQ(ReadAll(file), before);
}

}  // namespace

// The read a page is made from, counted and stoppable, gives what the plain
// read gives: the same document, or the same records.
TEST_F(DocumentsTest, ACountedReadGivesWhatThePlainReadGives) {
  std::string items;
  for (int i = 0; i < 2000; ++i) {
    items += "<vek:item><vek:caption>Item " + std::to_string(i) + "</vek:caption><vek:comment/>";
    items += i % 10 == 0 ? "<vek:list><vek:item><vek:caption>Below</vek:caption><vek:comment/>"
                           "</vek:item></vek:list></vek:item>"
                         : "</vek:item>";
  }
  const std::string text =
      StructureText(FileDescText("Long"), "<vek:list>" + items + "</vek:list>");
  const std::string good = Write("good.xml", text);
  // A broken tag, and an item without its caption: a fatal record in the
  // parse, a validity record after it.
  const std::string broken = Write("broken.xml", text.substr(0, text.size() / 2) + "<1a>");
  std::string invalidText = text;
  invalidText.replace(invalidText.find("<vek:caption>Item 7</vek:caption>"),
                      std::string("<vek:caption>Item 7</vek:caption>").size(), "");
  const std::string invalid = Write("invalid.xml", invalidText);

  for (const std::string& file : {good, broken, invalid}) {
    const std::string url = FilenameToFileUri(file);
    const std::u16string uri(url.begin(), url.end());
    TVekReadProgress progress;
    TVekOpenedRead counted = TVekStructureDocuments::ReadFile(file, uri, &progress);
    TVekOpenedRead plain = TVekStructureDocuments::ReadFile(file, uri);
    EXPECT_EQ(counted.Result.Ok, plain.Result.Ok) << file;
    EXPECT_EQ(counted.Result.Detail, plain.Result.Detail) << file;
    EXPECT_EQ(counted.Result.ProblemLines(), plain.Result.ProblemLines()) << file;
    ASSERT_EQ(counted.Result.Records.size(), plain.Result.Records.size()) << file;
    for (std::size_t i = 0; i < plain.Result.Records.size(); ++i) {
      EXPECT_EQ(counted.Result.Records[i].Message(), plain.Result.Records[i].Message()) << file;
    }
    EXPECT_EQ(progress.Total(), static_cast<std::int64_t>(std::filesystem::file_size(file)));
    if (file == good) {
      // Every byte was taken, and the two pages write the same document.
      EXPECT_EQ(progress.Done(), progress.Total());
      ASSERT_TRUE(documents.AddRead(std::move(counted)));
      ASSERT_TRUE(documents.AddRead(std::move(plain)));
      EXPECT_EQ(pages.Model(0)->GetXml(), pages.Model(1)->GetXml());
      EXPECT_EQ(pages.Model(0)->SystemId(), uri);
    } else {
      EXPECT_FALSE(plain.Result.Records.empty()) << file;
    }
  }

  // A stop asked before the read gets to the input: nothing is read and no
  // document comes of it.
  TVekReadProgress stopped;
  stopped.Stop();
  const std::string url = FilenameToFileUri(good);
  TVekOpenedRead none =
      TVekStructureDocuments::ReadFile(good, std::u16string(url.begin(), url.end()), &stopped);
  EXPECT_FALSE(none.Result);
  EXPECT_FALSE(none.Document);
  EXPECT_EQ(stopped.Done(), 0);
}
