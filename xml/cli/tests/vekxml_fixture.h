#pragma once
// Runs vekxml's commands on files written into a temporary directory of the
// test's own, and keeps what they printed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "xml/cli/vekxml_commands.h"

class VekXmlFixture : public testing::Test {
 protected:
  void SetUp() override {
    const testing::UnitTest* test = testing::UnitTest::GetInstance();
    dir = std::filesystem::temp_directory_path() /
          ("vekxml-test-" + std::to_string(test->random_seed()) + "-" +
           test->current_test_info()->test_suite_name() + "-" + test->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string File(const std::string& name, const std::string& content) {
    const std::filesystem::path p = dir / name;
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunVekXml(args, out, err);
  }
  std::filesystem::path dir;
  std::ostringstream out;
  std::ostringstream err;
};
