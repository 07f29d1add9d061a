#include "profiles/vek_user.h"

#include "base/file_utils.h"

namespace {

constexpr const char* kIdentitySection = "Identitiy";  // spelled as stored in existing files
constexpr const char* kCacheSection = "Cache";
constexpr const char* kFontSection = "DisplayFont";
constexpr const char* kOptionsSection = "Options";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string EncodeIdentityName(const std::u16string& name) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(name.size() * 4);
  for (char16_t unit : name) {
    for (unsigned byte : {unit & 0xFFu, (unit >> 8) & 0xFFu}) {
      result += kDigits[byte >> 4];
      result += kDigits[byte & 0xF];
    }
  }
  return result;
}

std::u16string DecodeIdentityName(const std::string& text) {
  std::u16string result;
  int low = -1;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) break;
    const int byte = hi * 16 + lo;
    if (low < 0) {
      low = byte;
    } else {
      result += static_cast<char16_t>(low | (byte << 8));
      low = -1;
    }
  }
  return result;
}

bool TVekUser::IsPlainDirectoryName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

TVekUser::TVekUser(const std::string& directory, const std::string& profileName) {
  if (directory.empty()) throw EInvalidOperation("Directory not specified.");
  if (!DirectoryExists(directory)) throw EInvalidOperation("Directory does not exist.");
  if (profileName.empty()) throw EInvalidOperation("ProfileName not specified.");
  if (!IsPlainDirectoryName(profileName)) throw EInvalidOperation("Invalid profile name.");
  FDirectory = IncludeTrailingPathDelimiter(directory);
  FProfileName = profileName;
  FSettings = std::make_unique<TMemIniFile>(SettingsFile());
}

TVekUser::~TVekUser() {
  if (FDeleted) return;
  try {
    WriteSettings();
  } catch (...) {
    // Nothing can be reported from here; the old file is still intact.
    // Callers that must know write the settings first (SaveUsers).
  }
}

void TVekUser::WriteSettings() const { FSettings->UpdateFile(); }

bool TVekUser::DemoMode() const { return FSettings->ReadBool(kOptionsSection, "demo", false); }

std::string TVekUser::DisplayFontName() const {
  std::string name = FSettings->ReadString(kFontSection, "fontName", DefaultFontName);
  return name.empty() ? DefaultFontName : name;
}

void TVekUser::SetDisplayFontName(const std::string& name) {
  FSettings->WriteString(kFontSection, "fontName", name.empty() ? DefaultFontName : name);
}

int TVekUser::MemoryCacheSize() {
  // An absent or unreadable value is replaced in the settings as well.
  const int value = FSettings->ReadInteger(kCacheSection, "memoryCacheSize", 0);
  if (value >= MinMemoryCacheSize) return value;
  FSettings->WriteInteger(kCacheSection, "memoryCacheSize", MinMemoryCacheSize);
  return MinMemoryCacheSize;
}

void TVekUser::SetMemoryCacheSize(int value) {
  FSettings->WriteInteger(kCacheSection, "memoryCacheSize", std::max(value, MinMemoryCacheSize));
}

std::u16string TVekUser::IdentityName() const {
  return DecodeIdentityName(FSettings->ReadString(kIdentitySection, "name", ""));
}

void TVekUser::SetIdentityName(const std::u16string& name) {
  FSettings->WriteString(kIdentitySection, "name", EncodeIdentityName(name));
}

bool TVekUser::Rename(const std::string& newName) {
  if (newName.empty() || !IsPlainDirectoryName(newName)) return false;
  if (newName == FProfileName) return true;
  // The settings go to the old file first, so they travel with the directory.
  WriteSettings();
  if (!RenameFile(FDirectory + FProfileName, FDirectory + newName)) return false;
  FProfileName = newName;
  FSettings = std::make_unique<TMemIniFile>(SettingsFile());
  return true;
}

void TVekUser::DeleteWithFiles() {
  const std::string dir = ProfileDirectory();
  DeleteFile(dir + "catalogs/display_maps.xml");
  DeleteFile(dir + "catalogs/info_files.xml");
  DeleteFile(dir + "catalogs/resolve_maps.xml");
  DeleteFile(dir + "settings.ini");
  RemoveDir(dir + "catalogs");
  RemoveDir(ExcludeTrailingPathDelimiter(dir));
  FDeleted = true;
}
