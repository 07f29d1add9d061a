// The profile dialogs, driven through the methods their buttons call.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/message_service.h"
#include "profiles/delete_profile_dialog.h"
#include "profiles/edit_profile_dialog.h"
#include "profiles/new_profile_dialog.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_name_validator.h"
#include "profiles/rename_profile_dialog.h"
#include "tests/support/test_app.h"
#include "tests/support/test_support.h"

using vek_test::Exists;
using vek_test::TempDir;
using vek_test::WriteFile;

namespace {

const char* const kExists = "This profile already exists. Please enter another profile name.";

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { vek_test::App(); }
  void Profiles(std::initializer_list<const char*> names) {
    for (const char* name : names) std::filesystem::create_directories(dir.Path() + name);
    prefs.SetUsersDirectory(dir.Path());
  }
  template <typename F>
  static std::string ErrorOf(F&& f) {
    try {
      f();
    } catch (const EInvalidOperation& e) {
      return e.Message();
    }
    return "(none)";
  }

  TempDir dir;
  TVekPreferences prefs;
  TScriptedMessageService messages;
  vek_test::ScriptedProfileDialogs dialogs;
};

}  // namespace

TEST(ProfileNameInputTest, LowerCaseLetterThenLettersOrDigits) {
  struct Case {
    const char* typed;
    const char* result;  // nullptr: cannot be entered
  };
  const Case cases[] = {
      {"Smith", "smith"},
      {"a1b2", "a1b2"},
      {"", ""},
      {"1abc", nullptr},
      {"ab-c", nullptr},
      {"a b", nullptr},
      {"\xc3\xa4", nullptr},
      {"abcdefghijklmnop", "abcdefghijklmnop"},
      {"abcdefghijklmnopq", nullptr},
  };
  for (const Case& c : cases) {
    const auto result = NormalizeProfileNameInput(c.typed);
    if (c.result) {
      ASSERT_TRUE(result) << c.typed;
      EXPECT_EQ(*result, c.result);
    } else {
      EXPECT_FALSE(result) << c.typed;
    }
  }
  EXPECT_TRUE(IsValidProfileName("smith"));
  EXPECT_FALSE(IsValidProfileName("Smith"));
  EXPECT_FALSE(IsValidProfileName(""));
}

