#include "profiles/profile_manager.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/file_utils.h"
#include "platform/message_service.h"
#include "profiles/product_info.h"
#include "profiles/profile_dialogs.h"
#include "profiles/vek_preferences.h"

namespace {

constexpr int kProfileRole = Qt::UserRole + 1;

QPushButton* ColumnButton(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TProfileManager::TProfileManager(TVekProfileDialogs& dialogs, TVekMessageService& messages,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FDialogs(dialogs),
      FMessages(messages),
      FSubtitleLabel(new QLabel(tr("Select User Profile"))),
      FProfileList(new QListWidget(this)),
      FOKBtn(new QPushButton(this)),
      FCancelBtn(new QPushButton(tr("Exit"), this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setStyleSheet(
      "#Panel1 { background-color: palette(base); border-bottom: 1px solid palette(mid); }");
  panel->setFixedHeight(65);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(16, 8, 16, 8);
  auto* title = new QLabel(QString::fromUtf8(ProductFullName) + " " + tr("Profile Manager"), panel);
  title->setObjectName("TitleLabel");
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.15);
  title->setFont(bold);
  FSubtitleLabel->setObjectName("SubtitleLabel");
  panelLayout->addWidget(title);
  panelLayout->addWidget(FSubtitleLabel);
  layout->addWidget(panel);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(12, 8, 12, 0);
  auto* column = new QVBoxLayout;
  QPushButton* edit = ColumnButton(tr("Edit Profile ..."), "EditProfileBtn", this);
  QPushButton* create = ColumnButton(tr("Create Profile ..."), "CreateProfileBtn", this);
  QPushButton* rename = ColumnButton(tr("Rename Profile ..."), "RenameProfileBtn", this);
  QPushButton* remove = ColumnButton(tr("Delete Profile ..."), "DeleteProfilBtn", this);
  for (QPushButton* b : {edit, create, rename, remove}) column->addWidget(b);
  column->addStretch();
  body->addLayout(column);

  auto* group = new QGroupBox(tr("Available Profiles"), this);
  group->setObjectName("GroupBox1");
  QFont groupFont = group->font();
  groupFont.setBold(true);
  group->setFont(groupFont);
  auto* groupLayout = new QVBoxLayout(group);
  FProfileList->setObjectName("ProfileList");
  FProfileList->setSortingEnabled(true);
  QFont listFont = FProfileList->font();
  listFont.setBold(false);  // the group's bold title is not for the entries
  FProfileList->setFont(listFont);
  groupLayout->addWidget(FProfileList);
  body->addWidget(group, 1);
  layout->addLayout(body, 1);

  auto* buttons = new QDialogButtonBox(this);
  buttons->setContentsMargins(12, 0, 12, 12);
  FOKBtn->setObjectName("OKBtn");
  FCancelBtn->setObjectName("CancelBtn");
  buttons->addButton(FOKBtn, QDialogButtonBox::AcceptRole);
  buttons->addButton(FCancelBtn, QDialogButtonBox::RejectRole);
  FOKBtn->setDefault(true);
  layout->addWidget(buttons);

  connect(FOKBtn, &QPushButton::clicked, this, [this] {
    bool close = false;
    try {
      close = OKBtnClick();
    } catch (const std::exception& e) {
      FMessages.ShowError(e.what());
    }
    if (close) accept();
  });
  connect(FCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(create, &QPushButton::clicked, this,
          [this] { Guarded(&TProfileManager::CreateProfileBtnClick); });
  connect(rename, &QPushButton::clicked, this,
          [this] { Guarded(&TProfileManager::RenameProfileBtnClick); });
  connect(remove, &QPushButton::clicked, this,
          [this] { Guarded(&TProfileManager::DeleteProfilBtnClick); });
  connect(edit, &QPushButton::clicked, this,
          [this] { Guarded(&TProfileManager::EditProfileBtnClick); });
  connect(FProfileList, &QListWidget::itemDoubleClicked, FOKBtn, &QPushButton::click);

  resize(480, 320);
  SetMode(TProfileManagerMode::pmManage);
}

void TProfileManager::Guarded(void (TProfileManager::*action)()) {
  try {
    (this->*action)();
  } catch (const std::exception& e) {
    // Nothing may leave a Qt slot.
    FMessages.ShowError(e.what());
  }
}

void TProfileManager::SetMode(TProfileManagerMode mode) {
  FMode = mode;
  const bool select = mode == TProfileManagerMode::pmSelect;
  setWindowTitle(select ? tr("Select User Profile") : tr("Manage User Profiles"));
  FOKBtn->setText(select ? tr("Start VEK") : tr("Finish"));
  FCancelBtn->setVisible(select);
}

void TProfileManager::reject() {
  // Without a visible Exit button there is no way out but the OK button.
  if (FCancelBtn->isVisible() || FMode == TProfileManagerMode::pmSelect) QDialog::reject();
}

void TProfileManager::Prepare(TVekPreferences* preferences) {
  if (!preferences) throw EInvalidOperation("UserPreferences not specified.");
  if (preferences->UsersDirectory().empty()) {
    throw EInvalidOperation("UserPreferences.Directory not specified.");
  }
  FUserPreferences = preferences;
  const TVekUser* active = preferences->ActiveUser();
  ListProfiles(active ? active->ProfileName() : std::string());
}

int TProfileManager::Execute(TVekPreferences* preferences) {
  Prepare(preferences);
  const int result = exec();
  FUserPreferences = nullptr;
  return result;
}

void TProfileManager::ListProfiles(const std::string& name) {
  FProfileList->clear();
  for (int i = 0; i < FUserPreferences->UserCount(); ++i) {
    TVekUser* user = FUserPreferences->Users(i);
    auto* item = new QListWidgetItem(QString::fromStdString(user->ProfileName()));
    item->setData(kProfileRole, QVariant::fromValue(static_cast<void*>(user)));
    FProfileList->addItem(item);
  }
  const QString wanted = QString::fromStdString(name);
  for (int row = 0; row < FProfileList->count(); ++row) {
    if (!name.empty() && FProfileList->item(row)->text() == wanted) {
      FProfileList->setCurrentRow(row);
      return;
    }
  }
  if (FProfileList->count() > 0) FProfileList->setCurrentRow(0);
}

std::string TProfileManager::CurrentProfileName() const {
  const QListWidgetItem* item = FProfileList->currentItem();
  return item ? item->text().toStdString() : std::string();
}

TVekUser* TProfileManager::CurrentProfile() const {
  const QListWidgetItem* item = FProfileList->currentItem();
  return item ? static_cast<TVekUser*>(item->data(kProfileRole).value<void*>()) : nullptr;
}

bool TProfileManager::OKBtnClick() {
  if (!FUserPreferences || FUserPreferences->UserCount() == 0) {
    FMessages.ShowMessage("In order to run VEK you must set up at least one profile.");
    return false;
  }
  if (TVekUser* user = CurrentProfile()) FUserPreferences->SelectUser(user);
  return true;
}

void TProfileManager::CreateProfileBtnClick() {
  std::string name;
  if (!FDialogs.NewProfile(*FUserPreferences, name)) return;
  const std::string directory =
      IncludeTrailingPathDelimiter(FUserPreferences->UsersDirectory()) + name;
  if (!TVekUser::IsPlainDirectoryName(name) || !CreateDir(directory)) {
    throw EInvalidOperation("Unable to create the profile directory \"" + directory + "\".");
  }
  try {
    FUserPreferences->LoadUsers();
  } catch (...) {
    // The entries must not outlive the profile objects they carry.
    ListProfiles(name);
    throw;
  }
  ListProfiles(name);
  EditProfileBtnClick();
}

void TProfileManager::RenameProfileBtnClick() {
  const std::string oldName = CurrentProfileName();
  if (oldName.empty()) return;
  std::string newName;
  if (!FDialogs.RenameProfile(*FUserPreferences, oldName, newName)) return;
  const bool renamed = FUserPreferences->RenameUser(oldName, newName);
  ListProfiles(renamed ? newName : oldName);
  if (!renamed && newName != oldName) {
    FMessages.ShowMessage("The profile \"" + oldName + "\" could not be renamed to \"" + newName +
                          "\".");
  }
}

void TProfileManager::DeleteProfilBtnClick() {
  const std::string name = CurrentProfileName();
  if (name.empty()) return;
  if (!FDialogs.DeleteProfile(name)) return;
  if (!FUserPreferences->DeleteUser(name)) {
    FMessages.ShowMessage(
        "Some directories could not be deleted, because they are containing unidentified "
        "files.  Please check \"" +
        FUserPreferences->UsersDirectory() + "\" and remove them manually.");
  }
  ListProfiles(std::string());
}

void TProfileManager::EditProfileBtnClick() {
  const std::string name = CurrentProfileName();
  if (name.empty()) return;
  const int index = FUserPreferences->IndexOfUser(name);
  FDialogs.EditProfile(index >= 0 ? FUserPreferences->Users(index) : nullptr);
}
