#include "mapping/cache_manager.h"

#include "mapping/mapping_catalog.h"

template <class TCache>
bool TVekCachedSourcesMemo::AllCached(const TVekMappingCatalog* catalog, const TCache& cache,
                                      std::u16string_view key) {
  if (!catalog) return true;
  if (catalog->Version() != FCatalogVersion || cache.FileGeneration() != FFileGeneration) {
    FSources.assign(static_cast<std::size_t>(catalog->SourceCount()), -1);
    FCatalogVersion = catalog->Version();
    FFileGeneration = cache.FileGeneration();
  }
  catalog->SourcesMatching(key, FMatches);
  for (int i : FMatches) {
    signed char& known = FSources[static_cast<std::size_t>(i)];
    if (known < 0) {
      known = 1;
      for (int j = 0; j < catalog->TargetCount(i) && known; ++j)
        if (!cache.HasFile(catalog->Target(i, j))) known = 0;
    }
    if (!known) return false;
  }
  return true;
}

TVekMappingCacheManager::TVekMappingCacheManager(const TVekMappingCatalog* catalog)
    : FFetcher(catalog) {
  FFetcher.OnCheckFile = [this](const std::u16string& fileUrl, bool& skip) {
    skip = FCache.HasFile(fileUrl);
    if (!skip) DoFileBegin(fileUrl);
  };
  FFetcher.OnFileDone = [this](const std::u16string& fileUrl, bool success) {
    DoFileEnd(fileUrl, success);
  };
  FFetcher.OnFileProblem = [this](const std::u16string& fileUrl, const std::string& reason) {
    DoFileProblem(fileUrl, reason);
  };
  FFetcher.OnItem = [this](std::u16string_view key, const std::u16string& fileUrl,
                           std::u16string_view address, std::u16string_view target) {
    FCache.Add(key, fileUrl, address, target);
  };
}

bool TVekMappingCacheManager::Lookup(std::u16string_view key, TVekMappingPairs& pairs) {
  pairs.clear();
  if (FCache.Lookup(key, pairs)) return true;
  // A fetch would pass over every file: nothing to read, no event.
  if (FMemo.AllCached(FFetcher.Catalog(), FCache, key)) return false;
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
  FFetcher.OnFileProblem = [this](const std::u16string& fileUrl, const std::string& reason) {
    DoFileProblem(fileUrl, reason);
  };
  FFetcher.OnItem = [this](const std::u16string& fileUrl, std::u16string_view key,
                           std::u16string_view label) { FCache.Add(fileUrl, key, label); };
}

bool TVekInfoCacheManager::Lookup(std::u16string_view key, std::u16string& label) {
  label.clear();
  if (FCache.Lookup(key, label)) return true;
  if (FMemo.AllCached(FFetcher.Catalog(), FCache, key)) return false;
  return FFetcher.Fetch(key, label);
}
