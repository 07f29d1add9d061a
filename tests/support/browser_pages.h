#pragma once
// The fixture of the browser tests: the application, and a folder of small
// HTML pages for the browser to load, named after the test program's process
// and removed after each test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_app.h"
#include "xml/core/uri.h"

namespace vek_test {

class BrowserPagesTest : public ::testing::Test {
 protected:
  explicit BrowserPagesTest(const std::string& prefix)
      : dir(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {}
  void SetUp() override {
    App();
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Writes a page titled name with the body; its path.
  std::string Page(const std::string& name, const std::string& body) {
    const std::string path = (dir / name).string();
    std::ofstream(path) << "<!DOCTYPE html><html><head><title>" << name << "</title></head><body>"
                        << body << "</body></html>";
    return path;
  }
  static std::u16string Url(const std::string& path, const char* fragment = "") {
    const std::string u = FilenameToFileUri(path, fuPlainDriveLetters) + fragment;
    return std::u16string(u.begin(), u.end());
  }
  std::filesystem::path dir;
};

}  // namespace vek_test
