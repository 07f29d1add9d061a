#include "mapping/cache_manager.h"

TVekMappingCacheManager::TVekMappingCacheManager(const TVekMappingCatalog* catalog)
    : FFetcher(catalog) {
  FFetcher.OnCheckFile = [this](const std::u16string& fileUrl, bool& skip) {
    skip = FCache.HasFile(fileUrl);
    if (!skip) DoFileBegin(fileUrl);
  };
  FFetcher.OnFileDone = [this](const std::u16string& fileUrl, bool success) {
    DoFileEnd(fileUrl, success);
  };
  FFetcher.OnItem = [this](const std::u16string& key, const std::u16string& fileUrl,
                           const TVekMappingCacheObject& pair) { FCache.Add(key, fileUrl, pair); };
}

bool TVekMappingCacheManager::Lookup(std::u16string_view key, TVekMappingPairs& pairs) {
  pairs.clear();
  if (FCache.Lookup(key, pairs)) return true;
  return FFetcher.Fetch(key, pairs);
}

TVekInfoCacheManager::TVekInfoCacheManager(const TVekMappingCatalog* catalog) : FFetcher(catalog) {
  FFetcher.OnCheckFile = [this](const std::u16string& fileUrl, bool& skip) {
    skip = FCache.HasFile(fileUrl);
    if (!skip) DoFileBegin(fileUrl);
  };
  FFetcher.OnFileDone = [this](const std::u16string& fileUrl, bool success) {
    DoFileEnd(fileUrl, success);
  };
  FFetcher.OnItem = [this](const std::u16string& fileUrl, const std::u16string& key,
                           const std::u16string& label) { FCache.Add(fileUrl, key, label); };
}

bool TVekInfoCacheManager::Lookup(std::u16string_view key, std::u16string& label) {
  label.clear();
  if (FCache.Lookup(key, label)) return true;
  return FFetcher.Fetch(key, label);
}
