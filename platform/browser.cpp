#include "platform/browser.h"

#include <QCoreApplication>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace {

QString ToQ(const std::u16string& s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

QUrl ToUrl(const std::u16string& address) {
  const QString text = ToQ(address);
  if (text.startsWith('/')) return QUrl::fromLocalFile(text);
  return QUrl(text, QUrl::TolerantMode);
}

bool IsLocal(const QUrl& url) {
  const QString scheme = url.scheme();
  return scheme.isEmpty() || scheme == "file" || scheme == "data" || scheme == "about" ||
         scheme == "qrc";
}

// Resource pages: a request for a local file is refused when a page from
// elsewhere made it, so a page from the network never reads the scholar's files.
class TPagesInterceptor : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    if (info.requestUrl().scheme() != "file") return;
    const QUrl from = info.initiator().isValid() ? info.initiator() : info.firstPartyUrl();
    if (from.isValid() && !from.isEmpty() && !IsLocal(from)) info.block(true);
  }
};

// Notes: the page is written from the document's markup and needs nothing
// else; every request beyond the written page itself is refused.
class TNotesInterceptor : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QString scheme = info.requestUrl().scheme();
    if (scheme != "data" && scheme != "about") info.block(true);
  }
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
    profile->setUrlRequestInterceptor(new TNotesInterceptor(profile));
  } else {
    profile->setUrlRequestInterceptor(new TPagesInterceptor(profile));
  }
  return profile;
}

class TQtBrowser : public TVekBrowser {
 public:
  TQtBrowser(TVekBrowserContent content, QWidget* parent)
      : FView(new QWebEngineView(parent)) {
    // The page is a child of the view and goes with it, before the profile.
    FView->setPage(new QWebEnginePage(Profile(content), FView));
    FView->setObjectName(content == TVekBrowserContent::Notes ? "NoteBrowser" : "Browser");
  }

  void Navigate(const std::u16string& address) override { FView->setUrl(ToUrl(address)); }
  // A page can always be set as HTML, so there is always a document to write.
  bool HasDocument() const override { return true; }
  void WriteDocument(const std::u16string& page) override {
    // A note has no address of its own; relative references resolve to nothing.
    FView->setHtml(ToQ(page), QUrl("about:blank"));
  }
  QWidget* Widget() override { return FView; }

 private:
  QWebEngineView* FView;
};

}  // namespace

std::unique_ptr<TVekBrowser> CreateBrowser(TVekBrowserContent content, QWidget* parent) {
  return std::make_unique<TQtBrowser>(content, parent);
}

std::string BrowserUrl(const std::u16string& address) {
  return ToUrl(address).toString(QUrl::FullyEncoded).toStdString();
}
