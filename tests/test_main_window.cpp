// The real main window over a copy of the program directory: start-up,
// menus, the profile application and the layout kept in the profile.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "app/about_box.h"
#include "app/user_interface.h"
#include "base/ini_file.h"
#include "display/cross_reference_display.h"
#include "display/resource_display.h"
#include "mapping/mapping_repository.h"
#include "platform/message_service.h"
#include "structure/display/structure_display.h"
#include "structure/views/structure_page_control.h"
#include "tests/support/test_app.h"
#include "tests/support/test_support.h"
#include "tests/workbench_fixture.h"
#include "xml/core/uri.h"

using vek_test::TempDir;
using vek_test::WriteFile;

namespace {

// The addresses of the open structure documents, in tab order.
std::vector<std::string> OpenDocuments(const TVekStructureDisplay& display) {
  std::vector<std::string> ids;
  const TVekStructurePageControl& pages = *display.PageControl();
  for (int i = 0; i < pages.PageCount(); ++i) {
    ids.push_back(QString::fromStdU16String(pages.SystemId(i)).toStdString());
  }
  return ids;
}

QStringList Texts(const QList<QAction*>& actions) {
  QStringList texts;
  for (const QAction* a : actions) texts << (a->isSeparator() ? QString("-") : a->text());
  return texts;
}

class MainWindowTest : public vek_test::WorkbenchTest {
 protected:
  // Replaces the bundled demo profile by a working profile "alpha"; the
  // global settings, which start the demo, go with it.
  void WorkingProfile(const std::string& settings = "") {
    std::filesystem::remove_all(dir.Path() + "user/demo");
    std::filesystem::remove(dir.Path() + "settings.ini");
    WriteFile(dir.Path() + "user/alpha/settings.ini", settings);
  }
  std::string ProfileSettings(const std::string& name) {
    return vek_test::ReadFile(dir.Path() + "user/" + name + "/settings.ini");
  }
};

}  // namespace

TEST_F(MainWindowTest, StartsWithTheBundledDemoProfile) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated()) << (messages.Errors.empty() ? "" : messages.Errors[0]);
  EXPECT_TRUE(messages.Errors.empty());
  EXPECT_EQ(window->windowTitle().remove("[*]"), "VEK [demo]");

  const QList<QAction*> top = window->menuBar()->actions();
  EXPECT_EQ(Texts(top), (QStringList{"&File", "&Edit", "&View", "A&dministration", "&Help"}));
  EXPECT_FALSE(top[3]->isVisible());  // hidden in demo mode
  // The import is in the first menu, so that the demo, without its
  // Administration menu, has it too.
  const QList<QAction*> file = top[0]->menu()->actions();
  EXPECT_EQ(Texts(file),
            (QStringList{"&New", "&Open...", "Open &URL...", "Open &Folder...", "Recent &Files",
                         "-", "&Save", "Save &As...", "Save A&ll", "&Export...", "&Print...", "-",
                         "&Close", "Close All", "-", "Import Text Repository...", "-", "&Exit"}));
  EXPECT_EQ(file.back()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
  EXPECT_EQ(Texts(window->AdministrationMenu()->actions()),
            (QStringList{"&Edit Preferences ...", "&Profiles ...", "&Catalogs ..."}));
  EXPECT_EQ(Texts(window->HelpMenu()->actions()),
            (QStringList{"Getting Started", "Profiles", "Structure Documents",
                         "Resources and Catalogs", "-", "A&bout ..."}));

  const std::string templates = dir.Path() + "templates/";
  EXPECT_EQ(window->StructureDisplay().TemplateFile(), templates + "structure.xml");
  EXPECT_EQ(window->PrimaryDisplay().DefaultResource(), templates + "1st.html");
  EXPECT_EQ(window->SecondaryDisplay().DefaultFile(), templates + "empty.html");
  EXPECT_EQ(window->SecondaryDisplay().DefaultResource(), templates + "empty.html");
  // Demo mode opens the profile's documents; the profile's cache size is applied.
  EXPECT_EQ(OpenDocuments(window->StructureDisplay()),
            std::vector<std::string>{FilenameToFileUri(dir.Path() + "user/demo/caesar.xml")});
  EXPECT_EQ(window->VekMappingRepository().CacheSize(), 3000);
  EXPECT_EQ(window->VekMappingRepository().ClearCount(), 1);
  EXPECT_EQ(window->VekMappingRepository().ReloadCount(), 1);
  EXPECT_TRUE(dialogs.ManagerCalls.empty());
}

