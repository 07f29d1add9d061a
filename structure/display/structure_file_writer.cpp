#include "structure/display/structure_file_writer.h"

#include <QSaveFile>
#include <QString>

bool VekSaveFileBytes(const std::string& fileName, const std::string& bytes, std::string& error) {
  const QString name = QString::fromStdString(fileName);
  if (bytes.empty()) {
    error = "The document has nothing that can be written (a document needs at least one item).";
    return false;
  }
  QSaveFile file(name);
  // Unbuffered, so that a write the system cuts short (a full disk, a size
  // limit) shows in write's answer: a buffered flush at commit may let it
  // pass and put the shortened file in the target's place.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    error = file.errorString().toStdString();
    return false;
  }
  const qint64 size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size || file.size() != size) {
    error = file.error() != QFileDevice::NoError
                ? file.errorString().toStdString()
                : std::string("the file was not written completely");
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    error = file.errorString().toStdString();
    return false;
  }
  return true;
}
