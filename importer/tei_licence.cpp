#include "importer/tei_licence.h"

#include <fstream>

#include "importer/cts_metadata.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dtd/standard_read.h"

namespace {

constexpr std::u16string_view kTei = u"http://www.tei-c.org/ns/1.0";

// The text up to the end of the header, closed with the root's end tag: a
// document of its own that holds the header. Empty when there is none.
std::string HeaderDocument(const std::filesystem::path& file, std::uint64_t maxBytes) {
  std::ifstream in(file, std::ios::binary);
  std::string text;
  char buffer[65536];
  std::size_t end = std::string::npos;
  while (in && text.size() < maxBytes && end == std::string::npos) {
    in.read(buffer, sizeof buffer);
    const std::size_t from = text.size() > 32 ? text.size() - 32 : 0;
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    for (std::size_t at = text.find("teiHeader", from); at != std::string::npos;
         at = text.find("teiHeader", at + 1)) {
      // "</teiHeader>" or "</PREFIX:teiHeader>"
      const std::size_t open = text.rfind('<', at);
      const std::size_t close = text.find('>', at);
      if (open != std::string::npos && open + 1 < text.size() && text[open + 1] == '/' &&
          close != std::string::npos) {
        end = close + 1;
        break;
      }
    }
  }
  if (end == std::string::npos) return {};
  // The root element's name: the first tag that is no declaration,
  // comment or processing instruction.
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string::npos && at + 1 < end &&
         (text[at + 1] == '?' || text[at + 1] == '!'))
    ++at;
  if (at == std::string::npos || at + 1 >= end) return {};
  const std::size_t nameEnd = text.find_first_of(" \t\r\n/>", at + 1);
  if (nameEnd == std::string::npos || nameEnd > end) return {};
  const std::string root = text.substr(at + 1, nameEnd - at - 1);
  text.resize(end);
  return text + "</" + root + ">";
}

bool Mentions(const std::u16string& text, std::u16string_view what) {
  return text.find(what) != std::u16string::npos;
}

}  // namespace

TTeiLicence ReadTeiLicence(const std::filesystem::path& file, std::uint64_t maxBytes) {
  const std::string header = HeaderDocument(file, maxBytes);
  if (header.empty()) return {};
  TDomImplementation impl;
  const std::string name = file.string();
  const TdomReadResult read =
      domNamespaceReadBytes(impl, header, std::u16string(name.begin(), name.end()));
  if (!read.Ok()) return {};
  return TeiLicenceOf(read.Document->documentElement());
}

TTeiLicence TeiLicenceOf(const TdomElement* root) {
  TTeiLicence licence;
  const TdomElement* teiHeader = root ? root->firstElementChildNS(kTei, u"teiHeader") : nullptr;
  const TdomElement* fileDesc =
      teiHeader ? teiHeader->firstElementChildNS(kTei, u"fileDesc") : nullptr;
  const TdomElement* publication =
      fileDesc ? fileDesc->firstElementChildNS(kTei, u"publicationStmt") : nullptr;
  const TdomElement* availability =
      publication ? publication->firstElementChildNS(kTei, u"availability") : nullptr;
  if (!availability) return licence;
  std::u16string target;
  for (const TdomElement* e = availability->firstElementChildNS(kTei, u"licence"); e;
       e = e->nextElementSiblingNS(kTei, u"licence")) {
    if (!licence.Text.empty()) licence.Text += u" ";
    licence.Text += CtsTextContent(e);
    if (target.empty()) target = CtsCollapsed(e->getAttributeNS(u"", u"target"));
  }
  if (licence.Text.empty()) licence.Text = CtsTextContent(availability);
  if (!target.empty()) {
    if (!licence.Text.empty()) licence.Text += u' ';
    licence.Text += u'(';
    licence.Text += target;
    licence.Text += u')';
  }
  licence.Free = Mentions(licence.Text, u"creativecommons.org") ||
                 Mentions(licence.Text, u"Creative Commons") ||
                 Mentions(licence.Text, u"public domain") ||
                 Mentions(licence.Text, u"Public Domain");
  return licence;
}
