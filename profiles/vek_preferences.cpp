#include "profiles/vek_preferences.h"

#include <algorithm>

#include "base/file_utils.h"
#include "base/ini_file.h"
#include "profiles/preferences_target.h"
#include "profiles/profile_dialogs.h"

namespace {

constexpr const char* kScreen = "Screen";
constexpr const char* kSideBySide = "SideBySide";

}  // namespace

TVekPreferences::TVekPreferences() = default;

TVekPreferences::~TVekPreferences() {
  // Handlers may look at the store, so it is still whole while they run.
  auto notifications = std::move(FFreeNotifications);
  for (auto& [client, handler] : notifications) handler();
}

void TVekPreferences::SetUsersDirectory(const std::string& directory) {
  if (directory == FUsersDirectory) return;
  FUsersDirectory = directory;
  LoadUsers();
}

TVekUser* TVekPreferences::Users(int index) const {
  if (index < 0 || index >= UserCount()) throw EInvalidOperation("List index out of bounds.");
  return FUsers[index].get();
}

int TVekPreferences::IndexOfUser(const std::string& name) const {
  for (int i = 0; i < UserCount(); ++i) {
    if (FUsers[i]->ProfileName() == name) return i;
  }
  return -1;
}

int TVekPreferences::AddUser(const std::string& name) {
  FUsers.push_back(std::make_unique<TVekUser>(FUsersDirectory, name));
  return UserCount() - 1;
}

void TVekPreferences::LoadUsers() {
  // Keep the active profile by name: a new directory may sort before it.
  const std::string activeName = ActiveUser() ? ActiveUser()->ProfileName() : std::string();
  // Written here rather than in the destructors so that a failure is
  // reported and the settings are still held in memory.
  SaveUsers();
  FUsers.clear();
  FActiveUserIndex = -1;
  if (FUsersDirectory.empty()) return;
  try {
    for (const std::string& name : ListSubdirectories(FUsersDirectory)) {
      if (TVekUser::IsPlainDirectoryName(name)) AddUser(name);
    }
  } catch (...) {
    // A profile that cannot be read ends the rebuild; the ones read so far
    // stay listed, and the active one stays active if it is among them.
    if (!activeName.empty()) FActiveUserIndex = IndexOfUser(activeName);
    throw;
  }
  if (!activeName.empty()) FActiveUserIndex = IndexOfUser(activeName);
}

void TVekPreferences::SaveUsers() const {
  // Every profile is tried, so that one failure does not leave the others
  // to the silent write of their destructors.
  std::string failures;
  for (const auto& user : FUsers) {
    try {
      user->WriteSettings();
    } catch (const EStreamError& e) {
      failures += (failures.empty() ? "" : "\n") + e.Message();
    }
  }
  if (!failures.empty()) throw EStreamError(failures);
}

void TVekPreferences::SetActiveUserIndex(int index) {
  if (index < -1 || index > UserCount() - 1) {
    throw EInvalidOperation("ActiveUserIndex out of bounds.");
  }
  if (index == FActiveUserIndex) return;
  if (!DoChanging(index)) return;
  FActiveUserIndex = index;
  DoChange();
}

bool TVekPreferences::SelectUser(const TVekUser* user) {
  for (int i = 0; i < UserCount(); ++i) {
    if (FUsers[i].get() == user) {
      SetActiveUserIndex(i);
      return true;
    }
  }
  return false;
}

bool TVekPreferences::DeleteUser(const std::string& name) {
  const int i = IndexOfUser(name);
  if (i < 0) return false;
  std::unique_ptr<TVekUser> user = std::move(FUsers[i]);
  FUsers.erase(FUsers.begin() + i);
  if (i < FActiveUserIndex) {
    --FActiveUserIndex;
  } else if (i == FActiveUserIndex) {
    FActiveUserIndex = -1;
  }
  const std::string directory = ExcludeTrailingPathDelimiter(user->ProfileDirectory());
  user->DeleteWithFiles();
  user.reset();
  return !DirectoryExists(directory);
}

bool TVekPreferences::RenameUser(const std::string& oldName, const std::string& newName) {
  const int i = IndexOfUser(oldName);
  if (i < 0 || IndexOfUser(newName) >= 0) return false;
  return FUsers[i]->Rename(newName);
}

TVekUser* TVekPreferences::ActiveUser() const {
  return FActiveUserIndex >= 0 ? FUsers[FActiveUserIndex].get() : nullptr;
}

TMemIniFile* TVekPreferences::ActiveSettings() const {
  return ActiveUser() ? &ActiveUser()->Settings() : nullptr;
}

std::string TVekPreferences::ActiveUserDirectory() const {
  return ActiveUser() ? ActiveUser()->ProfileDirectory() : std::string();
}

std::string TVekPreferences::DisplayMapsFile() const {
  return ActiveUser() ? ActiveUser()->DisplayMapsFile() : std::string();
}

std::string TVekPreferences::ResolveMapsFile() const {
  return ActiveUser() ? ActiveUser()->ResolveMapsFile() : std::string();
}

