// The blocking GET against a real server that the test runs in its own
// thread's event loop: the client's local loop serves both sides.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

#include "platform/http_client.h"
#include "platform/tests/test_http_server.h"
#include "tests/support/test_app.h"

using vek_test::TestServer;

namespace {

// Runs the event loop until done answers true or the time is up; answers done.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000) {
  QDeadlineTimer deadline(milliseconds);
  QTimer tick;  // wakes the wait when nothing else happens
  tick.start(10);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

class HttpClientTest : public ::testing::Test {
 protected:
  // The application exists before the server and the client.
  QApplication& app = vek_test::App();
  TestServer server;
  TVekHttpClient client;
};

}  // namespace

TEST_F(HttpClientTest, ServedDocumentWithTheRequestHeaders) {
  server.Serve("/doc.xml", TestServer::Ok("<a>\xc3\xa4</a>"));
  std::vector<bool> busy;
  QObject::connect(&client, &TVekHttpClient::BusyChanged, [&](bool b) { busy.push_back(b); });
  const TVekHttpResult r = client.Get(server.Url("/doc.xml"));
  ASSERT_TRUE(r.Ok()) << r.ErrorText;
  EXPECT_EQ(r.StatusCode, 200);
  EXPECT_EQ(r.Body, "<a>\xc3\xa4</a>");
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  EXPECT_FALSE(client.Busy());
  ASSERT_EQ(server.Requests.size(), 1u);
  const std::string& head = server.Requests[0];
  EXPECT_EQ(head.rfind("GET /doc.xml HTTP/1.1\r\n", 0), 0u) << head;
  EXPECT_NE(head.find("User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos);
  EXPECT_NE(head.find("Accept: text/html, */*\r\n"), std::string::npos);
  EXPECT_NE(head.find("Content-Type: text/html\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, ErrorStatusAndRefusedAddresses) {
  server.Serve("/missing", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here!");
  TVekHttpResult r = client.Get(server.Url("/missing"));
  EXPECT_EQ(r.Status, TVekHttpStatus::hsHttpError);
  EXPECT_EQ(r.StatusCode, 404);
  EXPECT_TRUE(r.Body.empty());

  for (const char* url : {"ftp://127.0.0.1/x", "file:///tmp/x.xml", "no address", "http://"}) {
    EXPECT_EQ(client.Get(url).Status, TVekHttpStatus::hsInvalidUrl) << url;
  }
}

TEST_F(HttpClientTest, StalledServerStopsOrTimesOut) {
  server.OnStalledRequest = [this] { QTimer::singleShot(0, &client, [this] { client.Stop(); }); };
  TVekHttpResult r = client.Get(server.Url("/stall"));
  EXPECT_EQ(r.Status, TVekHttpStatus::hsStopped);
  EXPECT_FALSE(client.Busy());

  server.OnStalledRequest = nullptr;
  client.SetIdleTimeout(200);
  r = client.Get(server.Url("/stall"));
  EXPECT_EQ(r.Status, TVekHttpStatus::hsTimeOut);
  EXPECT_EQ(r.ErrorText, "Operation timed out.");
  EXPECT_EQ(server.Requests.size(), 2u);
}

TEST_F(HttpClientTest, OversizedAnswersAreRefused) {
  client.SetMaxBodySize(1000);
  // Announced by its length, and sent without one until the connection closes.
  server.Serve("/announced", TestServer::Ok(std::string(1001, 'x')));
  server.Serve("/unannounced",
               "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'x'));
  server.Serve("/fits", TestServer::Ok(std::string(1000, 'x')));
  for (const char* path : {"/announced", "/unannounced"}) {
    const TVekHttpResult r = client.Get(server.Url(path));
    EXPECT_EQ(r.Status, TVekHttpStatus::hsTooLarge) << path;
    EXPECT_TRUE(r.Body.empty());
  }
  EXPECT_EQ(client.Get(server.Url("/fits")).Body.size(), 1000u);
}

TEST_F(HttpClientTest, RedirectsStayWithinTheWebSchemes) {
  server.Serve("/old", "HTTP/1.1 302 Found\r\nLocation: /new\r\nContent-Length: 0\r\n\r\n");
  server.Serve("/new", TestServer::Ok("moved"));
  server.Serve("/ftp",
               "HTTP/1.1 301 Moved\r\nLocation: ftp://127.0.0.1/x\r\nContent-Length: 0\r\n\r\n");
  server.Serve("/loop", "HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n");

  TVekHttpResult r = client.Get(server.Url("/old"));
  ASSERT_TRUE(r.Ok()) << r.ErrorText;
  EXPECT_EQ(r.Body, "moved");

  EXPECT_EQ(client.Get(server.Url("/ftp")).Status, TVekHttpStatus::hsNetworkError);
  // A loop of redirects ends with an error instead of going on for ever.
  const std::size_t before = server.Requests.size();
  r = client.Get(server.Url("/loop"));
  EXPECT_FALSE(r.Ok());
  EXPECT_GE(server.Requests.size() - before, 2u);
}

// Bodies that never end, sent chunked or plain as fast as the connection
// takes them: the client counts what arrives, closes the connection at the
// cap and keeps nothing of it; the network thread does not read far ahead.
TEST_F(HttpClientTest, EndlessBodiesEndAtTheCapAndCloseTheConnection) {
  client.SetMaxBodySize(1 << 20);
  for (bool chunked : {true, false}) {
    vek_test::EndlessServer endless(chunked);
    const TVekHttpResult r = client.Get(endless.Url());
    EXPECT_EQ(r.Status, TVekHttpStatus::hsTooLarge) << chunked;
    EXPECT_EQ(r.ErrorText, "The answer is larger than the limit.");
    EXPECT_TRUE(r.Body.empty());
    EXPECT_FALSE(client.Busy());
    EXPECT_TRUE(WaitFor([&] { return endless.Closed(); })) << chunked;
    // The cap and what was on its way in the socket buffers, no more. The
    // server counts until it sees the close, which a loaded machine delays:
    // the bound is loose, but far below an unbounded read.
    EXPECT_LT(endless.Sent(), 64LL << 20) << chunked;
  }
}

// A server that sends a byte now and then is never idle; the deadline ends
// the request all the same.
TEST_F(HttpClientTest, TrickleEndsAtTheDeadline) {
  EXPECT_EQ(TVekHttpClient::DefaultDeadline, 5 * 60 * 1000);
  server.ServeTrickle("/slow", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", 20, 100000);
  client.SetIdleTimeout(5000);
  client.SetDeadline(300);
  const TVekHttpResult r = client.Get(server.Url("/slow"));
  EXPECT_EQ(r.Status, TVekHttpStatus::hsTimeOut);
  EXPECT_EQ(r.ErrorText, "Operation timed out.");
  EXPECT_GT(server.BodyBytesSent, 0);
  EXPECT_TRUE(WaitFor([&] { return server.OpenConnections == 0; }));
}
