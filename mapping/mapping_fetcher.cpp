#include "mapping/mapping_fetcher.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether a literal holds a reference or white space. Eight units at a
// time where the processor allows.
bool ChangedByNormalizing(std::u16string_view literal) {
  const char16_t* units = literal.data();
  const std::size_t n = literal.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  if (n >= 8) {
    // Signed comparisons with the top bit flipped compare as unsigned.
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i space = _mm_set1_epi16(static_cast<short>((u' ' + 1) ^ 0x8000));
    const __m128i amp = _mm_set1_epi16(static_cast<short>(u'&'));
    const auto hit = [&](std::size_t at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
      return _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi16(_mm_xor_si128(v, flip), space),
                                            _mm_cmpeq_epi16(v, amp))) != 0;
    };
    for (; i + 8 <= n; i += 8)
      if (hit(i)) return true;
    return i < n && hit(n - 8);
  }
#endif
  for (; i < n; ++i)
    if (units[i] == u'&' || units[i] <= u' ') return true;
  return false;
}

// An attribute's value: the stored text itself unless it holds a reference
// or white space, which normalizing would change (then a copy in scratch).
std::u16string_view AttrValue(const TdomAttr* attr, std::u16string& scratch) {
  if (!attr) return {};
  const std::u16string_view literal = attr->nodeValueView();
  if (!ChangedByNormalizing(literal)) return literal;
  scratch = attr->value();
  return scratch;
}

bool SameText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

// The names the formats use, by namespace and local name.
enum TVekName : unsigned char {
  vnOther,
  vnBody,
  vnSeq,
  vnItem,
  vnInfoItem,
  vnAbout,
  vnLabel,
  vnTarget,
  vnHref,  // in the XLink namespace
};

TVekName ClassifyName(const TdomNode& node) {
  const std::u16string& ns = node.namespaceURI();
  const std::u16string& local = node.localName();
  if (ns == VEK_NAMESPACE) {
    if (local == u"body") return vnBody;
    if (local == u"seq") return vnSeq;
    if (local == u"item") return vnItem;
    if (local == u"infoItem") return vnInfoItem;
    if (local == u"about") return vnAbout;
    if (local == u"label") return vnLabel;
    if (local == u"target") return vnTarget;
  } else if (ns == XLINK_NAMESPACE && local == u"href") {
    return vnHref;
  }
  return vnOther;
}

// A document keeps one name record for all nodes of a name, so the walk
// classifies each record once and then knows a node's name by its record
// alone. Only for the document it was filled from.
class TVekNames {
 public:
  // node is an element or an attribute; record is its name record, which
  // stands for the name and is never looked into.
  TVekName Of(const TdomNode* node, const void* record) {
    // A small table by the record's address: one probe for nearly every
    // node. A full table, rare, classifies by the strings.
    const auto key = reinterpret_cast<std::uintptr_t>(record);
    std::size_t slot = (key >> 4 ^ key >> 10) & (kSize - 1);
    for (std::size_t probes = 0; probes < kSize; ++probes, slot = (slot + 1) & (kSize - 1)) {
      if (FRecords[slot] == record) return FNames[slot];
      if (!FRecords[slot]) break;
    }
    const TVekName name = ClassifyName(*node);
    if (FCount < kSize / 2 && !FRecords[slot]) {
      FRecords[slot] = record;
      FNames[slot] = name;
      ++FCount;
    }
    return name;
  }
  TVekName Of(const TdomNode* node) {
    if (node->nodeType() != ELEMENT_NODE) return vnOther;
    const auto* element = static_cast<const TdomElement*>(node);
    return Of(element, element->qualifiedNameRecord());
  }
  // The first element from node on (node itself included) with this name.
  const TdomElement* ElementFrom(const TdomNode* node, TVekName name) {
    for (; node; node = node->nextSibling())
      if (Of(node) == name) return static_cast<const TdomElement*>(node);
    return nullptr;
  }
  const TdomElement* Child(const TdomNode* parent, TVekName name) {
    return ElementFrom(parent->firstChild(), name);
  }
  const TdomElement* Next(const TdomNode* node, TVekName name) {
    return ElementFrom(node->nextSibling(), name);
  }
  // The element's attribute of this name, or none.
  const TdomAttr* Attr(const TdomElement* element, TVekName name) {
    // The map itself, not hasAttributes() first: one call less for every
    // element, and those asked about nearly always have attributes.
    for (const TdomNode* a : element->attributes()->items()) {
      const auto* attr = static_cast<const TdomAttr*>(a);
      if (Of(attr, attr->qualifiedNameRecord()) == name) return attr;
    }
    return nullptr;
  }
  std::u16string_view Value(const TdomElement* element, TVekName name, std::u16string& scratch) {
    return AttrValue(Attr(element, name), scratch);
  }

 private:
  static constexpr std::size_t kSize = 32;
  const void* FRecords[kSize] = {};
  TVekName FNames[kSize] = {};
  std::size_t FCount = 0;
};

// What each ASCII character may be in a plain absolute URI.
enum : unsigned char { kUric = 1, kHex = 2, kScheme = 4, kLetter = 8 };

