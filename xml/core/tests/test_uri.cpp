#include <gtest/gtest.h>

#include "xml/core/uri.h"

namespace {

TEST(UriAnalyzer, SplitsAndComposes) {
  TUriWideStrAnalyzer uri;
  ASSERT_TRUE(uri.Analyze(u"x://host:8080/a/b?x=1#top"));
  EXPECT_EQ(uri.Scheme(), u"x");
  EXPECT_EQ(uri.Authority(), u"host:8080");
  EXPECT_EQ(uri.Path(), u"/a/b");
  EXPECT_EQ(uri.Query(), u"x=1");
  EXPECT_EQ(uri.Fragment(), u"top");
  EXPECT_TRUE(uri.HasScheme() && uri.HasAuthority() && uri.HasQuery() && uri.HasFragment());
  EXPECT_EQ(uri.Compose(), u"x://host:8080/a/b?x=1#top");

  ASSERT_TRUE(uri.Analyze(u"x://h/p?"));
  EXPECT_TRUE(uri.HasQuery());
  EXPECT_EQ(uri.Query(), u"");
  EXPECT_EQ(uri.Compose(), u"x://h/p?");
  ASSERT_TRUE(uri.Analyze(u"x://h/p"));
  EXPECT_FALSE(uri.HasQuery());

  ASSERT_TRUE(uri.Analyze(u"urn:example:item:17"));
  EXPECT_EQ(uri.Scheme(), u"urn");
  EXPECT_EQ(uri.Path(), u"example:item:17");
  EXPECT_FALSE(uri.HasAuthority());

  ASSERT_TRUE(uri.Analyze(u"file:///C:/a%20b.xml"));
  EXPECT_TRUE(uri.HasAuthority());
  EXPECT_EQ(uri.Authority(), u"");
  EXPECT_EQ(uri.Path(), u"/C:/a%20b.xml");

  TUriStrAnalyzer narrow;
  ASSERT_TRUE(narrow.Analyze("../a/b.xml#f"));
  EXPECT_FALSE(narrow.HasScheme());
  EXPECT_EQ(narrow.Path(), "../a/b.xml");
  EXPECT_EQ(narrow.Compose(), "../a/b.xml#f");
  EXPECT_TRUE(narrow.Analyze(""));
  EXPECT_FALSE(narrow.HasScheme() || narrow.HasAuthority() || narrow.HasQuery() ||
               narrow.HasFragment());
}

TEST(UriAnalyzer, RejectsAndResets) {
  TUriWideStrAnalyzer uri;
  ASSERT_TRUE(uri.Analyze(u"x://h/p#f"));
  for (std::u16string_view bad :
       {u"a b", u"dir/a:b.xml", u"1x:y", u"x://h/p%2", u"x://h/p%zz", u"x://h/\u00E9",
        u"x://h/p#a#b", u"x://h/p?<", u"x://h[1]/", u"c:\\x\\y.xml", u":x"}) {
    EXPECT_FALSE(uri.Analyze(bad)) << std::string(bad.begin(), bad.end());
    EXPECT_EQ(uri.Compose(), u"");
    EXPECT_FALSE(uri.HasAuthority() || uri.HasFragment());
  }
  // A non-ASCII unit must not pass as its low byte.
  EXPECT_FALSE(uri.Analyze(u"x://h/\u0161"));
}

TEST(UriAnalyzer, AssignComponents) {
  TUriWideStrAnalyzer uri;
  EXPECT_TRUE(uri.AssignScheme(u"http", true));
  EXPECT_FALSE(uri.AssignScheme(u"1http", true));
  EXPECT_TRUE(uri.HasScheme());
  EXPECT_EQ(uri.Scheme(), u"");
  EXPECT_TRUE(uri.AssignQuery(u"ignored", false));
  EXPECT_FALSE(uri.HasQuery());
  EXPECT_EQ(uri.Query(), u"");
  EXPECT_TRUE(uri.AssignAuthority(u"user@host.example:80", true));
  EXPECT_FALSE(uri.AssignAuthority(u"a b", true));
  EXPECT_TRUE(uri.AssignPath(u"/a;p/b"));
  EXPECT_FALSE(uri.AssignPath(u"/a?b"));
  EXPECT_EQ(uri.Path(), u"");
  EXPECT_TRUE(uri.AssignFragment(u"", true));
  EXPECT_TRUE(uri.HasFragment());
}

TEST(Uri, IsAbsoluteUri) {
  struct {
    std::u16string_view Text;
    bool Expected;
  } cases[] = {
      {u"news:comp.text.xml", true},
      {u"http://h/a?q", true},
      {u"http://h", true},
      {u"file:///C:/x", true},
      {u"x:/abs", true},
      {u"/a/b", false},
      {u"C:\\a", false},
      {u"a/b", false},
      {u"x:", false},
      {u"http://h/a#f", false},
      {u"x:/a b", false},
      {u"", false},
  };
  for (const auto& c : cases) {
    std::string narrow(c.Text.begin(), c.Text.end());
    EXPECT_EQ(IsAbsoluteUri(c.Text), c.Expected) << narrow;
    EXPECT_EQ(IsAbsoluteUri(std::string_view(narrow)), c.Expected) << narrow;
  }
}

TEST(Uri, ResolveRelativeUri) {
  struct {
    std::u16string_view Base;
    std::u16string_view Reference;
    std::u16string_view Expected;  // empty: resolution fails
  } cases[] = {
      {u"x://h/a/b/c", u"../d", u"x://h/a/d"},
      {u"x://h/a/b/c", u"d/.", u"x://h/a/b/d/"},
      {u"x://h/a/b/c", u"#f", u"x://h/a/b/c#f"},
      {u"x://h/a/b/c#old", u"", u"x://h/a/b/c"},
      {u"x://h/a/b/c", u"./", u"x://h/a/b/"},
      {u"x://h/a/b/c", u"..", u"x://h/a/"},
      {u"x://h/a/b/c", u"../..", u"x://h/"},
      {u"x://h/a/b/c", u"g;p?q#s", u"x://h/a/b/g;p?q#s"},
      {u"x://h/a/b", u"?q", u"x://h/a/?q"},
      {u"x://h/a/b/c", u"/g/../h", u"x://h/g/../h"},
      {u"x://h/a/b/c", u"//other/p", u"x://other/p"},
      {u"x://h/a/b/c", u"y:opaque", u"y:opaque"},
      {u"x://h/a/b/c", u"a/./b/../c", u"x://h/a/b/a/c"},
      {u"file:///C:/m/map.xml", u"pages/p1.html", u"file:///C:/m/pages/p1.html"},
      {u"file:///home/u/m/map.xml", u"../p.html", u"file:///home/u/p.html"},
      {u"urn:a:b", u"c", u"urn:/c"},
      {u"x://h/a/b/c", u"../../../d", u""},
      {u"x://h/c", u"../../x", u""},
      {u"c:\\x\\y.xml", u"z.xml", u""},
      {u"a/b", u"c", u""},
      {u"x://h/a", u"a b", u""},
  };
  for (const auto& c : cases) {
    std::u16string result = u"stale";
    bool ok = ResolveRelativeUri(c.Base, c.Reference, result);
    std::string label(c.Base.begin(), c.Base.end());
    label += " + " + std::string(c.Reference.begin(), c.Reference.end());
    EXPECT_EQ(ok, !c.Expected.empty()) << label;
    EXPECT_EQ(result, c.Expected) << label;
  }
}

TEST(Uri, FilenameToFileUri) {
  struct {
    const char* FileName;
    unsigned Options;
    const char* Expected;
  } cases[] = {
      {"/home/u/a b.xml", 0, "file:///home/u/a%20b.xml"},
      {"/home/u/a b.xml", fuSetLocalhost, "file://localhost/home/u/a%20b.xml"},
      {"/x/a:b\\c", 0, "file:///x/a%3ab%5Cc"},
      {"/x/a:b", fuPlainDriveLetters, "file:///x/a:b"},
      {"/d/\xC3\xA9.xml", 0, "file:///d/%C3%A9.xml"},
      {"/d/#?%.xml", 0, "file:///d/%23%3F%25.xml"},
      {"C:\\Data\\a b.xml", fuPlainDriveLetters, "file:///C:/Data/a%20b.xml"},
      {"C:\\Data\\a b.xml", 0, "file:///C%3a/Data/a%20b.xml"},
      {"C:/Data/x.xml", fuPlainDriveLetters, "file:///C:/Data/x.xml"},
      {"\\\\srv\\share\\x.xml", fuPlainDriveLetters, "file://///srv/share/x.xml"},
      {"", fuPlainDriveLetters, "file://"},
      {"", fuSetLocalhost, "file://localhost"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FilenameToFileUri(c.FileName, c.Options), c.Expected) << c.FileName;
  }
}

TEST(Uri, FileUriToFilename) {
  struct {
    const char* Uri;
    const char* FileName;
    const char* Authority;
    const char* Fragment;
    const char* Query;
  } cases[] = {
      {"file:///home/u/a%20b.xml", "/home/u/a b.xml", "", "", ""},
      {"file://localhost/home/u/x.xml#top", "/home/u/x.xml", "localhost", "#top", ""},
      {"file:///x/a%3ab%5Cc?q=1", "/x/a:b\\c", "", "", "?q=1"},
      {"file:///C:/Data/x.xml", "C:\\Data\\x.xml", "", "", ""},
      {"file://localhost/C:/Data/x.xml", "C:\\Data\\x.xml", "localhost", "", ""},
      {"file:///C%3a/Data/a%20b.xml", "C:\\Data\\a b.xml", "", "", ""},
      {"FILE:///c:/x", "c:\\x", "", "", ""},
      {"file://///srv/share/x.xml", "\\\\srv\\share\\x.xml", "", "", ""},
      {"file:/home/x", "/home/x", "", "", ""},
      {"file://", "", "", "", ""},
  };
  for (const auto& c : cases) {
    std::string fileName, authority, fragment, query;
    ASSERT_TRUE(FileUriToFilename(c.Uri, fileName, authority, fragment, query)) << c.Uri;
    EXPECT_EQ(fileName, c.FileName) << c.Uri;
    EXPECT_EQ(authority, c.Authority) << c.Uri;
    EXPECT_EQ(fragment, c.Fragment) << c.Uri;
    EXPECT_EQ(query, c.Query) << c.Uri;
  }
  std::string fileName = "x", authority = "x", fragment = "x", query = "x";
  for (const char* bad : {"x://h/x", "file:///a b", "/home/x", "file:///etc/passwd%00.xml"}) {
    EXPECT_FALSE(FileUriToFilename(bad, fileName, authority, fragment, query)) << bad;
    EXPECT_EQ(fileName + authority + fragment + query, "");
  }
}

TEST(Uri, FileNamesRoundTrip) {
  for (const char* name : {"/home/u/a b.xml", "/t/\xC3\xA9 #1%.xml", "/x/a:b\\c",
                           "C:\\Data\\a b.xml", "\\\\srv\\share\\x.xml"}) {
    for (unsigned options : {0u, 1u, 2u, 3u}) {
      std::string fileName, authority, fragment, query;
      ASSERT_TRUE(
          FileUriToFilename(FilenameToFileUri(name, options), fileName, authority, fragment, query))
          << name;
      EXPECT_EQ(fileName, name);
    }
  }
}

TEST(Uri, FileUriToFilenameWide) {
  std::string fileName, authority, fragment, query;
  EXPECT_TRUE(
      FileUriToFilenameWide(u"\xFEFF"
                            u"file:///home/a%20b.xml#f",
                            fileName, authority, fragment, query));
  EXPECT_EQ(fileName, "/home/a b.xml");
  EXPECT_EQ(fragment, "#f");
  EXPECT_FALSE(
      FileUriToFilenameWide(u"file:///home/\u00E9.xml", fileName, authority, fragment, query));
  EXPECT_EQ(fileName, "");
}

}  // namespace
