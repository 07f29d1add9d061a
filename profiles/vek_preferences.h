#pragma once
// The profile store: the users and template directories, the list of
// profiles, the active one and the events around its change. It moves the
// layout and the settings between the active profile and the main window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "profiles/vek_user.h"

class TMemIniFile;
class TVekPreferencesTarget;
class TVekProfileDialogs;

class TVekPreferences {
 public:
  using TNotifyEvent = std::function<void(TVekPreferences& sender)>;
  using TActiveUserChangingEvent =
      std::function<void(TVekPreferences& sender, int userIndex, bool& allowChange)>;

  TVekPreferences();
  // The profiles write their settings; failures are swallowed (see SaveUsers).
  ~TVekPreferences();
  TVekPreferences(const TVekPreferences&) = delete;
  TVekPreferences& operator=(const TVekPreferences&) = delete;

  const std::string& TemplateDirectory() const { return FTemplateDirectory; }
  void SetTemplateDirectory(const std::string& directory) { FTemplateDirectory = directory; }
  const std::string& UsersDirectory() const { return FUsersDirectory; }
  // A different value rebuilds the profile list.
  void SetUsersDirectory(const std::string& directory);

  TNotifyEvent OnChange;
  TActiveUserChangingEvent OnChanging;

  int UserCount() const { return static_cast<int>(FUsers.size()); }
  TVekUser* Users(int index) const;
  int IndexOfUser(const std::string& name) const;
  int AddUser(const std::string& name);
  // Rebuilds the list from the users directory (sorted by name). The active
  // profile stays active by name; when it is gone no profile is active.
  void LoadUsers();
  // Writes every profile's settings now; raises EStreamError naming every
  // file that could not be written (those keep their old contents).
  void SaveUsers() const;

  int ActiveUserIndex() const { return FActiveUserIndex; }
  void SetActiveUserIndex(int index);
  bool SelectUser(const TVekUser* user);
  bool DeleteUser(const std::string& name);
  bool RenameUser(const std::string& oldName, const std::string& newName);

  TVekUser* ActiveUser() const;
  TMemIniFile* ActiveSettings() const;
  std::string ActiveUserDirectory() const;
  std::string DisplayMapsFile() const;
  std::string ResolveMapsFile() const;
  std::string InfoFilesFile() const;
  bool DemoMode() const;

  bool DoChanging(int index);
  void DoChange();

  // The dialogs EditUser and ShowProfileManager open; not owned.
  TVekProfileDialogs* Dialogs() const { return FDialogs; }
  void SetDialogs(TVekProfileDialogs* dialogs) { FDialogs = dialogs; }
  bool EditUser(int index);
  bool ShowProfileManager(bool selectMode);

  void AssignTo(TVekPreferencesTarget& window);
  void Assign(const TVekPreferencesTarget& window);

  // Components that keep a reference to the store are told when it goes.
  void AddFreeNotification(const void* client, std::function<void()> handler);
  void RemoveFreeNotification(const void* client);

 private:
  TVekProfileDialogs& CheckedDialogs() const;

  std::string FTemplateDirectory;
  std::string FUsersDirectory;
  std::vector<std::unique_ptr<TVekUser>> FUsers;
  int FActiveUserIndex = -1;
  TVekProfileDialogs* FDialogs = nullptr;
  std::vector<std::pair<const void*, std::function<void()>>> FFreeNotifications;
};
