#pragma once
// Edit Profile: the user's name, the memory cache size and the display font
// of one profile.

#include <QDialog>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class TVekMessageService;
class TVekUser;

class TEditProfileDialog : public QDialog {
  Q_OBJECT

 public:
  TEditProfileDialog(TVekMessageService& messages, QWidget* parent = nullptr);

  QLabel* ProfileNameLabel() const { return FProfileNameLabel; }
  QLineEdit* NameLabeledEdit() const { return FNameLabeledEdit; }
  QLineEdit* MemoryCacheLabeledEdit() const { return FMemoryCacheLabeledEdit; }
  QComboBox* FontComboBox() const { return FFontComboBox; }

  // Raises "ActiveUserIndex out of bounds." without a profile; otherwise
  // fills the fields from the profile's settings.
  void Prepare(TVekUser* user);
  // Prepare, then modal; after OK the fields are stored. Answers the modal
  // result.
  int Execute(TVekUser* user);
  // What OK does: refuses a cache size below the least one.
  bool OKBtnClick();
  // After OK: the fields go into the profile's settings.
  void StoreSettings();

  // The cache field's number; text that is no number counts as 0.
  static int ParseCacheSize(const std::string& text);

 private:
  TVekMessageService& FMessages;
  TVekUser* FUser = nullptr;
  QLabel* FProfileNameLabel;
  QLineEdit* FNameLabeledEdit;
  QLineEdit* FMemoryCacheLabeledEdit;
  QComboBox* FFontComboBox;
};
