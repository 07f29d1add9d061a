#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/ini_file.h"
#include "base/string_list.h"
#include "base/tests/temp_dir.h"

namespace {

using ::testing::ElementsAre;

std::vector<std::string> Items(const TStringList& list) {
  std::vector<std::string> result;
  for (int i = 0; i < list.Count(); ++i) result.push_back(list[i]);
  return result;
}

TEST(MemIniFile, ValuesSurviveARoundTripVerbatim) {
  TempDir dir;
  const std::string name = dir.File("settings.ini");
  const std::pair<std::string, std::string> values[] = {
      {"quoted", "\"a\",\"b\""},
      {"single", "'x'"},
      {"equals", "a=b==c"},
      {"semicolon", "x;y"},
      {"brackets", "[not a section]"},
      {"inner", "two  spaces"},
      {"empty", ""},
      {"utf8", "\xC3\xA4\xE2\x82\xAC"},
  };
  {
    TMemIniFile ini(name);
    for (const auto& [key, value] : values) ini.WriteString("Main", key, value);
    ini.UpdateFile();
  }
  TMemIniFile ini(name);
  for (const auto& [key, value] : values)
    EXPECT_EQ(ini.ReadString("Main", key, "default"), value) << key;
  EXPECT_EQ(dir.Read("settings.ini").find("quoted=\"a\",\"b\"\n") != std::string::npos, true);
}

TEST(MemIniFile, ReadsHandWrittenText) {
  TStringList lines;
  lines.SetText(
      "; leading comment\r\n"
      "\r\n"
      "  [Autorun]  \r\n"
      "on = 1\r\n"
      "profile=default\r\n"
      "; inside\r\n"
      "no separator here\r\n"
      "[Screen]\r\n"
      "top=10\r\n"
      "[AUTORUN]\r\n"
      "mappings=\"a b.xml\";c.xml\r\n");
  TMemIniFile ini;
  ini.SetStrings(lines);

  EXPECT_TRUE(ini.ReadBool("autorun", "ON", false));
  EXPECT_EQ(ini.ReadString("Autorun", "profile", ""), "default");
  // The second spelling of a section continues the first one.
  EXPECT_EQ(ini.ReadString("Autorun", "mappings", ""), "\"a b.xml\";c.xml");

  TStringList out;
  ini.ReadSections(out);
  EXPECT_THAT(Items(out), ElementsAre("Autorun", "Screen"));
  ini.ReadSection("AUTORUN", out);
  EXPECT_THAT(Items(out), ElementsAre("on", "profile", "mappings"));
  ini.ReadSectionValues("autorun", out);
  EXPECT_THAT(Items(out), ElementsAre("on=1", "profile=default", "mappings=\"a b.xml\";c.xml"));

  // Comments are written back where they stood.
  ini.GetStrings(out);
  EXPECT_THAT(Items(out), ElementsAre("; leading comment", "", "[Autorun]", "on=1",
                                      "profile=default", "; inside", "no separator here",
                                      "mappings=\"a b.xml\";c.xml", "", "[Screen]", "top=10", ""));
}

TEST(MemIniFile, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
  TMemIniFile ini;
  ini.WriteString("Display Font", "fontName", "Arial");
  ini.WriteString("DISPLAY FONT", "FONTNAME", "Courier");
  EXPECT_EQ(ini.ReadString("display font", "fontname", ""), "Courier");
  EXPECT_TRUE(ini.SectionExists("display FONT"));
  EXPECT_TRUE(ini.ValueExists("Display Font", "FontName"));
  EXPECT_FALSE(ini.ValueExists("Display Font", "size"));
  EXPECT_FALSE(ini.ValueExists("Other", "fontName"));
  TStringList out;
  ini.GetStrings(out);
  EXPECT_THAT(Items(out), ElementsAre("[Display Font]", "fontName=Courier", ""));
}

TEST(MemIniFile, IntegersAndBooleans) {
  TMemIniFile ini;
  const std::pair<std::string, int> cases[] = {
      {"42", 42},
      {"-7", -7},
      {"+3", 3},
      {" 12 ", 12},
      {"0x1F", 31},
      {"0XfF", 255},
      {"0xFFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"", 99},
      {"0x", 99},
      {"12abc", 99},
      {"abc", 99},
      {"1.5", 99},
      {"2147483648", 99},
      {"0x100000000", 99},
      {"-", 99},
      {"0x1G", 99},
  };
  for (const auto& [text, expected] : cases) {
    ini.WriteString("N", "k", text);
    EXPECT_EQ(ini.ReadInteger("N", "k", 99), expected) << "[" << text << "]";
  }
  EXPECT_EQ(ini.ReadInteger("N", "absent", -5), -5);
  EXPECT_EQ(ini.ReadInteger("Absent", "k", 3000), 3000);

  ini.WriteInteger("N", "i", -12);
  EXPECT_EQ(ini.ReadString("N", "i", ""), "-12");
  ini.WriteBool("B", "t", true);
  ini.WriteBool("B", "f", false);
  EXPECT_EQ(ini.ReadString("B", "t", ""), "1");
  EXPECT_EQ(ini.ReadString("B", "f", ""), "0");
  ini.WriteString("B", "two", "2");
  ini.WriteString("B", "junk", "yes");
  EXPECT_TRUE(ini.ReadBool("B", "two", false));  // any non-zero is true
  EXPECT_FALSE(ini.ReadBool("B", "f", true));
  EXPECT_TRUE(ini.ReadBool("B", "junk", true));  // unreadable: the default
  EXPECT_FALSE(ini.ReadBool("B", "junk", false));
  EXPECT_TRUE(ini.ReadBool("B", "absent", true));
}

TEST(MemIniFile, DeletingKeysAndSections) {
  TMemIniFile ini;
  ini.WriteString("A", "x", "1");
  ini.WriteString("A", "y", "2");
  ini.WriteString("B", "z", "3");
  ini.DeleteKey("a", "X");
  ini.DeleteKey("missing", "x");
  EXPECT_FALSE(ini.ValueExists("A", "x"));
  EXPECT_EQ(ini.ReadString("A", "y", ""), "2");
  ini.EraseSection("b");
  EXPECT_FALSE(ini.SectionExists("B"));
  ini.Clear();
  TStringList out;
  ini.ReadSections(out);
  EXPECT_EQ(out.Count(), 0);
}

TEST(MemIniFile, MissingFileGivesAnEmptyIniAndAnUnreadableOneRaises) {
  TempDir dir;
  TMemIniFile missing(dir.File("none/settings.ini"));
  EXPECT_FALSE(missing.SectionExists("Autorun"));
  EXPECT_EQ(missing.FileName(), dir.File("none/settings.ini"));
  EXPECT_THROW(TMemIniFile{dir.Path()}, EFOpenError);  // a directory cannot be read

  dir.Write("a.ini", "[S]\nk=a\n");
  dir.Write("b.ini", "[S]\nk=b\n");
  TMemIniFile ini(dir.File("a.ini"));
  ini.Rename(dir.File("b.ini"), false);
  EXPECT_EQ(ini.ReadString("S", "k", ""), "a");
  ini.Rename(dir.File("b.ini"), true);
  EXPECT_EQ(ini.ReadString("S", "k", ""), "b");
}

TEST(MemIniFile, UpdateFileReplacesTheWholeFile) {
  TempDir dir;
  dir.Write("settings.ini", "[Old]\nlong=" + std::string(1000, 'x') + "\n");
  TMemIniFile ini(dir.File("settings.ini"));
  ini.EraseSection("Old");
  ini.WriteBool("Autorun", "autoinstall", false);
  ini.UpdateFile();
  EXPECT_EQ(dir.Read("settings.ini"), "[Autorun]\nautoinstall=0\n\n");
  // Nothing but the target is left in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(MemIniFile, FailedUpdateLeavesTheOldFileIntact) {
  TempDir dir;
  dir.Write("blocker", "not a directory");
  // The parent of the target is a regular file: unwritable even for root.
  TMemIniFile ini(dir.File("blocker/settings.ini"));
  ini.WriteString("S", "k", "v");
  EXPECT_THROW(ini.UpdateFile(), EFCreateError);
  EXPECT_EQ(dir.Read("blocker"), "not a directory");

  // The target is a directory: the rename over it fails after writing.
  std::filesystem::create_directory(dir.File("settings.ini"));
  TMemIniFile over(dir.File("settings.ini.new"));
  over.Rename(dir.File("settings.ini"), false);
  EXPECT_THROW(over.UpdateFile(), EWriteError);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("settings.ini")));

  TMemIniFile unnamed;
  EXPECT_THROW(unnamed.UpdateFile(), EFCreateError);
}

TEST(MemIniFile, FailedUpdateInAReadOnlyDirectoryKeepsTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  TempDir dir;
  dir.Write("settings.ini", "[S]\nk=old\n");
  TMemIniFile ini(dir.File("settings.ini"));
  ini.WriteString("S", "k", "new");
  ::chmod(dir.Path().c_str(), 0555);
  EXPECT_THROW(ini.UpdateFile(), EFCreateError);
  ::chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(dir.Read("settings.ini"), "[S]\nk=old\n");
}

}  // namespace
