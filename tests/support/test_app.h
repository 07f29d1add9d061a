#pragma once
// The one QApplication of a widget test program (offscreen through the
// environment that CTest sets).

#include <QApplication>

namespace vek_test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "vek_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace vek_test