TEST_F(MainWindowTest, HelpEntriesShowTheirPages) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  TVekCrossReferenceDisplay& secondary = window->SecondaryDisplay();
  ASSERT_EQ(secondary.HelpFiles().Count(), 4);
  EXPECT_EQ(secondary.ShownHelpFile(), dir.Path() + "help/index.html");  // RefreshHelp
  window->show();
  EXPECT_EQ(secondary.CurrentPage(), 0);  // FormShow leaves the notes current

  window->HelpMenu()->actions()[2]->trigger();
  EXPECT_EQ(secondary.ShownHelpFile(), dir.Path() + "help/structures.html");
  EXPECT_EQ(secondary.CurrentPage(), 2);
  EXPECT_FALSE(secondary.ShowHelpFile(4));
  EXPECT_EQ(secondary.ShownHelpFile(), dir.Path() + "help/structures.html");
  window->close();
}

TEST_F(MainWindowTest, HelpConfigurationProblemsEndTheStartUp) {
  WriteFile(dir.Path() + "help/help.cfg", "");
  {
    auto window = Start();
    EXPECT_FALSE(window->Terminated());
    EXPECT_EQ(Texts(window->HelpMenu()->actions()), (QStringList{"-", "A&bout ..."}));
  }
  WriteFile(dir.Path() + "help/help.cfg", "index.html\nGetting Started\nprofiles.html\n");
  EXPECT_TRUE(Start()->Terminated());
  std::filesystem::remove(dir.Path() + "help/help.cfg");
  EXPECT_TRUE(Start()->Terminated());
  ASSERT_EQ(messages.Errors.size(), 2u);
  EXPECT_NE(messages.Errors[0].find("even number of lines"), std::string::npos);
  EXPECT_NE(messages.Errors[1].find("help/help.cfg"), std::string::npos);
}

TEST_F(MainWindowTest, AutorunFailureEndsTheStartUp) {
  WriteFile(dir.Path() + "settings.ini", "[Autorun]\non=1\nprofile=Demo\n");
  auto window = Start();
  EXPECT_TRUE(window->Terminated());
  EXPECT_EQ(messages.Errors,
            std::vector<std::string>{"Default profile 'Demo' not found. Autorun failed."});
  EXPECT_EQ(window->windowTitle().remove("[*]"), "VEK");
}

TEST_F(MainWindowTest, UnreadableSettingsEndTheStartUp) {
  // The global settings, then a profile's settings, cannot be read.
  for (const std::string& file :
       {dir.Path() + "settings.ini", dir.Path() + "user/demo/settings.ini"}) {
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    messages.Errors.clear();
    EXPECT_TRUE(Start()->Terminated()) << file;
    ASSERT_EQ(messages.Errors.size(), 1u);
    EXPECT_NE(messages.Errors[0].find(file), std::string::npos) << messages.Errors[0];
    std::filesystem::remove(file);
  }
}

TEST_F(MainWindowTest, WorkingProfileShowsAdministration) {
  WorkingProfile("[DisplayFont]\nfontName=DejaVu Serif\n[Cache]\nmemoryCacheSize=5000\n");
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  EXPECT_EQ(window->windowTitle().remove("[*]"), "VEK [alpha]");
  EXPECT_TRUE(window->AdministrationMenu()->menuAction()->isVisible());
  EXPECT_EQ(window->VekMappingRepository().CacheSize(), 5000);
  EXPECT_EQ(window->StructureDisplay().DisplayFontName(), "DejaVu Serif");
  EXPECT_EQ(window->PrimaryDisplay().FontName(), "DejaVu Serif");
  EXPECT_EQ(window->SecondaryDisplay().ApparatusFontName(), "DejaVu Serif");
  EXPECT_TRUE(OpenDocuments(window->StructureDisplay()).empty());

  // A confirmed Edit Preferences applies the profile again.
  dialogs.EditAnswer = true;
  window->EditPreferencesMenuItemClick();
  EXPECT_EQ(dialogs.EditCalls, std::vector<std::string>{"alpha"});
  EXPECT_EQ(window->VekMappingRepository().ReloadCount(), 2);
}

