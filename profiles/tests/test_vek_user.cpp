#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "profiles/vek_user.h"
#include "tests/support/test_support.h"

using vek_test::Exists;
using vek_test::ReadFile;
using vek_test::TempDir;
using vek_test::WriteFile;

TEST(VekUserTest, CreationChecksDirectoryAndName) {
  TempDir dir;
  struct Case {
    std::string directory, name, message;
  };
  const Case cases[] = {
      {"", "alpha", "Directory not specified."},
      {dir.Path() + "missing/", "alpha", "Directory does not exist."},
      {dir.Path(), "", "ProfileName not specified."},
      {dir.Path(), "../outside", "Invalid profile name."},
      {dir.Path(), "..", "Invalid profile name."},
  };
  for (const Case& c : cases) {
    try {
      TVekUser user(c.directory, c.name);
      ADD_FAILURE() << "no error for '" << c.name << "'";
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(VekUserTest, PathsAndTrailingSeparator) {
  TempDir dir;
  const std::string withoutSlash = dir.Path().substr(0, dir.Path().size() - 1);
  TVekUser user(withoutSlash, "alpha");
  EXPECT_EQ(user.Directory(), dir.Path());
  EXPECT_EQ(user.DisplayMapsFile(), dir.Path() + "alpha/catalogs/display_maps.xml");
  EXPECT_EQ(user.ResolveMapsFile(), dir.Path() + "alpha/catalogs/resolve_maps.xml");
  EXPECT_EQ(user.InfoFilesFile(), dir.Path() + "alpha/catalogs/info_files.xml");
}

TEST(VekUserTest, MemoryCacheSizeHasALowerBound) {
  TempDir dir;
  WriteFile(dir.Path() + "alpha/settings.ini", "[Cache]\nmemoryCacheSize=500\n");
  {
    TVekUser user(dir.Path(), "alpha");
    EXPECT_EQ(user.MemoryCacheSize(), 3000);
  }
  // The corrected value reaches the file when the profile is disposed of.
  EXPECT_EQ(
      TMemIniFile(dir.Path() + "alpha/settings.ini").ReadString("Cache", "memoryCacheSize", ""),
      "3000");

  TVekUser user(dir.Path(), "alpha");
  for (auto [written, stored] : {std::pair{2999, 3000}, {5000, 5000}, {-1, 3000}}) {
    user.SetMemoryCacheSize(written);
    EXPECT_EQ(user.MemoryCacheSize(), stored) << written;
  }
  // Unreadable or absent values read as the least size and are replaced too.
  user.Settings().WriteString("Cache", "memoryCacheSize", "lots");
  EXPECT_EQ(user.MemoryCacheSize(), 3000);
  EXPECT_EQ(user.Settings().ReadString("Cache", "memoryCacheSize", ""), "3000");
  user.Settings().EraseSection("Cache");
  EXPECT_EQ(user.MemoryCacheSize(), 3000);
  EXPECT_EQ(user.Settings().ReadString("Cache", "memoryCacheSize", ""), "3000");
  user.Settings().WriteString("Cache", "memoryCacheSize", "0x2000");
  EXPECT_EQ(user.MemoryCacheSize(), 8192);
}

TEST(VekUserTest, DisplayFontDefaultsAndEmptyName) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() + "alpha");
  TVekUser user(dir.Path(), "alpha");
  EXPECT_EQ(user.DisplayFontName(), "MS Sans Serif");
  user.SetDisplayFontName("DejaVu Serif");
  EXPECT_EQ(user.DisplayFontName(), "DejaVu Serif");
  user.SetDisplayFontName("");
  EXPECT_EQ(user.Settings().ReadString("DisplayFont", "fontName", "?"), "MS Sans Serif");
  EXPECT_FALSE(user.DemoMode());
  user.Settings().WriteString("Options", "demo", "7");
  EXPECT_TRUE(user.DemoMode());
}

TEST(VekUserTest, IdentityNameIsStoredAsUtf16Hex) {
  struct Case {
    std::u16string name;
    std::string stored;
  };
  const Case cases[] = {
      {u"abc", "610062006300"},
      {u"", ""},
      {u"Ä\u0100", "C4000001"},
      {u"\U0001D11E", "34D81EDD"},  // a surrogate pair stays two code units
  };
  TempDir dir;
  std::filesystem::create_directory(dir.Path() + "alpha");
  TVekUser user(dir.Path(), "alpha");
  for (const Case& c : cases) {
    user.SetIdentityName(c.name);
    EXPECT_EQ(user.Settings().ReadString("Identitiy", "name", "?"), c.stored);
    EXPECT_EQ(user.IdentityName(), c.name);
  }
  EXPECT_EQ(DecodeIdentityName("6100620063"), u"ab");   // a lone byte is dropped
  EXPECT_EQ(DecodeIdentityName("c400"), u"\u00c4");     // lower-case digits
  EXPECT_EQ(DecodeIdentityName("6100zz006300"), u"a");  // stops at the first bad pair
}

TEST(VekUserTest, RenameMovesDirectoryAndSettings) {
  TempDir dir;
  WriteFile(dir.Path() + "alpha/settings.ini", "[Options]\ndemo=1\n");
  TVekUser user(dir.Path(), "alpha");
  user.SetDisplayFontName("Junicode");
  EXPECT_TRUE(user.Rename("alpha"));
  EXPECT_FALSE(user.Rename(""));
  ASSERT_TRUE(user.Rename("beta"));
  EXPECT_EQ(user.ProfileName(), "beta");
  EXPECT_FALSE(Exists(dir.Path() + "alpha"));
  EXPECT_EQ(user.DisplayFontName(), "Junicode");
  EXPECT_TRUE(user.DemoMode());
}

TEST(VekUserTest, RenameThatCannotMoveKeepsTheProfile) {
  TempDir dir;
  WriteFile(dir.Path() + "alpha/settings.ini", "[DisplayFont]\nfontName=Junicode\n");
  WriteFile(dir.Path() + "beta", "a file in the way");
  TVekUser user(dir.Path(), "alpha");
  EXPECT_FALSE(user.Rename("beta"));
  EXPECT_FALSE(user.Rename("../gamma"));
  EXPECT_EQ(user.ProfileName(), "alpha");
  EXPECT_EQ(user.DisplayFontName(), "Junicode");
  EXPECT_EQ(ReadFile(dir.Path() + "beta"), "a file in the way");
}

TEST(VekUserTest, SettingsThatCannotBeWrittenReportAndKeepTheFile) {
  TempDir dir;
  WriteFile(dir.Path() + "alpha/settings.ini", "[Cache]\nmemoryCacheSize=4000\n");
  TVekUser user(dir.Path(), "alpha");
  user.SetMemoryCacheSize(9000);
  // Replace the target with a directory: no file can be renamed over it.
  std::filesystem::remove(dir.Path() + "alpha/settings.ini");
  std::filesystem::create_directory(dir.Path() + "alpha/settings.ini");
  EXPECT_THROW(user.WriteSettings(), EStreamError);
  EXPECT_EQ(user.MemoryCacheSize(), 9000);  // still held in memory
}
