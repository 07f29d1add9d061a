#pragma once
// The mapping repository of the active profile and its front for the main
// window. Stand-in: it keeps the settings the window gives it and catalogs
// mapping files by name only, until the catalogs and caches take its place.

#include <functional>
#include <string>
#include <vector>

class TVekPreferences;

class TVekMappingRepository {
 public:
  using TVekBeginEvaluateEvent =
      std::function<void(TVekMappingRepository& sender, const std::u16string& fileUrl)>;
  using TVekEndEvaluateEvent = std::function<void(TVekMappingRepository& sender,
                                                  const std::u16string& fileUrl, bool success)>;

  TVekMappingRepository() = default;
  ~TVekMappingRepository();
  TVekMappingRepository(const TVekMappingRepository&) = delete;
  TVekMappingRepository& operator=(const TVekMappingRepository&) = delete;

  int CacheSize() const { return FCacheSize; }
  void SetCacheSize(int size) { FCacheSize = size; }
  // Cleared when the preferences are destroyed.
  TVekPreferences* UserPreferences() const { return FUserPreferences; }
  void SetUserPreferences(TVekPreferences* preferences);

  TVekBeginEvaluateEvent OnBeginEvaluate;
  TVekEndEvaluateEvent OnEndEvaluate;

  void ClearCaches() { ++FClearCount; }
  int ClearCount() const { return FClearCount; }
  // True when the active profile's three catalog files are there.
  bool ReloadCatalogs();
  int ReloadCount() const { return FReloadCount; }
  // Catalogs one mapping file given by its file URL: true when the file exists.
  bool AddMappingFile(const std::string& fileUrl);
  const std::vector<std::string>& AddedMappingFiles() const { return FAddedMappingFiles; }
  void EditCatalogs() {}

 private:
  int FCacheSize = -1;
  TVekPreferences* FUserPreferences = nullptr;
  int FClearCount = 0;
  int FReloadCount = 0;
  std::vector<std::string> FAddedMappingFiles;
};

// The thin front the main window talks to.
class TVekUrnRepository {
 public:
  TVekMappingRepository* MappingRepository() const { return FMappingRepository; }
  void SetMappingRepository(TVekMappingRepository* repository) { FMappingRepository = repository; }
  bool EditCatalogs() {
    if (!FMappingRepository) return false;
    FMappingRepository->EditCatalogs();
    return true;
  }

 private:
  TVekMappingRepository* FMappingRepository = nullptr;
};
