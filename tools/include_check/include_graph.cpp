#include "tools/include_check/include_graph.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The layers, lowest first. Folders of one rank may include each other; a
// folder includes nothing of a higher rank.
constexpr TLayer kLayers[] = {
    // Test helpers: the allocation counter serves every layer, the Qt test
    // application the platform and above, the rest sets up the application
    // components.
    {"tests/support/allocation_counter", 0},
    {"tests/support/test_app", 8},
    {"tests/support/", 10},
    {"base/", 1},
    {"unicode/", 2},
    {"xml/core/", 3},
    {"xml/dom/", 4},
    {"xml/xpath/", 5},
    {"xml/schema/", 5},
    {"xml/io/", 6},
    {"xml/cli/", 7},
    // The tests of the library's layers build their fixtures with all of it.
    {"xml/core/tests/", 6},
    {"xml/dom/tests/", 6},
    {"xml/schema/tests/", 6},
    {"xml/xpath/tests/", 6},
    {"platform/", 8},
    // The display packets are what mapping resolves and structure documents
    // prefer: below both.
    {"display/packet/", 9},
    {"profiles/", 10},
    {"mapping/", 10},
    {"structure/", 10},
    {"display/", 10},
    {"importer/", 10},
    {"app/", 11},
    {"corpus/", 11},
    {"tests/", 12},
    {"bench/", 12},
    {"fuzz/", 12},
    {"tools/", 12},
};

bool isSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".inc";
}

// Build trees, hidden folders and fixtures hold no sources of the project.
bool skipped(const fs::path& relative) {
  for (const fs::path& part : relative) {
    const std::string s = part.string();
    if (s.starts_with(".") || s.starts_with("build") || s == "testdata") return true;
  }
  return false;
}

}  // namespace

const TLayer* layerOf(std::string_view path) {
  const TLayer* best = nullptr;
  for (const TLayer& layer : kLayers)
    if (path.starts_with(layer.Folder) && (!best || layer.Folder.size() > best->Folder.size()))
      best = &layer;
  return best;
}

std::vector<std::string> quotedIncludes(std::istream& in, bool angle) {
  const char open = angle ? '<' : '"';
  const char close = angle ? '>' : '"';
  std::vector<std::string> result;
  std::string line;
  while (std::getline(in, line)) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') continue;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
    const size_t from = line.find_first_not_of(" \t", i + 7);
    if (from == std::string::npos || line[from] != open) continue;
    const size_t to = line.find(close, from + 1);
    if (to == std::string::npos) continue;
    result.push_back(line.substr(from + 1, to - from - 1));
  }
  return result;
}

std::string checkInclude(const fs::path& root, std::string_view file, std::string_view include) {
  const TLayer* from = layerOf(file);
  const TLayer* to = layerOf(include);
  if (!to) return {};  // not a project path (a header beside the file, say)
  std::ostringstream out;
  if (!fs::exists(root / fs::path(std::string(include)))) {
    out << file << ": includes \"" << include << "\", which does not exist";
    return out.str();
  }
  // The library's internal headers are for the library alone.
  if (include.starts_with("xml/") && include.find("/internal/") != std::string_view::npos &&
      !file.starts_with("xml/")) {
    out << file << ": includes \"" << include << "\", an internal header of the XML library";
    return out.str();
  }
  if (!from) return {};
  if (to->Rank > from->Rank) {
    out << file << ": includes \"" << include << "\" of the higher layer " << to->Folder;
    return out.str();
  }
  return {};
}

std::string checkSystemInclude(std::string_view file, std::string_view include) {
  const TLayer* from = layerOf(file);
  const TLayer* platform = layerOf("platform/");
  if (!from || from->Rank >= platform->Rank) return {};
  if (!include.starts_with("Q") && !include.starts_with("qt")) return {};
  std::ostringstream out;
  out << file << ": includes <" << include << ">, but " << from->Folder
      << " is below the platform layer and links no Qt";
  return out.str();
}

std::vector<std::string> checkIncludeGraph(const fs::path& root) {
  std::vector<std::string> problems;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path relative = fs::relative(it->path(), root);
    if (skipped(relative)) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !isSource(it->path())) continue;
    const std::string file = relative.generic_string();
    std::ifstream in(it->path());
    for (const std::string& include : quotedIncludes(in)) {
      std::string problem = checkInclude(root, file, include);
      if (!problem.empty()) problems.push_back(std::move(problem));
    }
    in.clear();
    in.seekg(0);
    for (const std::string& include : quotedIncludes(in, true)) {
      std::string problem = checkSystemInclude(file, include);
      if (!problem.empty()) problems.push_back(std::move(problem));
    }
  }
  std::sort(problems.begin(), problems.end());
  return problems;
}
