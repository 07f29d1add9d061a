#include "app/problems_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TVekProblemsDialog::TVekProblemsDialog(QWidget* parent)
    : QDialog(parent), FText(new QPlainTextEdit(this)) {
  setObjectName("ProblemsDialog");
  setWindowTitle("Problems");
  FText->setObjectName("ProblemsText");
  FText->setReadOnly(true);
  FText->setLineWrapMode(QPlainTextEdit::NoWrap);
  FText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* clear = buttons->addButton("C&lear", QDialogButtonBox::ResetRole);
  clear->setObjectName("ClearButton");
  connect(clear, &QPushButton::clicked, this, &TVekProblemsDialog::ClearRequested);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FText, 1);
  layout->addWidget(buttons);
  resize(760, 320);
}

void TVekProblemsDialog::SetProblems(const std::vector<std::string>& lines) {
  QString text;
  for (const std::string& line : lines) {
    text += QString::fromStdString(line);
    text += QLatin1Char('\n');
  }
  FText->setPlainText(text);
  FText->moveCursor(QTextCursor::End);
}
