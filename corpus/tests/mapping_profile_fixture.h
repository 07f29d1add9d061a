#pragma once
// The test profile of mapping/testdata, copied into a temporary directory
// with its catalogs pointing into the copy.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "corpus/corpus_commands.h"
#include "corpus/tests/corpus_run.h"

class TTestProfile {
 public:
  TTestProfile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vekprofXXXXXX").string();
    FRoot = ::mkdtemp(pattern.data());
    FDir = FRoot + "/profile";
    std::filesystem::copy(std::string(VEK_SOURCE_DIR) + "/mapping/testdata/profile", FDir,
                          std::filesystem::copy_options::recursive);
    for (const char* name : {"display_maps.xml", "resolve_maps.xml", "info_files.xml"}) {
      const std::string file = FDir + "/catalogs/" + name;
      std::string text = Read(file);
      for (std::size_t at; (at = text.find("@PROFILE@")) != std::string::npos;)
        text.replace(at, 9, FDir);
      std::ofstream(file, std::ios::binary) << text;
    }
  }
  ~TTestProfile() {
    std::error_code ec;
    std::filesystem::remove_all(FRoot, ec);
  }
  TTestProfile(const TTestProfile&) = delete;
  TTestProfile& operator=(const TTestProfile&) = delete;

  const std::string& Dir() const { return FDir; }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string FRoot, FDir;
};
