#pragma once
// Helpers shared by the workbench's tests: a temporary folder, small file
// helpers and scripted profile dialogs. No Qt: widget tests add test_app.h.

#include <unistd.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "profiles/profile_dialogs.h"
#include "profiles/vek_preferences.h"
#include "profiles/vek_user.h"

namespace vek_test {

// A fresh folder below the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    FPath = std::filesystem::temp_directory_path() /
            ("vek_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder with a trailing '/'.
  std::string Path() const { return FPath.string() + "/"; }

 private:
  std::filesystem::path FPath;
};

inline void WriteFile(const std::string& fileName, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
  std::ofstream out(fileName, std::ios::binary);
  out << text;
}

inline std::string ReadFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Answers the profile dialogs from fields and records what was asked.
class ScriptedProfileDialogs : public TVekProfileDialogs {
 public:
  bool ManagerAnswer = false;
  std::function<void(TVekPreferences&)> ManagerAction;  // run before answering
  bool EditAnswer = false;
  bool NewAnswer = false;
  std::string NewName;
  bool RenameAnswer = false;
  std::string RenameName;
  bool DeleteAnswer = false;

  std::vector<bool> ManagerCalls;      // the select flag of each call
  std::vector<std::string> EditCalls;  // profile names, "" for none
  std::vector<std::string> RenameCalls;
  std::vector<std::string> DeleteCalls;

  bool ShowProfileManager(TVekPreferences& preferences, bool selectMode) override {
    ManagerCalls.push_back(selectMode);
    if (ManagerAction) ManagerAction(preferences);
    return ManagerAnswer;
  }
  bool EditProfile(TVekUser* user) override {
    EditCalls.push_back(user ? user->ProfileName() : std::string());
    return EditAnswer;
  }
  bool NewProfile(TVekPreferences&, std::string& name) override {
    name = NewName;
    return NewAnswer;
  }
  bool RenameProfile(TVekPreferences&, const std::string& oldName, std::string& newName) override {
    RenameCalls.push_back(oldName);
    newName = RenameName;
    return RenameAnswer;
  }
  bool DeleteProfile(const std::string& oldName) override {
    DeleteCalls.push_back(oldName);
    return DeleteAnswer;
  }
};

}  // namespace vek_test
