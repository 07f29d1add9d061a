#pragma once
// A blocking HTTP GET for the structure display. The call waits in a local
// event loop, so the window keeps painting and a Stop button can end the
// request while it runs. Addresses are http or https; redirects are followed
// a few times as long as they stay within those two schemes. A body larger
// than the size limit is refused before anyone parses it: the body is counted
// as it arrives, and the connection closed at the limit, whatever the server
// announced. A request that receives nothing for the idle timeout, or that
// has not ended by the deadline, ends as timed out.

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <string>

class QNetworkAccessManager;

enum class TVekHttpStatus {
  hsOk,            // a 2xx answer; Body holds it
  hsInvalidUrl,    // not an absolute http or https address
  hsHttpError,     // the server answered with an error status (StatusCode)
  hsNetworkError,  // no connection, a broken one, a refused redirect
  hsTooLarge,      // the body exceeds MaxBodySize
  hsTimeOut,       // nothing arrived for IdleTimeout, or Deadline passed
  hsStopped,       // Stop was called
  hsBusy,          // another request of this client is still running
};

struct TVekHttpResult {
  TVekHttpStatus Status = TVekHttpStatus::hsNetworkError;
  int StatusCode = 0;     // the HTTP status of the last answer, 0 without one
  std::string Body;       // the bytes of a successful answer
  std::string ErrorText;  // what went wrong, for a message
  bool Ok() const { return Status == TVekHttpStatus::hsOk; }
};

class TVekHttpClient : public QObject {
  Q_OBJECT

 public:
  static constexpr std::int64_t DefaultMaxBodySize = 64LL * 1024 * 1024;
  static constexpr int DefaultIdleTimeout = 60000;       // milliseconds
  static constexpr int DefaultDeadline = 5 * 60 * 1000;  // milliseconds
  static constexpr int MaxRedirects = 5;

  // The request headers every GET carries.
  static constexpr const char* UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
  static constexpr const char* Accept = "text/html, */*";
  static constexpr const char* ContentType = "text/html";

  explicit TVekHttpClient(QObject* parent = nullptr);
  ~TVekHttpClient() override;

  // Blocks until the answer is complete, the request failed or Stop ran.
  TVekHttpResult Get(const std::string& url);
  // Ends the running request (it answers hsStopped); nothing when idle.
  void Stop();
  bool Busy() const { return FReply != nullptr; }
  // The address of the running request (empty when idle).
  const std::string& CurrentUrl() const { return FCurrentUrl; }

  std::int64_t MaxBodySize() const { return FMaxBodySize; }
  void SetMaxBodySize(std::int64_t bytes) { FMaxBodySize = bytes; }
  int IdleTimeout() const { return FIdleTimeout; }
  void SetIdleTimeout(int milliseconds) { FIdleTimeout = milliseconds; }
  // How long a request may take as a whole, redirects included.
  int Deadline() const { return FDeadline; }
  void SetDeadline(int milliseconds) { FDeadline = milliseconds; }

 signals:
  // A request started or ended: lets a window enable its Stop button.
  void BusyChanged(bool busy);
  // Bytes of the body received so far, and the announced length (-1 when
  // the server gave none): lets a window show how far a download is.
  void Progress(qint64 received, qint64 total);

 private:
  QNetworkAccessManager* FManager;
  QPointer<QNetworkReply> FReply;
  std::string FCurrentUrl;
  TVekHttpStatus FAbortReason = TVekHttpStatus::hsOk;
  std::int64_t FMaxBodySize = DefaultMaxBodySize;
  int FIdleTimeout = DefaultIdleTimeout;
  int FDeadline = DefaultDeadline;
};
