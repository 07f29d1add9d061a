#include "mapping/mapping_repository.h"

#include "base/exception.h"
#include "base/file_utils.h"
#include "profiles/vek_preferences.h"
#include "xml/core/uri.h"

TVekMappingRepository::~TVekMappingRepository() { SetUserPreferences(nullptr); }

void TVekMappingRepository::SetUserPreferences(TVekPreferences* preferences) {
  if (preferences == FUserPreferences) return;
  if (FUserPreferences) FUserPreferences->RemoveFreeNotification(this);
  FUserPreferences = preferences;
  if (FUserPreferences) {
    FUserPreferences->AddFreeNotification(this, [this] { FUserPreferences = nullptr; });
  }
}

bool TVekMappingRepository::ReloadCatalogs() {
  ++FReloadCount;
  if (!FUserPreferences || !FUserPreferences->ActiveUser()) return false;
  return FileExists(FUserPreferences->DisplayMapsFile()) &&
         FileExists(FUserPreferences->InfoFilesFile()) &&
         FileExists(FUserPreferences->ResolveMapsFile());
}

bool TVekMappingRepository::AddMappingFile(const std::string& fileUrl) {
  if (!FUserPreferences) throw EInvalidOperation("UserPreferences not specified.");
  if (!FUserPreferences->ActiveUser()) throw EInvalidOperation("No active profile.");
  std::string fileName, authority, fragment, query;
  if (!FileUriToFilename(fileUrl, fileName, authority, fragment, query)) return false;
  if (!FileExists(fileName)) return false;
  FAddedMappingFiles.push_back(fileUrl);
  return true;
}