// The window shows the catalog dialog over the repository's catalogs; the
// repository takes what OK changed and saves it.
TEST_F(MainWindowTest, CatalogsMenuShowsTheDialogAndTheRepositoryTakesItsChanges) {
  WorkingProfile();
  struct TDialogs : TVekCatalogDialogs {
    bool EditCatalogs(TCatalogDialogLogic& dialog, const std::string& caption) override {
      Captions.push_back(caption);
      dialog.AddFiles(Files);
      Lines = dialog.StatusLines();
      return Answer;
    }
    std::vector<std::string> Captions, Files, Lines;
    bool Answer = false;
  } scripted;
  catalogDialogs = &scripted;
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  // A broken file, then a resolve map of the demo: from the last to the
  // first, as the dialog catalogs a selection.
  const std::string map = dir.Path() + "resolve-edition.xml";
  std::filesystem::copy_file(
      std::string(VEK_SOURCE_DIR) + "/program/user/demo/maps/resolve-edition.xml", map);
  WriteFile(dir.Path() + "broken.xml", "<");
  scripted.Files = {map, dir.Path() + "broken.xml"};
  window->CatalogsMenuItemClick();  // Cancel
  EXPECT_EQ(scripted.Captions, std::vector<std::string>{"Mapping Catalogs for Profile \"alpha\""});
  ASSERT_EQ(scripted.Lines.size(), 2u);
  // The WARNING line says why.
  EXPECT_NE(scripted.Lines[0].find("could not be cataloged. " + dir.Path() + "broken.xml:1:"),
            std::string::npos)
      << scripted.Lines[0];
  EXPECT_EQ(scripted.Lines[1].substr(0, 4), "OK -");
  EXPECT_EQ(window->VekMappingRepository().ResolveCatalog().SourceCount(), 0);
  EXPECT_FALSE(vek_test::Exists(dir.Path() + "user/alpha/catalogs/resolve_maps.xml"));

  scripted.Answer = true;
  window->CatalogsMenuItemClick();
  EXPECT_EQ(window->VekMappingRepository().ResolveCatalog().SourceCount(), 1);
  EXPECT_TRUE(vek_test::Exists(dir.Path() + "user/alpha/catalogs/resolve_maps.xml"));
}

TEST_F(MainWindowTest, LayoutIsKeptInTheProfile) {
  WorkingProfile();
  {
    auto window = Start();
    window->show();
    // Within the offscreen screen (800 x 600), where bounds are kept as stored.
    window->setGeometry(60, 50, 700, 500);
    window->SetStructureDisplayWidth(280);
    window->SetSecondaryDisplayHeight(150);
    window->close();
  }
  TMemIniFile stored(dir.Path() + "user/alpha/settings.ini");
  EXPECT_EQ(stored.ReadInteger("Screen", "left", 0), 60);
  EXPECT_EQ(stored.ReadInteger("Screen", "top", 0), 50);
  EXPECT_EQ(stored.ReadInteger("Screen", "width", 0), 700);
  EXPECT_EQ(stored.ReadInteger("Screen", "height", 0), 500);
  EXPECT_EQ(stored.ReadInteger("Screen", "structureDisplayWidth", 0), 280);
  EXPECT_EQ(stored.ReadInteger("Screen", "secondaryDisplayHeight", 0), 150);
  EXPECT_EQ(stored.ReadString("Screen", "maximized", ""), "0");

  {
    auto window = Start();
    EXPECT_EQ(window->geometry(), QRect(60, 50, 700, 500));
    window->show();
    EXPECT_EQ(window->StructureDisplayWidth(), 280);
    EXPECT_EQ(window->SecondaryDisplayHeight(), 150);
    window->SetWindowMaximized(true);
    window->close();
  }
  // Maximized: the flag is stored and the normal bounds stay as they were.
  TMemIniFile maximized(dir.Path() + "user/alpha/settings.ini");
  EXPECT_EQ(maximized.ReadString("Screen", "maximized", ""), "1");
  EXPECT_EQ(maximized.ReadInteger("Screen", "width", 0), 700);
  EXPECT_EQ(maximized.ReadInteger("Screen", "left", 0), 60);
  {
    auto window = Start();
    EXPECT_TRUE(window->WindowMaximized());
    EXPECT_EQ(window->WindowBounds(), (TVekWindowBounds{60, 50, 700, 500}));
  }
}

