#pragma once
// Create New Profile: asks for the name of a new profile.

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class TVekMessageService;
class TVekPreferences;

class TNewProfileDialog : public QDialog {
  Q_OBJECT

 public:
  TNewProfileDialog(TVekMessageService& messages, QWidget* parent = nullptr);

  TVekPreferences* UserPreferences() const { return FUserPreferences; }
  void SetUserPreferences(TVekPreferences* preferences) { FUserPreferences = preferences; }
  QLineEdit* ProfileNameEdit() const { return FProfileNameEdit; }
  std::string ProfileName() const;

  // The checks before the dialog is shown; raise EInvalidOperation.
  void Prepare();
  // What OK does: true when the dialog may close; otherwise a message was shown.
  bool OKBtnClick();

 private:
  TVekMessageService& FMessages;
  TVekPreferences* FUserPreferences = nullptr;
  QLineEdit* FProfileNameEdit;
};

// Shared by the name dialogs: the two checks before showing.
void CheckUsersDirectory(const TVekPreferences* preferences);
// Shared by the name dialogs: refuses an empty or existing name with a message.
bool CheckNewProfileName(TVekMessageService& messages, const TVekPreferences& preferences,
                         const std::string& name);
// A line edit that takes profile names only.
QLineEdit* NewProfileNameEdit(QWidget* parent);
