#include "importer/cts_metadata.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

#include "unicode/codecs.h"
#include "xml/core/dom_error.h"
#include "xml/core/iso639.h"
#include "xml/core/namespaces.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dtd/standard_read.h"

namespace {

std::u16string Lang(const TdomElement* element) {
  return element->getAttributeNS(XML_NAMESPACE, u"lang");
}

void ReadTexts(const TdomElement* parent, std::u16string_view localName,
               std::vector<TCtsText>& texts) {
  for (const TdomElement* e = parent->firstElementChildNS(CTS_NAMESPACE, localName); e;
       e = e->nextElementSiblingNS(CTS_NAMESPACE, localName)) {
    std::u16string text = CtsTextContent(e);
    if (!text.empty()) texts.push_back({Lang(e), std::move(text)});
  }
}

// The namespace-aware well-formed read of a metadata file whose document
// element is ti:ROOT; false with report lines otherwise.
bool ReadRoot(TDomImplementation& impl, const std::filesystem::path& file, std::uint64_t maxBytes,
              std::u16string_view root, TdomReadResult& read, std::vector<std::string>& problems) {
  const std::string name = file.string();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    problems.push_back(name + ": cannot be read");
    return false;
  }
  if (size > maxBytes) {
    problems.push_back(name + ": " + std::to_string(size) + " bytes, more than the " +
                       std::to_string(maxBytes) + " a file may have");
    return false;
  }
  read = domNamespaceReadFile(impl, name);
  if (!read.Ok()) {
    AppendReadProblems(name, read, problems);
    if (!read.ReadFailure.empty() || read.Errors.empty()) problems.push_back(name + ": not read");
    return false;
  }
  const TdomElement* element = read.Document->documentElement();
  if (!element || element->namespaceURI() != CTS_NAMESPACE || element->localName() != root) {
    problems.push_back(name + ": not a ti:" + WideToUTF8(root) + " in the namespace " +
                       WideToUTF8(CTS_NAMESPACE));
    return false;
  }
  return true;
}

// A version identifier is a file name and a URN part at once: letters,
// digits, "-" and "_" only.
bool PlainIdentifier(std::u16string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'_';
  });
}

struct TLanguage {
  std::u16string_view Code, Tag, Name;
};

constexpr std::array<TLanguage, 16> kLanguages = {{
    {u"ara", u"ar", u"Arabic"},
    {u"deu", u"de", u"German"},
    {u"eng", u"en", u"English"},
    {u"fra", u"fr", u"French"},
    {u"fre", u"fr", u"French"},
    {u"ger", u"de", u"German"},
    {u"grc", u"grc", u"Greek"},
    {u"gre", u"el", u"Modern Greek"},
    {u"heb", u"he", u"Hebrew"},
    {u"ita", u"it", u"Italian"},
    {u"lat", u"la", u"Latin"},
    {u"mul", u"mul", u""},
    {u"nld", u"nl", u"Dutch"},
    {u"por", u"pt", u"Portuguese"},
    {u"spa", u"es", u"Spanish"},
    {u"ell", u"el", u"Modern Greek"},
}};

const TLanguage* FindLanguage(std::u16string_view code) {
  for (const TLanguage& l : kLanguages)
    if (l.Code == code || l.Tag == code) return &l;
  return nullptr;
}

}  // namespace

std::u16string CtsTextContent(const TdomNode* node) {
  std::u16string text;
  if (!node) return text;
  // Pre-order over the subtree without recursion.
  for (const TdomNode* n = node->firstChild(); n;) {
    switch (n->nodeType()) {
      case TEXT_NODE:
      case CDATA_SECTION_NODE:
        text += n->nodeValue();
        break;
      case ENTITY_REFERENCE_NODE:
        if (!n->firstChild()) {
          const std::u16string& name = n->nodeName();
          text += name == u"amp"    ? u"&"
                  : name == u"lt"   ? u"<"
                  : name == u"gt"   ? u">"
                  : name == u"quot" ? u"\""
                  : name == u"apos" ? u"'"
                                    : u"";
        }
        break;
      default:
        break;
    }
    if (n->firstChild() && n->nodeType() != ATTRIBUTE_NODE) {
      n = n->firstChild();
      continue;
    }
    while (n != node && !n->nextSibling()) n = n->parentNode();
    n = n == node ? nullptr : n->nextSibling();
  }
  return CtsCollapsed(text);
}

