// The workbench: one main window; the start-up runs as it is created.

#include <QApplication>

#include "app/user_interface.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("VEK");
  TUserInterface window;
  if (window.Terminated()) return 1;
  window.show();
  return QApplication::exec();
}
