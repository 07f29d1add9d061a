// ReadTeiEdition over the files given, as a whole process to time beside
// `vekxml wf --namespaces` of the same files:
//   bench_tei_read FILE...
// prints one line per file: its passages, pages and page bytes, or why it
// is not usable.

#include <cstdio>

#include "importer/tei_edition.h"

namespace {

std::size_t Count(const std::vector<TTeiPassage>& passages) {
  std::size_t n = passages.size();
  for (const TTeiPassage& p : passages) n += Count(p.Children);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  int unusable = 0;
  for (int i = 1; i < argc; ++i) {
    TTeiReadOptions options;
    options.PagePrefix = "page";
    const TTeiEdition e = ReadTeiEdition(argv[i], options);
    std::size_t bytes = 0;
    for (const TTeiPage& p : e.Pages) bytes += p.Html.size();
    if (e.Usable)
      std::printf("%s: %zu passages, %zu pages, %zu bytes\n", argv[i], Count(e.Passages),
                  e.Pages.size(), bytes);
    else
      ++unusable;
    for (const std::string& p : e.Problems) std::printf("%s\n", p.c_str());
  }
  return unusable ? 1 : 0;
}
