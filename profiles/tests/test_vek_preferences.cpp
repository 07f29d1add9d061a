#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "profiles/preferences_target.h"
#include "profiles/vek_preferences.h"
#include "tests/support/test_support.h"

using vek_test::Exists;
using vek_test::TempDir;
using vek_test::WriteFile;

namespace {

// The main window as the store sees it; records what was applied.
class FakeWindow : public TVekPreferencesTarget {
 public:
  std::string Caption = "untouched";
  TVekWindowBounds Bounds{10, 20, 800, 600};
  bool Maximized = false;
  bool Centered = false;
  int StructureWidth = 250;
  int SecondaryHeight = 160;
  int CacheSize = -1;
  int ClearCount = 0;
  std::string FontName;
  bool AdministrationVisible = true;
  std::vector<std::string> OpenedDirectories;
  TVekSideBySideLayout Side{true, 123, u"untouched", u"", u""};

  void SetCaption(const std::string& caption) override { Caption = caption; }
  TVekWindowBounds WindowBounds() const override { return Bounds; }
  void SetWindowBounds(const TVekWindowBounds& bounds) override { Bounds = bounds; }
  bool WindowMaximized() const override { return Maximized; }
  void SetWindowMaximized(bool maximized) override { Maximized = maximized; }
  void CenterWindow() override { Centered = true; }
  int StructureDisplayWidth() const override { return StructureWidth; }
  void SetStructureDisplayWidth(int width) override { StructureWidth = width; }
  int SecondaryDisplayHeight() const override { return SecondaryHeight; }
  void SetSecondaryDisplayHeight(int height) override { SecondaryHeight = height; }
  TVekSideBySideLayout SideBySide() const override { return Side; }
  void SetSideBySide(const TVekSideBySideLayout& layout) override { Side = layout; }
  void SetCacheSize(int size) override { CacheSize = size; }
  void ClearCaches() override { ++ClearCount; }
  void SetDisplayFontName(const std::string& name) override { FontName = name; }
  void SetAdministrationVisible(bool visible) override { AdministrationVisible = visible; }
  void OpenDirectory(const std::string& directory) override {
    OpenedDirectories.push_back(directory);
  }
};

class PreferencesTest : public ::testing::Test {
 protected:
  void MakeProfiles(std::initializer_list<const char*> names) {
    for (const char* name : names) std::filesystem::create_directories(dir.Path() + name);
  }
  // Loads the users directory and records the events.
  void Load() {
    prefs.OnChanging = [this](TVekPreferences& sender, int index, bool& allow) {
      events.push_back("changing " + std::to_string(index) + " from " +
                       std::to_string(sender.ActiveUserIndex()));
      allow = allowChange;
    };
    prefs.OnChange = [this](TVekPreferences& sender) {
      events.push_back("change " + std::to_string(sender.ActiveUserIndex()));
    };
    prefs.SetUsersDirectory(dir.Path());
  }

  TempDir dir;
  TVekPreferences prefs;
  std::vector<std::string> events;
  bool allowChange = true;
};

}  // namespace

TEST_F(PreferencesTest, EmptyUsersDirectoryHasNoProfiles) {
  Load();
  EXPECT_EQ(prefs.UserCount(), 0);
  EXPECT_EQ(prefs.ActiveUserIndex(), -1);
  try {
    prefs.SetActiveUserIndex(0);
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "ActiveUserIndex out of bounds.");
  }
  prefs.SetActiveUserIndex(-1);
  EXPECT_TRUE(events.empty());  // no change, no events
  EXPECT_EQ(prefs.ActiveUser(), nullptr);
  EXPECT_EQ(prefs.ActiveUserDirectory(), "");
  EXPECT_EQ(prefs.DisplayMapsFile(), "");
  EXPECT_FALSE(prefs.DemoMode());
}

TEST_F(PreferencesTest, ListsSubdirectoriesOnly) {
  MakeProfiles({"gamma", "alpha", "beta"});
  WriteFile(dir.Path() + "notes.txt", "not a profile");
  Load();
  ASSERT_EQ(prefs.UserCount(), 3);
  EXPECT_EQ(prefs.Users(0)->ProfileName(), "alpha");
  EXPECT_EQ(prefs.IndexOfUser("beta"), 1);
  EXPECT_EQ(prefs.IndexOfUser("Beta"), -1);  // names compare exactly
  EXPECT_EQ(prefs.IndexOfUser("notes.txt"), -1);
}

