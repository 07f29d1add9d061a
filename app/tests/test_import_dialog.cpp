// The import dialog runs the import on its worker thread, reports at the
// end, and a Cancel stops the work being read without keeping it.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <filesystem>

#include "app/import_dialog.h"
#include "tests/support/test_app.h"
#include "tests/support/test_support.h"

using vek_test::TempDir;
using vek_test::WriteFile;
namespace fs = std::filesystem;

namespace {

void WriteWork(const std::string& corpus, const std::string& work) {
  WriteFile(corpus + "data/tg/" + work + "/__cts__.xml",
            "<ti:work xmlns:ti=\"http://chs.harvard.edu/xmlns/cts\" urn=\"urn:cts:latinLit:tg." +
                work + "\"><ti:edition urn=\"urn:cts:latinLit:tg." + work + ".ed\"/></ti:work>\n");
  WriteFile(corpus + "data/tg/" + work + "/tg." + work + ".ed.xml", "<TEI/>\n");
}

// Runs the event loop until the dialog's import finished.
bool WaitFor(const bool& finished) {
  QElapsedTimer timer;
  timer.start();
  while (!finished && timer.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return finished;
}

TEST(ImportDialogTest, ReportsAndListsWhatWasImported) {
  vek_test::App();
  TempDir corpus, profile;
  WriteWork(corpus.Path(), "w1");
  WriteFile(corpus.Path() + "data/tg/old/tg.old.lat1.xml", "<TEI.2>");
  TCtsImportOptions options;
  options.CorpusDir = corpus.Path();
  options.ProfileDir = profile.Path();
  options.ReadEdition = [](const fs::path&, const TTeiReadOptions&) {
    TTeiEdition e;
    e.Usable = true;
    e.Levels.push_back({u"section"});
    TTeiPassage p;
    p.Reference = u"1";
    p.PageFile = "tg.w1.ed.1.html";
    p.Anchor = "s1";
    e.Passages.push_back(p);
    e.Pages.push_back({"tg.w1.ed.1.html", u"1", "<p>1</p>"});
    return e;
  };
  TImportDialog dialog;
  bool finished = false;
  QObject::connect(&dialog, &TImportDialog::Finished, [&finished] { finished = true; });
  dialog.Start(options);
  EXPECT_TRUE(dialog.Running());
  ASSERT_TRUE(WaitFor(finished));
  EXPECT_FALSE(dialog.Running());
  EXPECT_EQ(dialog.StatusText(), "1 work imported, 1 skipped");
  EXPECT_TRUE(dialog.ReportText().contains("tg.old.lat1.xml: the work has no metadata"));
  EXPECT_EQ(
      dialog.ChosenStructures(),
      std::vector<std::string>{(fs::path(profile.Path()) / "structures" / "tg.w1.xml").string()});
}

TEST(ImportDialogTest, CancelStopsTheWorkBeingRead) {
  vek_test::App();
  TempDir corpus, profile;
  WriteWork(corpus.Path(), "w1");
  WriteWork(corpus.Path(), "w2");
  std::atomic<bool> entered{false};
  TCtsImportOptions options;
  options.CorpusDir = corpus.Path();
  options.ProfileDir = profile.Path();
  // The reader waits for the Cancel, as a long file would.
  options.ReadEdition = [&entered](const fs::path&, const TTeiReadOptions& r) {
    entered = true;
    while (!r.Cancelled()) QThread::msleep(1);
    return TTeiEdition{};
  };
  TImportDialog dialog;
  bool finished = false;
  QObject::connect(&dialog, &TImportDialog::Finished, [&finished] { finished = true; });
  dialog.Start(options);
  QElapsedTimer timer;
  timer.start();
  while (!entered && timer.elapsed() < 20000) QCoreApplication::processEvents();
  dialog.Cancel();
  ASSERT_TRUE(WaitFor(finished));
  EXPECT_TRUE(dialog.Result().Cancelled);
  EXPECT_TRUE(dialog.StatusText().startsWith("Cancelled. 0 works imported"));
  EXPECT_TRUE(dialog.ChosenStructures().empty());
  EXPECT_FALSE(fs::exists(fs::path(profile.Path()) / "structures" / "tg.w1.xml"));
}

}  // namespace