void AppendReadProblems(const std::string& file, const TdomReadResult& read,
                        std::vector<std::string>& problems) {
  if (!read.ReadFailure.empty()) problems.push_back(file + ": " + read.ReadFailure);
  for (const TdomError& e : read.Errors) {
    if (e.Severity() == SEVERITY_WARNING) continue;
    std::string line = file;
    const TdomLocator& at = e.Location();
    // Appended piece by piece: g++ 12 at -O3 takes a literal added to a
    // temporary string for an overlapping copy (-Wrestrict).
    if (at.StartLine() > 0) {
      line += ':';
      line += std::to_string(at.StartLine());
      line += ':';
      line += std::to_string(at.StartColumn());
    }
    line += ": ";
    line += WideToUTF8(ErrorCodeText(e.Code(), iso639_en));
    if (!e.RelatedText().empty()) {
      line += ": ";
      line += WideToUTF8(e.RelatedText());
    }
    problems.push_back(std::move(line));
  }
}

std::u16string CtsPreferredText(const std::vector<TCtsText>& texts, std::u16string_view language) {
  for (const TCtsText& t : texts)
    if (t.Language == language) return t.Text;
  return texts.empty() ? std::u16string() : texts.front().Text;
}

bool ReadCtsTextGroup(const std::filesystem::path& file, std::uint64_t maxBytes,
                      TCtsTextGroup& group, std::vector<std::string>& problems) {
  TDomImplementation impl;
  TdomReadResult read;
  if (!ReadRoot(impl, file, maxBytes, u"textgroup", read, problems)) return false;
  const TdomElement* root = read.Document->documentElement();
  group.Urn = root->getAttributeNS(u"", u"urn");
  ReadTexts(root, u"groupname", group.Names);
  return true;
}

bool ReadCtsWork(const std::filesystem::path& file, std::uint64_t maxBytes, TCtsWork& work,
                 std::vector<std::string>& problems) {
  TDomImplementation impl;
  TdomReadResult read;
  if (!ReadRoot(impl, file, maxBytes, u"work", read, problems)) return false;
  const TdomElement* root = read.Document->documentElement();
  work.Urn = CtsCollapsed(root->getAttributeNS(u"", u"urn"));
  if (work.Urn.empty()) {
    problems.push_back(file.string() + ": the work has no urn");
    return false;
  }
  work.Language = Lang(root);
  ReadTexts(root, u"title", work.Titles);
  const std::u16string prefix = work.Urn + u".";
  for (const bool translation : {false, true}) {
    const std::u16string_view kind = translation ? u"translation" : u"edition";
    for (const TdomElement* e = root->firstElementChildNS(CTS_NAMESPACE, kind); e;
         e = e->nextElementSiblingNS(CTS_NAMESPACE, kind)) {
      TCtsVersion version;
      version.Translation = translation;
      version.Urn = CtsCollapsed(e->getAttributeNS(u"", u"urn"));
      const std::u16string_view id = version.Urn.starts_with(prefix)
                                         ? std::u16string_view(version.Urn).substr(prefix.size())
                                         : std::u16string_view();
      if (!PlainIdentifier(id)) {
        problems.push_back(file.string() + ": the " + WideToUTF8(kind) + " \"" +
                           WideToUTF8(version.Urn) + "\" is not a version of " +
                           WideToUTF8(work.Urn) + "; skipped");
        continue;
      }
      version.Id = WideToUTF8(id);
      version.Language = Lang(e);
      if (version.Language.empty()) version.Language = work.Language;
      ReadTexts(e, u"label", version.Labels);
      ReadTexts(e, u"description", version.Descriptions);
      work.Versions.push_back(std::move(version));
    }
  }
  return true;
}

std::u16string CtsLanguageTag(std::u16string_view code) {
  const TLanguage* l = FindLanguage(code);
  return std::u16string(l ? l->Tag : code);
}

std::u16string CtsLanguageName(std::u16string_view code) {
  const TLanguage* l = FindLanguage(code);
  return l ? std::u16string(l->Name) : std::u16string();
}

std::u16string CtsCollapsed(std::u16string_view text) {
  std::u16string out;
  bool blank = false;
  for (char16_t c : text) {
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += u' ';
    blank = false;
    out += c;
  }
  return out;
}
