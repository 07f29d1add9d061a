#include "mapping/mapping_repository.h"

#include <filesystem>

#include "base/exception.h"
#include "base/file_utils.h"
#include "display/packet/display_packet.h"
#include "mapping/catalog_dialog_logic.h"
#include "mapping/mapping_file_read.h"
#include "profiles/vek_preferences.h"
#include "xml/core/name_value_list.h"
#include "xml/core/uri.h"
#include "xml/core/wide_string_list.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"

namespace {

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

void ToList(const TVekMappingPairs& pairs, TdomNameValueList& list) {
  list.Clear();
  for (const TVekMappingCacheObject& pair : pairs) list.Add(pair.Address, pair.Target);
}

}  // namespace

TVekMappingRepository::TVekMappingRepository()
    : FDisplayManager(&FDisplayCatalog),
      FInfoManager(&FInfoCatalog),
      FResolveManager(&FResolveCatalog) {
  const auto begin = [this](TVekCacheManagerEvents&, const std::u16string& url) {
    DoBeginEvaluate(url);
  };
  const auto end = [this](TVekCacheManagerEvents&, const std::u16string& url, bool success) {
    DoEndEvaluate(url, success);
  };
  for (TVekCacheManagerEvents* manager : {static_cast<TVekCacheManagerEvents*>(&FDisplayManager),
                                          static_cast<TVekCacheManagerEvents*>(&FInfoManager),
                                          static_cast<TVekCacheManagerEvents*>(&FResolveManager)}) {
    manager->OnFileBegin = begin;
    manager->OnFileEnd = end;
    manager->OnFileProblem = [this](TVekCacheManagerEvents&, const std::u16string& url,
                                    const std::string& reason) {
      if (OnFileProblem) OnFileProblem(*this, url, reason);
    };
  }
  SetCacheSize(-1);
}

TVekMappingRepository::~TVekMappingRepository() {
  SetUserPreferences(nullptr);
  const auto notifications = std::move(FFreeNotifications);
  for (const auto& [client, handler] : notifications) handler();
}

void TVekMappingRepository::AddFreeNotification(const void* client, std::function<void()> handler) {
  RemoveFreeNotification(client);
  FFreeNotifications.emplace_back(client, std::move(handler));
}

void TVekMappingRepository::RemoveFreeNotification(const void* client) {
  std::erase_if(FFreeNotifications, [client](const auto& n) { return n.first == client; });
}

void TVekMappingRepository::SetUserPreferences(TVekPreferences* preferences) {
  if (preferences == FUserPreferences) return;
  if (FUserPreferences) FUserPreferences->RemoveFreeNotification(this);
  FUserPreferences = preferences;
  if (FUserPreferences)
    FUserPreferences->AddFreeNotification(this, [this] { FUserPreferences = nullptr; });
}

void TVekMappingRepository::SetCacheSize(int size) {
  FDisplayManager.SetLimit(size);
  FInfoManager.SetLimit(size);
  FResolveManager.SetLimit(size);
}

void TVekMappingRepository::DoBeginEvaluate(const std::u16string& fileUrl) {
  if (OnBeginEvaluate) OnBeginEvaluate(*this, fileUrl);
}

void TVekMappingRepository::DoEndEvaluate(const std::u16string& fileUrl, bool success) {
  if (OnEndEvaluate) OnEndEvaluate(*this, fileUrl, success);
}

std::unique_ptr<TVekDisplayPacket> TVekMappingRepository::Evaluate(
    const std::vector<std::u16string>& urns) {
  auto packet = std::make_unique<TVekDisplayPacket>();
  TVekMappingPairs resolved, resources;
  std::u16string label;
  for (const std::u16string& urn : urns) {
    if (urn.empty()) continue;
    ResolveLookup(urn, resolved);
    for (const TVekMappingCacheObject& pair : resolved) {
      const std::u16string& address = pair.Address;
      const std::u16string& mapping = pair.Target;
      packet->AddMappingLabel(mapping, FInfoCatalog.TitleOf(mapping, 0), u"");
      packet->AddDisplay(mapping, address);
      if (InfoLabel(address, label)) packet->AddDisplayLabel(mapping, address, label, u"");
      DisplayLookup(address, resources);
      for (const TVekMappingCacheObject& resource : resources) {
        packet->AddResource(mapping, address, resource.Address, resource.Target);
        DisplayRoleTitle(resource.Target, label);
        packet->AddResourceLabel(mapping, address, resource.Address, label, u"");
      }
    }
  }
  return packet;
}

std::unique_ptr<TVekDisplayPacket> TVekMappingRepository::Evaluate(const TdomWideStringList& urns) {
  std::vector<std::u16string> list;
  list.reserve(static_cast<std::size_t>(urns.Count()));
  for (int i = 0; i < urns.Count(); ++i) list.push_back(urns.Get(i));
  return Evaluate(list);
}

