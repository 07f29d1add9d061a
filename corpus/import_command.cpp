#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <filesystem>
#include <iostream>
#include <ostream>

#include "corpus/corpus_commands.h"
#include "importer/repository_importer.h"

// "vekcorpus import [--quiet] [--replace] CORPUS_DIR PROFILE_DIR": every work
// of a CTS repository becomes a structure document of the profile with the
// pages, mapping files and catalog entries its items resolve through. The
// structures written go to out, one report line per problem to err, and
// progress to err when it is a terminal.

namespace {

constexpr const char* kUsage =
    "usage: vekcorpus import [--quiet] [--replace] CORPUS_DIR PROFILE_DIR\n";

}  // namespace

int ImportCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err) {
  bool quiet = false;
  TCtsImportOptions options;
  std::vector<std::string> paths;
  for (const std::string& arg : args) {
    if (arg == "--quiet")
      quiet = true;
    else if (arg == "--replace")
      options.Replace = true;
    else if (arg.starts_with("--")) {
      err << "vekcorpus import: unknown option " << arg << "\n" << kUsage;
      return 2;
    } else
      paths.push_back(arg);
  }
  if (paths.size() != 2) {
    err << kUsage;
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(paths[0], ec)) {
    err << "vekcorpus import: " << paths[0] << " is not a directory\n";
    return 2;
  }
#if defined(__GLIBC__)
  // Every work takes and frees a few megabytes; left to the allocator's
  // defaults they go back to the system after each work and come back as
  // fresh pages, cleared again (in a repository of small works, a hundred
  // times the faults of reading it). Kept, the next work reuses them; the
  // peak stays that of the largest work.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  options.CorpusDir = paths[0];
  options.ProfileDir = paths[1];
  const bool progress = !quiet && &err == &std::cerr && isatty(STDERR_FILENO);
  if (progress)
    options.OnWork = [&err](const std::string& work, int index, int count) {
      err << "\r\033[K[" << index + 1 << "/" << count << "] " << work << std::flush;
    };
  const TCtsImportResult result = ImportCtsRepository(options);
  if (progress) err << "\r\033[K" << std::flush;
  for (const std::string& line : result.Problems) err << line << "\n";
  for (const std::filesystem::path& file : result.Imported) out << file.string() << "\n";
  if (!quiet)
    err << "vekcorpus import: " << result.Imported.size() << " work"
        << (result.Imported.size() == 1 ? "" : "s") << " imported, " << result.Skipped
        << " skipped\n";
  return result.Failed || result.Skipped > 0 ? 1 : 0;
}
