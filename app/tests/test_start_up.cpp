// The start-up steps that need no window: help configuration, the autorun
// settings and the choice of the first profile.

#include <gtest/gtest.h>

#include "app/start_up.h"
#include "base/ini_file.h"
#include "tests/support/test_support.h"
#include "xml/core/uri.h"

using vek_test::ReadFile;
using vek_test::TempDir;
using vek_test::WriteFile;

namespace {

std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(none)";
}

}  // namespace

TEST(HelpConfigTest, PairsOfLinesInFileOrder) {
  TempDir dir;
  WriteFile(dir.Path() + "help.cfg", "");
  EXPECT_TRUE(ReadHelpConfig(dir.Path()).empty());

  WriteFile(dir.Path() + "help.cfg", "intro.html\r\nGetting Started\r\n\r\nUntitled\nb.html\nB\n");
  const auto entries = ReadHelpConfig(dir.Path());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].FileName, dir.Path() + "intro.html");
  EXPECT_EQ(entries[0].Caption, "Getting Started");
  EXPECT_EQ(entries[1].FileName, dir.Path());  // an empty line counts as a line
  EXPECT_EQ(entries[1].Caption, "Untitled");
  EXPECT_EQ(entries[2].Caption, "B");
}

TEST(HelpConfigTest, OddOrMissingFileFails) {
  TempDir dir;
  EXPECT_THROW(ReadHelpConfig(dir.Path()), EFOpenError);
  WriteFile(dir.Path() + "help.cfg", "a.html\nA\nb.html\n");
  EXPECT_NE(MessageOf([&] { ReadHelpConfig(dir.Path()); }).find("even number of lines"),
            std::string::npos);
}