constexpr std::array<unsigned char, 128> MakeUriClasses() {
  std::array<unsigned char, 128> classes{};
  for (int c = 0; c < 128; ++c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    unsigned char k = 0;
    if (letter || digit) k |= kUric | kScheme;
    if (letter) k |= kLetter;
    if (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) k |= kHex;
    if (c == '+' || c == '-' || c == '.') k |= kScheme;
    for (char u : std::string_view(";/?:@&=+$,-_.!~*'()%"))
      if (c == u) k |= kUric;
    classes[static_cast<std::size_t>(c)] = k;
  }
  return classes;
}
constexpr std::array<unsigned char, 128> kUriClasses = MakeUriClasses();

bool Is(char16_t c, unsigned char what) { return c < 128 && (kUriClasses[c] & what) != 0; }

// Whether every unit is a character of a plain URI that needs no second
// look: '!' to '~' but for '"', '#', '%', '&', '<', '>', '[' to '^', '`'
// and '{' to '}'. Sixteen units at a time where the processor allows.
bool AllSimpleUric(const char16_t* units, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  if (n >= 8) {
    // The units packed to bytes: anything above 0xFF becomes 0xFF and
    // anything from 0x8000 on 0, both outside the range asked for. Signed
    // comparisons with the top bit flipped compare as unsigned.
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const auto below = [&](__m128i v, int from, int count) {
      const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(from)));
      return _mm_cmplt_epi8(_mm_xor_si128(d, flip), _mm_set1_epi8(static_cast<char>(count ^ 0x80)));
    };
    const auto is = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    const auto bad = [&](__m128i v) {
      const __m128i outside = _mm_andnot_si128(below(v, '!', '~' - '!' + 1), _mm_set1_epi8(-1));
      const __m128i marks =
          _mm_or_si128(_mm_or_si128(_mm_or_si128(below(v, '"', 2), below(v, '%', 2)),
                                    _mm_or_si128(is(v, '<'), is(v, '>'))),
                       _mm_or_si128(_mm_or_si128(below(v, '[', 4), is(v, '`')), below(v, '{', 3)));
      return _mm_movemask_epi8(_mm_or_si128(outside, marks)) != 0;
    };
    const auto load = [&](std::size_t at) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
    };
    for (; i + 16 <= n; i += 16)
      if (bad(_mm_packus_epi16(load(i), load(i + 8)))) return false;
    if (i == n) return true;
    // The last units once more with some before them, which passed already.
    if (n >= 16) return !bad(_mm_packus_epi16(load(n - 16), load(n - 8)));
    return !bad(_mm_packus_epi16(load(0), load(n - 8)));
  }
#endif
  for (; i < n; ++i) {
    const char16_t c = units[i];
    if (!Is(c, kUric) || c == u'%' || c == u'&') return false;
  }
  return true;
}

// A quick test for the common case, an absolute URI (with or without a
// fragment) made of plain URI characters, which is its own resolution.
// Anything else goes through the full resolution. For an attribute's
// stored text (literal) an ampersand starts a reference and fails the test.
bool IsPlainAbsoluteUri(std::u16string_view text, bool literal) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  if (n == 0 || !Is(text[0], kLetter)) return false;
  while (++i < n && text[i] != u':')
    if (!Is(text[i], kScheme)) return false;
  if (i + 1 >= n || text[i + 1] == u'#') return false;
  // Nearly every address is simple characters alone: one pass decides.
  if (AllSimpleUric(text.data() + i + 1, n - i - 1)) return true;
  bool fragment = false;
  for (++i; i < n; ++i) {
    const char16_t c = text[i];
    if (Is(c, kUric)) {
      if (c == u'%' && (i + 2 >= n || !Is(text[i + 1], kHex) || !Is(text[i + 2], kHex)))
        return false;
      if (literal && c == u'&') return false;
    } else if (c != u'#' || fragment) {
      return false;
    } else {
      fragment = true;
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
    TVekNames names;
    std::u16string targetScratch, aboutScratch, hrefScratch, address;
    const std::u16string_view target = names.Value(root, vnTarget, targetScratch);
    const TdomElement* body = names.Child(root, vnBody);
    if (!body) return false;
    for (const TdomElement* seq = names.Child(body, vnSeq); seq; seq = names.Next(seq, vnSeq)) {
      const std::u16string_view about = names.Value(seq, vnAbout, aboutScratch);
      if (about.empty()) continue;
      const bool match = SameText(about, key);
      for (const TdomElement* item = names.Child(seq, vnItem); item;
           item = names.Next(item, vnItem)) {
        const TdomAttr* href = names.Attr(item, vnHref);
        if (!href) continue;
        // An absolute address is its own resolution; only a relative one
        // needs the base of the item.
        std::u16string_view resolved = href->nodeValueView();
        if (!IsPlainAbsoluteUri(resolved, true)) {
          resolved = AttrValue(href, hrefScratch);
          if (!IsPlainAbsoluteUri(resolved, false)) {
            if (!ResolveRelativeUri(href->baseURI(), resolved, address)) continue;
            resolved = address;
          }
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
    TVekNames names;
    const TdomElement* body = root ? names.Child(root, vnBody) : nullptr;
    if (!body) return false;
    std::u16string aboutScratch, labelScratch;
    for (const TdomElement* entry = names.Child(body, vnInfoItem); entry;
         entry = names.Next(entry, vnInfoItem)) {
      const std::u16string_view about = names.Value(entry, vnAbout, aboutScratch);
      if (about.empty()) continue;
      const std::u16string_view text = names.Value(entry, vnLabel, labelScratch);
      if (OnItem) OnItem(fileUrl, about, text);
      if (SameText(about, key)) {
        label = text;
        found = true;
      }
    }
    return found;
  });
}
