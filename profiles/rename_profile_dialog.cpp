#include "profiles/rename_profile_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/file_utils.h"
#include "platform/dialog_buttons.h"
#include "platform/message_service.h"
#include "profiles/new_profile_dialog.h"
#include "profiles/vek_preferences.h"

TRenameProfileDialog::TRenameProfileDialog(TVekMessageService& messages, QWidget* parent)
    : QDialog(parent),
      FMessages(messages),
      FLabel1(new QLabel(this)),
      FProfileNameEdit(NewProfileNameEdit(this)) {
  setWindowTitle(tr("Rename Profile"));
  auto* layout = new QVBoxLayout(this);
  FLabel1->setObjectName("Label1");
  FLabel1->setBuddy(FProfileNameEdit);
  layout->addWidget(FLabel1);
  layout->addWidget(FProfileNameEdit);
  AddOkCancelButtons(this, layout, [this] { return OKBtnClick(); });
  FProfileNameEdit->setMinimumWidth(300);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::string TRenameProfileDialog::ProfileName() const {
  return FProfileNameEdit->text().toStdString();
}

void TRenameProfileDialog::Prepare() {
  CheckUsersDirectory(FUserPreferences);
  if (FOldProfileName.empty()) throw EInvalidOperation("OldProfileName not specified.");
  if (!DirectoryExists(IncludeTrailingPathDelimiter(FUserPreferences->UsersDirectory()) +
                       FOldProfileName)) {
    throw EInvalidOperation("Specified old profile does not exist.");
  }
  FLabel1->setText(QString::fromStdString("Rename the profile \"" + FOldProfileName +
                                          "\" to (max. 16 characters):"));
  FProfileNameEdit->setText(QString::fromStdString(FOldProfileName));
  FProfileNameEdit->selectAll();
}

bool TRenameProfileDialog::OKBtnClick() {
  const std::string name = ProfileName();
  if (name == FOldProfileName) return true;
  CheckUsersDirectory(FUserPreferences);
  return CheckNewProfileName(FMessages, *FUserPreferences, name);
}
