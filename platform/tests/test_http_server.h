#pragma once
// A small HTTP server for tests, served by the test's own event loop: the
// client's local loop runs it while a request waits.

#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vek_test {

// Answers each path with a canned HTTP response; a path without one stalls
// (the connection stays open and silent).
class TestServer {
 public:
  TestServer() {
    QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = FServer.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(socket); });
        if (socket->bytesAvailable() > 0) Read(socket);
      }
    });
    FServer.listen(QHostAddress::LocalHost);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(FServer.serverPort()) + path;
  }
  void Serve(const std::string& path, const std::string& response) { FResponses[path] = response; }
  static std::string Ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }

  std::vector<std::string> Requests;       // the head of every request
  std::function<void()> OnStalledRequest;  // runs when a stalling path is asked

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
    auto found = FResponses.find(path);
    if (found == FResponses.end()) {
      if (OnStalledRequest) OnStalledRequest();
      return;
    }
    socket->write(found->second.data(), static_cast<qint64>(found->second.size()));
    socket->disconnectFromHost();
  }

  QTcpServer FServer;
  std::map<std::string, std::string> FResponses;
  std::map<QTcpSocket*, QByteArray> FBuffers;
};

}  // namespace vek_test
