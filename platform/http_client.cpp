#include "platform/http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

constexpr qint64 kReadBufferSize = 256 * 1024;

bool IsWebScheme(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int StatusCodeOf(const QNetworkReply* reply) {
  return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

}  // namespace

TVekHttpClient::TVekHttpClient(QObject* parent)
    : QObject(parent), FManager(new QNetworkAccessManager(this)) {
  FManager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

TVekHttpClient::~TVekHttpClient() {
  // A request still waiting in Get learns through its guard that the client
  // is gone and leaves at once.
  if (FReply) FReply->abort();
}

TVekHttpResult TVekHttpClient::Get(const std::string& url) {
  TVekHttpResult result;
  if (Busy()) {
    result.Status = TVekHttpStatus::hsBusy;
    result.ErrorText = "Another request is running.";
    return result;
  }
  // Tolerant parsing percent-encodes what may not stand in an address.
  const QUrl address(QString::fromStdString(url), QUrl::TolerantMode);
  if (!address.isValid() || !IsWebScheme(address) || address.host().isEmpty()) {
    result.Status = TVekHttpStatus::hsInvalidUrl;
    result.ErrorText = "Not an http or https address: " + url;
    return result;
  }

  QNetworkRequest request(address);
  request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(UserAgent));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromLatin1(ContentType));
  request.setRawHeader("Accept", Accept);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(MaxRedirects);

  FAbortReason = TVekHttpStatus::hsOk;
  QByteArray body;
  QEventLoop loop;
  QTimer idle;
  idle.setSingleShot(true);
  idle.setInterval(FIdleTimeout);
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setInterval(FDeadline);

  QPointer<TVekHttpClient> guard(this);
  QPointer<QNetworkReply> reply = FManager->get(request);
  // A bounded buffer makes the network thread wait for us instead of
  // reading ahead of the count: without it a fast endless body piles up
  // in memory faster than it is counted here.
  reply->setReadBufferSize(kReadBufferSize);
  FReply = reply;
  auto abortWith = [this, reply](TVekHttpStatus reason, const std::string& text,
                                 TVekHttpResult& r) {
    if (FAbortReason != TVekHttpStatus::hsOk) return;
    FAbortReason = reason;
    r.ErrorText = text;
    if (reply) reply->abort();
  };
  auto stillAlive = [&idle] { idle.start(); };

  connect(reply, &QNetworkReply::redirected, &loop, [&, reply](const QUrl& target) {
    stillAlive();
    if (IsWebScheme(target)) {
      emit reply->redirectAllowed();
    } else {
      abortWith(TVekHttpStatus::hsNetworkError,
                "Redirect to " + target.toString().toStdString() + " refused.", result);
    }
  });
  connect(reply, &QNetworkReply::metaDataChanged, &loop, [&, reply] {
    stillAlive();
    const int status = StatusCodeOf(reply);
    if (status >= 300 && status < 400) return;  // a redirect's own length does not count
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > FMaxBodySize) {
      abortWith(TVekHttpStatus::hsTooLarge, "The answer is larger than the limit.", result);
    }
  });
  connect(reply, &QNetworkReply::readyRead, &loop, [&, reply] {
    stillAlive();
    body.append(reply->readAll());
    if (body.size() > FMaxBodySize) {
      body.clear();
      abortWith(TVekHttpStatus::hsTooLarge, "The answer is larger than the limit.", result);
      return;
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    emit Progress(body.size(), length.isValid() ? length.toLongLong() : -1);
  });
  connect(reply, &QNetworkReply::downloadProgress, &loop, stillAlive);
  connect(reply, &QNetworkReply::uploadProgress, &loop, stillAlive);
  connect(&idle, &QTimer::timeout, &loop,
          [&] { abortWith(TVekHttpStatus::hsTimeOut, "Operation timed out.", result); });
  connect(&deadline, &QTimer::timeout, &loop,
          [&] { abortWith(TVekHttpStatus::hsTimeOut, "Operation timed out.", result); });
  connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

  FCurrentUrl = url;
  emit BusyChanged(true);
  idle.start();
  deadline.start();
  if (!reply->isFinished()) loop.exec();
  if (!guard) {
    result.Status = TVekHttpStatus::hsStopped;
    return result;
  }
  idle.stop();
  deadline.stop();
  FReply = nullptr;

  result.StatusCode = StatusCodeOf(reply);
  if (FAbortReason != TVekHttpStatus::hsOk) {
    result.Status = FAbortReason;
    if (FAbortReason == TVekHttpStatus::hsStopped) result.ErrorText = "Stopped.";
  } else if (reply->error() != QNetworkReply::NoError) {
    result.Status =
        result.StatusCode >= 400 ? TVekHttpStatus::hsHttpError : TVekHttpStatus::hsNetworkError;
    result.ErrorText = reply->errorString().toStdString();
  } else if (result.StatusCode != 0 && (result.StatusCode < 200 || result.StatusCode >= 300)) {
    result.Status = TVekHttpStatus::hsHttpError;
    result.ErrorText = "HTTP status " + std::to_string(result.StatusCode);
  } else {
    body.append(reply->readAll());
    if (body.size() > FMaxBodySize) {
      result.Status = TVekHttpStatus::hsTooLarge;
      result.ErrorText = "The answer is larger than the limit.";
    } else {
      result.Status = TVekHttpStatus::hsOk;
      result.Body.assign(body.constData(), static_cast<std::size_t>(body.size()));
    }
  }
  FAbortReason = TVekHttpStatus::hsOk;
  delete reply.data();
  FCurrentUrl.clear();
  emit BusyChanged(false);
  return result;
}

void TVekHttpClient::Stop() {
  if (!FReply) return;
  if (FAbortReason == TVekHttpStatus::hsOk) FAbortReason = TVekHttpStatus::hsStopped;
  FReply->abort();
}
