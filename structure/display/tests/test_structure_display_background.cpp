// Opening in the background: the read runs on its own thread while the
// window goes on, Stop ends it, and what it gives is what OpenUrl gives.

#include <QEventLoop>
#include <QTimer>
#include <filesystem>
#include <tuple>

#include "platform/qt_text.h"
#include "structure/display/tests/display_fixture.h"

using namespace vek_test;

namespace {

class BackgroundOpenTest : public DisplayTest {
 protected:
  BackgroundOpenTest() {
    // Every file is read in the background, however small.
    display->SetBackgroundReadSize(0);
  }

  // Asks for the open; the answer comes later, through the event loop.
  void Request(const std::string& url) {
    display->OpenUrlInBackground(url, [this](const TVekOpenResult& r) { answers.push_back(r); });
  }
  // Runs the event loop until count answers have come (or a generous
  // time has passed, which fails the test).
  void WaitForAnswers(std::size_t count) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
      if (answers.size() >= count) loop.quit();
    });
    check.start(5);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_GE(answers.size(), count);
  }

  std::vector<TVekOpenResult> answers;
};

}  // namespace

TEST_F(BackgroundOpenTest, APageReadInTheBackgroundIsThePageOpenUrlMakes) {
  std::string items;
  for (int i = 0; i < 300; ++i)
    items += Item("Item " + std::to_string(i),
                  i % 7 ? "" : "<vek:list>" + Item("Below") + "</vek:list>");
  const std::string first = Write("first.xml", Document("First", items));
  const std::string second = WriteDocument("second.xml", "Second");

  int focusEvents = 0;
  display->OnFocusChanged = [&focusEvents](TStructDispFrame&, const TVekStructureFocus&) {
    ++focusEvents;
  };
  // How far the reads have come, as the status bar hears it.
  std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> progress;
  display->OnReadProgress = [&progress](TStructDispFrame&, const std::string& url,
                                        std::int64_t done, std::int64_t total) {
    progress.emplace_back(url, done, total);
  };
  Request(Uri(first));
  Request(Uri(second));
  // Nothing is a page yet; the commands that would disturb the read wait.
  EXPECT_TRUE(display->Reading());
  EXPECT_EQ(Pages().PageCount(), 0);
  EXPECT_TRUE(display->StopButton()->isEnabled());
  EXPECT_FALSE(display->Action("StructureOpen")->isEnabled());
  WaitForAnswers(2);

  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0]);
  EXPECT_TRUE(answers[1]);
  EXPECT_TRUE(errors.empty());
  // Bytes of the file's size, or (all read, the rest without a measure)
  // neither.
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(std::get<0>(progress.front()), Uri(first));
  for (const auto& [url, done, total] : progress) {
    const auto size =
        static_cast<std::int64_t>(std::filesystem::file_size(url == Uri(first) ? first : second));
    EXPECT_TRUE((done == -1 && total == -1) || (done >= 0 && done < total && total == size))
        << url << " " << done << " " << total;
  }
  EXPECT_FALSE(display->Reading());
  // In the order asked, the last one active, as OpenUrl leaves them.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(Pages().ActivePageIndex(), 1);
  EXPECT_EQ(Pages().SystemId(0), VekWideFromUtf8(Uri(first)));
  display->UpdateActions();
  EXPECT_FALSE(display->StopButton()->isEnabled());
  EXPECT_TRUE(display->Action("StructureOpen")->isEnabled());

  // The page tells what a page opened at once tells: its focus, and the
  // same events.
  TVekStructureDisplay plain;
  int plainFocusEvents = 0;
  plain.OnFocusChanged = [&plainFocusEvents](TStructDispFrame&, const TVekStructureFocus&) {
    ++plainFocusEvents;
  };
  ASSERT_TRUE(plain.OpenUrl(Uri(second)));
  ASSERT_TRUE(plain.OpenUrl(Uri(first)));
  EXPECT_EQ(focusEvents, plainFocusEvents);
  Pages().SetActivePageIndex(0);
  EXPECT_EQ(display->Focus().ResourceUrns, plain.Focus().ResourceUrns);
  EXPECT_EQ(display->NoteHtml(), plain.NoteHtml());
  EXPECT_EQ(Pages().Tree(0)->Model().FocusedItem() != nullptr,
            plain.PageControl()->Tree(1)->Model().FocusedItem() != nullptr);
  EXPECT_EQ(Pages().GetXml(0), plain.PageControl()->GetXml(1));
  EXPECT_EQ(Pages().Tree(0)->Model().FirstItem()->ChildCount(),
            plain.PageControl()->Tree(1)->Model().FirstItem()->ChildCount());
}

