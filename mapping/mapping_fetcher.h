#pragma once
// The fetchers read the mapping and info files a catalog lists, on demand:
// for a key, every file listed under a catalog source that is a prefix of
// the key, in catalog order. Their hooks let a manager skip files it has
// already cached, report each file and cache every entry read.
//
// Mapping file (display map or resolve map), every name but xlink:href in
// the workbench's namespace:
//
//   <vek:resolveMap vek:source="urn:x:" vek:target="m1">
//     <vek:head><vek:fileDesc><vek:titleStmt><vek:title>..</vek:title>...
//     <vek:body>
//       <vek:seq vek:about="urn:x:1">
//         <vek:item xlink:href="img/p1.jpg"/>   (resolved against xml:base / the file)
//
// Info file: <vek:infoMap ...><vek:body><vek:infoItem vek:about=".." vek:label=".."/>.
//
// A file is used only when it is valid against the document type in its
// internal subset (the library's standard read). Only local files are read:
// a URL whose scheme is not "file", or that names another host, is never
// opened. Nothing raises out of a fetch. Each file is read into a DOM
// implementation of its own, freed with everything in it once the file's
// entries are handed on.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mapping/mapping_cache.h"

class TVekMappingCatalog;
class TdomDocument;

// The local file name of a "file" URL without host (or with "localhost");
// false for any other URL.
bool VekLocalFileOfUrl(std::u16string_view fileUrl, std::string& fileName);

class TVekFetcherBase {
 public:
  using TCheckFileHook = std::function<void(const std::u16string& fileUrl, bool& skip)>;
  using TFileDoneHook = std::function<void(const std::u16string& fileUrl, bool success)>;
  // A file could not be used; reason says why in one line.
  using TFileProblemHook =
      std::function<void(const std::u16string& fileUrl, const std::string& reason)>;

  explicit TVekFetcherBase(const TVekMappingCatalog* catalog);
  virtual ~TVekFetcherBase();
  TVekFetcherBase(const TVekFetcherBase&) = delete;
  TVekFetcherBase& operator=(const TVekFetcherBase&) = delete;

  const TVekMappingCatalog* Catalog() const { return FCatalog; }

  TCheckFileHook OnCheckFile;
  TFileDoneHook OnFileDone;
  TFileProblemHook OnFileProblem;

 protected:
  // Calls work for every file that the key's sources list, read and valid,
  // with its document; answers work's verdict ORed over the files. A file
  // whose read fails or whose work raises reports success false.
  bool ForEachFile(
      std::u16string_view key, bool setDocumentUri,
      const std::function<bool(const std::u16string& fileUrl, const TdomDocument& document)>& work);

 private:
  const TVekMappingCatalog* FCatalog;
};

class TVekMappingFetcher : public TVekFetcherBase {
 public:
  // One pair read: the sequence's key, the file, the resolved address and
  // the file's target. The views last until the hook returns.
  using TItemHook = std::function<void(std::u16string_view key, const std::u16string& fileUrl,
                                       std::u16string_view address, std::u16string_view target)>;
  using TVekFetcherBase::TVekFetcherBase;

  // True when a file read now has a sequence with this key; its pairs are
  // appended to pairs.
  bool Fetch(std::u16string_view key, TVekMappingPairs& pairs);

  TItemHook OnItem;
};

class TVekInfoFetcher : public TVekFetcherBase {
 public:
  using TItemHook = std::function<void(const std::u16string& fileUrl, std::u16string_view key,
                                       std::u16string_view label)>;
  using TVekFetcherBase::TVekFetcherBase;

  // True when a file read now has an entry with this key; the last such
  // entry read gives the label.
  bool Fetch(std::u16string_view key, std::u16string& label);

  TItemHook OnItem;
};
