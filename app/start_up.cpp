#include "app/start_up.h"

#include "base/file_utils.h"
#include "base/ini_file.h"
#include "base/string_list.h"
#include "profiles/vek_preferences.h"
#include "xml/core/uri.h"

namespace {

constexpr const char* kAutorun = "Autorun";

bool IsBlank(const std::string& s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) > ' ') return false;
  }
  return true;
}

// A mapping entry must stay inside the program directory: the settings file
// names files of this installation, not arbitrary places.
bool IsInside(const std::string& path, const std::string& directory) {
  const std::string dir = IncludeTrailingPathDelimiter(ExpandFileName(directory));
  const std::string full = ExpandFileName(path);
  return full.size() > dir.size() && full.compare(0, dir.size(), dir) == 0;
}

}  // namespace

std::vector<TVekHelpEntry> ReadHelpConfig(const std::string& helpDirectory) {
  const std::string fileName = helpDirectory + "help.cfg";
  TStringList lines;
  lines.LoadFromFile(fileName);
  if (lines.Count() % 2 != 0) {
    throw Exception("The help configuration \"" + fileName +
                    "\" must have an even number of lines: a file name and a caption for each "
                    "page.");
  }
  std::vector<TVekHelpEntry> entries;
  for (int k = 0; 2 * k < lines.Count(); ++k) {
    entries.push_back({helpDirectory + lines[2 * k], lines[2 * k + 1]});
  }
  return entries;
}

std::vector<std::string> SplitMappingList(const std::string& value) {
  TStringList list;
  list.SetDelimiter(';');
  list.SetQuoteChar('"');
  list.SetStrictDelimiter(false);
  list.SetDelimitedText(value);
  std::vector<std::string> entries;
  for (int i = 0; i < list.Count(); ++i) {
    if (!IsBlank(list[i])) entries.push_back(list[i]);
  }
  return entries;
}

void SelectStartProfile(TVekPreferences& preferences, const std::string& programDirectory,
                        const std::function<bool(const std::string& fileUrl)>& addMappingFile) {
  const std::string settingsFile = programDirectory + "settings.ini";
  TMemIniFile settings(settingsFile);
  if (settings.ReadBool(kAutorun, "on", false)) {
    const std::string profile = settings.ReadString(kAutorun, "profile", "default");
    const int index = preferences.IndexOfUser(profile);
    if (index >= 0) preferences.SetActiveUserIndex(index);
    if (preferences.ActiveUserIndex() < 0) {
      throw Exception("Default profile '" + profile + "' not found. Autorun failed.");
    }
    if (settings.ReadBool(kAutorun, "autoinstall", false)) {
      for (const std::string& entry :
           SplitMappingList(settings.ReadString(kAutorun, "mappings", ""))) {
        const std::string path = programDirectory + entry;
        const std::string url = FilenameToFileUri(path);
        if (!IsInside(path, programDirectory) || !addMappingFile(url)) {
          throw Exception("Unable to add mapping URL \"" + url + "\". Autorun failed.");
        }
      }
      settings.WriteBool(kAutorun, "autoinstall", false);
      settings.UpdateFile();
    }
    return;
  }
  if (preferences.UserCount() == 1) {
    preferences.SetActiveUserIndex(0);
  } else if (!preferences.ShowProfileManager(true)) {
    throw Exception("Profile selection failed");
  }
}
