#include "mapping/mapping_fetcher.h"

#include "base/exception.h"
#include "base/file_utils.h"
#include "mapping/mapping_catalog.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/core/namespaces.h"
#include "xml/core/uri.h"
#include "xml/io/standard_read.h"

namespace {

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

bool IsLocalHost(std::string_view authority) {
  if (authority.empty()) return true;
  static constexpr std::string_view kLocal = "localhost";
  if (authority.size() != kLocal.size()) return false;
  for (std::size_t i = 0; i < kLocal.size(); ++i)
    if ((authority[i] | 0x20) != kLocal[i]) return false;
  return true;
}

std::u16string VekAttribute(const TdomElement* element, std::u16string_view name) {
  return element->getAttributeNS(VEK_NAMESPACE, name);
}

}  // namespace

bool VekLocalFileOfUrl(std::u16string_view fileUrl, std::string& fileName) {
  std::string authority, fragment, query;
  if (!FileUriToFilenameWide(fileUrl, fileName, authority, fragment, query)) return false;
  if (!IsLocalHost(authority) || fileName.empty()) {
    fileName.clear();
    return false;
  }
  return true;
}

TVekFetcherBase::TVekFetcherBase(const TVekMappingCatalog* catalog)
    : FCatalog(catalog), FDomImpl(std::make_unique<TDomImplementation>()) {}

TVekFetcherBase::~TVekFetcherBase() = default;

bool TVekFetcherBase::ForEachFile(
    std::u16string_view key, bool setDocumentUri,
    const std::function<bool(const std::u16string& fileUrl, const TdomDocument& document)>& work) {
  if (key.empty() || !FCatalog) return false;
  bool result = false;
  std::vector<int> sources;
  FCatalog->SourcesMatching(key, sources);
  for (int i : sources) {
    for (int j = 0; j < FCatalog->TargetCount(i); ++j) {
      const std::u16string fileUrl = FCatalog->Target(i, j);
      bool skip = false;
      if (OnCheckFile) OnCheckFile(fileUrl, skip);
      if (skip) continue;
      bool success = false;
      std::string fileName;
      if (VekLocalFileOfUrl(fileUrl, fileName) && FileExists(fileName)) {
        try {
          TdomReadResult read = domStandardReadFile(*FDomImpl, fileName);
          if (read.Ok()) {
            if (setDocumentUri)
              read.Document->setDocumentURI(
                  Widen(FilenameToFileUri(fileName, fuPlainDriveLetters)));
            if (work(fileUrl, *read.Document)) result = true;
            success = true;
          }
        } catch (const std::exception&) {
          // The file contributes what it gave before the error; the fetch
          // as a whole answers false.
          success = false;
          result = false;
        }
        // Nothing of the file is kept beyond its entries.
        FDomImpl->clear();
      }
      if (OnFileDone) OnFileDone(fileUrl, success);
    }
  }
  return result;
}

bool TVekMappingFetcher::Fetch(std::u16string_view key, TVekMappingPairs& pairs) {
  return ForEachFile(key, true, [&](const std::u16string& fileUrl, const TdomDocument& document) {
    bool found = false;
    const TdomElement* root = document.documentElement();
    if (!root) return false;
    const std::u16string target = VekAttribute(root, u"target");
    const TdomElement* body = root->firstElementChildNS(VEK_NAMESPACE, u"body");
    if (!body) return false;
    std::u16string address;
    for (TdomElement* seq = body->firstElementChildNS(VEK_NAMESPACE, u"seq"); seq;
         seq = seq->nextElementSiblingNS(VEK_NAMESPACE, u"seq")) {
      const std::u16string about = VekAttribute(seq, u"about");
      if (about.empty()) continue;
      const bool match = about == key;
      for (TdomElement* item = seq->firstElementChildNS(VEK_NAMESPACE, u"item"); item;
           item = item->nextElementSiblingNS(VEK_NAMESPACE, u"item")) {
        const TdomAttr* href = item->getAttributeNodeNS(XLINK_NAMESPACE, u"href");
        if (!href) continue;
        if (!ResolveRelativeUri(href->baseURI(), href->value(), address) || address.empty())
          continue;
        TVekMappingCacheObject pair{address, target};
        if (OnItem) OnItem(about, fileUrl, pair);
        if (match) {
          pairs.push_back(std::move(pair));
          found = true;
        }
      }
    }
    return found;
  });
}

bool TVekInfoFetcher::Fetch(std::u16string_view key, std::u16string& label) {
  label.clear();
  return ForEachFile(key, false, [&](const std::u16string& fileUrl, const TdomDocument& document) {
    bool found = false;
    const TdomElement* root = document.documentElement();
    const TdomElement* body = root ? root->firstElementChildNS(VEK_NAMESPACE, u"body") : nullptr;
    if (!body) return false;
    for (TdomElement* entry = body->firstElementChildNS(VEK_NAMESPACE, u"infoItem"); entry;
         entry = entry->nextElementSiblingNS(VEK_NAMESPACE, u"infoItem")) {
      const std::u16string about = VekAttribute(entry, u"about");
      if (about.empty()) continue;
      const std::u16string text = VekAttribute(entry, u"label");
      if (OnItem) OnItem(fileUrl, about, text);
      if (about == key) {
        label = text;
        found = true;
      }
    }
    return found;
  });
}
