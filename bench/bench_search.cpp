// Find in structures over a large corpus: 20 open documents of 10,000 items
// each (100 books of 99 sections), every item with a Greek caption, a
// two-paragraph note and a CTS URN. The first query prepares the index; the
// benchmarks measure the queries after it (the bound is 50 ms a query) and
// an edit followed by a query, which must not rebuild the index.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/structure_document_generator.h"
#include "structure/model/structure_model.h"
#include "structure/search/structure_finder.h"
#include "unicode/text_fold.h"
#include "xml/core/namespaces.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"

namespace {

constexpr int kDocuments = 20;
constexpr int kBooks = 100;
constexpr int kSections = 99;

// Words of three syllables out of 32, accented as Greek is: some 32,000
// words, so that a word stands in a few items of the corpus.
const char* const kSyllables[] = {"μῆ", "νιν", "ἄ",  "ει", "δε",  "θε",  "ὰ",   "πη",
                                  "λη", "ϊ",   "ά",  "χι", "λῆ",  "ος",  "οὐ",  "λο",
                                  "μέ", "νην", "μυ", "ρί", "ἀ",   "χαι", "οῖς", "ἄλ",
                                  "γε", "ἔ",   "θη", "κε", "πολ", "λὰς", "ψυ",  "χὰς"};

std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  return x ^ (x >> 16);
}

std::string Word(std::uint32_t seed) {
  const std::uint32_t h = Mix(seed);
  return std::string(kSyllables[h & 31]) + kSyllables[(h >> 5) & 31] + kSyllables[(h >> 10) & 31];
}

std::string Words(std::uint32_t seed, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += ' ';
    text += Word(seed * 16 + static_cast<std::uint32_t>(i));
  }
  return text;
}

std::string DocumentText(int d, int books = kBooks) {
  std::string text = StructureDocumentOpening();
  const std::string work = "urn:cts:greekLit:tlg" + std::to_string(1000 + d) + ".tlg001:";
  for (int b = 1; b <= books; ++b) {
    text += "<vek:item><vek:caption>Βιβλίον " + std::to_string(b) + "</vek:caption><vek:comment/>";
    text += "<vek:resourceMap><vek:resource xlink:href=\"" + work + std::to_string(b) +
            "\"/></vek:resourceMap><vek:list>\n";
    for (int s = 1; s <= kSections; ++s) {
      const auto seed = static_cast<std::uint32_t>(d * 10007 + b * 101 + s);
      const std::string from = std::to_string(b) + "." + std::to_string(s * 10 - 9);
      const std::string to = std::to_string(b) + "." + std::to_string(s * 10);
      text += "<vek:item><vek:caption>" + Words(seed, 4) + "</vek:caption><vek:comment>";
      text += "<vek:p xml:lang=\"grc\">" + Words(seed + 3, 12) + "</vek:p>";
      text += "<vek:p xml:lang=\"en\">Section " + std::to_string(s) + " of book " +
              std::to_string(b) + ", with the commentary on its lines.</vek:p></vek:comment>";
      text += "<vek:resourceMap><vek:resource xlink:href=\"" + work + from + "-" + to +
              "\"/></vek:resourceMap></vek:item>\n";
    }
    text += "</vek:list></vek:item>\n";
  }
  return text + kStructureDocumentClosing;
}

// The corpus, built once for all benchmarks.
struct TCorpus {
  std::vector<std::unique_ptr<TVekStructureModel>> Models;
  TVekStructureFinder Finder;

  TCorpus() {
    for (int d = 0; d < kDocuments; ++d) {
      Models.push_back(std::make_unique<TVekStructureModel>());
      LoadStructure(*Models.back(), DocumentText(d));
    }
    std::vector<TVekStructureModel*> models;
    for (auto& m : Models) models.push_back(m.get());
    Finder.SetModels(models);
    Finder.SetQuery(TVekSearchQuery(smText, u"μηνιν"));  // the first query prepares every item
  }
  ~TCorpus() { Finder.SetModels({}); }
};

TCorpus& Corpus() {
  static TCorpus corpus;
  return corpus;
}

