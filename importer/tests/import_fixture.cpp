#include "importer/tests/import_fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "display/packet/display_packet.h"
#include "importer/tei_licence.h"
#include "mapping/mapping_catalog.h"
#include "mapping/mapping_repository.h"
#include "unicode/codecs.h"
#include "xml/core/uri.h"
#include "xml/dom/element.h"

namespace fs = std::filesystem;

TImportFixtureDir::TImportFixtureDir() {
  std::string pattern = (fs::temp_directory_path() / "vek-import-XXXXXX").string();
  FPath = mkdtemp(pattern.data());
}

TImportFixtureDir::~TImportFixtureDir() {
  std::error_code ec;
  fs::remove_all(FPath, ec);
}

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TTeiPassage P(const std::u16string& reference, const std::u16string& heading,
              std::vector<TTeiPassage> children) {
  TTeiPassage p;
  p.Reference = reference;
  p.Heading = heading;
  p.Children = std::move(children);
  return p;
}

TTeiEdition Edition(std::vector<std::u16string> levels, std::vector<TTeiPassage> passages) {
  TTeiEdition e;
  e.Usable = true;
  for (std::u16string& name : levels) e.Levels.push_back({std::move(name)});
  e.Passages = std::move(passages);
  return e;
}

TTeiEdition TFakeReader::operator()(const fs::path& file, const TTeiReadOptions& options) {
  Read.push_back(file.filename().string());
  MaxFileBytes = options.MaxFileBytes;
  auto it = Editions.find(file.filename().string());
  if (it == Editions.end()) {
    TTeiEdition e;
    e.Problems.push_back(file.string() + ":3:1: not well-formed");
    return e;
  }
  TTeiEdition e = it->second;
  // The licence as the real read finds it, from the file's header.
  e.Licence = ReadTeiLicence(file, options.MaxFileBytes);
  // Pages by top-level unit; every passage on its unit's page.
  for (TTeiPassage& top : e.Passages) {
    const std::string page = options.PagePrefix + "." + WideToUTF8(top.Reference) + ".html";
    e.Pages.push_back(
        {page, top.Reference, ((std::string("<p>") += WideToUTF8(top.Reference)) += "</p>")});
    std::vector<TTeiPassage*> stack{&top};
    while (!stack.empty()) {
      TTeiPassage* p = stack.back();
      stack.pop_back();
      p->PageFile = page;
      p->Anchor.assign(1, 'p');
      p->Anchor += WideToUTF8(p->Reference);
      for (TTeiPassage& c : p->Children) stack.push_back(&c);
    }
  }
  return e;
}

void WriteGroup(const fs::path& corpus, const std::string& group, const std::string& name) {
  WriteText(corpus / "data" / group / "__cts__.xml",
            "<ti:textgroup xmlns:ti=\"http://chs.harvard.edu/xmlns/cts\" urn=\"urn:cts:latinLit:" +
                group + "\"><ti:groupname xml:lang=\"eng\">" + name +
                "</ti:groupname></ti:textgroup>\n");
}

void WriteWork(const fs::path& corpus, const std::string& group, const std::string& work,
               const std::vector<std::string>& versions) {
  const std::string urn = "urn:cts:latinLit:" + group + "." + work;
  std::string xml = "<ti:work xmlns:ti=\"http://chs.harvard.edu/xmlns/cts\" urn=\"" + urn +
                    "\" xml:lang=\"lat\">\n  <ti:title xml:lang=\"eng\">Title of " + work +
                    "</ti:title>\n  <ti:title xml:lang=\"lat\">Titulus</ti:title>\n";
  for (std::string v : versions) {
    const bool translation = v.starts_with('~');
    if (translation) v.erase(0, 1);
    const std::size_t a = v.find(':'), b = v.find(':', a + 1);
    const std::string id = v.substr(0, a), lang = v.substr(a + 1, b - a - 1),
                      label = v.substr(b + 1);
    const std::string kind = translation ? "translation" : "edition";
    xml += "  <ti:" + kind + " urn=\"" + urn + "." + id + "\" xml:lang=\"" + lang +
           "\"><ti:label xml:lang=\"" + lang + "\">" + label +
           "</ti:label><ti:description xml:lang=\"eng\">About " + id +
           "</ti:description></ti:" + kind + ">\n";
    WriteText(corpus / "data" / group / work / (group + "." + work + "." + id + ".xml"),
              "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><publicationStmt>"
              "<availability><licence target=\"https://creativecommons.org/licenses/by-sa/4.0/\">"
              "CC BY-SA</licence></availability></publicationStmt></fileDesc></teiHeader>"
              "<text/></TEI>\n");
  }
  WriteText(corpus / "data" / group / work / "__cts__.xml", xml + "</ti:work>\n");
}

namespace {

std::string Label(const TdomElement* element) {
  return WideToUTF8(VekFirstLabel(element->firstElementChildNamed(u"labels")));
}

}  // namespace

std::string Tabs(const fs::path& profile, const std::u16string& urn) {
  TVekMappingRepository repository;
  const TVekProfileCatalogFiles files = VekProfileCatalogFiles(profile.string());
  const std::vector<std::string> unloadable = VekLoadProfileCatalogs(repository, files);
  if (!unloadable.empty()) return "cannot load " + unloadable.front();
  const std::string texts =
      FilenameToFileUri((profile / "texts").string(), fuPlainDriveLetters) + "/";
  std::string out;
  const auto packet = repository.Evaluate(std::vector<std::u16string>{urn});
  for (TdomElement* m = packet->MappingList()->firstElementChildNamed(u"mapping"); m;
       m = m->nextElementSiblingNamed(u"mapping")) {
    out += Label(m) + "\n";
    TdomElement* displays = m->firstElementChildNamed(u"displayList");
    for (TdomElement* d = displays->firstElementChildNamed(u"display"); d;
         d = d->nextElementSiblingNamed(u"display")) {
      ((out += "  ") += Label(d)) += "\n";
      TdomElement* resources = d->firstElementChildNamed(u"resourceList");
      for (TdomElement* r = resources->firstElementChildNamed(u"resource"); r;
           r = r->nextElementSiblingNamed(u"resource")) {
        std::string href = WideToUTF8(r->getAttribute(u"href"));
        if (href.starts_with(texts)) href.erase(0, texts.size());
        ((((out += "    ") += Label(r)) += " ") += href) += "\n";
      }
    }
  }
  return out;
}

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file())
      files[fs::relative(it->path(), folder).string()] = ReadText(it->path());
  return files;
}