std::string TVekPreferences::InfoFilesFile() const {
  return ActiveUser() ? ActiveUser()->InfoFilesFile() : std::string();
}

bool TVekPreferences::DemoMode() const { return ActiveUser() && ActiveUser()->DemoMode(); }

bool TVekPreferences::DoChanging(int index) {
  bool allowChange = true;
  if (OnChanging) OnChanging(*this, index, allowChange);
  return allowChange;
}

void TVekPreferences::DoChange() {
  if (OnChange) OnChange(*this);
}

TVekProfileDialogs& TVekPreferences::CheckedDialogs() const {
  if (!FDialogs) throw EInvalidOperation("Profile dialogs not specified.");
  return *FDialogs;
}

bool TVekPreferences::EditUser(int index) {
  TVekUser* user = (index >= 0 && index < UserCount()) ? FUsers[index].get() : nullptr;
  return CheckedDialogs().EditProfile(user);
}

bool TVekPreferences::ShowProfileManager(bool selectMode) {
  return CheckedDialogs().ShowProfileManager(*this, selectMode);
}

void TVekPreferences::AssignTo(TVekPreferencesTarget& window) {
  TVekUser* user = ActiveUser();
  if (!user) {
    window.SetCaption("VEK");
    window.SetCacheSize(MinMemoryCacheSize);
    return;
  }
  window.SetCaption("VEK [" + user->ProfileName() + "]");
  TMemIniFile& settings = user->Settings();
  if (settings.SectionExists(kScreen)) {
    const TVekWindowBounds current = window.WindowBounds();
    TVekWindowBounds bounds;
    bounds.Top = settings.ReadInteger(kScreen, "top", current.Top);
    bounds.Left = settings.ReadInteger(kScreen, "left", current.Left);
    bounds.Height = settings.ReadInteger(kScreen, "height", current.Height);
    bounds.Width = settings.ReadInteger(kScreen, "width", current.Width);
    window.SetWindowBounds(bounds);
    window.SetWindowMaximized(settings.ReadBool(kScreen, "maximized", false));
    window.SetStructureDisplayWidth(
        settings.ReadInteger(kScreen, "structureDisplayWidth", window.StructureDisplayWidth()));
    window.SetSecondaryDisplayHeight(
        settings.ReadInteger(kScreen, "secondaryDisplayHeight", window.SecondaryDisplayHeight()));
  } else {
    window.CenterWindow();
  }
  TVekSideBySideLayout side;
  side.Shown = settings.ReadBool(kSideBySide, "shown", side.Shown);
  side.Split = settings.ReadInteger(kSideBySide, "split", side.Split);
  // Identifiers come from catalogs: stored as the identity name is, so that
  // no character of theirs can break a line of the file.
  side.Mapping = DecodeIdentityName(settings.ReadString(kSideBySide, "mapping", ""));
  side.Role = DecodeIdentityName(settings.ReadString(kSideBySide, "role", ""));
  side.Caption = DecodeIdentityName(settings.ReadString(kSideBySide, "caption", ""));
  window.SetSideBySide(side);
  window.SetCacheSize(user->MemoryCacheSize());
  window.ClearCaches();
  window.SetDisplayFontName(user->DisplayFontName());
  const bool demo = user->DemoMode();
  window.SetAdministrationVisible(!demo);
  if (demo && !ActiveUserDirectory().empty()) window.OpenDirectory(ActiveUserDirectory());
}

void TVekPreferences::Assign(const TVekPreferencesTarget& window) {
  TVekUser* user = ActiveUser();
  if (!user) return;
  TMemIniFile& settings = user->Settings();
  if (window.WindowMaximized()) {
    settings.WriteBool(kScreen, "maximized", true);
  } else {
    const TVekWindowBounds bounds = window.WindowBounds();
    settings.WriteBool(kScreen, "maximized", false);
    settings.WriteInteger(kScreen, "top", bounds.Top);
    settings.WriteInteger(kScreen, "left", bounds.Left);
    settings.WriteInteger(kScreen, "height", bounds.Height);
    settings.WriteInteger(kScreen, "width", bounds.Width);
  }
  settings.WriteInteger(kScreen, "structureDisplayWidth", window.StructureDisplayWidth());
  settings.WriteInteger(kScreen, "secondaryDisplayHeight", window.SecondaryDisplayHeight());
  const TVekSideBySideLayout side = window.SideBySide();
  settings.WriteBool(kSideBySide, "shown", side.Shown);
  settings.WriteInteger(kSideBySide, "split", side.Split);
  settings.WriteString(kSideBySide, "mapping", EncodeIdentityName(side.Mapping));
  settings.WriteString(kSideBySide, "role", EncodeIdentityName(side.Role));
  settings.WriteString(kSideBySide, "caption", EncodeIdentityName(side.Caption));
}

void TVekPreferences::AddFreeNotification(const void* client, std::function<void()> handler) {
  RemoveFreeNotification(client);
  FFreeNotifications.emplace_back(client, std::move(handler));
}

void TVekPreferences::RemoveFreeNotification(const void* client) {
  std::erase_if(FFreeNotifications, [client](const auto& entry) { return entry.first == client; });
}
