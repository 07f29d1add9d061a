// The displays and the event hub over the bundled demo profile, offscreen:
//
// - FocusChange: from the structure tree's event (the scholar clicks an
//   item) to the tab rows filled and the browser's navigation requested,
//   with warm caches; the page loads run between iterations, untimed. The
//   item carries 3 URNs that reach 11 resources. Arguments: the number of
//   further open documents and their items, to show that neither counts.
// - FocusChangeSideBySide: the same on the demo document alone, with the
//   side-by-side view off (0) and on (1).
// - The start-up to the shown main window, measured once per process before
//   the benchmarks (the first window pays for starting the browser engine),
//   with its phases, and then again as a benchmark for later windows.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/user_interface.h"
#include "bench/bench_app.h"
#include "display/cross_reference_display.h"
#include "display/packet/display_packet.h"
#include "display/resource_display.h"
#include "mapping/mapping_repository.h"
#include "platform/message_service.h"
#include "structure/display/structure_display.h"
#include "structure/views/structure_page_control.h"
#include "structure/views/structure_tree_view.h"
#include "structure/views/virtual_structure_tree.h"

namespace {

namespace fs = std::filesystem;

class ProgramCopy {
 public:
  ProgramCopy() {
    static int counter = 0;
    FPath = fs::temp_directory_path() /
            ("vek_bench_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(FPath);
    fs::copy(std::string(VEK_SOURCE_DIR) + "/program", FPath, fs::copy_options::recursive);
  }
  ~ProgramCopy() {
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
  }
  std::string Path() const { return FPath.string() + "/"; }

 private:
  fs::path FPath;
};

TScriptedMessageService& Messages() {
  static TScriptedMessageService messages;
  return messages;
}

std::unique_ptr<TUserInterface> Start(const ProgramCopy& program) {
  TVekWorkbenchServices services;
  services.ProgramDirectory = program.Path();
  services.Messages = &Messages();
  auto window = std::make_unique<TUserInterface>(services);
  if (window->Terminated()) {
    std::fprintf(stderr, "start-up failed: %s\n",
                 Messages().Errors.empty() ? "" : Messages().Errors.back().c_str());
    std::exit(1);
  }
  window->resize(1200, 800);
  window->show();
  QApplication::processEvents();
  return window;
}

// A structure document of n items in chapters of 50, each with one URN.
std::string LargeDocument(const std::string& directory, int n) {
  std::ifstream templ(std::string(VEK_SOURCE_DIR) + "/program/templates/structure.xml");
  std::string text((std::istreambuf_iterator<char>(templ)), std::istreambuf_iterator<char>());
  std::string items;
  for (int c = 0; c * 50 < n; ++c) {
    items += "<vek:item><vek:caption>Chapter " + std::to_string(c) +
             "</vek:caption><vek:comment/><vek:resourceMap/><vek:list vek:type=\"seq\">";
    for (int i = c * 50; i < n && i < (c + 1) * 50; ++i) {
      items += "<vek:item><vek:caption>Item " + std::to_string(i) +
               "</vek:caption><vek:comment><vek:p>Note " + std::to_string(i) +
               "</vek:p></vek:comment><vek:resourceMap><vek:resource "
               "xlink:href=\"urn:cts:latinLit:phi0448.phi001:9." +
               std::to_string(i) + "\"/></vek:resourceMap></vek:item>";
    }
    items += "</vek:list></vek:item>";
  }
  const std::string from = "<vek:item>";
  const std::size_t start = text.find(from);
  const std::size_t end = text.rfind("</vek:item>") + std::string("</vek:item>").size();
  text.replace(start, end - start, items);
  const std::string name = directory + "large_" + std::to_string(n) + ".xml";
  std::ofstream(name) << text;
  return name;
}

void BM_FocusChange(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  const int items = static_cast<int>(state.range(1));
  ProgramCopy program;
  auto window = Start(program);
  TVekStructureDisplay& structure = window->StructureDisplay();
  if (documents > 0) {
    const std::string large = LargeDocument(program.Path(), items);
    for (int i = 0; i < documents; ++i) structure.OpenFile(large, u"file:///large.xml");
  }
  // The demo document again, last, so that it is the active page.
  structure.OpenFile(program.Path() + "user/demo/caesar.xml", u"file:///caesar.xml");
  auto* view = structure.PageControl()->ActiveTree()->TreeView();
  const QModelIndex book = view->model()->index(0, 0);
  const QModelIndex chapter = view->model()->index(2, 0, book);
  // 3.7 refers to 1.3.7, 1.3.4 and 1.3.5; 3.6 to one passage.
  const QModelIndex threeUrns = view->model()->index(6, 0, chapter);
  const QModelIndex other = view->model()->index(5, 0, chapter);
  view->setCurrentIndex(threeUrns);  // warms the caches
  view->setCurrentIndex(other);
  QApplication::processEvents();
  bool flip = false;
  for (auto _ : state) {
    view->setCurrentIndex(flip ? other : threeUrns);
    flip = !flip;
    state.PauseTiming();
    QApplication::processEvents();  // the browsers' own work, untimed
    state.ResumeTiming();
  }
  view->setCurrentIndex(threeUrns);
  int resources = 0;
  for (const TVekRawLine& line : window->PrimaryDisplay().Tabs().RawLines()) {
    if (line.Text.rfind(u"<resource ", 0) == 0) ++resources;
  }
  state.counters["packet_resources"] = resources;
  window->close();
}
BENCHMARK(BM_FocusChange)
    ->Args({0, 0})
    ->Args({10, 1000})
    ->Args({3, 20000})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(400);

// A focus change on the demo document with Side by Side off (0) and on (1):
// with the view on, the right side chooses among all the packet's resources
// and its browser is sent to its page as well.
void BM_FocusChangeSideBySide(benchmark::State& state) {
  const bool on = state.range(0) != 0;
  ProgramCopy program;
  auto window = Start(program);
  window->PrimaryDisplay().SetSideBySide(on);
  auto* view = window->StructureDisplay().PageControl()->ActiveTree()->TreeView();
  const QModelIndex chapter = view->model()->index(2, 0, view->model()->index(0, 0));
  const QModelIndex threeUrns = view->model()->index(6, 0, chapter);
  const QModelIndex other = view->model()->index(5, 0, chapter);
  view->setCurrentIndex(threeUrns);
  view->setCurrentIndex(other);
  QApplication::processEvents();
  bool flip = false;
  for (auto _ : state) {
    view->setCurrentIndex(flip ? other : threeUrns);
    flip = !flip;
    state.PauseTiming();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  if (on && window->PrimaryDisplay().SideView() == nullptr) state.SkipWithError("no right side");
  state.SetLabel(on ? "Side by Side on" : "Side by Side off");
  window->close();
}
BENCHMARK(BM_FocusChangeSideBySide)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(400);

// The parts of a focus change: the repository's evaluation of the item's
// three URNs from warm caches, and a display showing the packet (tabs, raw
// view, navigation requested).
void BM_FocusParts(benchmark::State& state) {
  ProgramCopy program;
  auto window = Start(program);
  const std::vector<std::u16string> urns = {u"urn:cts:latinLit:phi0448.phi001:1.3.7",
                                            u"urn:cts:latinLit:phi0448.phi001:1.3.4",
                                            u"urn:cts:latinLit:phi0448.phi001:1.3.5"};
  auto packet = window->VekUrnRepository().Evaluate(urns);  // warms the caches
  TVekResourceDisplay& display = window->PrimaryDisplay();
  for (auto _ : state) {
    if (state.range(0) == 0) {
      benchmark::DoNotOptimize(window->VekUrnRepository().Evaluate(urns));
    } else {
      auto copy = std::make_unique<TVekDisplayPacket>();
      copy->Assign(*packet);
      display.SetPacket(std::move(copy));
      state.PauseTiming();
      QApplication::processEvents();
      state.ResumeTiming();
    }
  }
  state.SetLabel(state.range(0) == 0 ? "Evaluate" : "primary display SetPacket");
  window->close();
}
BENCHMARK(BM_FocusParts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_StartUpAgain(benchmark::State& state) {
  ProgramCopy program;
  Start(program)->close();  // installs the mapping files once
  for (auto _ : state) {
    auto window = Start(program);
    state.PauseTiming();
    window->close();
    window.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpAgain)->Unit(benchmark::kMillisecond)->Iterations(10);

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer total;
  total.start();
  BenchApp("bench_display");
  const double application = Ms(total);

  // The first start in this process, as the scholar meets it: the browser
  // engine starts with the first display, and the demo's mapping files are
  // installed into its catalogs.
  {
    ProgramCopy program;
    QElapsedTimer phase;
    phase.start();
    TVekWorkbenchServices services;
    services.ProgramDirectory = program.Path();
    services.Messages = &Messages();
    auto window = std::make_unique<TUserInterface>(services);
    const double created = Ms(phase);
    phase.restart();
    window->show();
    QApplication::processEvents();
    const double shown = Ms(phase);
    std::printf(
        "start-up, first window of the process: %.1f ms to the shown main window\n"
        "  application object %.1f ms, window with its components and the start-up "
        "sequence %.1f ms, showing %.1f ms\n",
        application + created + shown, application, created, shown);
    window->close();
  }

  // Where a later start-up's time goes, the engine already running.
  {
    QElapsedTimer phase;
    phase.start();
    {
      TVekResourceDisplay primary;
      TVekCrossReferenceDisplay secondary;
      primary.show();
      secondary.show();
      QApplication::processEvents();
    }
    const double displays = Ms(phase);
    ProgramCopy program;
    phase.restart();
    {
      TVekStructureDisplay structure;
      structure.OpenFile(program.Path() + "user/demo/caesar.xml", u"file:///caesar.xml");
    }
    const double document = Ms(phase);
    phase.restart();
    auto first = Start(program);  // installs the demo's mapping files
    const double installing = Ms(phase);
    first->close();
    first.reset();
    phase.restart();
    auto again = Start(program);
    const double installed = Ms(phase);
    again->close();
    std::printf(
        "  later windows: the two displays with their four browsers %.1f ms, reading and "
        "showing the demo document %.1f ms;\n  a start that installs the demo's mapping files "
        "%.1f ms, one that finds them installed %.1f ms\n",
        displays, document, installing, installed);
  }

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
