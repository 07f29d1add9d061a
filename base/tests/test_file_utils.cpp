#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/file_utils.h"
#include "base/tests/temp_dir.h"

namespace {

using ::testing::ElementsAre;

TEST(FileUtils, NameParts) {
  struct Case {
    std::string name, path, dir, file, ext;
  };
  const Case cases[] = {
      {"/a/b/c.txt", "/a/b/", "/a/b", "c.txt", ".txt"},
      {"c.tar.gz", "", "", "c.tar.gz", ".gz"},
      {"/a.d/file", "/a.d/", "/a.d", "file", ""},
      {"/a/b/", "/a/b/", "/a/b", "", ""},
      {"/root", "/", "/", "root", ""},
      {"/a/.hidden", "/a/", "/a", ".hidden", ".hidden"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractFilePath(c.name), c.path);
    EXPECT_EQ(ExtractFileDir(c.name), c.dir);
    EXPECT_EQ(ExtractFileName(c.name), c.file);
    EXPECT_EQ(ExtractFileExt(c.name), c.ext);
  }
  EXPECT_EQ(ChangeFileExt("/a/b.xml", ".html"), "/a/b.html");
  EXPECT_EQ(ChangeFileExt("/a.d/b", ".xml"), "/a.d/b.xml");
  EXPECT_EQ(ChangeFileExt("b.tar.gz", ""), "b.tar");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a//"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

TEST(FileUtils, ExpandFileName) {
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(ExpandFileName("/a/./b/../c.txt"), "/a/c.txt");
  EXPECT_EQ(ExpandFileName("/a/b/."), "/a/b");
  EXPECT_EQ(ExpandFileName("/a/b/"), "/a/b/");
  EXPECT_EQ(ExpandFileName("x/y.xml"), cwd + "/x/y.xml");
  EXPECT_EQ(ExpandFileName(""), "");
}

TEST(FileUtils, DirectoriesAndFiles) {
  TempDir dir;
  const std::string deep = dir.File("p/q/r");
  EXPECT_FALSE(DirectoryExists(deep));
  EXPECT_FALSE(CreateDir(deep));  // the parent is missing
  EXPECT_TRUE(ForceDirectories(deep + "/"));
  EXPECT_TRUE(ForceDirectories(deep));  // already there
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_FALSE(FileExists(deep));
  EXPECT_FALSE(CreateDir(deep));

  dir.Write("p/q/r/f.txt", "x");
  EXPECT_TRUE(FileExists(deep + "/f.txt"));
  EXPECT_FALSE(RemoveDir(deep));   // not empty
  EXPECT_FALSE(DeleteFile(deep));  // a directory is no file
  EXPECT_TRUE(DeleteFile(deep + "/f.txt"));
  EXPECT_FALSE(DeleteFile(deep + "/f.txt"));
  EXPECT_TRUE(RemoveDir(deep));
  EXPECT_FALSE(DirectoryExists(deep));

  dir.Write("blocker", "x");
  EXPECT_FALSE(ForceDirectories(dir.File("blocker/sub")));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(DirectoryExists(""));
}

TEST(FileUtils, RenameNeverReplacesATarget) {
  TempDir dir;
  dir.Write("a.txt", "a");
  dir.Write("b.txt", "b");
  EXPECT_FALSE(RenameFile(dir.File("a.txt"), dir.File("b.txt")));
  EXPECT_EQ(dir.Read("b.txt"), "b");
  EXPECT_TRUE(RenameFile(dir.File("a.txt"), dir.File("c.txt")));
  EXPECT_EQ(dir.Read("c.txt"), "a");
  EXPECT_FALSE(FileExists(dir.File("a.txt")));

  ForceDirectories(dir.File("old/catalogs"));
  ForceDirectories(dir.File("taken"));
  EXPECT_FALSE(RenameFile(dir.File("old"), dir.File("taken")));  // even an empty directory
  EXPECT_TRUE(RenameFile(dir.File("old/"), dir.File("new")));
  EXPECT_TRUE(DirectoryExists(dir.File("new/catalogs")));
  EXPECT_FALSE(RenameFile(dir.File("missing"), dir.File("other")));
}

TEST(FileUtils, Listings) {
  TempDir dir;
  ForceDirectories(dir.File("zeta"));
  ForceDirectories(dir.File("alpha"));
  ForceDirectories(dir.File("dir.xml"));
  dir.Write("b.xml", "");
  dir.Write("a.XML", "");
  dir.Write("c.xml.bak", "");
  dir.Write(".d.xml", "");
  EXPECT_THAT(ListSubdirectories(dir.Path()), ElementsAre("alpha", "dir.xml", "zeta"));
  EXPECT_THAT(ListFiles(dir.Path(), "*.xml"), ElementsAre(".d.xml", "b.xml"));
  EXPECT_THAT(ListFiles(dir.Path()), ElementsAre(".d.xml", "a.XML", "b.xml", "c.xml.bak"));
  EXPECT_THAT(ListFiles(dir.Path(), "?.xml*"), ElementsAre("b.xml", "c.xml.bak"));
  EXPECT_TRUE(ListFiles(dir.File("missing")).empty());
  EXPECT_TRUE(ListSubdirectories(dir.File("b.xml")).empty());
}

TEST(FileUtils, ReadAndWriteWholeFiles) {
  TempDir dir;
  const std::string name = dir.File("data.bin");
  WriteFileSafely(name, std::string("a\0b", 3));
  EXPECT_EQ(ReadFileToString(name), std::string("a\0b", 3));
  ::chmod(name.c_str(), 0640);
  WriteFileSafely(name, "new");
  EXPECT_EQ(ReadFileToString(name), "new");
  struct stat info {};
  ASSERT_EQ(::stat(name.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // the replacement keeps the permissions

  // Saving through a link updates the file it points to and keeps the link.
  std::filesystem::create_symlink("data.bin", dir.File("link.bin"));
  WriteFileSafely(dir.File("link.bin"), "via link");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.bin")));
  EXPECT_EQ(ReadFileToString(name), "via link");

  // The temporary name must still fit beside a name of nearly full length.
  const std::string longName = dir.File(std::string(250, 'n'));
  WriteFileSafely(longName, "long");
  EXPECT_EQ(ReadFileToString(longName), "long");

  EXPECT_THROW(ReadFileToString(dir.File("missing")), EFOpenError);
  EXPECT_THROW(ReadFileToString(dir.Path()), EFOpenError);
  EXPECT_THROW(WriteFileSafely(dir.File("nodir/x"), "x"), EFCreateError);
}

TEST(FileUtils, ProgramDirectoryHoldsTheTestBinary) {
  const std::string exe = ExecutableFileName();
  EXPECT_TRUE(FileExists(exe));
  EXPECT_EQ(ProgramDirectory(), ExtractFilePath(exe));
  EXPECT_EQ(ProgramDirectory().back(), '/');
}

}  // namespace
