#include "profiles/qt_profile_dialogs.h"

#include "profiles/delete_profile_dialog.h"
#include "profiles/edit_profile_dialog.h"
#include "profiles/new_profile_dialog.h"
#include "profiles/profile_manager.h"
#include "profiles/rename_profile_dialog.h"

bool TQtProfileDialogs::ShowProfileManager(TVekPreferences& preferences, bool selectMode) {
  TProfileManager dialog(*this, FMessages, FParent);
  dialog.SetMode(selectMode ? TProfileManagerMode::pmSelect : TProfileManagerMode::pmManage);
  return dialog.Execute(&preferences) == QDialog::Accepted;
}

bool TQtProfileDialogs::EditProfile(TVekUser* user) {
  TEditProfileDialog dialog(FMessages, FParent);
  return dialog.Execute(user) == QDialog::Accepted;
}

bool TQtProfileDialogs::NewProfile(TVekPreferences& preferences, std::string& name) {
  TNewProfileDialog dialog(FMessages, FParent);
  dialog.SetUserPreferences(&preferences);
  dialog.Prepare();
  if (dialog.exec() != QDialog::Accepted) return false;
  name = dialog.ProfileName();
  return true;
}

bool TQtProfileDialogs::RenameProfile(TVekPreferences& preferences, const std::string& oldName,
                                      std::string& newName) {
  TRenameProfileDialog dialog(FMessages, FParent);
  dialog.SetUserPreferences(&preferences);
  dialog.SetOldProfileName(oldName);
  dialog.Prepare();
  if (dialog.exec() != QDialog::Accepted) return false;
  newName = dialog.ProfileName();
  return true;
}

bool TQtProfileDialogs::DeleteProfile(const std::string& oldName) {
  TDeleteProfileDialog dialog(FParent);
  dialog.SetOldProfileName(oldName);
  dialog.Prepare();
  return dialog.exec() == QDialog::Accepted;
}