void TVekMappingRepository::ClearCaches() {
  ++FClearCount;
  FDisplayManager.ClearAll();
  FInfoManager.ClearAll();
  FResolveManager.ClearAll();
}

bool TVekMappingRepository::ReloadCatalogs() {
  ++FReloadCount;
  if (!FUserPreferences || !FUserPreferences->ActiveUser()) {
    for (bool& unloadable : FUnloadable) unloadable = false;
    FDisplayCatalog.Clear();
    FInfoCatalog.Clear();
    FResolveCatalog.Clear();
    return false;
  }
  return LoadCatalogs(FUserPreferences->DisplayMapsFile(), FUserPreferences->InfoFilesFile(),
                      FUserPreferences->ResolveMapsFile());
}

bool TVekMappingRepository::LoadCatalogs(const std::string& displayFile,
                                         const std::string& infoFile,
                                         const std::string& resolveFile) {
  bool all = true;
  int which = 0;
  for (const auto& [catalog, file] :
       {std::pair{&FDisplayCatalog, &displayFile}, std::pair{&FInfoCatalog, &infoFile},
        std::pair{&FResolveCatalog, &resolveFile}}) {
    const std::u16string url = Widen(FilenameToFileUri(*file, fuPlainDriveLetters));
    std::string reason;
    const bool loaded = LoadCatalogFile(url, *catalog, &reason);
    std::error_code ec;
    FUnloadable[which] = !loaded && std::filesystem::exists(*file, ec);
    // A profile may lack a catalog; one that is there and cannot be read is a problem.
    if (FUnloadable[which++] && OnFileProblem) OnFileProblem(*this, url, reason);
    if (!loaded) all = false;
  }
  return all;
}

bool TVekMappingRepository::LoadCatalogFile(const std::u16string& fileUrl,
                                            TVekMappingCatalog& catalog, std::string* reason) {
  catalog.Clear();
  TDomImplementation impl;
  TVekMappingFileRead file = VekReadMappingFile(impl, fileUrl, fileUrl);
  if (reason) *reason = file.Reason;
  if (!file.Ok()) return false;
  catalog.LoadFromDocument(file.Read.Document.get());
  return true;
}

void TVekMappingRepository::SaveCatalog(const std::string& fileName,
                                        const TVekMappingCatalog& catalog) {
  const std::string directory = ExtractFileDir(fileName);
  if (!directory.empty() && !DirectoryExists(directory) && !ForceDirectories(directory))
    throw EFCreateError("Cannot create " + directory);
  WriteFileSafely(fileName, catalog.SaveToUtf8String());
}

void TVekMappingRepository::CheckProfile() const {
  if (!FUserPreferences) throw EInvalidOperation("UserPreferences not specified.");
  if (!FUserPreferences->ActiveUser()) throw EInvalidOperation("No active profile.");
}

void TVekMappingRepository::SaveProfileCatalog(int which, const std::string& fileName) {
  const TVekMappingCatalog* catalogs[3] = {&FDisplayCatalog, &FInfoCatalog, &FResolveCatalog};
  std::error_code ec;
  if (FUnloadable[which] && std::filesystem::exists(fileName, ec)) {
    // Keep what could not be read; the new catalog takes its place.
    std::string kept = fileName + ".invalid";
    for (int n = 1; std::filesystem::exists(kept, ec); ++n)
      kept = fileName + ".invalid." + std::to_string(n);
    if (!RenameFile(fileName, kept))
      throw EFCreateError("Cannot keep the unreadable catalog " + fileName + " as " + kept);
  }
  SaveCatalog(fileName, *catalogs[which]);
  FUnloadable[which] = false;
}

void TVekMappingRepository::EditCatalogs(const TVekCatalogChanges& changes) {
  CheckProfile();
  if (changes.Display) {
    ReplaceDisplayCatalog(*changes.Display);
    SaveProfileCatalog(0, FUserPreferences->DisplayMapsFile());
  }
  if (changes.Info) {
    ReplaceInfoCatalog(*changes.Info);
    SaveProfileCatalog(1, FUserPreferences->InfoFilesFile());
  }
  if (changes.Resolve) {
    ReplaceResolveCatalog(*changes.Resolve);
    SaveProfileCatalog(2, FUserPreferences->ResolveMapsFile());
  }
}

std::string TVekMappingRepository::CatalogsCaption() const {
  CheckProfile();
  return "Mapping Catalogs for Profile \"" + FUserPreferences->ActiveUser()->ProfileName() + "\"";
}

bool TVekMappingRepository::AddMappingFile(const std::u16string& fileUrl) {
  CheckProfile();
  TCatalogDialogLogic dialog;
  dialog.SetRepository(this);
  if (!dialog.CatalogFile(fileUrl)) return false;
  EditCatalogs(dialog.Changes());
  return true;
}

bool TVekMappingRepository::AddMappingFile(const std::string& fileUrl) {
  return AddMappingFile(Widen(fileUrl));
}

