// ImportCtsRepository over generated repositories of 25 to 400 works, each a
// Latin edition cited by book, chapter and section and an English
// translation cited by book and chapter (the layout of
// bench/make_cts_repository.py), into a new profile each time. Items
// processed are works, bytes the TEI files read; the fitted complexity
// shows whether the time stays linear in the number of works.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "importer/repository_importer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBooks = 2, kChapters = 10, kSections = 5;
constexpr const char* kCts = "http://chs.harvard.edu/xmlns/cts";

std::uint64_t Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  return text.size();
}

std::string Tei(int levels, const std::string& lang) {
  std::string patterns;
  const char* names[] = {"book", "chapter", "section"};
  for (int depth = levels; depth >= 1; --depth) {
    std::string steps, match;
    for (int k = 1; k <= depth; ++k) {
      steps += "/tei:div[@n='$" + std::to_string(k) + "']";
      match += k > 1 ? ".(\\w+)" : "(\\w+)";
    }
    patterns += std::string("<cRefPattern n=\"") + names[depth - 1] + "\" matchPattern=\"" + match +
                "\" replacementPattern=\"#xpath(/tei:TEI/tei:text/tei:body/tei:div" + steps +
                ")\"/>";
  }
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"
      "<teiHeader><fileDesc><publicationStmt><availability><licence target=\"https://"
      "creativecommons.org/licenses/by-sa/4.0/\">CC BY-SA 4.0</licence></availability>"
      "</publicationStmt></fileDesc><encodingDesc><refsDecl n=\"CTS\">" +
      patterns + "</refsDecl></encodingDesc></teiHeader><text xml:lang=\"" + lang +
      "\"><body><div type=\"edition\">\n";
  const std::string prose =
      "<p>gallia est omnis divisa in partes tres quarum unam incolunt belgae aliam aquitani "
      "tertiam qui ipsorum <hi rend=\"italic\">lingua</hi> celtae nostra galli appellantur</p>";
  for (int b = 1; b <= kBooks; ++b) {
    text += "<div n=\"" + std::to_string(b) + "\"><head>Liber " + std::to_string(b) + "</head>\n";
    for (int c = 1; c <= kChapters; ++c) {
      text += "<div n=\"" + std::to_string(c) + "\">";
      for (int s = 1; s <= kSections; ++s)
        text += levels == 3 ? "<div n=\"" + std::to_string(s) + "\">" + prose + "</div>\n" : prose;
      text += "</div>\n";
    }
    text += "</div>\n";
  }
  return text + "</div></body></text></TEI>\n";
}

// A repository of works, written once per size; answers the TEI bytes.
std::uint64_t Repository(const fs::path& root, int works) {
  const std::string edition = Tei(3, "lat"), translation = Tei(2, "eng");
  std::uint64_t bytes = 0;
  for (int i = 0; i < works; ++i) {
    const std::string group = "tg" + std::to_string(i / 10), work = "w" + std::to_string(i);
    const std::string urn = "urn:cts:latinLit:" + group + "." + work;
    const fs::path folder = root / "data" / group / work;
    Write(root / "data" / group / "__cts__.xml",
          std::string("<ti:textgroup xmlns:ti=\"") + kCts + "\" urn=\"urn:cts:latinLit:" + group +
              "\"><ti:groupname xml:lang=\"eng\">Author</ti:groupname></ti:textgroup>\n");
    Write(folder / "__cts__.xml",
          std::string("<ti:work xmlns:ti=\"") + kCts + "\" urn=\"" + urn +
              "\"><ti:title xml:lang=\"eng\">Work</ti:title><ti:edition urn=\"" + urn +
              ".lat1\" xml:lang=\"lat\"><ti:label xml:lang=\"lat\">Opus</ti:label></ti:edition>"
              "<ti:translation urn=\"" +
              urn +
              ".eng1\" xml:lang=\"eng\"><ti:label xml:lang=\"eng\">Work</ti:label>"
              "</ti:translation></ti:work>\n");
    bytes += Write(folder / (group + "." + work + ".lat1.xml"), edition);
    bytes += Write(folder / (group + "." + work + ".eng1.xml"), translation);
  }
  return bytes;
}

void BM_ImportRepository(benchmark::State& state) {
  const int works = static_cast<int>(state.range(0));
  const fs::path root = fs::temp_directory_path() / ("bench_import_" + std::to_string(works));
  fs::remove_all(root);
  const std::uint64_t bytes = Repository(root / "corpus", works);
  TCtsImportOptions options;
  options.CorpusDir = root / "corpus";
  options.ProfileDir = root / "profile";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(options.ProfileDir);
    state.ResumeTiming();
    const TCtsImportResult result = ImportCtsRepository(options);
    if (result.Imported.size() != static_cast<std::size_t>(works))
      throw std::runtime_error("the generated repository did not import whole");
  }
  state.SetItemsProcessed(state.iterations() * works);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetComplexityN(works);
  fs::remove_all(root);
}
BENCHMARK(BM_ImportRepository)
    ->RangeMultiplier(2)
    ->Range(25, 400)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
