#pragma once
// A small HTTP server for tests, served by the test's own event loop: the
// client's local loop runs it while a request waits.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace vek_test {

// Answers each path with a canned HTTP response or a trickle of bytes; a path without one stalls
// (the connection stays open and silent).
class TestServer {
 public:
  TestServer() {
    QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = FServer.nextPendingConnection()) {
        ++OpenConnections;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
          --OpenConnections;
          FBuffers.erase(socket);
          socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(socket); });
        if (socket->bytesAvailable() > 0) Read(socket);
      }
    });
    FServer.listen(QHostAddress::LocalHost);
  }
  ~TestServer() {
    // The sockets go with the server; they must not call back into it then.
    for (QTcpSocket* socket : FServer.findChildren<QTcpSocket*>())
      QObject::disconnect(socket, nullptr, nullptr, nullptr);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(FServer.serverPort()) + path;
  }
  void Serve(const std::string& path, const std::string& response) { FResponses[path] = response; }
  static std::string Ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }

  // After head, one byte of body every interval milliseconds, at most count.
  void ServeTrickle(const std::string& path, const std::string& head, int interval, int count) {
    FTrickles[path] = {head, interval, count};
  }

  std::vector<std::string> Requests;       // the head of every request
  std::function<void()> OnStalledRequest;  // runs when a stalling path is asked
  qint64 BodyBytesSent = 0;                // of trickles
  int OpenConnections = 0;                 // the client has not closed yet

 private:
  void Read(QTcpSocket* socket) {
    QByteArray& buffer = FBuffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    const std::string head = buffer.left(end).toStdString();
    buffer.clear();
    Requests.push_back(head);
    const std::size_t from = head.find(' ') + 1;
    const std::string path = head.substr(from, head.find(' ', from) - from);
    if (auto trickle = FTrickles.find(path); trickle != FTrickles.end()) {
      StartTrickle(socket, trickle->second);
      return;
    }
    auto found = FResponses.find(path);
    if (found == FResponses.end()) {
      if (OnStalledRequest) OnStalledRequest();
      return;
    }
    socket->write(found->second.data(), static_cast<qint64>(found->second.size()));
    socket->disconnectFromHost();
  }

  struct TTrickle {
    std::string Head;
    int Interval, Count;
  };

  void StartTrickle(QTcpSocket* socket, const TTrickle& trickle) {
    socket->write(trickle.Head.data(), static_cast<qint64>(trickle.Head.size()));
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket,
                     [this, socket, timer, left = trickle.Count]() mutable {
                       if (left-- <= 0 || socket->state() != QAbstractSocket::ConnectedState) {
                         timer->stop();
                         return;
                       }
                       socket->write("x", 1);
                       ++BodyBytesSent;
                     });
    timer->start(trickle.Interval);
  }

  QTcpServer FServer;
  std::map<std::string, std::string> FResponses;
  std::map<QTcpSocket*, QByteArray> FBuffers;
  std::map<std::string, TTrickle> FTrickles;
};

}  // namespace vek_test

namespace vek_test {

// Sends one answer whose body never ends, as fast as the connection takes
// it, from a thread of its own: a client that reads ahead of what it counts
// shows here. Chunked transfer coding, or plain bytes until the connection
// closes. Bounded all the same: one connection, at most kLimit bytes and
// kSeconds, so a client that never closes fails the test instead of
// hanging it.
class EndlessServer {
 public:
  static constexpr long long kLimit = 1LL << 30;
  static constexpr int kSeconds = 20;

  explicit EndlessServer(bool chunked) {
    FListener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(FListener, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(FListener, 1);
    ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length);
    FPort = ntohs(address.sin_port);
    FThread = std::thread([this, chunked] { Run(chunked); });
  }
  ~EndlessServer() {
    ::shutdown(FListener, SHUT_RDWR);
    FThread.join();
    ::close(FListener);
  }
  EndlessServer(const EndlessServer&) = delete;
  EndlessServer& operator=(const EndlessServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(FPort) + "/endless"; }
  // The body bytes written so far, and whether the client has closed.
  long long Sent() const { return FSent; }
  bool Closed() const { return FClosed; }

 private:
  void Run(bool chunked) {
    const int connection = ::accept(FListener, nullptr, nullptr);
    if (connection < 0) return;
    const timeval timeout{1, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    char request[4096];
    if (::recv(connection, request, sizeof request, 0) > 0) {
      const std::string head = chunked ? "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                       : "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
      const std::string data(64 * 1024, 'x');
      const std::string piece = chunked ? "10000\r\n" + data + "\r\n" : data;
      ::send(connection, head.data(), head.size(), MSG_NOSIGNAL);
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
      while (FSent < kLimit && std::chrono::steady_clock::now() < end) {
        const ssize_t n = ::send(connection, piece.data(), piece.size(), MSG_NOSIGNAL);
        if (n > 0)
          FSent += n;
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
          break;
      }
    }
    FClosed = true;
    ::close(connection);
  }

  int FListener = -1;
  int FPort = 0;
  std::thread FThread;
  std::atomic<long long> FSent{0};
  std::atomic<bool> FClosed{false};
};

}  // namespace vek_test
