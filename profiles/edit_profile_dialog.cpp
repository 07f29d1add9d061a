#include "profiles/edit_profile_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>

#include "platform/dialog_buttons.h"
#include "platform/font_families.h"
#include "platform/message_service.h"
#include "profiles/vek_user.h"

namespace {

// Typed text is stored without surrounding blanks and control characters.
std::string Trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

std::u16string Trimmed(const std::u16string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] <= u' ') ++begin;
  while (end > begin && text[end - 1] <= u' ') --end;
  return text.substr(begin, end - begin);
}

}  // namespace

TEditProfileDialog::TEditProfileDialog(TVekMessageService& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FMessages(messages),
      FProfileNameLabel(new QLabel(this)),
      FNameLabeledEdit(new QLineEdit(this)),
      FMemoryCacheLabeledEdit(new QLineEdit(this)),
      FFontComboBox(new QComboBox(this)) {
  setWindowTitle(tr("Edit Profile"));
  // The header runs along the top edge, as in the profile manager.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* layout = new QVBoxLayout;
  layout->setContentsMargins(11, 11, 11, 11);

  auto* header = new QWidget(this);
  header->setObjectName("Panel1");
  QPalette white = header->palette();
  white.setColor(QPalette::Window, white.color(QPalette::Base));
  header->setPalette(white);
  header->setAutoFillBackground(true);
  auto* headerLayout = new QVBoxLayout(header);
  FProfileNameLabel->setObjectName("ProfileNameLabel");
  QFont bold = FProfileNameLabel->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  FProfileNameLabel->setFont(bold);
  headerLayout->setContentsMargins(16, 12, 16, 12);
  headerLayout->addWidget(FProfileNameLabel);
  outer->addWidget(header);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  outer->addWidget(rule);
  outer->addLayout(layout);

  auto* identity = new QGroupBox(tr("Identity"), this);
  identity->setObjectName("IdentityGroupBox");
  auto* identityLayout = new QVBoxLayout(identity);
  auto* nameLabel = new QLabel(tr("Your &name:"), identity);
  nameLabel->setBuddy(FNameLabeledEdit);
  FNameLabeledEdit->setObjectName("NameLabeledEdit");
  identityLayout->addWidget(nameLabel);
  identityLayout->addWidget(FNameLabeledEdit);
  layout->addWidget(identity);

  auto* cache = new QGroupBox(tr("Cache"), this);
  cache->setObjectName("CacheGroupBox");
  auto* cacheLayout = new QFormLayout(cache);
  FMemoryCacheLabeledEdit->setObjectName("MemoryCacheLabeledEdit");
  FMemoryCacheLabeledEdit->setMaximumWidth(90);
  cacheLayout->addRow(tr("Maximum items in the memory cache:"), FMemoryCacheLabeledEdit);
  layout->addWidget(cache);

  auto* font = new QGroupBox(tr("Display Font"), this);
  font->setObjectName("GroupBox1");
  auto* fontLayout = new QVBoxLayout(font);
  FFontComboBox->setObjectName("FontComboBox");
  FFontComboBox->setEditable(true);
  FFontComboBox->setInsertPolicy(QComboBox::NoInsert);
  fontLayout->addWidget(FFontComboBox);
  layout->addWidget(font);

  AddOkCancelButtons(this, layout, [this] { return OKBtnClick(); });
  setFixedWidth(360);
}

int TEditProfileDialog::ParseCacheSize(const std::string& text) {
  const std::string t = Trimmed(text);
  int value = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (error != std::errc() || end != t.data() + t.size()) return 0;
  return value;
}

void TEditProfileDialog::Prepare(TVekUser* user) {
  if (!user) throw EInvalidOperation("ActiveUserIndex out of bounds.");
  FUser = user;
  FFontComboBox->clear();
  for (const std::string& family : InstalledFontFamilies()) {
    FFontComboBox->addItem(QString::fromStdString(family));
  }
  FProfileNameLabel->setText(QString::fromStdString(user->ProfileName()));
  const std::u16string name = user->IdentityName();
  FNameLabeledEdit->setText(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())));
  FMemoryCacheLabeledEdit->setText(QString::number(user->MemoryCacheSize()));
  FFontComboBox->setCurrentText(QString::fromStdString(user->DisplayFontName()));
}

int TEditProfileDialog::Execute(TVekUser* user) {
  Prepare(user);
  const int result = exec();
  if (result == QDialog::Accepted) StoreSettings();
  return result;
}

bool TEditProfileDialog::OKBtnClick() {
  if (ParseCacheSize(FMemoryCacheLabeledEdit->text().toStdString()) >= MinMemoryCacheSize) {
    return true;
  }
  FMessages.ShowMessage("The memory cache size must be an integer of at least the value " +
                        std::to_string(MinMemoryCacheSize) + ".");
  FMemoryCacheLabeledEdit->setText(QString::number(MinMemoryCacheSize));
  FMemoryCacheLabeledEdit->setFocus();
  return false;
}

void TEditProfileDialog::StoreSettings() {
  if (!FUser) throw EInvalidOperation("ActiveUserIndex out of bounds.");
  FUser->SetMemoryCacheSize(ParseCacheSize(FMemoryCacheLabeledEdit->text().toStdString()));
  FUser->SetIdentityName(Trimmed(FNameLabeledEdit->text().toStdU16String()));
  FUser->SetDisplayFontName(Trimmed(FFontComboBox->currentText().toStdString()));
}
