#include "profiles/delete_profile_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/exception.h"

TDeleteProfileDialog::TDeleteProfileDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FLabel3(new QLabel(this)) {
  setWindowTitle(tr("Delete Profile"));
  auto* layout = new QVBoxLayout(this);
  for (const char* text :
       {"Deleting a profile will remove the profile from the list of available profiles and "
        "cannot be undone.",
        "Deleting a profile will also delete the profiles data files which cannot be undone."}) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  FLabel3->setObjectName("Label3");
  FLabel3->setWordWrap(true);
  QFont bold = FLabel3->font();
  bold.setBold(true);
  FLabel3->setFont(bold);
  layout->addSpacing(6);
  layout->addWidget(FLabel3);

  // Cancel stands first and is the default: deleting takes a deliberate click.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName("CancelBtn");
  auto* ok = new QPushButton(tr("Delete Files"), this);
  ok->setObjectName("OKBtn");
  ok->setAutoDefault(false);
  cancel->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedWidth(520);
}

void TDeleteProfileDialog::Prepare() {
  if (FOldProfileName.empty()) throw EInvalidOperation("OldProfileName not specified.");
  FLabel3->setText(
      QString::fromStdString("Would you like to delete the profile data files of the profile \"" +
                             FOldProfileName + "\"?"));
}
