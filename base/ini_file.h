#pragma once
// INI text held in memory: "[Section]" lines and "name=value" lines. Values
// are kept as written: no quotes are added or removed, only the blanks
// around the '=' and at the line's ends are dropped when reading. Section
// and key names match without regard to ASCII letter case and keep the
// spelling they were first given. Comment lines (";") are kept in place.

#include <string>
#include <vector>

#include "base/exception.h"

class TStringList;

class TMemIniFile {
 public:
  // Loads the file: a missing file gives an empty INI, an unreadable one
  // raises EFOpenError. An empty name gives an empty INI that has no file.
  explicit TMemIniFile(const std::string& fileName = {});

  const std::string& FileName() const { return FFileName; }
  // Takes a new file name; with reload the contents are read from it.
  void Rename(const std::string& fileName, bool reload);

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  // Decimal, or hexadecimal after "0x"/"0X"; anything else gives the default.
  int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  // Read as an integer, non-zero meaning true; written as "1" / "0".
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;
  void WriteBool(const std::string& section, const std::string& ident, bool value);

  // These fill strings after clearing it.
  void ReadSection(const std::string& section, TStringList& strings) const;  // key names
  void ReadSections(TStringList& strings) const;
  void ReadSectionValues(const std::string& section, TStringList& strings) const;  // name=value
  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& ident) const;
  void DeleteKey(const std::string& section, const std::string& ident);
  void EraseSection(const std::string& section);
  void Clear();

  // The INI text as lines, and replacing the contents from lines.
  void GetStrings(TStringList& list) const;
  void SetStrings(const TStringList& list);

  // Writes the contents to FileName through a temporary file in the same
  // directory that is renamed over the target: a failure raises
  // EFCreateError / EWriteError and leaves the old file untouched.
  void UpdateFile() const;

 private:
  struct TLine {
    std::string FName;  // key, or the whole line for a comment
    std::string FValue;
    bool FIsValue = false;
  };
  struct TSection {
    std::string FName;
    std::vector<TLine> FLines;
  };
  void LoadFromFile();
  const TSection* FindSection(const std::string& section) const;
  TSection* FindSection(const std::string& section);
  static const TLine* FindLine(const TSection& section, const std::string& ident);

  std::string FFileName;
  std::vector<std::string> FPreamble;  // comment lines before the first section
  std::vector<TSection> FSections;
};
