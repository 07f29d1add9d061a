#include "platform/browser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/qt_text.h"

namespace {

QUrl ToUrl(const std::u16string& address) {
  const QString text = VekToQ(address);
  if (text.startsWith('/')) return QUrl::fromLocalFile(text);
  return QUrl(text, QUrl::TolerantMode);
}

bool IsLocalScheme(const QString& scheme) {
  return scheme.isEmpty() || scheme == "file" || scheme == "data" || scheme == "about" ||
         scheme == "qrc";
}

bool Refuses(TVekBrowserContent content, const QUrl& url, const QUrl& initiator) {
  const QString scheme = url.scheme();
  if (content == TVekBrowserContent::Notes) return scheme != "data" && scheme != "about";
  return scheme == "file" && initiator.isValid() && !initiator.isEmpty() &&
         !IsLocalScheme(initiator.scheme());
}

// Every request of a browser's pages passes here (see BrowserRefuses).
class TInterceptor : public QWebEngineUrlRequestInterceptor {
 public:
  TInterceptor(TVekBrowserContent content, QObject* parent)
      : QWebEngineUrlRequestInterceptor(parent), FContent(content) {}
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QUrl from = info.initiator().isValid() ? info.initiator() : info.firstPartyUrl();
    if (Refuses(FContent, info.requestUrl(), from)) info.block(true);
  }

 private:
  TVekBrowserContent FContent;
};

// One profile per kind of content for the whole program; it lives as long as
// the application, beyond every page that uses it.
QWebEngineProfile* Profile(TVekBrowserContent content) {
  static QWebEngineProfile* pages = nullptr;
  static QWebEngineProfile* notes = nullptr;
  QWebEngineProfile*& profile = content == TVekBrowserContent::Notes ? notes : pages;
  if (profile) return profile;
  // Off the record: the workbench keeps no cookies, cache or history on disk.
  profile = new QWebEngineProfile(QCoreApplication::instance());
  QWebEngineSettings* s = profile->settings();
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  if (content == TVekBrowserContent::Notes) {
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    // A note names its font; one that is not installed falls back to the
    // desktop's own font rather than to a serif face.
    s->setFontFamily(QWebEngineSettings::StandardFont,
                     QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
  }
  profile->setUrlRequestInterceptor(new TInterceptor(content, profile));
  return profile;
}

// A note stays where it is: a link in it leads nowhere, rather than to an
// error page in place of the note.
class TNotePage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    return url.scheme() == "data" || url.scheme() == "about";
  }
};

class TQtBrowser : public TVekBrowser {
 public:
  TQtBrowser(TVekBrowserContent content, QWidget* parent) : FView(new QWebEngineView(parent)) {
    // The page is a child of the view and goes with it, before the profile.
    QWebEnginePage* page = content == TVekBrowserContent::Notes
                               ? new TNotePage(Profile(content), FView)
                               : new QWebEnginePage(Profile(content), FView);
    FView->setPage(page);
    FView->setObjectName(content == TVekBrowserContent::Notes ? "NoteBrowser" : "Browser");
  }

  void Navigate(const std::u16string& address) override { FView->setUrl(ToUrl(address)); }
  // A page can always be set as HTML, so there is always a document to write.
  bool HasDocument() const override { return true; }
  void WriteDocument(const std::u16string& page) override {
    // A note has no address of its own; relative references resolve to nothing.
    FView->setHtml(VekToQ(page), QUrl("about:blank"));
  }
  QWidget* Widget() override { return FView; }

  std::u16string Address() const override {
    const QUrl url = FView->url();
    if (url.isEmpty() || url.scheme() == "about" || url.scheme() == "data") return {};
    return url.toString().toStdU16String();
  }

  void PrintToPdf(const std::string& fileName, TPrintDone done) override {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(FView->page(), &QWebEnginePage::pdfPrintingFinished, FView,
                                   [connection, done](const QString&, bool ok) {
                                     QObject::disconnect(*connection);
                                     if (done) done(ok);
                                   });
    FView->page()->printToPdf(QString::fromStdString(fileName));
  }

