#include "platform/icons.h"

#include <QFile>

// The resources of a static library are registered by hand: the linker
// drops the object that would register them on its own.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

void VekInitIcons() {
  static const bool done = (InitIconResources(), true);
  (void)done;
}

QIcon VekIcon(const char* name) {
  VekInitIcons();
  const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
  if (!QFile::exists(path)) return QIcon();
  return QIcon(path);
}
