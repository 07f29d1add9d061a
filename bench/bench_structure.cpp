// Structure documents: reading one into the model (and showing it in the
// tree), writing it back, the memory an open document holds, and the item
// operations and focus changes, over generated documents of 10,000, 100,000
// and 1,000,000 items in 4 levels, to show what depends on the size. The
// ratios the structure tree is held to are printed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "bench/heap_counter.h"
#include "bench/structure_document_generator.h"
#include "structure/model/structure_model.h"
#include "structure/search/structure_finder.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"
#include "xml/io/parser/dom_to_xml_parser.h"

#ifdef VEK_BENCH_CORPUS
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>

#include "corpus/corpus_commands.h"
#endif

#ifdef VEK_BENCH_GUI
#include <QApplication>

#include "bench/bench_app.h"
#include "structure/views/structure_tree_view.h"
#include "structure/views/virtual_structure_tree.h"
#endif

namespace {

// Arg 0: 100,110 items (10, 10, 10, 99 per level); arg 1: 10,110 items;
// arg 2: 1,000,110 items.
const std::vector<int>& Fanouts(int which) {
  static const std::vector<int> large = {10, 10, 10, 99};
  static const std::vector<int> small = {10, 10, 10, 9};
  static const std::vector<int> huge = {10, 10, 100, 99};
  return which == 0 ? large : which == 1 ? small : huge;
}

const std::string& Text(int which) {
  static std::map<int, std::string> texts;
  auto it = texts.find(which);
  if (it == texts.end()) it = texts.emplace(which, GenerateStructureDocument(Fanouts(which))).first;
  return it->second;
}

void Label(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  state.SetLabel(std::to_string(StructureDocumentItems(Fanouts(which))) + " items, " +
                 std::to_string(Text(which).size() / (1024 * 1024)) + " MB");
}

// Results kept for the ratios, in seconds per iteration.
std::map<std::string, double> gSeconds;
std::map<std::string, double> gValues;

void Keep(const std::string& name, benchmark::State& state, double seconds) {
  gSeconds[name + "/" + std::to_string(state.range(0))] =
      seconds / static_cast<double>(state.iterations());
}

// The whole-document runs take seconds on a machine that may be busy with
// other work: their ratios compare the fastest iteration of each.
struct TBest {
  void Add(double seconds) { Seconds = Seconds < 0 ? seconds : std::min(Seconds, seconds); }
  double Seconds = -1;
};

void KeepBest(const std::string& name, benchmark::State& state, const TBest& best) {
  gSeconds[name + "/" + std::to_string(state.range(0))] = best.Seconds;
}

void BM_StandardRead(benchmark::State& state) {
  const std::string& text = Text(static_cast<int>(state.range(0)));
  TBest best;
  for (auto _ : state) {
    const TStopwatch watch;
    TDomImplementation impl;
    TdomReadResult read = domStandardReadBytes(impl, text, u"file:///bench.xml");
    if (!read.Ok()) state.SkipWithError("document not valid");
    read.Document.reset();
    best.Add(watch.Seconds());
  }
  KeepBest("read", state, best);
  Label(state);
}
BENCHMARK(BM_StandardRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StandardRead)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReadAndLoadModel(benchmark::State& state) {
  const std::string& text = Text(static_cast<int>(state.range(0)));
  TBest best;
  for (auto _ : state) {
    const TStopwatch watch;
    TVekStructureModel model;
    LoadStructure(model, text);
    benchmark::DoNotOptimize(model.FirstItem());
    best.Add(watch.Seconds());
  }
  KeepBest("load", state, best);
  Label(state);
}
BENCHMARK(BM_ReadAndLoadModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadAndLoadModel)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

// The model's own share of opening: the copy of an already read document.
void BM_LoadModelOnly(benchmark::State& state) {
  TDomImplementation impl;
  TdomReadResult read = ReadStructure(impl, Text(static_cast<int>(state.range(0))));
  TVekStructureModel model;
  for (auto _ : state) {
    model.LoadFromDocument(read.Document.get());
    benchmark::DoNotOptimize(model.FirstItem());
  }
  Label(state);
}
BENCHMARK(BM_LoadModelOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadModelOnly)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

// The model's share of opening a file: taking over a read document.
void BM_AdoptModelOnly(benchmark::State& state) {
  const std::string& text = Text(static_cast<int>(state.range(0)));
  TBest best;
  for (auto _ : state) {
    state.PauseTiming();
    auto impl = std::make_unique<TDomImplementation>();
    TdomDocumentHandle document = ReadStructure(*impl, text).Document;
    auto model = std::make_unique<TVekStructureModel>();
    state.ResumeTiming();
    const TStopwatch watch;
    model->AdoptDocument({std::move(impl), std::move(document)});
    benchmark::DoNotOptimize(model->FirstItem());
    best.Add(watch.Seconds());
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  KeepBest("adopt", state, best);
  Label(state);
}
BENCHMARK(BM_AdoptModelOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AdoptModelOnly)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

#ifdef VEK_BENCH_GUI
// What opening a document costs the user: the read, the model, the tree
// with every item expanded, shown and painted once.
void BM_ReadLoadAndShowTree(benchmark::State& state) {
  const std::string& text = Text(static_cast<int>(state.range(0)));
  TBest best;
  int widgets = 0;
  for (auto _ : state) {
    const TStopwatch watch;
    TVekVirtualStructureTree tree;
    tree.resize(400, 700);
    LoadStructure(tree, text);
    tree.show();
    tree.grab();
    QApplication::processEvents();
    best.Add(watch.Seconds());
    widgets = static_cast<int>(tree.findChildren<QWidget*>().size());
  }
  KeepBest("show", state, best);
  state.counters["widgets"] = widgets;
  gValues["widgets/" + std::to_string(state.range(0))] = widgets;
  Label(state);
}
BENCHMARK(BM_ReadLoadAndShowTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadLoadAndShowTree)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
#endif

void BM_SerializeDom(benchmark::State& state) {
  TDomImplementation impl;
  TdomReadResult read = ReadStructure(impl, Text(static_cast<int>(state.range(0))));
  TDomToXmlParser writer;
  writer.SetDOMImpl(&impl);
  writer.SetBufferSize(65536);
  std::string out;
  TBest best;
  for (auto _ : state) {
    const TStopwatch watch;
    writer.DomToString(read.Document.get(), u"UTF-8", out);
    benchmark::DoNotOptimize(out.data());
    best.Add(watch.Seconds());
  }
  KeepBest("serialize", state, best);
  Label(state);
}
BENCHMARK(BM_SerializeDom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GetXml(benchmark::State& state) {
  TVekStructureModel model;
  LoadStructure(model, Text(static_cast<int>(state.range(0))));
  TBest best;
  for (auto _ : state) {
    const TStopwatch watch;
    std::string xml = model.GetXml();
    benchmark::DoNotOptimize(xml.data());
    best.Add(watch.Seconds());
  }
  KeepBest("getxml", state, best);
  Label(state);
}
BENCHMARK(BM_GetXml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Bytes of the standard-read DOM, and of the open document: the model
// with the document it took over and (with the GUI) the whole tree
// control. A
// document's nodes and texts live in pages of its own arena, which the heap
// count does not see: they are added from the document's own figure.
void BM_Memory(benchmark::State& state) {
  const std::string& text = Text(static_cast<int>(state.range(0)));
  std::string suffix = std::to_string(state.range(0));
  suffix.insert(suffix.begin(), '/');
  for (auto _ : state) {
    // The model takes the read over: its figure is all it keeps, the
    // adopted document included.
    long long before = LiveHeapBytes();
    double dom = 0, modelBytes = 0;
    {
      auto impl = std::make_unique<TDomImplementation>();
      TdomReadResult read = ReadStructure(*impl, text);
      dom = static_cast<double>(LiveHeapBytes() - before) +
            static_cast<double>(read.Document->arenaBytes());
      auto model = std::make_unique<TVekStructureModel>();
      model->AdoptDocument({std::move(impl), std::move(read.Document)});
      modelBytes = static_cast<double>(LiveHeapBytes() - before) +
                   static_cast<double>(model->InternalDocument()->arenaBytes());
    }
#ifdef VEK_BENCH_GUI
    before = LiveHeapBytes();
    double treeBytes = 0;
    {
      auto tree = std::make_unique<TVekVirtualStructureTree>();
      LoadStructure(*tree, text);
      treeBytes = static_cast<double>(LiveHeapBytes() - before) +
                  static_cast<double>(tree->Model().InternalDocument()->arenaBytes());
    }
    state.counters["tree_MB"] = treeBytes / 1e6;
    gValues["tree_bytes" + suffix] = treeBytes;
#endif
    state.counters["dom_MB"] = dom / 1e6;
    state.counters["model_MB"] = modelBytes / 1e6;
    gValues["dom_bytes" + suffix] = dom;
    gValues["model_bytes" + suffix] = modelBytes;
  }
  Label(state);
}
BENCHMARK(BM_Memory)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// A loaded model with the first top-level item (10% of the document, a
// subtree of 10,000 items in the large one) focused.
struct TOpenModel {
  explicit TOpenModel(int which) { LoadStructure(Model, Text(which)); }
  TVekStructureModel Model;
};

TOpenModel& Open(int which) {
  static std::map<int, std::unique_ptr<TOpenModel>> models;
  auto& slot = models[which];
  if (!slot) slot = std::make_unique<TOpenModel>(which);
  return *slot;
}

// op then Undo, so the document stays as it was and the history short.
template <class Setup, class Operation>
void RunOperation(benchmark::State& state, const char* name, Setup setup, Operation operation) {
  TVekStructureModel& model = Open(static_cast<int>(state.range(0))).Model;
  setup(model);
  double total = 0;
  for (auto _ : state) {
    const TStopwatch watch;
    operation(model);
    model.Undo();
    total += watch.Seconds();
  }
  Keep(name, state, total);
  Label(state);
}

TVekStructureItem* BigTopLevel(TVekStructureModel& m) { return m.TopLevelItem(4); }

void BM_MoveDownBigSubtree(benchmark::State& state) {
  RunOperation(
      state, "movedown", [](TVekStructureModel& m) { m.SetFocusedItem(BigTopLevel(m)); },
      [](TVekStructureModel& m) { m.MoveItemDown(); });
}
void BM_MoveUpBigSubtree(benchmark::State& state) {
  RunOperation(
      state, "moveup", [](TVekStructureModel& m) { m.SetFocusedItem(BigTopLevel(m)); },
      [](TVekStructureModel& m) { m.MoveItemUp(); });
}
void BM_IndentBigSubtree(benchmark::State& state) {
  RunOperation(
      state, "indent", [](TVekStructureModel& m) { m.SetFocusedItem(BigTopLevel(m)); },
      [](TVekStructureModel& m) { m.IndentItem(); });
}
// The big subtree indented twice stands at level 2, where it can be pulled out.
void BM_PullOutBigSubtree(benchmark::State& state) {
  RunOperation(
      state, "pullout",
      [](TVekStructureModel& m) {
        m.SetFocusedItem(BigTopLevel(m));
        m.IndentItem();
        m.IndentItem();
      },
      [](TVekStructureModel& m) { m.PullOutItem(); });
  TVekStructureModel& m = Open(static_cast<int>(state.range(0))).Model;
  m.Undo();
  m.Undo();
}
void BM_DeleteItem(benchmark::State& state) {
  RunOperation(
      state, "delete", [](TVekStructureModel& m) { m.SetFocusedItem(BigTopLevel(m)->Child(3)); },
      [](TVekStructureModel& m) { m.DeleteItem(); });
}
void BM_AddItem(benchmark::State& state) {
  RunOperation(
      state, "add", [](TVekStructureModel& m) { m.SetFocusedItem(BigTopLevel(m)->Child(3)); },
      [](TVekStructureModel& m) { m.AddItem(); });
}
void BM_FocusChange(benchmark::State& state) {
  TVekStructureModel& model = Open(static_cast<int>(state.range(0))).Model;
  TVekStructureItem* a = BigTopLevel(model)->Child(2)->Child(5)->Child(40);
  TVekStructureItem* b = model.TopLevelItem(7)->Child(1)->Child(9)->Child(3);
  double total = 0;
  for (auto _ : state) {
    const TStopwatch watch;
    model.SetFocusedItem(a);
    model.SetFocusedItem(b);
    total += watch.Seconds();
  }
  Keep("focus", state, total);
  Label(state);
}
#ifdef VEK_BENCH_GUI
// The tree control of a document, shown and painted once; arg 1 set: with
// every item collapsed first (the view then lays out the top level only).
struct TShownTree {
  TShownTree(int which, bool collapsed) {
    Tree.resize(400, 700);
    LoadStructure(Tree, Text(which));
    Tree.show();
    if (collapsed) Tree.TreeView()->collapseAll();
    QApplication::processEvents();
  }
  TVekVirtualStructureTree Tree;
};

// The runs of one size and state follow each other: the tree of the last
// ones is kept (each run leaves it as it found it), one at a time, and
// freed before the application goes.
std::unique_ptr<TShownTree> gShown;

TShownTree& Shown(int which, bool collapsed) {
  std::unique_ptr<TShownTree>& shown = gShown;
  static std::pair<int, bool> key{-1, false};
  if (!shown || key != std::pair{which, collapsed}) {
    shown.reset();
    shown = std::make_unique<TShownTree>(which, collapsed);
    key = {which, collapsed};
  }
  return *shown;
}

// The operations through the shown tree control: the item view follows
// each change. The time runs until the events the change posted (the
// view's delayed relayout, the repaint) are done, as the user waits for them.
const char* const kTreeOperations[] = {"movedown", "moveup", "indent", "pullout", "delete", "add"};

void BM_TreeOperation(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const bool collapsed = state.range(1) != 0;
  const int op = static_cast<int>(state.range(2));
  TVekVirtualStructureTree& tree = Shown(which, collapsed).Tree;
  TVekStructureItem* big = BigTopLevel(tree.Model());
  tree.FocusItem(op >= 4 ? big->Child(3) : big);
  // The big subtree indented twice stands at level 2, where it can be pulled out.
  if (op == 3) {
    tree.IndentItem();
    tree.IndentItem();
  }
  QApplication::processEvents();
  double total = 0;
  for (auto _ : state) {
    const TStopwatch watch;
    switch (op) {
      case 0:
        tree.MoveItemDown();
        break;
      case 1:
        tree.MoveItemUp();
        break;
      case 2:
        tree.IndentItem();
        break;
      case 3:
        tree.PullOutItem();
        break;
      case 4:
        tree.DeleteItem();
        break;
      default:
        tree.AddItem();
        break;
    }
    QApplication::processEvents();
    tree.Undo();
    QApplication::processEvents();
    total += watch.Seconds();
  }
  if (op == 3) {
    tree.Undo();
    tree.Undo();
    QApplication::processEvents();
  }
  Keep(std::string("tree") + kTreeOperations[op] + (collapsed ? "_collapsed" : ""), state, total);
  Label(state);
}
BENCHMARK(BM_TreeOperation)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMicrosecond);

// Two focus changes between items far apart, each shown in the tree.
void BM_TreeFocusChange(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  TVekVirtualStructureTree& tree = Shown(which, state.range(1) != 0).Tree;
  TVekStructureModel& model = tree.Model();
  TVekStructureItem* a = BigTopLevel(model)->Child(2)->Child(5)->Child(4);
  TVekStructureItem* b = model.TopLevelItem(7)->Child(1)->Child(9)->Child(3);
  double total = 0;
  for (auto _ : state) {
    const TStopwatch watch;
    tree.FocusItem(a);
    QApplication::processEvents();
    tree.FocusItem(b);
    QApplication::processEvents();
    total += watch.Seconds();
  }
  Keep(state.range(1) ? "treefocus_collapsed" : "treefocus", state, total);
  Label(state);
}
BENCHMARK(BM_TreeFocusChange)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
#endif
// The find index of an open document: preparing it (what the first query
// waits for) and the queries after it, a rare word and a word of every item.
void BM_FindPrepare(benchmark::State& state) {
  TVekStructureModel model;
  LoadStructure(model, Text(static_cast<int>(state.range(0))));
  TBest best;
  for (auto _ : state) {
    const TStopwatch watch;
    TVekStructureFinder finder;
    finder.SetModels({&model});
    finder.SetQuery(TVekSearchQuery(smText, u"section 7.7.7.7"));
    best.Add(watch.Seconds());
    state.PauseTiming();
    finder.SetModels({});
    state.ResumeTiming();
  }
  KeepBest("findprepare", state, best);
  Label(state);
}
BENCHMARK(BM_FindPrepare)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same in parts of 8 ms, as the find bar prepares between events: the
// whole time and the longest part (how long the window may wait for a turn).
void BM_FindPrepareInParts(benchmark::State& state) {
  TVekStructureModel model;
  LoadStructure(model, Text(static_cast<int>(state.range(0))));
  double longest = 0;
  int parts = 0;
  TBest best;
  for (auto _ : state) {
    const TStopwatch watch;
    TVekStructureFinder finder;
    finder.SetPrepareInParts(true);
    finder.SetModels({&model});
    finder.SetQuery(TVekSearchQuery(smText, u"section 7.7.7.7"));
    for (bool ready = false; !ready;) {
      const TStopwatch part;
      ready = finder.PrepareUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(8));
      longest = std::max(longest, part.Seconds());
      ++parts;
    }
    best.Add(watch.Seconds());
    state.PauseTiming();
    finder.SetModels({});
    state.ResumeTiming();
  }
  KeepBest("findparts", state, best);
  gValues["findlongest/" + std::to_string(state.range(0))] = longest;
  state.counters["parts"] = parts;
  Label(state);
}
BENCHMARK(BM_FindPrepareInParts)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_FindLaterQuery(benchmark::State& state) {
  TVekStructureModel model;
  LoadStructure(model, Text(static_cast<int>(state.range(0))));
  TVekStructureFinder finder;
  finder.SetModels({&model});
  finder.SetQuery(TVekSearchQuery(smText, u"prepare"));
  const TVekSearchQuery query(smText, state.range(1) ? u"ordinary" : u"section 7.7.7.7");
  TBest best;
  for (auto _ : state) {
    const TStopwatch watch;
    finder.SetQuery(query);
    benchmark::DoNotOptimize(finder.Count());
    best.Add(watch.Seconds());
  }
  gSeconds[std::string(state.range(1) ? "findcommon/" : "findrare/") +
           std::to_string(state.range(0))] = best.Seconds;
  state.counters["matches"] = finder.Count();
  finder.SetModels({});
  Label(state);
}
BENCHMARK(BM_FindLaterQuery)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

#ifdef VEK_BENCH_CORPUS
// vekcorpus outline and find as the program runs them, on a file of the
// document, against the standard read of the same file.
class TCountingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

const std::string& DocumentFile(int which) {
  static std::map<int, std::string> files;
  auto it = files.find(which);
  if (it != files.end()) return it->second;
  const std::string file =
      (std::filesystem::temp_directory_path() /
       ("bench_structure_" + std::to_string(::getpid()) + "_" + std::to_string(which) + ".xml"))
          .string();
  std::ofstream(file, std::ios::binary) << Text(which);
  return files.emplace(which, file).first->second;
}

void RemoveDocumentFiles() {
  for (int which : {0, 1, 2}) {
    const std::string file =
        (std::filesystem::temp_directory_path() /
         ("bench_structure_" + std::to_string(::getpid()) + "_" + std::to_string(which) + ".xml"))
            .string();
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
}

void BM_StandardReadFile(benchmark::State& state) {
  const std::string& file = DocumentFile(static_cast<int>(state.range(0)));
  TBest best;
  for (auto _ : state) {
    const TStopwatch watch;
    TDomImplementation impl;
    TdomReadResult read = domStandardReadFile(impl, file);
    if (!read.Ok()) state.SkipWithError("document not valid");
    read.Document.reset();
    best.Add(watch.Seconds());
  }
  KeepBest("readfile", state, best);
  Label(state);
}
BENCHMARK(BM_StandardReadFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StandardReadFile)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CorpusCommand(benchmark::State& state) {
  const std::string& file = DocumentFile(static_cast<int>(state.range(0)));
  const bool find = state.range(1) != 0;
  TCountingBuffer buffer;
  std::ostream out(&buffer), err(&buffer);
  TBest best;
  for (auto _ : state) {
    const TStopwatch watch;
    const int status = find ? vekcorpusMain({"find", file, "--", "section 7.7.7.7"}, out, err)
                            : vekcorpusMain({"outline", file}, out, err);
    if (status != 0) state.SkipWithError("the command failed");
    best.Add(watch.Seconds());
  }
  KeepBest(find ? "corpusfind" : "corpusoutline", state, best);
  Label(state);
}
BENCHMARK(BM_CorpusCommand)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_CorpusCommand)
    ->ArgsProduct({{2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
#endif

BENCHMARK(BM_MoveDownBigSubtree)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_MoveUpBigSubtree)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_IndentBigSubtree)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_PullOutBigSubtree)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_DeleteItem)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_AddItem)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_FocusChange)->Arg(0)->Arg(1)->Arg(2);