  void RunScript(const std::u16string& script, TScriptDone done) override {
    // The page may call back while it is destroyed, after this object went.
    std::weak_ptr<bool> alive = FAlive;
    FView->page()->runJavaScript(
        VekToQ(script), QWebEngineScript::ApplicationWorld,
        [alive, done = std::move(done)](const QVariant& result) {
          if (alive.expired() || !done) return;
          const QString text = result.toString();
          done(std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<std::size_t>(text.size())));
        });
  }
  void SetOnScrolled(TScrolledEvent handler) override {
    QObject::disconnect(FScrolled);
    FOnScrolled = std::move(handler);
    FLastY.reset();
    if (!FOnScrolled) {
      if (FPoll) FPoll->stop();
      return;
    }
    // The engine's report of a scroll may come late, after the page moved
    // on, and it does not always come: it only prompts a look at where the
    // page stands, which is also taken a few times a second while someone
    // listens.
    FScrolled = QObject::connect(FView->page(), &QWebEnginePage::scrollPositionChanged,
                                 [this](const QPointF&) { Poll(); });
    if (!FPoll) {
      FPoll = new QTimer(FView);
      FPoll->setInterval(80);
      QObject::connect(FPoll, &QTimer::timeout, FView, [this] { Poll(); });
    }
    FPoll->start();
    Poll();
  }
  ~TQtBrowser() override {
    // The view may outlive this object; its timer must not.
    QObject::disconnect(FScrolled);
    delete FPoll.data();
  }

 private:
  void Poll() {
    if (!FView->isVisible()) return;
    // One look at a time; one whose answer the page dropped is given up.
    if (FPolling && FPollStarted.elapsed() < kPollLimitMs) {
      FPollAgain = true;
      return;
    }
    FPolling = true;
    FPollAgain = false;
    FPollStarted.start();
    const unsigned serial = ++FPollSerial;
    std::weak_ptr<bool> alive = FAlive;
    FView->page()->runJavaScript("window.scrollY", QWebEngineScript::ApplicationWorld,
                                 [this, alive, serial](const QVariant& y) {
                                   if (alive.expired() || serial != FPollSerial) return;
                                   FPolling = false;
                                   bool ok = false;
                                   const double value = y.toDouble(&ok);
                                   if (ok) {
                                     // The first answer is where the page stands, not a scroll.
                                     if (!FLastY) {
                                       FLastY = value;
                                     } else {
                                       Report(value);
                                     }
                                   }
                                   if (FPollAgain && FOnScrolled) Poll();
                                 });
  }
  void Report(double y) {
    if (FLastY && std::abs(*FLastY - y) < 0.5) return;
    FLastY = y;
    if (FOnScrolled) FOnScrolled(y);
  }

  static constexpr qint64 kPollLimitMs = 2000;
  QWebEngineView* FView;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  QMetaObject::Connection FScrolled;
  TScrolledEvent FOnScrolled;
  QPointer<QTimer> FPoll;
  bool FPolling = false;
  bool FPollAgain = false;
  unsigned FPollSerial = 0;
  QElapsedTimer FPollStarted;
  std::optional<double> FLastY;
};

}  // namespace

std::unique_ptr<TVekBrowser> CreateBrowser(TVekBrowserContent content, QWidget* parent) {
  return std::make_unique<TQtBrowser>(content, parent);
}

bool BrowserRefuses(TVekBrowserContent content, const std::string& url,
                    const std::string& initiator) {
  return Refuses(content, QUrl(QString::fromStdString(url)),
                 QUrl(QString::fromStdString(initiator)));
}

std::string BrowserUrl(const std::u16string& address) {
  return ToUrl(address).toString(QUrl::FullyEncoded).toStdString();
}
