#pragma once
// The profile manager: choose the profile to work in (at start-up) or
// create, rename, delete and edit profiles (from the menu).

#include <QDialog>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class TVekMessageService;
class TVekPreferences;
class TVekProfileDialogs;
class TVekUser;

enum class TProfileManagerMode { pmSelect, pmManage };

class TProfileManager : public QDialog {
  Q_OBJECT

 public:
  // The sub-dialogs are opened through dialogs; messages go to messages.
  TProfileManager(TVekProfileDialogs& dialogs, TVekMessageService& messages,
                  QWidget* parent = nullptr);

  TProfileManagerMode Mode() const { return FMode; }
  void SetMode(TProfileManagerMode mode);
  TVekPreferences* UserPreferences() const { return FUserPreferences; }

  // The checks and the list before the dialog is shown; raise EInvalidOperation.
  void Prepare(TVekPreferences* preferences);
  // Prepare, then modal; answers the modal result.
  int Execute(TVekPreferences* preferences);

  void ListProfiles(const std::string& name);
  // The text of the current entry, empty when none is current.
  std::string CurrentProfileName() const;
  TVekUser* CurrentProfile() const;
  QListWidget* ProfileList() const { return FProfileList; }
  QPushButton* OKBtn() const { return FOKBtn; }
  QPushButton* CancelBtn() const { return FCancelBtn; }

  // What the buttons do. OKBtnClick answers whether the dialog may close.
  bool OKBtnClick();
  void CreateProfileBtnClick();
  void RenameProfileBtnClick();
  void DeleteProfilBtnClick();
  void EditProfileBtnClick();

  void reject() override;

 private:
  // A button's action; errors are shown and the dialog stays open.
  void Guarded(void (TProfileManager::*action)());

  TVekProfileDialogs& FDialogs;
  TVekMessageService& FMessages;
  TVekPreferences* FUserPreferences = nullptr;
  TProfileManagerMode FMode = TProfileManagerMode::pmManage;
  QLabel* FSubtitleLabel;
  QListWidget* FProfileList;
  QPushButton* FOKBtn;
  QPushButton* FCancelBtn;
};
