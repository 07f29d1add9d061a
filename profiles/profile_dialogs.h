#pragma once
// The modal profile dialogs as the store and the profile manager open them.
// The Qt implementation shows the real dialogs; tests script the answers.

#include <string>

class TVekPreferences;
class TVekUser;

class TVekProfileDialogs {
 public:
  virtual ~TVekProfileDialogs() = default;

  // The profile manager; true when it ended with OK.
  virtual bool ShowProfileManager(TVekPreferences& preferences, bool selectMode) = 0;
  // Edit Profile; true when confirmed (the settings are stored then).
  virtual bool EditProfile(TVekUser* user) = 0;
  // Create New Profile; on OK the entered name.
  virtual bool NewProfile(TVekPreferences& preferences, std::string& name) = 0;
  // Rename Profile; on OK the entered name.
  virtual bool RenameProfile(TVekPreferences& preferences, const std::string& oldName,
                             std::string& newName) = 0;
  // Delete Profile; true for "Delete Files".
  virtual bool DeleteProfile(const std::string& oldName) = 0;
};
