#pragma once
// The problems list: every record of the opens that failed, one line each,
// as the status line's button opens it. Not modal, so the user can keep it
// beside the document being mended.

#include <QDialog>
#include <string>
#include <vector>

class QPlainTextEdit;

class TVekProblemsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TVekProblemsDialog(QWidget* parent = nullptr);

  void SetProblems(const std::vector<std::string>& lines);
  QPlainTextEdit* Text() const { return FText; }

 signals:
  // The user asked for an empty list.
  void ClearRequested();

 private:
  QPlainTextEdit* FText;
};