TEST_F(MainWindowTest, UnwritableProfileIsReportedOnClose) {
  WorkingProfile("[DisplayFont]\nfontName=Junicode\n");
  auto window = Start();
  window->show();
  // The profile's settings file can no longer be replaced.
  std::filesystem::remove(dir.Path() + "user/alpha/settings.ini");
  std::filesystem::create_directory(dir.Path() + "user/alpha/settings.ini");
  window->close();
  ASSERT_EQ(messages.Errors.size(), 1u);
  EXPECT_NE(messages.Errors[0].find("settings.ini"), std::string::npos);
}

TEST_F(MainWindowTest, SeveralProfilesAskTheManager) {
  std::filesystem::remove(dir.Path() + "settings.ini");
  WriteFile(dir.Path() + "user/alpha/settings.ini", "");
  auto window = Start();
  EXPECT_TRUE(window->Terminated());
  EXPECT_EQ(dialogs.ManagerCalls, std::vector<bool>{true});
  EXPECT_EQ(messages.Errors, std::vector<std::string>{"Profile selection failed"});

  dialogs.ManagerAnswer = true;
  dialogs.ManagerAction = [](TVekPreferences& p) { p.SetActiveUserIndex(p.IndexOfUser("alpha")); };
  auto second = Start();
  EXPECT_FALSE(second->Terminated());
  EXPECT_EQ(second->windowTitle().remove("[*]"), "VEK [alpha]");
}

TEST_F(MainWindowTest, LeftManagerStillReportsSettingsThatCannotBeWritten) {
  std::filesystem::remove(dir.Path() + "settings.ini");
  WriteFile(dir.Path() + "user/alpha/settings.ini", "");
  // The scholar edits a profile in the manager, its file becomes unwritable,
  // and the manager is left with Exit.
  dialogs.ManagerAction = [this](TVekPreferences& p) {
    p.Users(p.IndexOfUser("alpha"))->SetDisplayFontName("Junicode");
    std::filesystem::remove(dir.Path() + "user/alpha/settings.ini");
    std::filesystem::create_directory(dir.Path() + "user/alpha/settings.ini");
  };
  EXPECT_TRUE(Start()->Terminated());
  ASSERT_EQ(messages.Errors.size(), 2u);
  EXPECT_EQ(messages.Errors[0], "Profile selection failed");
  EXPECT_NE(messages.Errors[1].find("alpha/settings.ini"), std::string::npos) << messages.Errors[1];
}

