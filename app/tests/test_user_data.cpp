// Where profiles and settings live: the program directory of a copy that may
// write there, the user's data folder (seeded once) for an installed one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/user_data.h"
#include "base/exception.h"
#include "tests/support/test_support.h"

using vek_test::ReadFile;
using vek_test::TempDir;
using vek_test::WriteFile;

namespace {

// A program directory with one profile and a settings file.
void MakeProgramDirectory(const std::string& dir, bool installed) {
  std::filesystem::create_directories(dir + "user/demo");
  WriteFile(dir + "user/demo/settings.ini", "[Screen]\nleft=1\n");
  WriteFile(dir + "user/demo/caesar.xml", "<x/>");
  WriteFile(dir + "settings.ini", "[Autorun]\non=1\n");
  if (installed) WriteFile(dir + kVekInstalledMarker, "");
}

}  // namespace

TEST(UserDataTest, AWritableProgramDirectoryKeepsItsData) {
  TempDir program, data;
  MakeProgramDirectory(program.Path(), false);
  EXPECT_FALSE(IsInstalledProgramDirectory(program.Path()));
  EXPECT_EQ(VekUserDataDirectory(program.Path(), data.Path() + "vek"), program.Path());
  EXPECT_FALSE(std::filesystem::exists(data.Path() + "vek"));
}

TEST(UserDataTest, AnInstalledCopyIsSeededOnceAndKeepsTheUsersChanges) {
  TempDir program, data;
  MakeProgramDirectory(program.Path(), true);
  const std::string folder = data.Path() + "share/VEK";
  const std::string answer = VekUserDataDirectory(program.Path(), folder);
  EXPECT_EQ(answer, folder + "/");
  EXPECT_EQ(ReadFile(answer + "settings.ini"), "[Autorun]\non=1\n");
  EXPECT_EQ(ReadFile(answer + "user/demo/caesar.xml"), "<x/>");

  // The user's own edits and profiles survive the next start; a profile the
  // installation adds later arrives.
  WriteFile(answer + "settings.ini", "[Autorun]\non=0\n");
  WriteFile(answer + "user/demo/settings.ini", "[Screen]\nleft=99\n");
  std::filesystem::remove(answer + "user/demo/caesar.xml");
  std::filesystem::create_directories(program.Path() + "user/second");
  WriteFile(program.Path() + "user/second/settings.ini", "");
  EXPECT_EQ(VekUserDataDirectory(program.Path(), folder), answer);
  EXPECT_EQ(ReadFile(answer + "settings.ini"), "[Autorun]\non=0\n");
  EXPECT_EQ(ReadFile(answer + "user/demo/settings.ini"), "[Screen]\nleft=99\n");
  EXPECT_FALSE(std::filesystem::exists(answer + "user/demo/caesar.xml"));
  EXPECT_TRUE(std::filesystem::exists(answer + "user/second/settings.ini"));
}

TEST(UserDataTest, AProgramDirectoryThatCannotBeWrittenIsInstalled) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere; the marker covers that case";
  TempDir program, data;
  MakeProgramDirectory(program.Path(), false);
  std::filesystem::permissions(program.Path(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  EXPECT_TRUE(IsInstalledProgramDirectory(program.Path()));
  EXPECT_EQ(VekUserDataDirectory(program.Path(), data.Path() + "d"), data.Path() + "d/");
  std::filesystem::permissions(program.Path(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

TEST(UserDataTest, ADataFolderThatCannotBeMadeFails) {
  TempDir program, data;
  MakeProgramDirectory(program.Path(), true);
  WriteFile(data.Path() + "file", "");
  EXPECT_THROW(VekUserDataDirectory(program.Path(), data.Path() + "file/sub"), EFCreateError);
}
