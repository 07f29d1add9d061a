// The standard read of a large structure-like document with an internal
// DTD, step by step and whole, and libxml2's validating parse of the same
// bytes as the peer to beat.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "base/stream.h"
#include "bench/resident_peak.h"
#include "bench/tei_files.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/node_arena.h"
#include "xml/io/dtd/dtd_to_as_parser.h"
#include "xml/io/dtd/valid_document_reader.h"
#include "xml/io/parser/dom_builder.h"
#include "xml/io/parser/dom_reader.h"
#include "xml/io/parser/xml_to_dom_parser.h"
#include "xml/schema/as_model.h"

#ifdef VEK_HAVE_LIBXML2
#include <libxml/parser.h>
#endif

namespace {

const char* kSubset = R"(<!DOCTYPE vek:structureTable [
<!ELEMENT vek:structureTable (vek:head, vek:body)>
<!ELEMENT vek:head (vek:fileDesc)>
<!ELEMENT vek:fileDesc (vek:titleStmt)>
<!ELEMENT vek:titleStmt (vek:title*, vek:author?)>
<!ELEMENT vek:title (#PCDATA)>
<!ELEMENT vek:author (#PCDATA)>
<!ELEMENT vek:body (vek:list)*>
<!ELEMENT vek:list (vek:item)*>
<!ELEMENT vek:item (vek:caption, vek:comment, vek:resourceMap?, vek:list?)>
<!ELEMENT vek:caption (#PCDATA)>
<!ELEMENT vek:comment (vek:p)*>
<!ELEMENT vek:p (#PCDATA)>
<!ELEMENT vek:resourceMap (vek:resource)*>
<!ELEMENT vek:resource EMPTY>
<!ATTLIST vek:structureTable
  vek:version CDATA #FIXED "1.0.0"
  xmlns:vek CDATA #FIXED "http://www.vek-workbench.org/vek/test-001"
  xmlns:xlink CDATA #FIXED "http://www.w3.org/1999/xlink">
<!ATTLIST vek:title xml:lang CDATA #IMPLIED>
<!ATTLIST vek:p xml:lang CDATA #IMPLIED>
<!ATTLIST vek:list vek:type (seq) #FIXED "seq">
<!ATTLIST vek:resource xlink:href CDATA #REQUIRED>
]>
)";

// A three-level tree of items, each with a caption, a note and two
// resources: top items of 40 items of 10 items each, about 150 KB a top item.
std::string BuildDocument(int topItems) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += kSubset;
  s += "<vek:structureTable xmlns:vek=\"http://www.vek-workbench.org/vek/test-001\" "
       "xmlns:xlink=\"http://www.w3.org/1999/xlink\" vek:version=\"1.0.0\">\n"
       "<vek:head><vek:fileDesc><vek:titleStmt><vek:title xml:lang=\"en\">Corpus</vek:title>"
       "</vek:titleStmt></vek:fileDesc></vek:head>\n<vek:body><vek:list vek:type=\"seq\">\n";
  int n = 0;
  auto item = [&](std::string& out, bool open) {
    ++n;
    out += "<vek:item><vek:caption>Item " + std::to_string(n) +
           " &amp; more</vek:caption><vek:comment><vek:p xml:lang=\"en\">A note on item " +
           std::to_string(n) +
           " with some text.</vek:p></vek:comment><vek:resourceMap>"
           "<vek:resource xlink:href=\"urn:vek:a:" +
           std::to_string(n) + "\"/><vek:resource xlink:href=\"urn:vek:b:" + std::to_string(n) +
           "\"/></vek:resourceMap>";
    if (!open) out += "</vek:item>\n";
  };
  for (int i = 0; i < topItems; ++i) {
    item(s, true);
    s += "<vek:list vek:type=\"seq\">";
    for (int j = 0; j < 40; ++j) {
      item(s, true);
      s += "<vek:list vek:type=\"seq\">";
      for (int k = 0; k < 10; ++k) item(s, false);
      s += "</vek:list></vek:item>\n";
    }
    s += "</vek:list></vek:item>\n";
  }
  s += "</vek:list></vek:body></vek:structureTable>\n";
  return s;
}

// About 6 MB.
const std::string& Document() {
  static const std::string text = BuildDocument(40);
  return text;
}

// About megabytes MB, made once per size.
const std::string& SizedDocument(int megabytes) {
  static std::map<int, std::string> texts;
  std::string& text = texts[megabytes];
  if (text.empty()) {
    const double perTop = static_cast<double>(Document().size()) / 40;
    text = BuildDocument(static_cast<int>(megabytes * 1e6 / perTop + 0.5));
  }
  return text;
}

TdomDocument* Parse(TDomImplementation& impl) {
  TXmlToDomParser parser;
  parser.SetDOMImpl(&impl);
  return parser.StringToDocument(Document());
}

void VekWholeRead(const std::string& text = Document()) {
  TDomImplementation impl;
  TByteViewStream stream(text);
  TdomDocument* document = domReadValidDocument(impl, stream, u"bench.xml");
  if (!document) throw Exception("benchmark document is not valid");
}

void BM_VekWholeRead(benchmark::State& state) {
  for (auto _ : state) VekWholeRead();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_VekWholeRead)->Unit(benchmark::kMillisecond);

// The steps one by one, to see where the time goes.
void BM_VekParse(benchmark::State& state) {
  for (auto _ : state) {
    TDomImplementation impl;
    benchmark::DoNotOptimize(Parse(impl));
  }
}
BENCHMARK(BM_VekParse)->Unit(benchmark::kMillisecond);

void BM_VekPrepareAndValidate(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TDomImplementation impl;
    TdomDocument* document = Parse(impl);
    state.ResumeTiming();
    if (!document->prepareSchema() || !document->validateDocument(rmExpand))
      state.SkipWithError("not valid");
  }
}
BENCHMARK(BM_VekPrepareAndValidate)->Unit(benchmark::kMillisecond);

// An element declaration nested state.range(0) groups deep: reading it
// into the schema model and compiling its matcher should grow linearly.
void BM_VekDeepContentModel(benchmark::State& state) {
  const auto depth = static_cast<size_t>(state.range(0));
  std::u16string subset =
      u"<!ELEMENT a " + std::u16string(depth, u'(') + u"a" + std::u16string(depth, u')') + u"?>";
  for (auto _ : state) {
    TDomImplementation impl;
    TdomASModel* model = impl.createASModel();
    TDtdToASParser parser;
    parser.SetDOMImpl(&impl);
    parser.IntWideStringToAS(subset, u"", u"", model);
    benchmark::DoNotOptimize(model->findElementDecl(u"a")->matcher().deterministic());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_VekDeepContentModel)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A repeated choice of state.range(0) names: each name may follow each
// other, which the compiled matcher must hold without a table of n * n.
void BM_VekWideChoiceModel(benchmark::State& state) {
  std::u16string choice;
  for (int64_t i = 0; i < state.range(0); ++i) {
    if (i) choice += u'|';
    choice += u'n';
    for (char c : std::to_string(i)) choice += static_cast<char16_t>(c);
  }
  std::u16string subset = u"<!ELEMENT a (" + choice + u")*>";
  for (auto _ : state) {
    TDomImplementation impl;
    TdomASModel* model = impl.createASModel();
    TDtdToASParser parser;
    parser.SetDOMImpl(&impl);
    parser.IntWideStringToAS(subset, u"", u"", model);
    benchmark::DoNotOptimize(model->findElementDecl(u"a")->matcher().deterministic());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_VekWideChoiceModel)
    ->RangeMultiplier(4)
    ->Range(1 << 8, 1 << 14)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_VekRebuildWithNamespaces(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TDomImplementation impl;
    TdomDocument* document = Parse(impl);
    TdomDocument* target = impl.createDocument(u"dummy", nullptr);
    target->freeAllNodes();
    state.ResumeTiming();
    TXmlStandardDomReader reader;
    TXmlDocBuilder builder;
    reader.SetDOMImpl(&impl);
    reader.SetNextHandler(&builder);
    builder.SetBuildNamespaceTree(true);
    builder.SetReferenceNode(target);
    reader.Parse(document);
  }
}
BENCHMARK(BM_VekRebuildWithNamespaces)->Unit(benchmark::kMillisecond);

using resident::PeakPerByte;

// A paragraph of 500,000 predefined references beside the same paragraph of
// plain characters: the references should cost no more than twice.
std::string Paragraph(const std::string& unit) {
  std::string s = "<?xml version=\"1.0\"?>\n<!DOCTYPE p [<!ELEMENT p (#PCDATA)>]>\n<p>";
  s.reserve(s.size() + unit.size() * 500000 + 8);
  for (int i = 0; i < 500000; ++i) s += unit;
  return s + "</p>\n";
}

void BM_VekReferenceParagraph(benchmark::State& state) {
  static const std::string references = Paragraph("&amp;");
  static const std::string plain = Paragraph("a");
  double refPeak = 0, plainPeak = 0;
  for (auto _ : state) {
    refPeak = PeakPerByte(references, [](const std::string& t) { VekWholeRead(t); }) *
              static_cast<double>(references.size());
    plainPeak = PeakPerByte(plain, [](const std::string& t) { VekWholeRead(t); }) *
                static_cast<double>(plain.size());
  }
  state.counters["references_peak_MB"] = refPeak / 1e6;
  state.counters["plain_peak_MB"] = plainPeak / 1e6;
  state.counters["peak_ratio"] = refPeak / plainPeak;
}
BENCHMARK(BM_VekReferenceParagraph)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef VEK_HAVE_LIBXML2
void Libxml2ValidatingParse(const std::string& text = Document()) {
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "bench.xml", nullptr,
                                XML_PARSE_DTDVALID | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) throw Exception("libxml2 could not parse the benchmark document");
  xmlFreeDoc(doc);
}

void BM_Libxml2ValidatingParse(benchmark::State& state) {
  for (auto _ : state) Libxml2ValidatingParse();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_Libxml2ValidatingParse)->Unit(benchmark::kMillisecond);

// Milliseconds of one read. Before it, untimed, the heap merges the blocks
// earlier reads have freed (malloc_trim): otherwise the first large
// allocation of a read merges them, and each reader would pay for what the
// other freed before it.
template <class Read>
double TimedRead(const std::string& text, Read read) {
  using Clock = std::chrono::steady_clock;
  malloc_trim(0);
  const auto start = Clock::now();
  read(text);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Both reads in turn on a document of state.range(0) MB (0: the 6 MB one),
// after one untimed read of each, the one that goes first alternating;
// "ratio" is our time over libxml2's (below 1 is faster), the peaks are heap
// resident bytes per input byte.
void BM_RatioWholeReadToLibxml2(benchmark::State& state) {
  const std::string& text =
      state.range(0) ? SizedDocument(static_cast<int>(state.range(0))) : Document();
  auto ours = [](const std::string& t) { VekWholeRead(t); };
  auto theirs = [](const std::string& t) { Libxml2ValidatingParse(t); };
  TimedRead(text, ours);
  TimedRead(text, theirs);
  double vek = 0;
  double peer = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      vek += TimedRead(text, ours);
      peer += TimedRead(text, theirs);
    } else {
      peer += TimedRead(text, theirs);
      vek += TimedRead(text, ours);
    }
    oursFirst = !oursFirst;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["vek_ms"] = vek / n;
  state.counters["libxml2_ms"] = peer / n;
  state.counters["ratio"] = vek / peer;
  state.counters["vek_peak_per_byte"] = PeakPerByte(text, ours);
  state.counters["libxml2_peak_per_byte"] = PeakPerByte(text, theirs);
}
// Many mid-size TEI files (the sample's, 0, or the generated set of their
// shape, 1) through the standard read and through libxml2's validating
// parse, in turn as the whole-document ratio does; files without a document
// type are read to the end all the same, as a batch `valid` reads them.
void BM_RatioManyFilesToLibxml2(benchmark::State& state) {
  const std::vector<std::string>& files = tei_files::Set(static_cast<int>(state.range(0)));
  if (files.empty()) {
    state.SkipWithError("no sample folder (VEK_TEI_SAMPLE)");
    return;
  }
  auto ours = [&files](const std::string&) {
    for (const std::string& file : files) {
      TDomImplementation impl;
      TByteViewStream stream(file);
      if (TdomDocument* document = domReadValidDocument(impl, stream, u"bench.xml"))
        benchmark::DoNotOptimize(document);
    }
  };
  auto theirs = [&files](const std::string&) {
    for (const std::string& file : files) {
      xmlDocPtr doc = xmlReadMemory(
          file.data(), static_cast<int>(file.size()), "bench.xml", nullptr,
          XML_PARSE_DTDVALID | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET);
      xmlFreeDoc(doc);
    }
  };
  const std::string none;
  TimedRead(none, ours);
  TimedRead(none, theirs);
  double vek = 0;
  double peer = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      vek += TimedRead(none, ours);
      peer += TimedRead(none, theirs);
    } else {
      peer += TimedRead(none, theirs);
      vek += TimedRead(none, ours);
    }
    oursFirst = !oursFirst;
  }
  const double n = static_cast<double>(state.iterations());
  state.SetLabel(tei_files::SetName(static_cast<int>(state.range(0))));
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["MB"] = static_cast<double>(tei_files::Bytes(files)) / 1e6;
  state.counters["vek_ms"] = vek / n;
  state.counters["libxml2_ms"] = peer / n;
  state.counters["ratio"] = vek / peer;
}
BENCHMARK(BM_RatioManyFilesToLibxml2)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

BENCHMARK(BM_RatioWholeReadToLibxml2)
    ->Arg(0)
    ->Arg(20)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
#endif

}  // namespace

// With --write=FILE [--megabytes=N], writes the benchmark document of N MB
// (the 6 MB one without) to FILE for whole-process comparisons and stops.
int main(int argc, char** argv) {
  std::string writeTo;
  int megabytes = 0;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.rfind("--write=", 0) == 0) writeTo = arg.substr(8);
    if (arg.rfind("--megabytes=", 0) == 0) megabytes = std::atoi(argv[i] + 12);
  }
  if (!writeTo.empty()) {
    std::ofstream out(writeTo, std::ios::binary);
    const std::string& text = megabytes ? SizedDocument(megabytes) : Document();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return out ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