void BM_FindWordWithoutAccents(benchmark::State& state) {
  TCorpus& corpus = Corpus();
  // A word of the corpus typed without accents, two of them, a common
  // English word, and a text found nowhere.
  const std::u16string word = VekFoldText(u"μῆνινἄ");
  const std::u16string queries[] = {word, word + u" " + VekFoldText(u"ψυχὰςλῆ"), u"lines",
                                    u"nowhere at all"};
  const TVekSearchQuery query(smText, queries[state.range(0)]);
  for (auto _ : state) {
    corpus.Finder.SetQuery(query);
    benchmark::DoNotOptimize(corpus.Finder.Count());
  }
  state.counters["matches"] = corpus.Finder.Count();
  state.counters["items"] = static_cast<double>(kDocuments) * kBooks * (kSections + 1);
}
BENCHMARK(BM_FindWordWithoutAccents)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_ItemsCitingAPassage(benchmark::State& state) {
  TCorpus& corpus = Corpus();
  const TVekSearchQuery query(smCites, u"urn:cts:greekLit:tlg1007.tlg001:42.305");
  for (auto _ : state) {
    corpus.Finder.SetQuery(query);
    benchmark::DoNotOptimize(corpus.Finder.Count());
  }
  state.counters["matches"] = corpus.Finder.Count();
}
BENCHMARK(BM_ItemsCitingAPassage)->Unit(benchmark::kMillisecond);

// One caption edited through the model, then the query that follows it (the
// finder runs the query again on the edit): the index prepares one item.
void BM_EditThenFind(benchmark::State& state) {
  TCorpus& corpus = Corpus();
  corpus.Finder.SetQuery(TVekSearchQuery(smText, u"μηνιν"));
  TVekStructureModel& model = *corpus.Models[kDocuments / 2];
  TVekStructureItem* item = model.TopLevelItem(kBooks / 2)->Child(kSections / 2);
  TdomDocument* doc = model.InternalDocument();
  int round = 0;
  for (auto _ : state) {
    auto* copy = static_cast<TdomElement*>(item->Element()->cloneNode(true));
    TdomElement* caption = copy->firstElementChildNS(VEK_NAMESPACE, u"caption");
    caption->clearChildren();
    caption->appendChild(doc->createTextNode(round++ % 2 ? u"μῆνιν" : u"ψυχή"));
    model.ReplaceItemElement(item, copy);
    doc->freeTreeNode(copy);
    benchmark::DoNotOptimize(corpus.Finder.Count());
  }
  model.ClearHistory();
}
BENCHMARK(BM_EditThenFind)->Unit(benchmark::kMillisecond);

// One document of 1,000,000 items of the same kind (10,000 books), its
// index prepared: the queries after the first.
TVekStructureModel& MillionItems() {
  static TVekStructureModel* model = [] {
    auto* m = new TVekStructureModel();
    LoadStructure(*m, DocumentText(0, 10000));
    return m;
  }();
  return *model;
}

void BM_FindInAMillionItems(benchmark::State& state) {
  TVekStructureModel* model = &MillionItems();
  TVekStructureFinder finder;
  finder.SetModels({model});
  finder.SetQuery(TVekSearchQuery(smText, u"prepare"));
  const std::u16string word = VekFoldText(u"μῆνινἄ");
  const std::u16string queries[] = {word, u"lines", u"nowhere at all"};
  const TVekSearchQuery query(smText, queries[state.range(0)]);
  for (auto _ : state) {
    finder.SetQuery(query);
    benchmark::DoNotOptimize(finder.Count());
  }
  state.counters["matches"] = finder.Count();
  finder.SetModels({});
}
BENCHMARK(BM_FindInAMillionItems)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A caption edited in the middle of the million items, and the query the
// finder runs again on it.
void BM_EditThenFindInAMillionItems(benchmark::State& state) {
  TVekStructureModel& model = MillionItems();
  TVekStructureFinder finder;
  finder.SetModels({&model});
  finder.SetQuery(TVekSearchQuery(smText, u"μηνιν"));
  TVekStructureItem* item = model.TopLevelItem(5000)->Child(kSections / 2);
  TdomDocument* doc = model.InternalDocument();
  int round = 0;
  for (auto _ : state) {
    auto* copy = static_cast<TdomElement*>(item->Element()->cloneNode(true));
    TdomElement* caption = copy->firstElementChildNS(VEK_NAMESPACE, u"caption");
    caption->clearChildren();
    caption->appendChild(doc->createTextNode(round++ % 2 ? u"μῆνιν" : u"ψυχὴ πολλή"));
    model.ReplaceItemElement(item, copy);
    doc->freeTreeNode(copy);
    benchmark::DoNotOptimize(finder.Count());
  }
  model.ClearHistory();
  finder.SetModels({});
}
BENCHMARK(BM_EditThenFindInAMillionItems)->Unit(benchmark::kMillisecond);

// The first query, which prepares (folds and parses) every item: for
// comparison with the queries after it.
void BM_FirstQuery(benchmark::State& state) {
  TCorpus& corpus = Corpus();
  std::vector<TVekStructureModel*> models;
  for (auto& m : corpus.Models) models.push_back(m.get());
  for (auto _ : state) {
    TVekStructureFinder finder;
    finder.SetModels(models);
    finder.SetQuery(TVekSearchQuery(smText, u"μηνινα"));
    benchmark::DoNotOptimize(finder.Count());
    state.PauseTiming();
    finder.SetModels({});
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
