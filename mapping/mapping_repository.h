#pragma once
// The mapping repository of the active profile: it owns the profile's three
// catalogs (display maps, resolve maps, info files) with a cache manager
// each, loads and saves the catalogs, and evaluates an item's URNs into a
// display packet:
//
//   URN --resolve maps--> (address, mapping id)      one display per address
//   address --display maps--> (resource, role id)
//   labels: mapping id -> info catalog title, address -> info files,
//           role id -> display catalog role title
//
// TVekUrnRepository is the thin front the main window talks to.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mapping/cache_manager.h"
#include "mapping/mapping_catalog.h"

class TVekDisplayPacket;
class TVekPreferences;
class TdomNameValueList;
class TdomWideStringList;

class TVekMappingRepository : public TVekCatalogHolder {
 public:
  using TVekBeginEvaluateEvent =
      std::function<void(TVekMappingRepository& sender, const std::u16string& fileUrl)>;
  using TVekEndEvaluateEvent = std::function<void(TVekMappingRepository& sender,
                                                  const std::u16string& fileUrl, bool success)>;

  TVekMappingRepository();
  ~TVekMappingRepository() override;
  TVekMappingRepository(const TVekMappingRepository&) = delete;
  TVekMappingRepository& operator=(const TVekMappingRepository&) = delete;

  const TVekMappingCatalog& DisplayCatalog() const override { return FDisplayCatalog; }
  const TVekMappingCatalog& InfoCatalog() const override { return FInfoCatalog; }
  const TVekMappingCatalog& ResolveCatalog() const override { return FResolveCatalog; }

  // The limit of all three caches; -1 for none.
  int CacheSize() const { return FDisplayManager.Limit(); }
  void SetCacheSize(int size);
  // Cleared when the preferences are destroyed.
  TVekPreferences* UserPreferences() const { return FUserPreferences; }
  void SetUserPreferences(TVekPreferences* preferences);

  using TVekFileProblemEvent = std::function<void(
      TVekMappingRepository& sender, const std::u16string& fileUrl, const std::string& reason)>;

  TVekBeginEvaluateEvent OnBeginEvaluate;
  TVekEndEvaluateEvent OnEndEvaluate;
  // A mapping or info file read during Evaluate, or a catalog file that is
  // there, could not be used; reason says why (the first record as
  // FILE:LINE:COLUMN: message, ...).
  TVekFileProblemEvent OnFileProblem;

  // A new packet for the URNs, in their order; empty URNs are skipped.
  std::unique_ptr<TVekDisplayPacket> Evaluate(const std::vector<std::u16string>& urns);
  std::unique_ptr<TVekDisplayPacket> Evaluate(const TdomWideStringList& urns);

  void ClearCaches();
  // Loads the active profile's three catalogs; true when all three loaded.
  // Without preferences or an active profile they stay empty.
  bool ReloadCatalogs();
  // True when the file is a valid catalog, which then fills catalog; a
  // missing, unreadable or invalid file leaves it empty.
  // Loads the three catalogs from these files (display, info, resolve), as
  // ReloadCatalogs does for the active profile's; true when all three loaded.
  bool LoadCatalogs(const std::string& displayFile, const std::string& infoFile,
                    const std::string& resolveFile);
  // reason, when given, gets why the file could not be loaded.
  static bool LoadCatalogFile(const std::u16string& fileUrl, TVekMappingCatalog& catalog,
                              std::string* reason = nullptr);
  // Writes the catalog as UTF-8 through a temporary file renamed over the
  // old one, so a failed save leaves the old file whole. Raises
  // EFCreateError "Cannot create DIR" when the directory cannot be made,
  // and the write errors of the file layer.
  static void SaveCatalog(const std::string& fileName, const TVekMappingCatalog& catalog);
  // Editing the catalogs, in two halves around the dialog the main window
  // shows: the dialog's caption (which checks that there is an active
  // profile, raising otherwise), and taking what the dialog changed under
  // OK: each changed catalog replaces the repository's and is saved, in the
  // order display, info, resolve. A catalog file that is there but could
  // not be loaded is not written over: it is first renamed to
  // "<file>.invalid" (numbered when that is taken), so that nothing a
  // scholar wrote by hand is lost to the new catalog.
  std::string CatalogsCaption() const;
  void EditCatalogs(const TVekCatalogChanges& changes);
  // Catalogs one mapping or info file without showing the dialog, and saves
  // what changed. False when the file cannot be cataloged.
  bool AddMappingFile(const std::u16string& fileUrl);
  bool AddMappingFile(const std::string& fileUrl);

