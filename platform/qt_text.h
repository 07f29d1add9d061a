#pragma once
// The workbench's strings at the widget boundary: 8-bit text (UTF-8) and
// wide text (UTF-16) to and from QString, in one place.

#include <QString>
#include <string>
#include <string_view>

inline QString VekToQ(const std::string& utf8) { return QString::fromStdString(utf8); }
inline QString VekToQ(std::u16string_view wide) {
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}
inline QString VekToQ(const std::u16string& wide) { return VekToQ(std::u16string_view(wide)); }
inline QString VekToQ(const char16_t* wide) { return VekToQ(std::u16string_view(wide)); }
inline std::string VekUtf8FromQ(const QString& text) { return text.toStdString(); }
inline std::u16string VekWideFromQ(const QString& text) { return text.toStdU16String(); }
// 8-bit text (UTF-8) as wide text, through Qt's decoder.
inline std::u16string VekWideFromUtf8(const std::string& utf8) {
  return QString::fromStdString(utf8).toStdU16String();
}
