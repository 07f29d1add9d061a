// The workbench as a desktop program: an installed copy's data folder and
// the files given on the command line.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/user_data.h"
#include "app/user_interface.h"
#include "base/ini_file.h"
#include "structure/display/structure_display.h"
#include "structure/views/structure_page_control.h"
#include "tests/support/test_support.h"
#include "tests/workbench_fixture.h"
#include "xml/core/uri.h"

using vek_test::ReadFile;
using vek_test::TempDir;
using vek_test::WriteFile;

namespace {

class DesktopTest : public vek_test::WorkbenchTest {
 protected:
  std::string SystemId(const TUserInterface& window, int i) {
    return QString::fromStdU16String(window.StructureDisplay().PageControl()->SystemId(i))
        .toStdString();
  }
};

}  // namespace

TEST_F(DesktopTest, AnInstalledCopyWorksInTheUsersDataFolder) {
  WriteFile(dir.Path() + kVekInstalledMarker, "");
  const std::string shippedSettings = ReadFile(dir.Path() + "settings.ini");
  TempDir home;
  const std::string data = home.Path() + "VEK/";
  {
    TVekWorkbenchServices services;
    services.ProgramDirectory = dir.Path();
    services.UserDataDirectory = data;
    services.Messages = &messages;
    services.ProfileDialogs = &dialogs;
    TUserInterface window(services);
    ASSERT_FALSE(window.Terminated()) << (messages.Errors.empty() ? "" : messages.Errors[0]);
    EXPECT_EQ(window.DataDirectory(), data);
    EXPECT_EQ(window.windowTitle(), "VEK [demo]");
    // The demo profile's documents open from the seeded copy.
    ASSERT_GE(window.StructureDisplay().PageControl()->PageCount(), 1);
    EXPECT_EQ(SystemId(window, 0), FilenameToFileUri(data + "user/demo/caesar.xml"));
    window.FormClose();
  }
  // The autorun's one-time install was recorded in the user's settings; the
  // shipped ones are as they were.
  EXPECT_EQ(TMemIniFile(data + "settings.ini").ReadBool("Autorun", "autoinstall", true), false);
  EXPECT_EQ(ReadFile(dir.Path() + "settings.ini"), shippedSettings);
  EXPECT_TRUE(std::filesystem::exists(data + "user/demo/settings.ini"));
}

TEST_F(DesktopTest, TheCommandLineOpensFilesAndAddresses) {
  auto window = Start();
  ASSERT_FALSE(window->Terminated());
  TVekStructurePageControl& pages = *window->StructureDisplay().PageControl();
  const int before = pages.PageCount();
  TempDir work;
  std::filesystem::copy_file(dir.Path() + "templates/structure.xml", work.Path() + "a b.xml");
  std::filesystem::copy_file(dir.Path() + "templates/structure.xml", work.Path() + "c.xml");
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(work.Path());
  const int opened =
      window->OpenDocuments({"a b.xml", FilenameToFileUri(work.Path() + "c.xml"), "missing.xml"});
  std::filesystem::current_path(old);
  EXPECT_EQ(opened, 2);
  ASSERT_EQ(pages.PageCount(), before + 2);
  EXPECT_EQ(SystemId(*window, before), FilenameToFileUri(work.Path() + "a b.xml"));
  EXPECT_EQ(SystemId(*window, before + 1), FilenameToFileUri(work.Path() + "c.xml"));
  // The file that is not there is named in the status.
  EXPECT_NE(window->StatusText().find("missing.xml"), std::string::npos) << window->StatusText();
}
