#include "structure/display/structure_file_writer.h"

#include <QSaveFile>
#include <QString>

#include "unicode/utf16.h"

namespace {

// The encoding pseudo-attribute of a leading XML declaration made to say
// "UTF-16"; one is added when the declaration has none.
void NameUtf16InDeclaration(std::u16string& text) {
  if (text.rfind(u"<?xml", 0) != 0) return;
  const std::size_t end = text.find(u"?>");
  if (end == std::u16string::npos) return;
  const std::size_t attr = text.find(u"encoding", 0);
  if (attr == std::u16string::npos || attr > end) {
    // After the version, which every declaration starts with.
    std::size_t at = end;
    while (at > 0 && text[at - 1] == u' ') --at;
    text.insert(at, u" encoding=\"UTF-16\"");
    return;
  }
  const std::size_t open = text.find_first_of(u"\"'", attr);
  if (open == std::u16string::npos || open > end) return;
  const std::size_t close = text.find(text[open], open + 1);
  if (close == std::u16string::npos || close > end) return;
  text.replace(open + 1, close - open - 1, u"UTF-16");
}

}  // namespace

std::string VekUtf16BEBytes(std::u16string text) {
  if (!text.empty() && text.front() == u'\xFEFF') text.erase(0, 1);
  if (text.empty()) return {};
  NameUtf16InDeclaration(text);
  return Utf16Bytes(text, true, true);
}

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
