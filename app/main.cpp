// The workbench: one main window; the start-up runs as it is created.

#include <unistd.h>

#include <QApplication>
#include <csignal>
#include <string>
#include <vector>

#include "app/user_interface.h"
#include "structure/display/structure_display.h"

int main(int argc, char* argv[]) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past a size limit fails as a full disk does
  // Qt WebEngine's sandbox cannot start as root; only then is it turned off.
  if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  QApplication::setApplicationName("VEK");
  // vek FILE...: the launcher passes the files chosen in the file manager.
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  std::vector<std::string> names;
  std::vector<std::string> addresses;
  for (const QString& argument : arguments) {
    names.push_back(argument.toStdString());
    addresses.push_back(TUserInterface::DocumentAddress(names.back()));
  }
  // The files are read while the window and its browser start.
  TVekReadAhead readAhead(addresses);
  TUserInterface window;
  if (window.Terminated()) return 1;
  window.show();
  window.OpenDocuments(names);
  return QApplication::exec();
}
