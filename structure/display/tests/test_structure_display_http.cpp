// Opening over HTTP from a server the test runs: served, missing, stalled
// (Stop and the timeout), oversized; what the display allows meanwhile.

#include <QEventLoop>
#include <QTimer>
#include <QToolButton>

#include "platform/http_client.h"
#include "platform/tests/test_http_server.h"
#include "structure/display/tests/display_fixture.h"

using namespace vek_test;

namespace {

class HttpDisplayTest : public DisplayTest {
 protected:
  TestServer server;
};

}  // namespace

TEST_F(HttpDisplayTest, ServedDocumentBecomesAPage) {
  server.Serve("/caesar.xml", TestServer::Ok(Document("Web", Item("Web 1"))));
  server.Serve("/missing.xml", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
  server.Serve("/text", TestServer::Ok("no document"));
  server.Serve("/empty", TestServer::Ok(""));

  ASSERT_TRUE(display->OpenUrl(server.Url("/caesar.xml")));
  EXPECT_EQ(Captions(), std::vector<std::string>{"Web"});
  EXPECT_EQ(Utf8(Pages().SystemId(0)), server.Url("/caesar.xml"));
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(display->StopButton()->isEnabled());

  server.Serve("/moved",
               "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\n"
               "Content-Length: 0\r\n\r\n");
  // A refusal by the server or the network is a network error naming the
  // status; what came but is no document is a processing error naming the
  // first record.
  struct Case {
    const char* path;
    TStructureDisplayError error;
    std::string detail;  // a part of the detail
  };
  const Case cases[] = {
      {"/missing.xml", sdNetworkError, server.Url("/missing.xml") + ": HTTP status 404"},
      {"/moved", sdNetworkError, server.Url("/moved") + ": "},  // to a file: never followed
      {"/text", sdProcessingError, server.Url("/text") + ":1:1: "},
      {"/empty", sdProcessingError, server.Url("/empty") + ": empty document"},
  };
  for (const Case& c : cases) {
    results.clear();
    EXPECT_FALSE(display->OpenUrl(server.Url(c.path))) << c.path;
    ASSERT_EQ(results.size(), 1u) << c.path;
    EXPECT_EQ(results[0].Kind, c.error) << c.path;
    EXPECT_NE(results[0].Detail.find(c.detail), std::string::npos)
        << c.path << ": " << results[0].Detail;
  }
  EXPECT_EQ(Pages().PageCount(), 1);
}

TEST_F(HttpDisplayTest, StalledRequestStopsOrTimesOut) {
  const std::string local = WriteDocument("local.xml", "Local");
  ASSERT_TRUE(display->OpenUrl(Uri(local)));
  ASSERT_TRUE(display->OpenUrl(Uri(local)));
  // While the request waits: the Stop button is on, the commands that open
  // or close pages are off and refuse, and the window's close stops the
  // request.
  bool checked = false;
  server.OnStalledRequest = [&] {
    QTimer::singleShot(0, display.get(), [&] {
      display->UpdateActions();
      EXPECT_TRUE(display->StopButton()->isEnabled());
      for (const char* name :
           {"StructureOpen", "StructureNew", "StructureClose", "StructureCloseAll"}) {
        EXPECT_FALSE(display->Action(name)->isEnabled()) << name;
      }
      EXPECT_TRUE(display->Action("StructureSaveAs")->isEnabled());
      EXPECT_FALSE(display->OpenUrl(Uri(local)));
      EXPECT_FALSE(display->CloseActive());
      EXPECT_EQ(Pages().PageCount(), 2);
      checked = true;
      display->StopButton()->click();
    });
  };
  EXPECT_FALSE(display->OpenUrl(server.Url("/stall")));
  EXPECT_TRUE(checked);
  EXPECT_EQ(errors, std::vector<TStructureDisplayError>{sdLoadingCanceledError});
  EXPECT_FALSE(display->StopButton()->isEnabled());
  display->UpdateActions();
  EXPECT_TRUE(display->Action("StructureOpen")->isEnabled());

  server.OnStalledRequest = [&] {
    QTimer::singleShot(0, display.get(), [&] { EXPECT_FALSE(display->CloseAll()); });
  };
  errors.clear();
  EXPECT_FALSE(display->OpenUrl(server.Url("/stall")));
  EXPECT_EQ(errors, std::vector<TStructureDisplayError>{sdLoadingCanceledError});
  EXPECT_EQ(Pages().PageCount(), 2);

  server.OnStalledRequest = nullptr;
  display->HttpClient().SetIdleTimeout(100);
  errors.clear();
  EXPECT_FALSE(display->OpenUrl(server.Url("/stall")));
  EXPECT_EQ(errors, std::vector<TStructureDisplayError>{sdTimeOutError});
}

TEST_F(HttpDisplayTest, OversizedAnswerIsNotParsed) {
  display->HttpClient().SetMaxBodySize(200);
  server.Serve("/big.xml", TestServer::Ok(Document("Big", Item("Big 1"))));
  EXPECT_FALSE(display->OpenUrl(server.Url("/big.xml")));
  EXPECT_EQ(errors, std::vector<TStructureDisplayError>{sdNetworkError});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Detail,
            server.Url("/big.xml") + ": the answer is larger than the limit of 200 bytes");
  EXPECT_EQ(Pages().PageCount(), 0);
}

TEST_F(HttpDisplayTest, ALargeAnswerIsReadInTheBackgroundAsOpenUrlReadsIt) {
  display->SetBackgroundReadSize(0);  // every answer counts as large
  server.Serve("/caesar.xml", TestServer::Ok(Document("Web", Item("Web 1"))));
  server.Serve("/text", TestServer::Ok("no document"));
  std::vector<TVekOpenResult> answers;
  const auto note = [&answers](const TVekOpenResult& r) { answers.push_back(r); };
  display->OpenUrlInBackground(server.Url("/caesar.xml"), note);
  // Downloaded; its text is being read, and the next request waits.
  EXPECT_TRUE(display->Reading());
  EXPECT_EQ(Pages().PageCount(), 0);
  display->OpenUrlInBackground(server.Url("/text"), note);
  EXPECT_TRUE(answers.empty());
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
  EXPECT_EQ(Captions(), std::vector<std::string>{"Web"});
  EXPECT_EQ(Utf8(Pages().SystemId(0)), server.Url("/caesar.xml"));
  // What is no document fails as OpenUrl fails on it, reported once.
  ASSERT_EQ(results.size(), 1u);
  const TVekOpenResult got = answers[1];
  results.clear();
  EXPECT_FALSE(display->OpenUrl(server.Url("/text")));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(got);
  EXPECT_EQ(got.Kind, results[0].Kind);
  EXPECT_EQ(got.Detail, results[0].Detail);
  EXPECT_EQ(got.ProblemLines(), results[0].ProblemLines());
}
