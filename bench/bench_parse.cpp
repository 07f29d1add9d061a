// Parse and serialize throughput over generated documents, with libxml2,
// pugixml and expat parsing the same bytes as peers. After the runs the
// program prints our parse throughput as a ratio to each peer's. Run with
// GLIBC_TUNABLES=glibc.malloc.hugetlb=1 for the ratios where page faults are
// cheap on both sides (the heap then asks for huge pages as our arena does).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "base/stream.h"
#include "bench/resident_peak.h"
#include "bench/tei_files.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/node_arena.h"
#include "xml/io/dtd/standard_read.h"
#include "xml/io/parser/document_reader.h"
#include "xml/io/parser/dom_to_xml_parser.h"
#include "xml/io/parser/wellformedness_handler.h"
#include "xml/io/parser/xml_to_dom_parser.h"
#include "xml/io/sources/input_source.h"

#ifdef VEK_HAVE_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif
#ifdef VEK_HAVE_EXPAT
#include <expat.h>
#endif
#ifdef VEK_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

constexpr std::size_t kTargetSize = 20u << 20;

// A structure document: nested items with several attributes each, notes
// with Greek and German text, character and entity references, and every
// so often a branch that goes 200 levels deep.
std::string MakeStructureDocument() {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<structure version=\"1.0\">\n";
  s.reserve(kTargetSize + 4096);
  unsigned n = 0;
  while (s.size() < kTargetSize) {
    int depth = (n % 50 == 0) ? 200 : 3 + n % 6;
    for (int d = 0; d < depth; ++d) {
      s += "<item id=\"i" + std::to_string(n) + "-" + std::to_string(d) +
           "\" type=\"chapter\" lang=\"grc\" n=\"" + std::to_string(d) +
           "\" urn=\"urn:cts:greekLit:tlg0012.tlg001:" + std::to_string(n) + "\">";
      s += "<caption>\xCE\x9C\xE1\xBF\x86\xCE\xBD\xCE\xB9\xCE\xBD \xE1\xBC\x84\xCE\xB5\xCE\xB9"
           "\xCE\xB4\xCE\xB5 &#x3B8;&#x3B5;\xCE\xAC &amp; Stra\xC3\x9F"
           "e &#252;ber &lt;B&gt;"
           "</caption>";
    }
    s += "<note xml:lang=\"de\">Gr\xC3\xBC\xC3\x9F"
         "e aus K\xC3\xB6ln, caf\xC3\xA9 &#8364; 5</note>";
    for (int d = 0; d < depth; ++d) s += "</item>\n";
    ++n;
  }
  s += "</structure>\n";
  return s;
}

// A flat document: one root with many small records.
std::string MakeFlatDocument() {
  std::string s = "<?xml version=\"1.0\"?>\n<records>\n";
  s.reserve(kTargetSize + 4096);
  unsigned n = 0;
  while (s.size() < kTargetSize) {
    s += "<r k=\"" + std::to_string(n) + "\" v=\"value\">text " + std::to_string(n) + "</r>\n";
    ++n;
  }
  s += "</records>\n";
  return s;
}

const std::string& Document(int which) {
  static const std::string structure = MakeStructureDocument();
  static const std::string flat = MakeFlatDocument();
  return which == 0 ? structure : flat;
}

void SetLabel(benchmark::State& state) {
  state.SetLabel(state.range(0) == 0 ? "structure" : "flat");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Document(static_cast<int>(state.range(0))).size()));
}