TEST_F(PreferencesTest, ActivationFiresChangingThenChange) {
  MakeProfiles({"alpha", "beta"});
  Load();
  prefs.SetActiveUserIndex(1);
  prefs.SetActiveUserIndex(1);  // the same index: nothing happens
  EXPECT_EQ(events, (std::vector<std::string>{"changing 1 from -1", "change 1"}));
  EXPECT_EQ(prefs.ActiveUserDirectory(), dir.Path() + "beta/");

  allowChange = false;
  events.clear();
  prefs.SetActiveUserIndex(0);
  EXPECT_EQ(prefs.ActiveUserIndex(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"changing 0 from 1"}));

  allowChange = true;
  EXPECT_TRUE(prefs.SelectUser(prefs.Users(0)));
  EXPECT_EQ(prefs.ActiveUserIndex(), 0);
  TVekUser stranger(dir.Path(), "alpha");
  EXPECT_FALSE(prefs.SelectUser(&stranger));
}

TEST_F(PreferencesTest, ReloadKeepsTheActiveProfileByName) {
  MakeProfiles({"beta"});
  Load();
  prefs.SetActiveUserIndex(0);
  MakeProfiles({"alpha"});  // sorts before the active one
  events.clear();
  prefs.LoadUsers();
  EXPECT_EQ(prefs.ActiveUser()->ProfileName(), "beta");
  EXPECT_EQ(prefs.ActiveUserIndex(), 1);
  EXPECT_TRUE(events.empty());
}

TEST_F(PreferencesTest, DeletingProfilesAdjustsTheActiveIndexSilently) {
  MakeProfiles({"alpha", "beta", "gamma"});
  WriteFile(dir.Path() + "alpha/settings.ini", "[Options]\ndemo=0\n");
  WriteFile(dir.Path() + "alpha/catalogs/display_maps.xml", "<x/>");
  WriteFile(dir.Path() + "alpha/catalogs/info_files.xml", "<x/>");
  WriteFile(dir.Path() + "alpha/catalogs/resolve_maps.xml", "<x/>");
  Load();
  prefs.SetActiveUserIndex(2);
  events.clear();

  EXPECT_TRUE(prefs.DeleteUser("alpha"));
  EXPECT_FALSE(Exists(dir.Path() + "alpha"));
  EXPECT_EQ(prefs.ActiveUserIndex(), 1);
  EXPECT_EQ(prefs.ActiveUser()->ProfileName(), "gamma");

  EXPECT_TRUE(prefs.DeleteUser("gamma"));
  EXPECT_EQ(prefs.ActiveUserIndex(), -1);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(prefs.DeleteUser("gamma"));
  EXPECT_EQ(prefs.UserCount(), 1);
}

TEST_F(PreferencesTest, DeletionLeavesUnknownFilesInPlace) {
  MakeProfiles({"alpha"});
  WriteFile(dir.Path() + "alpha/catalogs/display_maps.xml", "<x/>");
  WriteFile(dir.Path() + "alpha/catalogs/my_map.xml", "mine");
  WriteFile(dir.Path() + "alpha/edition.xml", "mine too");
  Load();
  EXPECT_FALSE(prefs.DeleteUser("alpha"));
  EXPECT_EQ(prefs.UserCount(), 0);
  EXPECT_FALSE(Exists(dir.Path() + "alpha/catalogs/display_maps.xml"));
  EXPECT_FALSE(Exists(dir.Path() + "alpha/settings.ini"));  // not written back afterwards
  EXPECT_EQ(vek_test::ReadFile(dir.Path() + "alpha/catalogs/my_map.xml"), "mine");
  EXPECT_EQ(vek_test::ReadFile(dir.Path() + "alpha/edition.xml"), "mine too");
}

TEST_F(PreferencesTest, RenameUserRefusesUnknownAndExistingNames) {
  MakeProfiles({"alpha", "beta"});
  Load();
  EXPECT_FALSE(prefs.RenameUser("zeta", "omega"));
  EXPECT_FALSE(prefs.RenameUser("alpha", "beta"));
  EXPECT_FALSE(prefs.RenameUser("alpha", "alpha"));
  EXPECT_TRUE(prefs.RenameUser("alpha", "delta"));
  EXPECT_EQ(prefs.Users(0)->ProfileName(), "delta");  // keeps its place in the list
  EXPECT_TRUE(Exists(dir.Path() + "delta"));
  EXPECT_TRUE(Exists(dir.Path() + "beta"));
}

