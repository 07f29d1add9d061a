#include "platform/message_service.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt_text.h"

namespace {

QString Title() { return QApplication::applicationDisplayName(); }

}  // namespace

namespace {

// Messages carry file names and other outside text: never read as markup.
void Show(QWidget* parent, QMessageBox::Icon icon, const std::string& text) {
  QMessageBox box(icon, Title(), VekToQ(text), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void TQtMessageService::ShowMessage(const std::string& text) {
  Show(FParent, QMessageBox::Information, text);
}

void TQtMessageService::ShowError(const std::string& text) {
  Show(FParent, QMessageBox::Critical, text);
}

TVekMessageAnswer TQtMessageService::Confirm(const std::string& text, bool offerNoToAll) {
  QMessageBox box(QMessageBox::Question, Title(), VekToQ(text), QMessageBox::NoButton, FParent);
  box.setTextFormat(Qt::PlainText);
  box.addButton(QMessageBox::Yes);
  box.addButton(QMessageBox::No);
  if (offerNoToAll) box.addButton(QMessageBox::NoToAll);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TVekMessageAnswer::maYes;
    case QMessageBox::No:
      return TVekMessageAnswer::maNo;
    case QMessageBox::NoToAll:
      return TVekMessageAnswer::maNoToAll;
    default:
      return TVekMessageAnswer::maCancel;
  }
}

std::optional<std::string> TQtMessageService::OpenFileName(const std::string& caption,
                                                           const std::string& filter) {
  const QString name =
      QFileDialog::getOpenFileName(FParent, VekToQ(caption), QString(), VekToQ(filter));
  if (name.isEmpty()) return std::nullopt;
  return name.toStdString();
}

std::optional<std::string> TQtMessageService::SaveFileName(const std::string& caption,
                                                           const std::string& filter) {
  const QString name =
      QFileDialog::getSaveFileName(FParent, VekToQ(caption), QString(), VekToQ(filter));
  if (name.isEmpty()) return std::nullopt;
  return name.toStdString();
}
