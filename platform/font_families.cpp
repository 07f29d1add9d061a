#include "platform/font_families.h"

#include <QFontDatabase>
#include <QStringList>

std::vector<std::string> InstalledFontFamilies() {
  std::vector<std::string> result;
  for (const QString& family : QFontDatabase::families()) result.push_back(family.toStdString());
  return result;
}