TEST_F(PreferencesTest, SettingsReachTheDiskOnRebuildAndDestruction) {
  MakeProfiles({"alpha"});
  {
    TVekPreferences store;
    store.SetUsersDirectory(dir.Path());
    store.Users(0)->SetDisplayFontName("Gentium");
    store.LoadUsers();
    EXPECT_EQ(
        TMemIniFile(dir.Path() + "alpha/settings.ini").ReadString("DisplayFont", "fontName", ""),
        "Gentium");
    store.Users(0)->SetMemoryCacheSize(7000);
  }
  EXPECT_EQ(
      TMemIniFile(dir.Path() + "alpha/settings.ini").ReadInteger("Cache", "memoryCacheSize", 0),
      7000);
}

TEST_F(PreferencesTest, UnwritableSettingsAreAllReportedAndKept) {
  MakeProfiles({"alpha", "beta", "gamma"});
  Load();
  prefs.Users(2)->SetDisplayFontName("Gentium");
  // No file can be renamed over a directory.
  for (const char* name : {"alpha", "gamma"}) {
    std::filesystem::create_directory(dir.Path() + name + "/settings.ini");
  }
  try {
    prefs.SaveUsers();
    FAIL() << "no error";
  } catch (const EStreamError& e) {
    EXPECT_NE(e.Message().find("alpha/settings.ini"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("gamma/settings.ini"), std::string::npos) << e.Message();
  }
  EXPECT_TRUE(Exists(dir.Path() + "beta/settings.ini"));  // the others are still written
  // A rebuild refuses to drop settings it could not write.
  EXPECT_THROW(prefs.LoadUsers(), EStreamError);
  ASSERT_EQ(prefs.UserCount(), 3);
  EXPECT_EQ(prefs.Users(2)->DisplayFontName(), "Gentium");
}

TEST_F(PreferencesTest, AssignToWithoutProfileSetsCaptionAndCacheOnly) {
  Load();
  FakeWindow window;
  prefs.AssignTo(window);
  EXPECT_EQ(window.Caption, "VEK");
  EXPECT_EQ(window.CacheSize, 3000);
  EXPECT_EQ(window.Bounds, (TVekWindowBounds{10, 20, 800, 600}));
  EXPECT_FALSE(window.Centered);
  EXPECT_EQ(window.ClearCount, 0);
  EXPECT_EQ(window.FontName, "");
}

TEST_F(PreferencesTest, AssignToAppliesTheStoredLayoutAndSettings) {
  WriteFile(dir.Path() + "alpha/settings.ini",
            "[Screen]\ntop=40\nleft=30\nwidth=900\nheight=0x258\nmaximized=1\n"
            "structureDisplayWidth=310\n[Cache]\nmemoryCacheSize=4500\n"
            "[DisplayFont]\nfontName=Junicode\n");
  Load();
  prefs.SetActiveUserIndex(0);
  FakeWindow window;
  prefs.AssignTo(window);
  EXPECT_EQ(window.Caption, "VEK [alpha]");
  EXPECT_EQ(window.Bounds, (TVekWindowBounds{30, 40, 900, 600}));
  EXPECT_TRUE(window.Maximized);
  EXPECT_FALSE(window.Centered);
  EXPECT_EQ(window.StructureWidth, 310);
  EXPECT_EQ(window.SecondaryHeight, 160);  // absent: the current value
  EXPECT_EQ(window.CacheSize, 4500);
  EXPECT_EQ(window.ClearCount, 1);
  EXPECT_EQ(window.FontName, "Junicode");
  EXPECT_TRUE(window.AdministrationVisible);
  EXPECT_TRUE(window.OpenedDirectories.empty());
}

TEST_F(PreferencesTest, AssignToCentresWithoutLayoutAndOpensDemoDocuments) {
  WriteFile(dir.Path() + "demo/settings.ini", "[Options]\ndemo=1\n");
  Load();
  prefs.SetActiveUserIndex(0);
  FakeWindow window;
  prefs.AssignTo(window);
  EXPECT_TRUE(window.Centered);
  EXPECT_FALSE(window.AdministrationVisible);
  EXPECT_EQ(window.OpenedDirectories, std::vector<std::string>{dir.Path() + "demo/"});
  EXPECT_EQ(window.FontName, "MS Sans Serif");
}

TEST_F(PreferencesTest, AssignStoresTheLayout) {
  MakeProfiles({"alpha"});
  Load();
  FakeWindow window;
  prefs.Assign(window);  // no active profile: nothing to write
  prefs.SetActiveUserIndex(0);
  TMemIniFile& settings = *prefs.ActiveSettings();
  EXPECT_FALSE(settings.SectionExists("Screen"));

  prefs.Assign(window);
  EXPECT_EQ(settings.ReadString("Screen", "maximized", ""), "0");
  EXPECT_EQ(settings.ReadInteger("Screen", "left", 0), 10);
  EXPECT_EQ(settings.ReadInteger("Screen", "top", 0), 20);
  EXPECT_EQ(settings.ReadInteger("Screen", "width", 0), 800);
  EXPECT_EQ(settings.ReadInteger("Screen", "height", 0), 600);
  EXPECT_EQ(settings.ReadInteger("Screen", "structureDisplayWidth", 0), 250);
  EXPECT_EQ(settings.ReadInteger("Screen", "secondaryDisplayHeight", 0), 160);

  // Maximized: only the flag and the panes; the normal bounds survive.
  window.Maximized = true;
  window.Bounds = {0, 0, 1920, 1080};
  window.StructureWidth = 400;
  prefs.Assign(window);
  EXPECT_EQ(settings.ReadString("Screen", "maximized", ""), "1");
  EXPECT_EQ(settings.ReadInteger("Screen", "width", 0), 800);
  EXPECT_EQ(settings.ReadInteger("Screen", "left", 0), 10);
  EXPECT_EQ(settings.ReadInteger("Screen", "structureDisplayWidth", 0), 400);
}

TEST_F(PreferencesTest, TheSideBySideViewIsKeptPerProfile) {
  MakeProfiles({"alpha", "beta"});
  Load();
  prefs.SetActiveUserIndex(prefs.IndexOfUser("alpha"));
  FakeWindow window;
  // Nothing stored: off, half and half, nothing chosen.
  prefs.AssignTo(window);
  EXPECT_EQ(window.Side, TVekSideBySideLayout{});

  // A choice whose identifiers carry what would break the file's lines.
  const TVekSideBySideLayout kept{true, 640, u"ed\n[Options]\ndemo=1", u"transl\u0101tion",
                                  u"Edition \u00b7 English"};
  window.Side = kept;
  prefs.Assign(window);
  prefs.SaveUsers();
  const std::string text = vek_test::ReadFile(dir.Path() + "alpha/settings.ini");
  EXPECT_NE(text.find("[SideBySide]\nshown=1\nsplit=640\nmapping="), std::string::npos) << text;
  EXPECT_EQ(text.find("demo"), std::string::npos) << text;

  prefs.SetActiveUserIndex(prefs.IndexOfUser("beta"));
  prefs.AssignTo(window);
  EXPECT_EQ(window.Side, TVekSideBySideLayout{});
  prefs.LoadUsers();
  prefs.SetActiveUserIndex(-1);
  prefs.SetActiveUserIndex(prefs.IndexOfUser("alpha"));
  prefs.AssignTo(window);
  EXPECT_EQ(window.Side, kept);
  EXPECT_FALSE(prefs.DemoMode());
}

TEST_F(PreferencesTest, DialogsAreNeededForEditAndManager) {
  MakeProfiles({"alpha"});
  Load();
  EXPECT_THROW(prefs.ShowProfileManager(true), EInvalidOperation);
  vek_test::ScriptedProfileDialogs dialogs;
  dialogs.EditAnswer = true;
  prefs.SetDialogs(&dialogs);
  EXPECT_TRUE(prefs.EditUser(0));
  EXPECT_FALSE(prefs.ShowProfileManager(false));
  EXPECT_EQ(dialogs.EditCalls, std::vector<std::string>{"alpha"});
  EXPECT_EQ(dialogs.ManagerCalls, std::vector<bool>{false});
}

TEST_F(PreferencesTest, FreeNotificationClearsReferences) {
  TVekPreferences* seen = nullptr;
  int dummy = 0;
  {
    TVekPreferences store;
    seen = &store;
    store.AddFreeNotification(&dummy, [&seen] { seen = nullptr; });
  }
  EXPECT_EQ(seen, nullptr);
}
