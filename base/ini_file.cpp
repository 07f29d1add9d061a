#include "base/ini_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <limits>

#include "base/ascii_text.h"
#include "base/file_utils.h"
#include "base/string_list.h"

namespace {

// Blanks and control characters around a line, a key or a value.
std::string Trim(std::string_view s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
  return std::string(s.substr(begin, end - begin));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decimal with an optional sign, or "0x"/"0X" and up to eight hex digits
// (taken as a 32-bit pattern, so 0xFFFFFFFF is -1).
bool ParseInteger(const std::string& text, int& value) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::uint64_t result = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
      const int digit = HexDigit(text[i]);
      if (digit < 0) return false;
      result = result * 16 + static_cast<std::uint64_t>(digit);
      if (result > 0xFFFFFFFFu) return false;
    }
    value = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(result)));
    return true;
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  std::int64_t result = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    result = result * 10 + (text[i] - '0');
    if (result > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1) return false;
  }
  if (negative) result = -result;
  if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
    return false;
  value = static_cast<int>(result);
  return true;
}

}  // namespace

TMemIniFile::TMemIniFile(const std::string& fileName) : FFileName(fileName) { LoadFromFile(); }

void TMemIniFile::LoadFromFile() {
  Clear();
  if (FFileName.empty()) return;
  struct stat info {};
  if (::stat(FFileName.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) return;
  TStringList lines;
  lines.LoadFromFile(FFileName);
  SetStrings(lines);
}

void TMemIniFile::Rename(const std::string& fileName, bool reload) {
  FFileName = fileName;
  if (reload) LoadFromFile();
}

const TMemIniFile::TSection* TMemIniFile::FindSection(const std::string& section) const {
  for (const TSection& s : FSections)
    if (EqualsIgnoringAsciiCase(s.FName, section)) return &s;
  return nullptr;
}

TMemIniFile::TSection* TMemIniFile::FindSection(const std::string& section) {
  for (TSection& s : FSections)
    if (EqualsIgnoringAsciiCase(s.FName, section)) return &s;
  return nullptr;
}

const TMemIniFile::TLine* TMemIniFile::FindLine(const TSection& section, const std::string& ident) {
  for (const TLine& line : section.FLines)
    if (line.FIsValue && EqualsIgnoringAsciiCase(line.FName, ident)) return &line;
  return nullptr;
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& defaultValue) const {
  const TSection* s = FindSection(section);
  const TLine* line = s ? FindLine(*s, ident) : nullptr;
  return line ? line->FValue : defaultValue;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& ident,
                              const std::string& value) {
  TSection* s = FindSection(section);
  if (!s) {
    FSections.push_back(TSection{section, {}});
    s = &FSections.back();
  }
  if (auto* line = const_cast<TLine*>(FindLine(*s, ident))) {
    line->FValue = value;
  } else {
    s->FLines.push_back(TLine{ident, value, true});
  }
}

int TMemIniFile::ReadInteger(const std::string& section, const std::string& ident,
                             int defaultValue) const {
  int value = 0;
  return ParseInteger(Trim(ReadString(section, ident, {})), value) ? value : defaultValue;
}

void TMemIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

bool TMemIniFile::ReadBool(const std::string& section, const std::string& ident,
                           bool defaultValue) const {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

void TMemIniFile::ReadSection(const std::string& section, TStringList& strings) const {
  strings.BeginUpdate();
  strings.Clear();
  if (const TSection* s = FindSection(section))
    for (const TLine& line : s->FLines)
      if (line.FIsValue) strings.Add(line.FName);
  strings.EndUpdate();
}

void TMemIniFile::ReadSections(TStringList& strings) const {
  strings.BeginUpdate();
  strings.Clear();
  for (const TSection& s : FSections) strings.Add(s.FName);
  strings.EndUpdate();
}

void TMemIniFile::ReadSectionValues(const std::string& section, TStringList& strings) const {
  strings.BeginUpdate();
  strings.Clear();
  if (const TSection* s = FindSection(section))
    for (const TLine& line : s->FLines)
      if (line.FIsValue) strings.Add(line.FName + '=' + line.FValue);
  strings.EndUpdate();
}

bool TMemIniFile::SectionExists(const std::string& section) const {
  return FindSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  const TSection* s = FindSection(section);
  return s && FindLine(*s, ident);
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  TSection* s = FindSection(section);
  if (!s) return;
  std::erase_if(s->FLines, [&](const TLine& line) {
    return line.FIsValue && EqualsIgnoringAsciiCase(line.FName, ident);
  });
}

void TMemIniFile::EraseSection(const std::string& section) {
  std::erase_if(FSections,
                [&](const TSection& s) { return EqualsIgnoringAsciiCase(s.FName, section); });
}

void TMemIniFile::Clear() {
  FPreamble.clear();
  FSections.clear();
}

void TMemIniFile::GetStrings(TStringList& list) const {
  list.BeginUpdate();
  list.Clear();
  for (const std::string& line : FPreamble) list.Add(line);
  if (!FPreamble.empty()) list.Add(std::string());
  for (const TSection& s : FSections) {
    list.Add('[' + s.FName + ']');
    for (const TLine& line : s.FLines)
      list.Add(line.FIsValue ? line.FName + '=' + line.FValue : line.FName);
    list.Add(std::string());
  }
  list.EndUpdate();
}

void TMemIniFile::SetStrings(const TStringList& list) {
  Clear();
  TSection* current = nullptr;
  for (int i = 0; i < list.Count(); ++i) {
    const std::string line = Trim(list[i]);
    if (line.empty()) continue;
    if (line[0] == ';') {
      // Comments stay where they stood, so a rewrite keeps them.
      if (current) {
        current->FLines.push_back(TLine{line, {}, false});
      } else {
        FPreamble.push_back(line);
      }
    } else if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string name = Trim(std::string_view(line).substr(1, line.size() - 2));
      // A section named twice continues the first, so none of its keys hide.
      current = FindSection(name);
      if (!current) {
        FSections.push_back(TSection{name, {}});
        current = &FSections.back();
      }
    } else if (!current) {
      FPreamble.push_back(line);
    } else if (const auto eq = line.find('='); eq != std::string::npos) {
      current->FLines.push_back(TLine{Trim(std::string_view(line).substr(0, eq)),
                                      Trim(std::string_view(line).substr(eq + 1)), true});
    } else {
      current->FLines.push_back(TLine{line, {}, false});
    }
  }
}

void TMemIniFile::UpdateFile() const {
  TStringList lines;
  GetStrings(lines);
  WriteFileSafely(FFileName, lines.Text());
}
