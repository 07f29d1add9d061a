#pragma once
// The include graph against the table of layers: a file may include headers
// of its own layer and of the layers below it, never of a higher one. Paths
// are relative to the project root, with '/'.

#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

struct TLayer {
  std::string_view Folder;
  int Rank;
};

// The layer a project path belongs to (the longest matching folder), or none.
const TLayer* layerOf(std::string_view path);
// The targets of the #include "..." lines of a source text, or with
// angle true of the #include <...> lines.
std::vector<std::string> quotedIncludes(std::istream& in, bool angle = false);
// What is wrong with file including include: empty when nothing is.
std::string checkInclude(const std::filesystem::path& root, std::string_view file,
                         std::string_view include);
// What is wrong with file including the system header include: the layers
// below the platform include no Qt header.
std::string checkSystemInclude(std::string_view file, std::string_view include);
// Every problem of every source under root, one line each.
std::vector<std::string> checkIncludeGraph(const std::filesystem::path& root);
