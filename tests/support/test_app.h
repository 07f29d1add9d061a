#pragma once
// The one QApplication of a widget test program (offscreen through the
// environment that CTest sets). Qt WebEngine's sandbox cannot start as root,
// so a test run as root turns it off, as the workbench does.

#include <unistd.h>

#include <QApplication>

namespace vek_test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "vek_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
      qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace vek_test
