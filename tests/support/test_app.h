#pragma once
// The one QApplication of a widget test program (offscreen through the
// environment that CTest sets). Qt WebEngine's sandbox cannot start as root,
// so a test run as root turns it off, as the workbench does.
//
// The application is destroyed after the last test, so that Qt WebEngine
// shuts down its pages and helper processes in order instead of being cut
// off at exit; a helper left running keeps CTest waiting on the output.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>

namespace vek_test {

namespace detail {

inline QApplication*& AppInstance() {
  static QApplication* app = nullptr;
  return app;
}

class AppTeardown : public ::testing::Environment {
 public:
  void TearDown() override {
    QApplication*& app = AppInstance();
    if (!app) return;
    // What a test left to deleteLater goes first, while the application it
    // needs still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete app;
    app = nullptr;
  }
};

}  // namespace detail

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "vek_tests";
  static char* argv[] = {name, nullptr};
  QApplication*& app = detail::AppInstance();
  if (!app) {
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
      qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    app = new QApplication(argc, argv);
    // Google Test owns the environment and runs its TearDown after the last test.
    ::testing::AddGlobalTestEnvironment(new detail::AppTeardown);
  }
  return *app;
}

}  // namespace vek_test
