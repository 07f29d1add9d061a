// The mapping engine over a generated profile of 100 resolve maps, 100
// display maps and 20 info files of 1,000 sequences or entries each, and a
// structure's worth of items with 3 URNs each. After the runs the program
// prints the figures: the first evaluation against the standard reads of
// the same files, the cached evaluation on a large and a small profile, and
// the filled caches' memory against the size of the files' text.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/packet/display_packet.h"
#include "mapping/mapping_repository.h"
#include "mapping/tests/mapping_fixtures.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"

using namespace vek_mapping_test;

namespace {

constexpr const char* kHost = "http://bench.example.org/";

struct TProfile {
  int Maps, Infos, Entries;
  TTempDir Dir;
  std::vector<std::string> Files;
  std::size_t Bytes = 0;
  TVekMappingCatalog Display, Info, Resolve;
  // Items of a structure document, 3 URNs each.
  std::vector<std::vector<std::u16string>> Items;

  TProfile(int maps, int infos, int entries) : Maps(maps), Infos(infos), Entries(entries) {
    const auto add = [this](const std::string& name, const std::string& text) {
      Files.push_back(Dir.Write(name, text));
      Bytes += text.size();
      return FileUrl(Files.back());
    };
    for (int r = 0; r < maps; ++r) {
      std::vector<TSeq> seqs;
      for (int k = 0; k < entries; ++k)
        seqs.push_back({"urn:vek:bench:" + std::to_string(r) + ":" + std::to_string(k),
                        {kHost + std::to_string(r) + "/" + std::to_string(k) + ".html"}});
      const std::string mapping = "map" + std::to_string(r % 10);
      Resolve.AddEntry(U(mapping), u"urn:vek:bench:",
                       add("resolve/r" + std::to_string(r) + ".xml",
                           MapFile("resolveMap", "urn:vek:bench:", mapping, "R", seqs)),
                       u"Resolve map");
    }
    for (int d = 0; d < maps; ++d) {
      std::vector<TSeq> seqs;
      for (int k = 0; k < entries; ++k) {
        const std::string img =
            "http://img.example.org/" + std::to_string(d) + "/" + std::to_string(k);
        seqs.push_back({kHost + std::to_string(d) + "/" + std::to_string(k) + ".html",
                        {img + "a.jpg", img + "b.jpg"}});
      }
      const std::string role = "role" + std::to_string(d % 5);
      Display.AddEntry(U(role), U(kHost),
                       add("display/d" + std::to_string(d) + ".xml",
                           MapFile("displayMap", kHost, role, "D", seqs)),
                       U("Role " + std::to_string(d % 5)));
    }
    for (int i = 0; i < infos; ++i) {
      std::vector<std::pair<std::string, std::string>> labels;
      // Info file i labels the addresses of resolve maps 5i to 5i+4.
      for (int k = 0; k < entries; ++k) {
        const int map = 5 * i + k % 5;
        labels.push_back({kHost + std::to_string(map) + "/" + std::to_string(k) + ".html",
                          "Text " + std::to_string(map) + "." + std::to_string(k)});
      }
      const std::u16string url =
          add("info/i" + std::to_string(i) + ".xml", InfoFile(kHost, "I", labels));
      Info.AddEntry(u"", U(kHost), url, u"Labels");
      if (i == 0)
        for (int m = 0; m < 10; ++m)
          Info.AddEntry(u"", U("map" + std::to_string(m)), url, U("Mapping " + std::to_string(m)));
    }
    for (int n = 0; n < entries; ++n) {
      std::vector<std::u16string> item;
      for (int u = 0; u < 3; ++u)
        item.push_back(U("urn:vek:bench:" + std::to_string((n * 7 + u * 13) % maps) + ":" +
                         std::to_string((n * 31 + u) % entries)));
      Items.push_back(item);
    }
  }

  std::unique_ptr<TVekMappingRepository> Repository() const {
    auto repository = std::make_unique<TVekMappingRepository>();
    repository->ReplaceDisplayCatalog(Display);
    repository->ReplaceInfoCatalog(Info);
    repository->ReplaceResolveCatalog(Resolve);
    return repository;
  }
};

TProfile& Profile(int size) {
  static std::map<int, std::unique_ptr<TProfile>> profiles;
  auto& p = profiles[size];
  if (!p)
    p = size == 0 ? std::make_unique<TProfile>(100, 20, 1000)
                  : std::make_unique<TProfile>(10, 2, 100);
  return *p;
}

struct TFigures {
  std::size_t CacheBytes = 0, HeapBytes = 0, Reads = 0;
} figures;

void BM_StandardReadsAlone(benchmark::State& state) {
  const TProfile& profile = Profile(0);
  for (auto _ : state) {
    for (const std::string& file : profile.Files) {
      TDomImplementation impl;
      TdomReadResult read = domStandardReadFile(impl, file);
      benchmark::DoNotOptimize(read.Ok());
    }
  }
  state.counters["files"] = static_cast<double>(profile.Files.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * profile.Bytes));
}
BENCHMARK(BM_StandardReadsAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstEvaluate(benchmark::State& state) {
  const TProfile& profile = Profile(0);
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TVekMappingRepository> repository = profile.Repository();
    std::size_t reads = 0;
    repository->OnBeginEvaluate = [&](TVekMappingRepository&, const std::u16string&) { ++reads; };
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    state.ResumeTiming();
    auto packet = repository->Evaluate(profile.Items[0]);
    benchmark::DoNotOptimize(packet.get());
    state.PauseTiming();
    // The caches take what the heap grew by; the packet is small.
    packet.reset();
    figures.HeapBytes = mallinfo2().uordblks - before;
    figures.CacheBytes = repository->DisplayManager().Cache().MemorySize() +
                         repository->ResolveManager().Cache().MemorySize() +
                         repository->InfoManager().Cache().MemorySize();
    figures.Reads = reads;
    repository.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * profile.Bytes));
}
BENCHMARK(BM_FirstEvaluate)->Unit(benchmark::kMillisecond)->Iterations(3);