double Seconds(const std::string& key) {
  auto it = gSeconds.find(key);
  return it == gSeconds.end() ? 0 : it->second;
}

void Ratio(const char* what, double value, double bound) {
  std::printf("  %-58s %6.2f  (at most %.1f)  %s\n", what, value, bound,
              value <= bound ? "ok" : "OVER");
}

void PrintRatios() {
  for (const char* arg : {"1", "0", "2"}) {
    const int which = arg[0] - '0';
    const std::string size = "/" + std::string(arg);
    const double read = Seconds("read" + size);
    if (read <= 0) continue;
    std::printf("\nStructure documents, %ld items in 4 levels:\n",
                StructureDocumentItems(Fanouts(which)));
#ifdef VEK_BENCH_GUI
    if (Seconds("show" + size) > 0)
      Ratio("read + model + tree shown / standard read", Seconds("show" + size) / read, 1.5);
    std::printf("  %-58s %6.0f\n", "widgets in the tree control", gValues["widgets" + size]);
#endif
    Ratio("read + model / standard read", Seconds("load" + size) / read, 1.5);
    if (const double file = Seconds("readfile" + size); file > 0) {
      Ratio("vekcorpus outline / standard read of the file", Seconds("corpusoutline" + size) / file,
            1.2);
      Ratio("vekcorpus find, a rare word / standard read of the file",
            Seconds("corpusfind" + size) / file, 1.5);
    }
    if (Seconds("findprepare" + size) > 0) {
      std::printf("  %-58s %6.0f ms\n", "find index prepared (the first query)",
                  Seconds("findprepare" + size) * 1e3);
      if (Seconds("findparts" + size) > 0)
        std::printf("  %-58s %6.0f ms, the longest part %.1f ms\n", "the same in parts of 8 ms",
                    Seconds("findparts" + size) * 1e3, gValues["findlongest" + size] * 1e3);
      for (const char* kind : {"findrare", "findcommon"}) {
        const double ms = Seconds(kind + size) * 1e3;
        std::printf("  %-58s %6.1f ms  (at most 50)  %s\n",
                    kind == std::string("findrare") ? "a later query, a rare word"
                                                    : "a later query, a word of every item",
                    ms, ms <= 50 ? "ok" : "OVER");
      }
    }
    if (Seconds("adopt" + size) > 0)
      std::printf("  %-58s %6.2f\n", "model taking the read over / standard read",
                  Seconds("adopt" + size) / read);
    if (Seconds("serialize" + size) > 0) {
      Ratio("GetXml / serializer on the same document",
            Seconds("getxml" + size) / Seconds("serialize" + size), 1.5);
    }
    if (gValues["dom_bytes" + size] > 0) {
      Ratio("model memory (the read it holds included) / standard-read DOM",
            gValues["model_bytes" + size] / gValues["dom_bytes" + size], 2);
#ifdef VEK_BENCH_GUI
      Ratio("tree control memory / standard-read DOM",
            gValues["tree_bytes" + size] / gValues["dom_bytes" + size], 2);
#endif
    }
  }
  // Against the small document: 1 when independent of size.
  auto line = [](const std::string& key) {
    const double small = Seconds(key + "/1");
    if (small <= 0) return;
    std::printf("    %-20s %10.2f us", key.substr(0, key.find('_')).c_str(), small * 1e6);
    for (const char* arg : {"/0", "/2"}) {
      const double large = Seconds(key + arg);
      if (large > 0) std::printf("  %12.2f us = %6.2f", large * 1e6, large / small);
    }
    std::printf("\n");
  };
  std::printf(
      "\n  operation + undo on the model, 10,110 items; 100,110 and 1,000,110 against it (at most "
      "1.2):\n");
  for (const char* op : {"movedown", "moveup", "indent", "pullout", "delete", "add", "focus"}) {
    line(op);
  }
  for (const char* suffix : {"", "_collapsed"}) {
    std::printf("  the same through the shown tree control, %s:\n",
                *suffix ? "collapsed" : "fully expanded");
    for (const char* op : {"movedown", "moveup", "indent", "pullout", "delete", "add", "focus"}) {
      line(std::string("tree") + op + suffix);
    }
  }
}

}  // namespace