  bool ReplaceDisplayCatalog(const TVekMappingCatalog& catalog);
  bool ReplaceInfoCatalog(const TVekMappingCatalog& catalog);
  bool ReplaceResolveCatalog(const TVekMappingCatalog& catalog);

  void DisplayLookup(std::u16string_view key, TVekMappingPairs& pairs);
  void ResolveLookup(std::u16string_view key, TVekMappingPairs& pairs);
  // The name-value forms: (address, target) pairs.
  void DisplayLookup(std::u16string_view key, TdomNameValueList& list);
  void ResolveLookup(std::u16string_view key, TdomNameValueList& list);
  bool InfoLabel(std::u16string_view key, std::u16string& label);
  void DisplayRoleTitle(std::u16string_view role, std::u16string& title) const;

  // The managers, for measurements and tests.
  TVekMappingCacheManager& DisplayManager() { return FDisplayManager; }
  TVekMappingCacheManager& ResolveManager() { return FResolveManager; }
  TVekInfoCacheManager& InfoManager() { return FInfoManager; }

  // How often the catalogs were reloaded and the caches emptied (the main
  // window's tests follow the profile application with these).
  int ReloadCount() const { return FReloadCount; }
  int ClearCount() const { return FClearCount; }

  // Components that refer to the repository are told when it goes.
  void AddFreeNotification(const void* client, std::function<void()> handler);
  void RemoveFreeNotification(const void* client);

 private:
  void DoBeginEvaluate(const std::u16string& fileUrl);
  void DoEndEvaluate(const std::u16string& fileUrl, bool success);
  void CheckProfile() const;
  void SaveProfileCatalog(int which, const std::string& fileName);

  TVekMappingCatalog FDisplayCatalog;
  TVekMappingCatalog FInfoCatalog;
  TVekMappingCatalog FResolveCatalog;
  TVekMappingCacheManager FDisplayManager;
  TVekInfoCacheManager FInfoManager;
  TVekMappingCacheManager FResolveManager;
  TVekPreferences* FUserPreferences = nullptr;
  // Per catalog (display, info, resolve): its file was there but could not
  // be loaded, so the catalog in memory does not stand for it.
  bool FUnloadable[3] = {false, false, false};
  int FReloadCount = 0;
  int FClearCount = 0;
  std::vector<std::pair<const void*, std::function<void()>>> FFreeNotifications;
};

// The catalog files of a profile directory, named as the profile store
// names them (for tools that read a profile without activating it).
struct TVekProfileCatalogFiles {
  std::string Display, Info, Resolve;
};
TVekProfileCatalogFiles VekProfileCatalogFiles(const std::string& profileDirectory);
// Loads the files into repository as its display, info and resolve
// catalogs; one that cannot be loaded leaves an empty catalog in its place.
// The files that could not be loaded, in that order.
std::vector<std::string> VekLoadProfileCatalogs(TVekMappingRepository& repository,
                                                const TVekProfileCatalogFiles& files);

// The thin front of the main window: it forwards to the repository it is
// bound to and answers on its own without one.
class TVekUrnRepository {
 public:
  TVekUrnRepository() = default;
  ~TVekUrnRepository() { SetMappingRepository(nullptr); }
  TVekUrnRepository(const TVekUrnRepository&) = delete;
  TVekUrnRepository& operator=(const TVekUrnRepository&) = delete;

  // Cleared when the repository is destroyed.
  TVekMappingRepository* MappingRepository() const { return FMappingRepository; }
  void SetMappingRepository(TVekMappingRepository* repository);

  // Hands what the catalog dialog changed to the repository; false without one.
  bool EditCatalogs(const TVekCatalogChanges& changes);
  // No packet without a repository.
  std::unique_ptr<TVekDisplayPacket> Evaluate(const std::vector<std::u16string>& urns);
  std::unique_ptr<TVekDisplayPacket> Evaluate(const TdomWideStringList& urns);
  void DisplayLookup(std::u16string_view key, TdomNameValueList* list);
  void ResolveLookup(std::u16string_view key, TdomNameValueList* list);
  void DisplayRoleTitle(std::u16string_view role, std::u16string& title) const;
  bool InfoLabel(std::u16string_view key, std::u16string& label);

 private:
  TVekMappingRepository* FMappingRepository = nullptr;
};