bool TVekMappingRepository::ReplaceDisplayCatalog(const TVekMappingCatalog& catalog) {
  FDisplayCatalog.Assign(catalog);
  return true;
}

bool TVekMappingRepository::ReplaceInfoCatalog(const TVekMappingCatalog& catalog) {
  FInfoCatalog.Assign(catalog);
  return true;
}

bool TVekMappingRepository::ReplaceResolveCatalog(const TVekMappingCatalog& catalog) {
  FResolveCatalog.Assign(catalog);
  return true;
}

void TVekMappingRepository::DisplayLookup(std::u16string_view key, TVekMappingPairs& pairs) {
  FDisplayManager.Lookup(key, pairs);
}

void TVekMappingRepository::ResolveLookup(std::u16string_view key, TVekMappingPairs& pairs) {
  FResolveManager.Lookup(key, pairs);
}

void TVekMappingRepository::DisplayLookup(std::u16string_view key, TdomNameValueList& list) {
  TVekMappingPairs pairs;
  DisplayLookup(key, pairs);
  ToList(pairs, list);
}

void TVekMappingRepository::ResolveLookup(std::u16string_view key, TdomNameValueList& list) {
  TVekMappingPairs pairs;
  ResolveLookup(key, pairs);
  ToList(pairs, list);
}

bool TVekMappingRepository::InfoLabel(std::u16string_view key, std::u16string& label) {
  label.clear();
  return FInfoManager.Lookup(key, label);
}

void TVekMappingRepository::DisplayRoleTitle(std::u16string_view role,
                                             std::u16string& title) const {
  title = FDisplayCatalog.RoleTitle(role);
}

TVekProfileCatalogFiles VekProfileCatalogFiles(const std::string& profileDirectory) {
  const std::string catalogs = IncludeTrailingPathDelimiter(profileDirectory) + "catalogs/";
  return {catalogs + "display_maps.xml", catalogs + "info_files.xml",
          catalogs + "resolve_maps.xml"};
}

std::vector<std::string> VekLoadProfileCatalogs(TVekMappingRepository& repository,
                                                const TVekProfileCatalogFiles& files) {
  const struct {
    const std::string& File;
    bool (TVekMappingRepository::*Replace)(const TVekMappingCatalog&);
  } catalogs[] = {{files.Display, &TVekMappingRepository::ReplaceDisplayCatalog},
                  {files.Info, &TVekMappingRepository::ReplaceInfoCatalog},
                  {files.Resolve, &TVekMappingRepository::ReplaceResolveCatalog}};
  std::vector<std::string> unloadable;
  for (const auto& c : catalogs) {
    TVekMappingCatalog catalog;
    const std::string url = FilenameToFileUri(c.File, fuPlainDriveLetters);
    if (!TVekMappingRepository::LoadCatalogFile(std::u16string(url.begin(), url.end()), catalog))
      unloadable.push_back(c.File);
    (repository.*c.Replace)(catalog);
  }
  return unloadable;
}

void TVekUrnRepository::SetMappingRepository(TVekMappingRepository* repository) {
  if (repository == FMappingRepository) return;
  if (FMappingRepository) FMappingRepository->RemoveFreeNotification(this);
  FMappingRepository = repository;
  if (FMappingRepository)
    FMappingRepository->AddFreeNotification(this, [this] { FMappingRepository = nullptr; });
}

bool TVekUrnRepository::EditCatalogs(const TVekCatalogChanges& changes) {
  if (!FMappingRepository) return false;
  FMappingRepository->EditCatalogs(changes);
  return true;
}

std::unique_ptr<TVekDisplayPacket> TVekUrnRepository::Evaluate(
    const std::vector<std::u16string>& urns) {
  return FMappingRepository ? FMappingRepository->Evaluate(urns) : nullptr;
}

std::unique_ptr<TVekDisplayPacket> TVekUrnRepository::Evaluate(const TdomWideStringList& urns) {
  return FMappingRepository ? FMappingRepository->Evaluate(urns) : nullptr;
}

void TVekUrnRepository::DisplayLookup(std::u16string_view key, TdomNameValueList* list) {
  if (FMappingRepository && !key.empty() && list) FMappingRepository->DisplayLookup(key, *list);
}

void TVekUrnRepository::ResolveLookup(std::u16string_view key, TdomNameValueList* list) {
  if (FMappingRepository && !key.empty() && list) FMappingRepository->ResolveLookup(key, *list);
}

void TVekUrnRepository::DisplayRoleTitle(std::u16string_view role, std::u16string& title) const {
  title.clear();
  if (FMappingRepository && !role.empty()) FMappingRepository->DisplayRoleTitle(role, title);
}

bool TVekUrnRepository::InfoLabel(std::u16string_view key, std::u16string& label) {
  label.clear();
  return FMappingRepository && !key.empty() && FMappingRepository->InfoLabel(key, label);
}
