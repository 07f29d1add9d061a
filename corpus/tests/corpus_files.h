#pragma once
// A test fixture that writes its input files to a folder of its own, named
// after the test program's process so that parallel runs do not meet, and
// removed after each test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class CorpusFilesTest : public ::testing::Test {
 protected:
  explicit CorpusFilesTest(const std::string& prefix)
      : FDir(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {}
  // Writes text to name in the folder; the file's path.
  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(FDir);
    std::string path = (FDir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }
  std::filesystem::path FDir;
};