TEST_F(MainWindowTest, SwitchingProfilesKeepsTheLayoutOfTheOutgoingOne) {
  WorkingProfile();
  WriteFile(dir.Path() + "user/beta/settings.ini", "[Options]\ndemo=1\n");
  std::filesystem::copy_file(std::string(VEK_SOURCE_DIR) + "/program/user/demo/caesar.xml",
                             dir.Path() + "user/beta/caesar.xml");
  dialogs.ManagerAnswer = true;
  dialogs.ManagerAction = [](TVekPreferences& p) { p.SetActiveUserIndex(p.IndexOfUser("alpha")); };
  auto window = Start();
  ASSERT_EQ(window->windowTitle().remove("[*]"), "VEK [alpha]");
  window->setGeometry(70, 80, 850, 600);

  dialogs.ManagerAction = [](TVekPreferences& p) { p.SetActiveUserIndex(p.IndexOfUser("beta")); };
  window->ProfilesMenuItemClick();
  EXPECT_EQ(dialogs.ManagerCalls, (std::vector<bool>{true, false}));
  EXPECT_EQ(window->windowTitle().remove("[*]"), "VEK [beta]");
  EXPECT_FALSE(window->AdministrationMenu()->menuAction()->isVisible());
  // Once for each activation and once more for the confirmed manager; the
  // demo documents open once, with the activation.
  EXPECT_EQ(window->VekMappingRepository().ReloadCount(), 3);
  EXPECT_EQ(OpenDocuments(window->StructureDisplay()),
            std::vector<std::string>{FilenameToFileUri(dir.Path() + "user/beta/caesar.xml")});
  TVekPreferences& prefs = window->VekPreferences();
  const TMemIniFile& alpha = prefs.Users(prefs.IndexOfUser("alpha"))->Settings();
  EXPECT_EQ(alpha.ReadInteger("Screen", "left", 0), 70);
  EXPECT_EQ(alpha.ReadInteger("Screen", "width", 0), 850);
}

TEST_F(MainWindowTest, StatusBarFollowsTheRepository) {
  auto window = Start();
  TVekMappingRepository& repository = window->VekMappingRepository();
  repository.OnBeginEvaluate(repository, u"file:///maps/a.xml");
  EXPECT_EQ(window->StatusText(), "Analyzing file:///maps/a.xml");
  repository.OnEndEvaluate(repository, u"file:///maps/a.xml", false);
  EXPECT_EQ(window->StatusText(), "");
}

TEST_F(MainWindowTest, StructureDisplayErrorsShowInBoldUntilTheFocusChanges) {
  auto window = Start();
  TVekStructureDisplay& display = window->StructureDisplay();
  const QLabel* status = window->findChild<QLabel*>("StatusText");
  ASSERT_TRUE(status);
  EXPECT_FALSE(display.OpenUrl("no address"));
  EXPECT_FALSE(display.OpenUrl("ftp://example.org/a.xml"));
  EXPECT_EQ(window->StatusText(), " Invalid URI scheme.");
  EXPECT_TRUE(status->font().bold());
  display.PageControl()->OnFocusChanged(*display.PageControl(), display.ActivePageIndex());
  EXPECT_EQ(window->StatusText(), "");
  EXPECT_FALSE(status->font().bold());
}

TEST_F(MainWindowTest, ClosingAsksToSaveModifiedDocuments) {
  auto window = Start();
  window->show();
  TVekStructurePageControl& pages = *window->StructureDisplay().PageControl();
  ASSERT_EQ(pages.PageCount(), 1);
  pages.SetModified(0, true);
  messages.Answers = {TVekMessageAnswer::maCancel};
  EXPECT_FALSE(window->close());
  EXPECT_EQ(pages.PageCount(), 1);
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0],
            "Save changes of " + FilenameToFileUri(dir.Path() + "user/demo/caesar.xml") + "?");
  messages.Answers = {TVekMessageAnswer::maNo};
  EXPECT_TRUE(window->close());
  EXPECT_EQ(pages.PageCount(), 0);
}

TEST(AboutBoxTest, DemoMarker) {
  vek_test::App();
  TAboutBox box;
  EXPECT_EQ(box.windowTitle(), "About VEK");
  EXPECT_FALSE(box.VersionLabel()->isHidden());
  EXPECT_TRUE(box.DemoVersionLabel()->isHidden());
  box.SetDemoMode(true);
  EXPECT_TRUE(box.VersionLabel()->isHidden());
  EXPECT_FALSE(box.DemoVersionLabel()->isHidden());
  EXPECT_EQ(box.VersionLabel()->text(), "Version 1.0");
  EXPECT_EQ(box.DemoVersionLabel()->text(), "Version 1.0 - Demo Mode");
  box.SetDemoMode(false);
  EXPECT_FALSE(box.VersionLabel()->isHidden());
}