void BM_ParseToDom(benchmark::State& state) {
  const std::string& text = Document(static_cast<int>(state.range(0)));
  TDomImplementation impl;
  TXmlToDomParser parser;
  parser.SetDOMImpl(&impl);
  parser.SetBufferSize(65536);
  for (auto _ : state) {
    TdomDocument* doc = parser.StringToDocument(text);
    benchmark::DoNotOptimize(doc);
    state.PauseTiming();
    impl.freeDocument(doc);
    state.ResumeTiming();
  }
  SetLabel(state);
}
BENCHMARK(BM_ParseToDom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reader and the well-formedness test without building a tree: the
// share of the parse that is ours rather than the object model's.
void BM_ReadEvents(benchmark::State& state) {
  const std::string& text = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TXmlStandardDocReader reader;
    TXmlWFTestContentHandler test;
    reader.SetPrefixMapping(false);
    reader.SetNextHandler(&test);
    TStringStream stream(text);
    TXmlInputSource source(&stream, u"", u"", 65536, 1);
    bool ok = reader.ParseDocument(&source);
    benchmark::DoNotOptimize(ok);
  }
  SetLabel(state);
}
BENCHMARK(BM_ReadEvents)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Serialize(benchmark::State& state) {
  const std::string& text = Document(static_cast<int>(state.range(0)));
  TDomImplementation impl;
  TXmlToDomParser parser;
  parser.SetDOMImpl(&impl);
  TdomDocument* doc = parser.StringToDocument(text);
  TDomToXmlParser writer;
  writer.SetDOMImpl(&impl);
  writer.SetBufferSize(65536);
  std::string out;
  for (auto _ : state) {
    writer.DomToString(doc, u"UTF-8", out);
    benchmark::DoNotOptimize(out.data());
  }
  SetLabel(state);
}
BENCHMARK(BM_Serialize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Many mid-size files, each read on its own as the importer reads them:
// state.range(0) picks the sample's TEI files (0) or the generated set of
// their shape (1), state.range(1) the plain (0) or the namespace-aware (1)
// well-formed read.
void BM_ManyFiles(benchmark::State& state) {
  const std::vector<std::string>& files = tei_files::Set(static_cast<int>(state.range(0)));
  if (files.empty()) {
    state.SkipWithError("no sample folder (VEK_TEI_SAMPLE)");
    return;
  }
  const bool namespaces = state.range(1) != 0;
  for (auto _ : state) {
    for (const std::string& file : files) {
      TDomImplementation impl;
      TdomReadResult read = namespaces ? domNamespaceReadBytes(impl, file, u"file:///bench.xml")
                                       : domWellFormedReadBytes(impl, file, u"file:///bench.xml");
      benchmark::DoNotOptimize(read.Document.get());
    }
  }
  state.SetLabel(std::string(tei_files::SetName(static_cast<int>(state.range(0)))) +
                 (namespaces ? " ns" : " wf"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * tei_files::Bytes(files));
}
BENCHMARK(BM_ManyFiles)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

using resident::PeakPerByte;

// 5,000,000 references to a predefined entity in one text through the
// well-formedness check (what vekxml wf reads with) and through the read
// that keeps each reference a node: peak bytes per input byte.
void BM_WellFormedReferencesPeak(benchmark::State& state) {
  static const std::string text = [] {
    std::string s = "<p>";
    s.reserve(25000016);
    for (int i = 0; i < 5000000; ++i) s += "&amp;";
    return s + "</p>";
  }();
  double check = 0, read = 0;
  for (auto _ : state) {
    check = PeakPerByte(text, [](const std::string& t) {
      TDomImplementation impl;
      benchmark::DoNotOptimize(domWellFormedCheckBytes(impl, t, u"").Ok());
    });
    read = PeakPerByte(text, [](const std::string& t) {
      TDomImplementation impl;
      benchmark::DoNotOptimize(domWellFormedReadBytes(impl, t, u"").Ok());
    });
  }
  state.counters["check_peak_per_byte"] = check;
  state.counters["read_peak_per_byte"] = read;
}
BENCHMARK(BM_WellFormedReferencesPeak)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef VEK_HAVE_LIBXML2
// libxml2's tree of each file, freed before the next, as xmllint --noout.
void BM_Libxml2ManyFiles(benchmark::State& state) {
  const std::vector<std::string>& files = tei_files::Set(static_cast<int>(state.range(0)));
  if (files.empty()) {
    state.SkipWithError("no sample folder (VEK_TEI_SAMPLE)");
    return;
  }
  for (auto _ : state) {
    for (const std::string& file : files) {
      xmlDocPtr doc = xmlReadMemory(file.data(), static_cast<int>(file.size()), "bench.xml",
                                    nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
      benchmark::DoNotOptimize(doc);
      xmlFreeDoc(doc);
    }
  }
  state.SetLabel(tei_files::SetName(static_cast<int>(state.range(0))));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * tei_files::Bytes(files));
}
BENCHMARK(BM_Libxml2ManyFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Libxml2Tree(benchmark::State& state) {
  const std::string& text = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "bench.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_HUGE);
    benchmark::DoNotOptimize(doc);
    state.PauseTiming();
    xmlFreeDoc(doc);
    state.ResumeTiming();
  }
  SetLabel(state);
}
BENCHMARK(BM_Libxml2Tree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

#ifdef VEK_HAVE_PUGIXML
// pugixml's tree of the same bytes, its references expanded and its
// white-space texts kept as ours are. It keeps UTF-8 and parses a copy of
// the bytes in place; the copy is part of its time, as our decoding is of
// ours.
void BM_PugixmlTree(benchmark::State& state) {
  const std::string& text = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result) {
      state.SkipWithError(result.description());
      break;
    }
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  SetLabel(state);
}
BENCHMARK(BM_PugixmlTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

#ifdef VEK_HAVE_EXPAT
void XMLCALL ExpatStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL ExpatEnd(void*, const XML_Char*) {}
void XMLCALL ExpatText(void*, const XML_Char*, int) {}

void BM_ExpatEvents(benchmark::State& state) {
  const std::string& text = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    XML_Parser p = XML_ParserCreate(nullptr);
    XML_SetElementHandler(p, ExpatStart, ExpatEnd);
    XML_SetCharacterDataHandler(p, ExpatText);
    int ok = XML_Parse(p, text.data(), static_cast<int>(text.size()), 1);
    benchmark::DoNotOptimize(ok);
    XML_ParserFree(p);
  }
  SetLabel(state);
}
BENCHMARK(BM_ExpatEvents)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

// Remembers bytes per second by benchmark and document, for the ratios.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions only the median speaks for a benchmark.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      auto it = run.counters.find("bytes_per_second");
      if (it == run.counters.end()) continue;
      std::string name = run.run_name.function_name;
      FRates[name + "/" + run.report_label] = it->second.value;
    }
  }
  void PrintRatios() const {
    for (const char* doc : {"structure", "flat"}) {
      double ours = Rate("BM_ParseToDom", doc);
      if (ours <= 0) continue;
      std::printf("parse to DOM, %s: %.1f MB/s", doc, ours / 1e6);
      if (double lx = Rate("BM_Libxml2Tree", doc); lx > 0) {
        std::printf("; ratio to libxml2 tree %.2f", ours / lx);
      }
      // Time over pugixml's (the aim is at most 2 with cheap page faults).
      if (double pg = Rate("BM_PugixmlTree", doc); pg > 0) {
        const char* tunables = std::getenv("GLIBC_TUNABLES");
        const bool huge = tunables && std::strstr(tunables, "glibc.malloc.hugetlb=") &&
                          !std::strstr(tunables, "glibc.malloc.hugetlb=0");
        std::printf("; time ratio to pugixml tree %.2f (%s)", pg / ours,
                    huge ? "huge pages" : "without GLIBC_TUNABLES=glibc.malloc.hugetlb=1");
      }
      if (double ex = Rate("BM_ExpatEvents", doc); ex > 0) {
        std::printf("; ratio to expat events %.2f", ours / ex);
      }
      std::printf("\n");
    }
    // Our time over libxml2's (below 1 is faster), files freed as read.
    for (int set = 0; set < 2; ++set) {
      const char* name = tei_files::SetName(set);
      const double lx = Rate("BM_Libxml2ManyFiles", name);
      if (lx <= 0) continue;
      for (const char* mode : {"wf", "ns"}) {
        const double ours = Rate("BM_ManyFiles", (std::string(name) + " " + mode).c_str());
        if (ours > 0)
          std::printf("many files, %s, %s read: %.1f MB/s; time ratio to libxml2 tree %.2f\n", name,
                      mode, ours / 1e6, lx / ours);
      }
    }
  }

 private:
  double Rate(const std::string& function, const char* doc) const {
    auto it = FRates.find(function + "/" + doc);
    return it == FRates.end() ? 0 : it->second;
  }
  std::map<std::string, double> FRates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
