#pragma once
// One profile on disk: a directory below the users directory that holds the
// profile's settings.ini and its catalogs. The settings are kept in memory
// and written back as a whole when the profile is disposed of or renamed.

#include <memory>
#include <string>

#include "base/ini_file.h"

inline constexpr const char* DefaultFontName = "MS Sans Serif";
inline constexpr int MinMemoryCacheSize = 3000;

class TVekUser {
 public:
  // Raises EInvalidOperation "Directory not specified.", "Directory does not
  // exist." or "ProfileName not specified.". A name that is not a plain
  // directory name (a separator, "." or "..") is refused as well, so that no
  // profile reaches outside the users directory.
  TVekUser(const std::string& directory, const std::string& profileName);
  // Writes the settings back; a failure here is swallowed, as nothing may
  // leave a destructor (call WriteSettings first to learn about it).
  ~TVekUser();
  TVekUser(const TVekUser&) = delete;
  TVekUser& operator=(const TVekUser&) = delete;

  const std::string& Directory() const { return FDirectory; }
  const std::string& ProfileName() const { return FProfileName; }
  std::string ProfileDirectory() const { return FDirectory + FProfileName + "/"; }
  std::string SettingsFile() const { return ProfileDirectory() + "settings.ini"; }
  std::string DisplayMapsFile() const { return ProfileDirectory() + "catalogs/display_maps.xml"; }
  std::string ResolveMapsFile() const { return ProfileDirectory() + "catalogs/resolve_maps.xml"; }
  std::string InfoFilesFile() const { return ProfileDirectory() + "catalogs/info_files.xml"; }

  TMemIniFile& Settings() { return *FSettings; }
  const TMemIniFile& Settings() const { return *FSettings; }
  // Writes settings.ini now; raises EFCreateError / EWriteError and then
  // leaves the file on disk as it was.
  void WriteSettings() const;

  bool DemoMode() const;
  std::string DisplayFontName() const;
  void SetDisplayFontName(const std::string& name);
  // At least MinMemoryCacheSize; an absent, unreadable or smaller stored
  // value is replaced by it in the settings.
  int MemoryCacheSize();
  void SetMemoryCacheSize(int value);
  std::u16string IdentityName() const;
  void SetIdentityName(const std::u16string& name);

  // Gives the profile a new name and moves its directory. False for an
  // empty or unusable name, or when the directory could not be moved; the
  // profile then keeps its old name and settings.
  bool Rename(const std::string& newName);
  // Deletes the known files and directories of the profile; nothing else is
  // touched. The settings are not written afterwards.
  void DeleteWithFiles();

  // True for a name that can stand as one directory below the users directory.
  static bool IsPlainDirectoryName(const std::string& name);

 private:
  std::string FDirectory;
  std::string FProfileName;
  std::unique_ptr<TMemIniFile> FSettings;
  bool FDeleted = false;
};

// The identity name's stored form: UTF-16LE code units as upper-case
// hexadecimal byte pairs, low byte first.
std::string EncodeIdentityName(const std::u16string& name);
// Decodes pairs of hexadecimal digits of either case; stops at the first
// pair that is no hexadecimal byte and drops an odd trailing byte.
std::u16string DecodeIdentityName(const std::string& text);