// An item of 3 URNs, everything in memory: 3 mappings, each with one
// display of 2 resources.
void BM_CachedEvaluate(benchmark::State& state) {
  const TProfile& profile = Profile(static_cast<int>(state.range(0)));
  std::unique_ptr<TVekMappingRepository> repository = profile.Repository();
  for (const auto& item : profile.Items) repository->Evaluate(item);
  std::size_t reads = 0;
  repository->OnBeginEvaluate = [&](TVekMappingRepository&, const std::u16string&) { ++reads; };
  std::size_t n = 0;
  for (auto _ : state) {
    auto packet = repository->Evaluate(profile.Items[n++ % profile.Items.size()]);
    benchmark::DoNotOptimize(packet.get());
  }
  if (reads != 0) state.SkipWithError("a cached evaluation read a file");
  state.SetLabel(state.range(0) == 0 ? "220 files of 1000" : "22 files of 100");
}
// The best of several repetitions: other work on the machine only adds time.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
BENCHMARK(BM_CachedEvaluate)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2)
    ->Repetitions(7)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The standard reads of every file and the first evaluation, measured in
// turns as the processor time of this thread, the best of several rounds:
// the machine may be busy with other work, which only ever adds time.
struct TFirstFigures {
  double Reads = 0, First = 0;
  std::size_t Files = 0;  // the files the first evaluation read
};
TFirstFigures MeasureFirstEvaluate(int rounds) {
  const TProfile& profile = Profile(0);
  TFirstFigures best{1e9, 1e9};
  for (int round = 0; round < rounds; ++round) {
    double start = ThreadSeconds();
    for (const std::string& file : profile.Files) {
      TDomImplementation impl;
      TdomReadResult read = domStandardReadFile(impl, file);
      benchmark::DoNotOptimize(read.Ok());
    }
    best.Reads = std::min(best.Reads, ThreadSeconds() - start);
    std::unique_ptr<TVekMappingRepository> repository = profile.Repository();
    std::size_t files = 0;
    repository->OnBeginEvaluate = [&](TVekMappingRepository&, const std::u16string&) { ++files; };
    start = ThreadSeconds();
    auto packet = repository->Evaluate(profile.Items[0]);
    best.First = std::min(best.First, ThreadSeconds() - start);
    best.Files = files;
  }
  return best;
}

class TFigureReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the fastest run speaks for a benchmark.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "min") continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      FTimes[name] = run.GetAdjustedCPUTime();
    }
  }
  void Print() const {
    const TFirstFigures f = MeasureFirstEvaluate(7);
    const double reads = f.Reads * 1e3, first = f.First * 1e3;
    if (reads > 0 && first > 0)
      std::printf(
          "first Evaluate (%zu files read): %.0f ms, standard reads alone (%zu files) %.0f ms, "
          "ratio %.2f (bound 1.20)\n",
          f.Files, first, Profile(0).Files.size(), reads, first / reads);
    for (const char* arg : {"0", "1"}) {
      const double t = Time(std::string("BM_CachedEvaluate/") + arg);
      if (t > 0)
        std::printf("cached Evaluate of 3 URNs, %s: %.2f us processor time (bound 20 us)\n",
                    arg[0] == '0' ? "220 files of 1000 entries" : "22 files of 100 entries", t);
    }
    if (figures.CacheBytes > 0) {
      const double text = static_cast<double>(Profile(0).Bytes);
      std::printf(
          "filled caches: %.1f MB counted, %.1f MB heap growth; files' text %.1f MB; "
          "ratio %.2f / %.2f (bound 1.00)\n",
          figures.CacheBytes / 1e6, figures.HeapBytes / 1e6, text / 1e6, figures.CacheBytes / text,
          figures.HeapBytes / text);
    }
  }

 private:
  double Time(const std::string& name) const {
    auto it = FTimes.find(name);
    return it == FTimes.end() ? 0 : it->second;
  }
  std::map<std::string, double> FTimes;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TFigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Print();
  benchmark::Shutdown();
  return 0;
}