// With --write=FILE, writes a document for whole-process runs and quits:
// --size=0, 1 or 2 as the arguments above, or --levels=N for N items each
// inside the one before.
int WriteDocument(int argc, char** argv) {
  std::string file, size = "0", levels;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--write=", 0) == 0) file = arg.substr(8);
    if (arg.rfind("--size=", 0) == 0) size = arg.substr(7);
    if (arg.rfind("--levels=", 0) == 0) levels = arg.substr(9);
  }
  if (file.empty()) return -1;
  std::string text;
  if (levels.empty()) {
    text = Text(std::atoi(size.c_str()));
  } else {
    const long depth = std::atol(levels.c_str());
    text = StructureDocumentOpening();
    for (long i = 0; i < depth; ++i) {
      text += "<vek:item><vek:caption>Level " + std::to_string(i + 1) +
              "</vek:caption><vek:comment/><vek:resourceMap/><vek:list vek:type=\"seq\">\n";
    }
    for (long i = 0; i < depth; ++i) text += "</vek:list></vek:item>\n";
    text += kStructureDocumentClosing;
  }
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size()) return 1;
  return std::fclose(out) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  if (const int written = WriteDocument(argc, argv); written >= 0) return written;
#ifdef VEK_BENCH_GUI
  BenchApp("bench_structure");
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
#ifdef VEK_BENCH_GUI
  gShown.reset();
#endif
  benchmark::Shutdown();
#ifdef VEK_BENCH_CORPUS
  RemoveDocumentFiles();
#endif
  PrintRatios();
  return 0;
}