TEST(MappingListTest, SplitsAtSemicolonsAndUnquotedBlanks) {
  struct Case {
    std::string value;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {R"(maps/a.xml;"maps/b c.xml" maps/d.xml)", {"maps/a.xml", "maps/b c.xml", "maps/d.xml"}},
      {R"(a.xml;)", {"a.xml"}},  // the trailing empty entry is skipped
      {R"("say ""hi"".xml";b;c.xml)", {R"(say "hi".xml)", "b", "c.xml"}},
      {"  ;  ; ", {}},
      {"", {}},
      {R"("semi;colon.xml")", {"semi;colon.xml"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitMappingList(c.value), c.entries) << c.value;
}

class StartProfileTest : public ::testing::Test {
 protected:
  void Profiles(std::initializer_list<const char*> names) {
    for (const char* name : names) std::filesystem::create_directories(dir.Path() + "user/" + name);
    prefs.SetDialogs(&dialogs);
    prefs.SetUsersDirectory(dir.Path() + "user/");
    prefs.LoadUsers();  // also when the directory was set before
  }
  void Settings(const std::string& text) { WriteFile(dir.Path() + "settings.ini", text); }
  std::string Run() {
    return MessageOf([this] {
      SelectStartProfile(prefs, dir.Path(), [this](const std::string& url) {
        added.push_back(url);
        return std::find(refused.begin(), refused.end(), url) == refused.end();
      });
    });
  }
  std::string ActiveName() const {
    return prefs.ActiveUser() ? prefs.ActiveUser()->ProfileName() : "(none)";
  }

  TempDir dir;
  TVekPreferences prefs;
  vek_test::ScriptedProfileDialogs dialogs;
  std::vector<std::string> added;
  std::vector<std::string> refused;
};

TEST_F(StartProfileTest, AutorunActivatesTheNamedProfile) {
  Profiles({"alpha", "beta", "default"});
  Settings("[Autorun]\non=1\nprofile=beta\n");
  EXPECT_EQ(Run(), "(none)");
  EXPECT_EQ(ActiveName(), "beta");
  EXPECT_TRUE(dialogs.ManagerCalls.empty());
  EXPECT_TRUE(added.empty());

  prefs.SetActiveUserIndex(-1);
  Settings("[autorun]\nON=1\n");  // without a profile key: "default"
  EXPECT_EQ(Run(), "(none)");
  EXPECT_EQ(ActiveName(), "default");
}

TEST_F(StartProfileTest, AutorunNeedsTheExactName) {
  Profiles({"alpha", "beta"});
  Settings("[Autorun]\non=1\nprofile=Beta\n");
  EXPECT_EQ(Run(), "Default profile 'Beta' not found. Autorun failed.");
  EXPECT_EQ(ActiveName(), "(none)");
  EXPECT_TRUE(dialogs.ManagerCalls.empty());
}

TEST_F(StartProfileTest, AutoinstallAddsEveryMappingAndResetsTheFlag) {
  Profiles({"demo"});
  const std::string settings =
      "[Autorun]\non=1\nprofile=demo\nautoinstall=1\n"
      "mappings=maps/a.xml;\"maps/b c.xml\" maps/d.xml\n[Other]\nkey=kept\n";
  Settings(settings);
  EXPECT_EQ(Run(), "(none)");
  EXPECT_EQ(added, (std::vector<std::string>{FilenameToFileUri(dir.Path() + "maps/a.xml"),
                                             FilenameToFileUri(dir.Path() + "maps/b c.xml"),
                                             FilenameToFileUri(dir.Path() + "maps/d.xml")}));
  TMemIniFile after(dir.Path() + "settings.ini");
  EXPECT_EQ(after.ReadString("Autorun", "autoinstall", ""), "0");
  // The rest of the file survives verbatim, quotes included.
  EXPECT_EQ(after.ReadString("Autorun", "mappings", ""), "maps/a.xml;\"maps/b c.xml\" maps/d.xml");
  EXPECT_EQ(after.ReadString("Other", "key", ""), "kept");

  added.clear();
  EXPECT_EQ(Run(), "(none)");
  EXPECT_TRUE(added.empty());  // the next start installs nothing
}

TEST_F(StartProfileTest, FailedInstallKeepsTheFlagForTheNextStart) {
  Profiles({"demo"});
  Settings("[Autorun]\non=1\nprofile=demo\nautoinstall=1\nmappings=a.xml b.xml c.xml\n");
  const std::string bad = FilenameToFileUri(dir.Path() + "b.xml");
  refused.push_back(bad);
  EXPECT_EQ(Run(), "Unable to add mapping URL \"" + bad + "\". Autorun failed.");
  EXPECT_EQ(added.size(), 2u);  // stops at the failing entry
  EXPECT_EQ(TMemIniFile(dir.Path() + "settings.ini").ReadString("Autorun", "autoinstall", ""), "1");
}

TEST_F(StartProfileTest, MappingEntriesMustStayInTheProgramDirectory) {
  Profiles({"demo"});
  Settings("[Autorun]\non=1\nprofile=demo\nautoinstall=1\nmappings=../outside.xml\n");
  const std::string url = FilenameToFileUri(dir.Path() + "../outside.xml");
  EXPECT_EQ(Run(), "Unable to add mapping URL \"" + url + "\". Autorun failed.");
  EXPECT_TRUE(added.empty());
}

TEST_F(StartProfileTest, OneProfileIsActivatedWithoutADialog) {
  Profiles({"solo"});
  EXPECT_EQ(Run(), "(none)");  // no settings.ini at all
  EXPECT_EQ(ActiveName(), "solo");
  EXPECT_TRUE(dialogs.ManagerCalls.empty());
}

TEST_F(StartProfileTest, OtherwiseTheProfileManagerChooses) {
  Profiles({});
  Settings("[Autorun]\non=0\nprofile=demo\n");
  EXPECT_EQ(Run(), "Profile selection failed");
  EXPECT_EQ(dialogs.ManagerCalls, std::vector<bool>{true});

  Profiles({"alpha", "beta"});
  dialogs.ManagerAnswer = true;
  dialogs.ManagerAction = [](TVekPreferences& p) { p.SetActiveUserIndex(1); };
  EXPECT_EQ(Run(), "(none)");
  EXPECT_EQ(ActiveName(), "beta");
}

TEST_F(StartProfileTest, BrokenSettingsFile) {
  Profiles({"alpha", "beta"});
  // Lines that are no INI text are ignored and values that are no numbers
  // count as their defaults, so this falls through to the manager.
  Settings("\x01\x02 garbage\n[Autorun\non=yes please\n=\n");
  EXPECT_EQ(Run(), "Profile selection failed");
  // A settings.ini that cannot be read at all is reported.
  std::filesystem::remove(dir.Path() + "settings.ini");
  std::filesystem::create_directory(dir.Path() + "settings.ini");
  EXPECT_NE(Run().find("settings.ini"), std::string::npos);
}
