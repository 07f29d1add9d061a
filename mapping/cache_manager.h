#pragma once
// A cache manager puts a fetcher and a cache together: a lookup is answered
// from the cache, and only a miss reads the files the catalog lists for the
// key that are not cached yet. Each file read is announced with OnFileBegin
// and OnFileEnd; a key found in the cache raises no event.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mapping/mapping_cache.h"
#include "mapping/mapping_fetcher.h"

class TVekMappingCatalog;

class TVekCacheManagerEvents {
 public:
  using TFileBeginEvent =
      std::function<void(TVekCacheManagerEvents& sender, const std::u16string& fileUrl)>;
  using TFileEndEvent = std::function<void(TVekCacheManagerEvents& sender,
                                           const std::u16string& fileUrl, bool success)>;
  using TFileProblemEvent = std::function<void(
      TVekCacheManagerEvents& sender, const std::u16string& fileUrl, const std::string& reason)>;
  virtual ~TVekCacheManagerEvents() = default;

  TFileBeginEvent OnFileBegin;
  TFileEndEvent OnFileEnd;
  // A file read could not be used: why, before its OnFileEnd.
  TFileProblemEvent OnFileProblem;

 protected:
  void DoFileBegin(const std::u16string& fileUrl) {
    if (OnFileBegin) OnFileBegin(*this, fileUrl);
  }
  void DoFileEnd(const std::u16string& fileUrl, bool success) {
    if (OnFileEnd) OnFileEnd(*this, fileUrl, success);
  }
  void DoFileProblem(const std::u16string& fileUrl, const std::string& reason) {
    if (OnFileProblem) OnFileProblem(*this, fileUrl, reason);
  }
};

// Answers whether every file the sources of a key list is cached already,
// so that a miss need not walk the catalog's files one by one. Remembered
// per source until the catalog or the cache's files change.
class TVekCachedSourcesMemo {
 public:
  template <class TCache>
  bool AllCached(const TVekMappingCatalog* catalog, const TCache& cache, std::u16string_view key);

 private:
  std::vector<signed char> FSources;  // -1 unknown, 0 no, 1 yes
  std::uint64_t FCatalogVersion = 0;
  std::uint64_t FFileGeneration = 0;
  std::vector<int> FMatches;
};

class TVekMappingCacheManager : public TVekCacheManagerEvents {
 public:
  explicit TVekMappingCacheManager(const TVekMappingCatalog* catalog);
  TVekMappingCacheManager(const TVekMappingCacheManager&) = delete;
  TVekMappingCacheManager& operator=(const TVekMappingCacheManager&) = delete;

  // pairs is emptied first; cached pairs, else those of the files read now.
  bool Lookup(std::u16string_view key, TVekMappingPairs& pairs);
  void ClearAll() { FCache.ClearAll(); }
  int Limit() const { return FCache.Limit(); }
  void SetLimit(int limit) { FCache.SetLimit(limit); }

  TVekMappingCache& Cache() { return FCache; }

 private:
  TVekMappingCache FCache;
  TVekMappingFetcher FFetcher;
  TVekCachedSourcesMemo FMemo;
};

class TVekInfoCacheManager : public TVekCacheManagerEvents {
 public:
  explicit TVekInfoCacheManager(const TVekMappingCatalog* catalog);
  TVekInfoCacheManager(const TVekInfoCacheManager&) = delete;
  TVekInfoCacheManager& operator=(const TVekInfoCacheManager&) = delete;

  bool Lookup(std::u16string_view key, std::u16string& label);
  void ClearAll() { FCache.ClearAll(); }
  int Limit() const { return FCache.Limit(); }
  void SetLimit(int limit) { FCache.SetLimit(limit); }

  TVekInfoCache& Cache() { return FCache; }

 private:
  TVekInfoCache FCache;
  TVekInfoFetcher FFetcher;
  TVekCachedSourcesMemo FMemo;
};
