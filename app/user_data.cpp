#include "app/user_data.h"

#include <unistd.h>

#include <filesystem>

#include "base/exception.h"
#include "base/file_utils.h"

namespace fs = std::filesystem;

bool IsInstalledProgramDirectory(const std::string& programDirectory) {
  std::error_code ec;
  if (fs::exists(fs::path(programDirectory) / kVekInstalledMarker, ec)) return true;
  return ::access(programDirectory.c_str(), W_OK) != 0;
}

std::string VekUserDataDirectory(const std::string& programDirectory,
                                 const std::string& userDataDirectory) {
  const std::string program = IncludeTrailingPathDelimiter(programDirectory);
  if (!IsInstalledProgramDirectory(program) || userDataDirectory.empty()) return program;
  const std::string data = IncludeTrailingPathDelimiter(userDataDirectory);
  std::error_code ec;
  fs::create_directories(fs::path(data) / "user", ec);
  if (ec) {
    throw EFCreateError("Cannot create the data folder \"" + data + "\". " + ec.message());
  }
  // Only what is missing is seeded: a profile or settings file the user has
  // is theirs, whatever the installation ships.
  for (const fs::directory_entry& profile :
       fs::directory_iterator(fs::path(program) / "user", ec)) {
    const fs::path target = fs::path(data) / "user" / profile.path().filename();
    std::error_code copyError;
    if (profile.is_directory(copyError) && !fs::exists(target, copyError)) {
      fs::copy(profile.path(), target, fs::copy_options::recursive, copyError);
      if (copyError) {
        throw EFCreateError("Cannot copy the profile \"" + profile.path().string() + "\" to \"" +
                            target.string() + "\". " + copyError.message());
      }
    }
  }
  const fs::path settings = fs::path(data) / "settings.ini";
  if (!fs::exists(settings, ec) && fs::exists(fs::path(program) / "settings.ini", ec)) {
    fs::copy_file(fs::path(program) / "settings.ini", settings, ec);
    if (ec) {
      throw EFCreateError("Cannot copy \"" + program + "settings.ini\" to \"" + settings.string() +
                          "\". " + ec.message());
    }
  }
  return data;
}