TEST_F(BackgroundOpenTest, StopEndsTheReadsWithTheCancelErrorAndAddsNoPage) {
  const std::string first = WriteDocument("first.xml", "First");
  const std::string second = WriteDocument("second.xml", "Second");
  Request(Uri(first));
  Request(Uri(second));
  display->StopButton()->click();

  // Both are answered at once, the waiting one too.
  ASSERT_EQ(answers.size(), 2u);
  for (const TVekOpenResult& answer : answers) {
    EXPECT_FALSE(answer);
    EXPECT_EQ(answer.Kind, sdLoadingCanceledError);
  }
  EXPECT_EQ(errors,
            (std::vector<TStructureDisplayError>{sdLoadingCanceledError, sdLoadingCanceledError}));
  EXPECT_EQ(results[0].Source, Uri(first));
  EXPECT_FALSE(display->Reading());
  EXPECT_FALSE(display->StopButton()->isEnabled());

  // Whatever the stopped thread still finishes never becomes a page; the
  // display opens the next document as before.
  answers.clear();
  Request(Uri(second));
  WaitForAnswers(1);
  EXPECT_TRUE(answers[0]);
  EXPECT_EQ(Captions(), std::vector<std::string>{"Second"});
}

TEST_F(BackgroundOpenTest, AFailedReadIsReportedWithTheRecordsOpenUrlGives) {
  const std::string broken = Write("broken.xml", Document("Broken", Item("One")) + "<1a/>");
  const std::string invalid =
      Write("invalid.xml", Document("Bad", "<vek:item><vek:caption>x</vek:caption></vek:item>"));
  const std::string foreign = Write("foreign.xml", "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a/>");
  for (const std::string& file : {broken, invalid, foreign}) {
    results.clear();
    answers.clear();
    ASSERT_FALSE(display->OpenUrl(Uri(file)));
    ASSERT_EQ(results.size(), 1u);
    const TVekOpenResult expected = results.front();

    Request(Uri(file));
    WaitForAnswers(1);
    ASSERT_EQ(results.size(), 2u) << file;  // reported once more, as OpenUrl did
    for (const TVekOpenResult& got : {answers.front(), results.back()}) {
      EXPECT_FALSE(got);
      EXPECT_EQ(got.Kind, expected.Kind) << file;
      EXPECT_EQ(got.Detail, expected.Detail) << file;
      EXPECT_EQ(got.ProblemLines(), expected.ProblemLines()) << file;
    }
  }
  EXPECT_EQ(Pages().PageCount(), 0);
}

TEST_F(DisplayTest, AReadBegunBeforeTheWindowIsTakenOverByTheOpen) {
  const std::string file = WriteDocument("ahead.xml", "Ahead");
  const std::string other = WriteDocument("other.xml", "Other");
  TVekReadAhead ahead({Uri(file), Uri(dir.Path() + "missing.xml")});
  // Small as it is, the file begun ahead comes through that read; another
  // opens at once.
  std::vector<TVekOpenResult> answers;
  const auto note = [&answers](const TVekOpenResult& r) { answers.push_back(r); };
  display->OpenUrlInBackground(Uri(file), note);
  display->OpenUrlInBackground(Uri(other), note);
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (answers.size() >= 2) loop.quit();
  });
  check.start(5);
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0]);
  EXPECT_TRUE(answers[1]);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Ahead", "Other"}));
  // Taken once: a second open of it reads the file again.
  EXPECT_FALSE(TVekReadAhead::Take(Uri(file)));
  EXPECT_FALSE(TVekReadAhead::Take(Uri(dir.Path() + "missing.xml")));
}
