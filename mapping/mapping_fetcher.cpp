#include "mapping/mapping_fetcher.h"

#include "base/exception.h"
#include "base/file_utils.h"
#include "mapping/mapping_catalog.h"
#include "mapping/mapping_file_read.h"
#include "xml/core/namespaces.h"
#include "xml/core/uri.h"
#include "xml/dom/attr.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/dom/named_node_map.h"
#include "xml/io/dtd/standard_read.h"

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

// An attribute's value: the stored text itself unless it holds a reference
// or white space, which normalizing would change (then a copy in scratch).
std::u16string_view AttrValue(const TdomAttr* attr, std::u16string& scratch) {
  if (!attr) return {};
  const std::u16string& literal = attr->nodeValue();
  for (char16_t c : literal) {
    if (c == u'&' || c <= u' ') {
      scratch = attr->value();
      return scratch;
    }
  }
  return literal;
}

// The attribute by namespace and local name; the local name, short and
// mostly different, is compared first.
const TdomAttr* FindAttr(const TdomElement* element, std::u16string_view ns,
                         std::u16string_view localName) {
  if (!element->hasAttributes()) return nullptr;
  for (const TdomNode* a : element->attributes()->items())
    if (a->localName() == localName && a->namespaceURI() == ns)
      return static_cast<const TdomAttr*>(a);
  return nullptr;
}

std::u16string_view VekAttribute(const TdomElement* element, std::u16string_view name,
                                 std::u16string& scratch) {
  return AttrValue(FindAttr(element, VEK_NAMESPACE, name), scratch);
}

// The first element from node on (node itself included) of the workbench's
// namespace with this local name.
const TdomElement* VekElementFrom(const TdomNode* node, std::u16string_view localName) {
  for (; node; node = node->nextSibling())
    if (node->nodeType() == ELEMENT_NODE && node->localName() == localName &&
        node->namespaceURI() == VEK_NAMESPACE)
      return static_cast<const TdomElement*>(node);
  return nullptr;
}
const TdomElement* VekChild(const TdomNode* parent, std::u16string_view localName) {
  return VekElementFrom(parent->firstChild(), localName);
}
const TdomElement* VekNext(const TdomNode* node, std::u16string_view localName) {
  return VekElementFrom(node->nextSibling(), localName);
}

bool IsUric(char16_t c) {
  if (c >= u'a' && c <= u'z') return true;
  if (c >= u'A' && c <= u'Z') return true;
  if (c >= u'0' && c <= u'9') return true;
  switch (c) {
    case u';':
    case u'/':
    case u'?':
    case u':':
    case u'@':
    case u'&':
    case u'=':
    case u'+':
    case u'$':
    case u',':
    case u'-':
    case u'_':
    case u'.':
    case u'!':
    case u'~':
    case u'*':
    case u'\'':
    case u'(':
    case u')':
    case u'%':
      return true;
    default:
      return false;
  }
}

bool IsHex(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A quick test for the common case, an absolute URI (with or without a
// fragment) made of plain URI characters, which is its own resolution.
// Anything else goes through the full resolution.
bool IsPlainAbsoluteUri(std::u16string_view text) {
  std::size_t i = 0;
  if (text.empty() || !((text[0] | 0x20) >= u'a' && (text[0] | 0x20) <= u'z')) return false;
  while (++i < text.size() && text[i] != u':') {
    const char16_t c = text[i];
    if (!((c | 0x20) >= u'a' && (c | 0x20) <= u'z') && !(c >= u'0' && c <= u'9') && c != u'+' &&
        c != u'-' && c != u'.')
      return false;
  }
  if (i + 1 >= text.size() || text[i + 1] == u'#') return false;
  bool fragment = false;
  for (++i; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'#' && !fragment) {
      fragment = true;
    } else if (!IsUric(c)) {
      return false;
    } else if (c == u'%' && (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2]))) {
      return false;
    }
  }
  return true;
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

TVekFetcherBase::TVekFetcherBase(const TVekMappingCatalog* catalog) : FCatalog(catalog) {}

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
      TDomImplementation impl;
      std::u16string documentUri;
      if (setDocumentUri) {
        std::string fileName;
        if (VekLocalFileOfUrl(fileUrl, fileName))
          documentUri = Widen(FilenameToFileUri(fileName, fuPlainDriveLetters));
      }
      TVekMappingFileRead file = VekReadMappingFile(impl, fileUrl, documentUri);
      if (file.Ok()) {
        try {
          if (work(fileUrl, *file.Read.Document)) result = true;
          success = true;
        } catch (const std::exception& e) {
          // The file contributes what it gave before the error; the fetch
          // as a whole answers false.
          result = false;
          file.Reason = file.FileName + ": " + e.what();
        }
      }
      if (!success && OnFileProblem) OnFileProblem(fileUrl, file.Reason);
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
    std::u16string targetScratch, aboutScratch, hrefScratch, address;
    const std::u16string_view target = VekAttribute(root, u"target", targetScratch);
    const TdomElement* body = VekChild(root, u"body");
    if (!body) return false;
    for (const TdomElement* seq = VekChild(body, u"seq"); seq; seq = VekNext(seq, u"seq")) {
      const std::u16string_view about = VekAttribute(seq, u"about", aboutScratch);
      if (about.empty()) continue;
      const bool match = about == key;
      for (const TdomElement* item = VekChild(seq, u"item"); item; item = VekNext(item, u"item")) {
        const TdomAttr* href = FindAttr(item, XLINK_NAMESPACE, u"href");
        if (!href) continue;
        std::u16string_view resolved = AttrValue(href, hrefScratch);
        // An absolute address is its own resolution; only a relative one
        // needs the base of the item.
        if (!IsPlainAbsoluteUri(resolved)) {
          if (!ResolveRelativeUri(href->baseURI(), resolved, address)) continue;
          resolved = address;
        }
        if (resolved.empty()) continue;
        if (OnItem) OnItem(about, fileUrl, resolved, target);
        if (match) {
          pairs.push_back({std::u16string(resolved), std::u16string(target)});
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
    const TdomElement* body = root ? VekChild(root, u"body") : nullptr;
    if (!body) return false;
    std::u16string aboutScratch, labelScratch;
    for (const TdomElement* entry = VekChild(body, u"infoItem"); entry;
         entry = VekNext(entry, u"infoItem")) {
      const std::u16string_view about = VekAttribute(entry, u"about", aboutScratch);
      if (about.empty()) continue;
      const std::u16string_view text = VekAttribute(entry, u"label", labelScratch);
      if (OnItem) OnItem(fileUrl, about, text);
      if (about == key) {
        label = text;
        found = true;
      }
    }
    return found;
  });
}
