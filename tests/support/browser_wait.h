#pragma once
// Waiting on the real browser in widget tests: the page loads a view
// finishes and the text of its page. The timers only end a wait that would
// otherwise hang the test.

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <vector>

#include "platform/browser.h"

namespace vek_test {

inline QWebEngineView* View(TVekBrowser& browser) {
  return qobject_cast<QWebEngineView*>(browser.Widget());
}

// Counts the pages a view finished loading from the moment it is made, so
// that a load which ends while the test waits for another is not missed.
class LoadWatch {
 public:
  explicit LoadWatch(QWebEngineView* view) {
    FConnection = QObject::connect(view, &QWebEngineView::loadFinished, [this](bool ok) {
      FFinished.push_back(ok);
      if (FLoop) FLoop->quit();
    });
  }
  ~LoadWatch() { QObject::disconnect(FConnection); }
  LoadWatch(const LoadWatch&) = delete;
  LoadWatch& operator=(const LoadWatch&) = delete;

  // Runs the event loop until the next load has finished; answers whether
  // it succeeded.
  bool Wait() {
    if (FFinished.empty()) {
      QEventLoop loop;
      FLoop = &loop;
      QTimer::singleShot(30000, &loop, &QEventLoop::quit);
      loop.exec();
      FLoop = nullptr;
    }
    if (FFinished.empty()) return false;
    const bool ok = FFinished.front();
    FFinished.erase(FFinished.begin());
    return ok;
  }

 private:
  QMetaObject::Connection FConnection;
  std::vector<bool> FFinished;
  QEventLoop* FLoop = nullptr;
};

inline QString PlainText(QWebEngineView* view) {
  QString text;
  QEventLoop loop;
  view->page()->toPlainText([&](const QString& t) {
    text = t;
    loop.quit();
  });
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  return text;
}

}  // namespace vek_test