// Types text into a widget key by key, as the keyboard would.
static void Type(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

TEST_F(DialogTest, NameFieldTurnsCapitalsIntoLowerCase) {
  TNewProfileDialog dialog(messages);
  Type(dialog.ProfileNameEdit(), "Smith");
  EXPECT_EQ(dialog.ProfileName(), "smith");
  dialog.ProfileNameEdit()->clear();
  Type(dialog.ProfileNameEdit(), "7up");
  EXPECT_EQ(dialog.ProfileName(), "up");  // the leading digit is refused
  dialog.ProfileNameEdit()->clear();
  Type(dialog.ProfileNameEdit(), "Abcdefghijklmnopqrst");
  EXPECT_EQ(dialog.ProfileName(), "abcdefghijklmnop");

  QString typed = "Smith";
  int pos = 5;
  EXPECT_EQ(dialog.ProfileNameEdit()->validator()->validate(typed, pos), QValidator::Acceptable);
  EXPECT_EQ(typed, "smith");
  QString digit = "9lives";
  EXPECT_EQ(dialog.ProfileNameEdit()->validator()->validate(digit, pos), QValidator::Invalid);
  EXPECT_EQ(dialog.ProfileNameEdit()->maxLength(), 16);
}

TEST_F(DialogTest, NewProfileChecks) {
  TNewProfileDialog dialog(messages);
  EXPECT_EQ(ErrorOf([&] { dialog.Prepare(); }), "UserPreferences not specified.");
  TVekPreferences empty;
  dialog.SetUserPreferences(&empty);
  EXPECT_EQ(ErrorOf([&] { dialog.Prepare(); }), "UserPreferences.Directory not specified.");

  Profiles({"alpha"});
  dialog.SetUserPreferences(&prefs);
  dialog.Prepare();
  EXPECT_FALSE(dialog.OKBtnClick());
  dialog.ProfileNameEdit()->setText("alpha");
  EXPECT_FALSE(dialog.OKBtnClick());
  dialog.ProfileNameEdit()->setText("beta");
  EXPECT_TRUE(dialog.OKBtnClick());
  EXPECT_EQ(messages.Messages, (std::vector<std::string>{"Please enter a profile name.", kExists}));
}

TEST_F(DialogTest, RenameProfileChecks) {
  TRenameProfileDialog dialog(messages);
  EXPECT_EQ(ErrorOf([&] { dialog.Prepare(); }), "UserPreferences not specified.");
  Profiles({"alpha", "beta"});
  dialog.SetUserPreferences(&prefs);
  EXPECT_EQ(ErrorOf([&] { dialog.Prepare(); }), "OldProfileName not specified.");
  dialog.SetOldProfileName("zeta");
  EXPECT_EQ(ErrorOf([&] { dialog.Prepare(); }), "Specified old profile does not exist.");

  dialog.SetOldProfileName("alpha");
  dialog.Prepare();
  EXPECT_EQ(dialog.Label1()->text(), "Rename the profile \"alpha\" to (max. 16 characters):");
  EXPECT_EQ(dialog.ProfileName(), "alpha");
  EXPECT_TRUE(dialog.OKBtnClick());  // unchanged: closes without a check
  dialog.ProfileNameEdit()->setText("beta");
  EXPECT_FALSE(dialog.OKBtnClick());
  dialog.ProfileNameEdit()->clear();
  EXPECT_FALSE(dialog.OKBtnClick());
  dialog.ProfileNameEdit()->setText("gamma");
  EXPECT_TRUE(dialog.OKBtnClick());
  EXPECT_EQ(messages.Messages, (std::vector<std::string>{kExists, "Please enter a profile name."}));
}

TEST_F(DialogTest, DeleteProfileAsksForTheNamedProfile) {
  TDeleteProfileDialog dialog;
  EXPECT_EQ(ErrorOf([&] { dialog.Prepare(); }), "OldProfileName not specified.");
  dialog.SetOldProfileName("alpha");
  dialog.Prepare();
  EXPECT_EQ(dialog.Label3()->text(),
            "Would you like to delete the profile data files of the profile \"alpha\"?");
  EXPECT_TRUE(dialog.findChild<QPushButton*>("CancelBtn")->isDefault());
  EXPECT_EQ(dialog.findChild<QPushButton*>("OKBtn")->text(), "Delete Files");
}

TEST_F(DialogTest, EditProfileShowsAndStoresTheSettings) {
  WriteFile(dir.Path() + "alpha/settings.ini",
            "[Identitiy]\nname=610062006300\n[Cache]\nmemoryCacheSize=4000\n");
  Profiles({});
  TEditProfileDialog dialog(messages);
  EXPECT_EQ(ErrorOf([&] { dialog.Prepare(nullptr); }), "ActiveUserIndex out of bounds.");
  TVekUser& user = *prefs.Users(0);
  dialog.Prepare(&user);
  EXPECT_EQ(dialog.ProfileNameLabel()->text(), "alpha");
  EXPECT_EQ(dialog.NameLabeledEdit()->text(), "abc");
  EXPECT_EQ(dialog.MemoryCacheLabeledEdit()->text(), "4000");
  EXPECT_EQ(dialog.FontComboBox()->currentText(), "MS Sans Serif");
  EXPECT_TRUE(dialog.FontComboBox()->isEditable());

  dialog.NameLabeledEdit()->setText("\t Jörg Müller \x01");  // blanks and control characters go
  dialog.MemoryCacheLabeledEdit()->setText("6000");
  dialog.FontComboBox()->setCurrentText("");
  ASSERT_TRUE(dialog.OKBtnClick());
  dialog.StoreSettings();
  EXPECT_EQ(user.IdentityName(), u"Jörg Müller");
  EXPECT_EQ(user.MemoryCacheSize(), 6000);
  EXPECT_EQ(user.DisplayFontName(), "MS Sans Serif");
  EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(DialogTest, EditProfileRefusesSmallOrNonNumericCacheSizes) {
  Profiles({"alpha"});
  TEditProfileDialog dialog(messages);
  dialog.Prepare(prefs.Users(0));
  for (const char* text : {"2999", "abc", "", "3000x"}) {
    dialog.MemoryCacheLabeledEdit()->setText(text);
    EXPECT_FALSE(dialog.OKBtnClick()) << text;
    EXPECT_EQ(dialog.MemoryCacheLabeledEdit()->text(), "3000");
  }
  ASSERT_EQ(messages.Messages.size(), 4u);
  EXPECT_EQ(messages.Messages[0],
            "The memory cache size must be an integer of at least the value 3000.");
  EXPECT_TRUE(dialog.OKBtnClick());  // the field now holds 3000
}

TEST_F(DialogTest, ManagerModes) {
  TProfileManager manager(dialogs, messages);
  EXPECT_EQ(manager.Mode(), TProfileManagerMode::pmManage);
  EXPECT_EQ(manager.windowTitle(), "Manage User Profiles");
  EXPECT_EQ(manager.OKBtn()->text(), "Finish");
  EXPECT_TRUE(manager.CancelBtn()->isHidden());
  manager.SetMode(TProfileManagerMode::pmSelect);
  EXPECT_EQ(manager.windowTitle(), "Select User Profile");
  EXPECT_EQ(manager.OKBtn()->text(), "Start VEK");
  EXPECT_FALSE(manager.CancelBtn()->isHidden());
  EXPECT_EQ(manager.CancelBtn()->text(), "Exit");

  EXPECT_EQ(ErrorOf([&] { manager.Prepare(nullptr); }), "UserPreferences not specified.");
  TVekPreferences empty;
  EXPECT_EQ(ErrorOf([&] { manager.Prepare(&empty); }), "UserPreferences.Directory not specified.");
}

TEST_F(DialogTest, ManagerWithoutProfilesWillNotStart) {
  Profiles({});
  TProfileManager manager(dialogs, messages);
  manager.SetMode(TProfileManagerMode::pmSelect);
  manager.Prepare(&prefs);
  EXPECT_FALSE(manager.OKBtnClick());
  EXPECT_EQ(messages.Messages,
            std::vector<std::string>{"In order to run VEK you must set up at least one profile."});
  manager.CancelBtn()->click();
  EXPECT_EQ(manager.result(), QDialog::Rejected);
}

TEST_F(DialogTest, ManagerListsSortedAndSelectsTheActiveProfile) {
  Profiles({"gamma", "alpha", "beta"});
  prefs.SetActiveUserIndex(prefs.IndexOfUser("beta"));
  TProfileManager manager(dialogs, messages);
  manager.Prepare(&prefs);
  ASSERT_EQ(manager.ProfileList()->count(), 3);
  EXPECT_EQ(manager.ProfileList()->item(0)->text(), "alpha");
  EXPECT_EQ(manager.ProfileList()->item(2)->text(), "gamma");
  EXPECT_EQ(manager.CurrentProfileName(), "beta");
  manager.ListProfiles("nobody");
  EXPECT_EQ(manager.CurrentProfileName(), "alpha");
}

TEST_F(DialogTest, FinishActivatesTheSelectedProfile) {
  Profiles({"alpha", "beta"});
  prefs.SetActiveUserIndex(0);
  int changes = 0;
  prefs.OnChange = [&changes](TVekPreferences&) { ++changes; };
  TProfileManager manager(dialogs, messages);
  manager.Prepare(&prefs);
  manager.ListProfiles("beta");
  EXPECT_TRUE(manager.OKBtnClick());
  EXPECT_EQ(prefs.ActiveUser()->ProfileName(), "beta");
  EXPECT_EQ(changes, 1);
}

TEST_F(DialogTest, CreateProfileMakesTheDirectoryAndOpensTheEditor) {
  Profiles({"alpha"});
  TProfileManager manager(dialogs, messages);
  manager.Prepare(&prefs);
  manager.CreateProfileBtnClick();  // cancelled
  EXPECT_EQ(prefs.UserCount(), 1);

  dialogs.NewAnswer = true;
  dialogs.NewName = "beta";
  manager.CreateProfileBtnClick();
  EXPECT_TRUE(Exists(dir.Path() + "beta"));
  EXPECT_EQ(prefs.UserCount(), 2);
  EXPECT_EQ(manager.CurrentProfileName(), "beta");
  EXPECT_EQ(dialogs.EditCalls, std::vector<std::string>{"beta"});
}

TEST_F(DialogTest, CreateProfileThatCannotBeMadeRaises) {
  Profiles({"alpha"});
  TProfileManager manager(dialogs, messages);
  manager.Prepare(&prefs);
  dialogs.NewAnswer = true;
  dialogs.NewName = "alpha";  // the directory exists already
  EXPECT_THROW(manager.CreateProfileBtnClick(), EInvalidOperation);
  dialogs.NewName = "../escape";
  EXPECT_THROW(manager.CreateProfileBtnClick(), EInvalidOperation);
  EXPECT_FALSE(Exists(dir.Path() + "../escape"));
  EXPECT_TRUE(dialogs.EditCalls.empty());
}

TEST_F(DialogTest, FailedRebuildAfterCreateLeavesTheListInStep) {
  Profiles({"alpha", "beta"});
  prefs.SetActiveUserIndex(0);
  TProfileManager manager(dialogs, messages);
  manager.Prepare(&prefs);
  // A profile put there from outside whose settings cannot be read.
  std::filesystem::create_directories(dir.Path() + "zeta/settings.ini");
  dialogs.NewAnswer = true;
  dialogs.NewName = "gamma";
  EXPECT_THROW(manager.CreateProfileBtnClick(), EFOpenError);
  EXPECT_EQ(prefs.ActiveUser()->ProfileName(), "alpha");
  // Every entry carries a profile object the store still holds.
  ASSERT_EQ(manager.ProfileList()->count(), prefs.UserCount());
  for (int row = 0; row < manager.ProfileList()->count(); ++row) {
    manager.ProfileList()->setCurrentRow(row);
    EXPECT_EQ(manager.CurrentProfile(),
              prefs.Users(prefs.IndexOfUser(manager.CurrentProfileName())));
  }
  EXPECT_TRUE(dialogs.EditCalls.empty());
}

TEST_F(DialogTest, RenameFromTheManager) {
  Profiles({"alpha", "beta"});
  TProfileManager manager(dialogs, messages);
  manager.Prepare(&prefs);
  manager.ListProfiles("beta");
  dialogs.RenameAnswer = true;
  dialogs.RenameName = "beta";  // unchanged
  manager.RenameProfileBtnClick();
  EXPECT_EQ(manager.CurrentProfileName(), "beta");
  EXPECT_TRUE(messages.Messages.empty());

  dialogs.RenameName = "omega";
  manager.RenameProfileBtnClick();
  EXPECT_EQ(manager.CurrentProfileName(), "omega");
  EXPECT_TRUE(Exists(dir.Path() + "omega"));
  EXPECT_EQ(dialogs.RenameCalls, (std::vector<std::string>{"beta", "beta"}));
}

TEST_F(DialogTest, DeleteFromTheManager) {
  Profiles({"alpha", "beta"});
  WriteFile(dir.Path() + "beta/transcription.xml", "mine");
  TProfileManager manager(dialogs, messages);
  manager.Prepare(&prefs);

  manager.ListProfiles("alpha");
  manager.DeleteProfilBtnClick();  // cancelled
  EXPECT_TRUE(Exists(dir.Path() + "alpha"));
  EXPECT_EQ(prefs.UserCount(), 2);

  dialogs.DeleteAnswer = true;
  manager.DeleteProfilBtnClick();
  EXPECT_FALSE(Exists(dir.Path() + "alpha"));
  EXPECT_TRUE(messages.Messages.empty());

  manager.ListProfiles("beta");
  manager.DeleteProfilBtnClick();
  EXPECT_EQ(prefs.UserCount(), 0);
  EXPECT_EQ(manager.ProfileList()->count(), 0);
  EXPECT_TRUE(Exists(dir.Path() + "beta/transcription.xml"));
  EXPECT_EQ(messages.Messages,
            std::vector<std::string>{
                "Some directories could not be deleted, because they are containing unidentified "
                "files.  Please check \"" +
                dir.Path() + "\" and remove them manually."});
  EXPECT_EQ(dialogs.DeleteCalls, (std::vector<std::string>{"alpha", "alpha", "beta"}));

  // With no entry current the buttons do nothing.
  manager.RenameProfileBtnClick();
  manager.EditProfileBtnClick();
  manager.DeleteProfilBtnClick();
  EXPECT_EQ(dialogs.DeleteCalls.size(), 3u);
  EXPECT_TRUE(dialogs.EditCalls.empty());
}
