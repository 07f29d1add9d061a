#pragma once
// Rename Profile: asks for the new name of a profile.

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class TVekMessageService;
class TVekPreferences;

class TRenameProfileDialog : public QDialog {
  Q_OBJECT

 public:
  TRenameProfileDialog(TVekMessageService& messages, QWidget* parent = nullptr);

  TVekPreferences* UserPreferences() const { return FUserPreferences; }
  void SetUserPreferences(TVekPreferences* preferences) { FUserPreferences = preferences; }
  const std::string& OldProfileName() const { return FOldProfileName; }
  void SetOldProfileName(const std::string& name) { FOldProfileName = name; }
  QLabel* Label1() const { return FLabel1; }
  QLineEdit* ProfileNameEdit() const { return FProfileNameEdit; }
  std::string ProfileName() const;

  // The checks before showing (EInvalidOperation), then the caption and the field.
  void Prepare();
  // What OK does: true when the dialog may close.
  bool OKBtnClick();

 private:
  TVekMessageService& FMessages;
  TVekPreferences* FUserPreferences = nullptr;
  std::string FOldProfileName;
  QLabel* FLabel1;
  QLineEdit* FProfileNameEdit;
};
