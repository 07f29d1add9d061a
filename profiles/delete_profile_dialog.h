#pragma once
// Delete Profile: asks before a profile and its data files are deleted.

#include <QDialog>
#include <string>

class QLabel;

class TDeleteProfileDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TDeleteProfileDialog(QWidget* parent = nullptr);

  const std::string& OldProfileName() const { return FOldProfileName; }
  void SetOldProfileName(const std::string& name) { FOldProfileName = name; }
  QLabel* Label3() const { return FLabel3; }

  // Raises EInvalidOperation without a name; then fills in the question.
  void Prepare();

 private:
  std::string FOldProfileName;
  QLabel* FLabel3;
};
