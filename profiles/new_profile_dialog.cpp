#include "profiles/new_profile_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/file_utils.h"
#include "platform/dialog_buttons.h"
#include "platform/message_service.h"
#include "profiles/profile_name_validator.h"
#include "profiles/vek_preferences.h"

void CheckUsersDirectory(const TVekPreferences* preferences) {
  if (!preferences) throw EInvalidOperation("UserPreferences not specified.");
  if (preferences->UsersDirectory().empty()) {
    throw EInvalidOperation("UserPreferences.Directory not specified.");
  }
}

bool CheckNewProfileName(TVekMessageService& messages, const TVekPreferences& preferences,
                         const std::string& name) {
  if (name.empty()) {
    messages.ShowMessage("Please enter a profile name.");
    return false;
  }
  if (DirectoryExists(IncludeTrailingPathDelimiter(preferences.UsersDirectory()) + name)) {
    messages.ShowMessage("This profile already exists. Please enter another profile name.");
    return false;
  }
  return true;
}

QLineEdit* NewProfileNameEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName("ProfileNameEdit");
  edit->setMaxLength(MaxProfileNameLength);
  edit->setValidator(new TProfileNameValidator(edit));
  return edit;
}

TNewProfileDialog::TNewProfileDialog(TVekMessageService& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FMessages(messages),
      FProfileNameEdit(NewProfileNameEdit(this)) {
  setWindowTitle(tr("Create New Profile"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(tr("Profile Name (max. 16 characters):"), this);
  label->setBuddy(FProfileNameEdit);
  layout->addWidget(label);
  layout->addWidget(FProfileNameEdit);
  AddOkCancelButtons(this, layout, [this] { return OKBtnClick(); });
  FProfileNameEdit->setMinimumWidth(300);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::string TNewProfileDialog::ProfileName() const {
  return FProfileNameEdit->text().toStdString();
}

void TNewProfileDialog::Prepare() { CheckUsersDirectory(FUserPreferences); }

bool TNewProfileDialog::OKBtnClick() {
  CheckUsersDirectory(FUserPreferences);
  return CheckNewProfileName(FMessages, *FUserPreferences, ProfileName());
}
