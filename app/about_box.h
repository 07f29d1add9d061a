#pragma once
// The About box: product name, version (with the demo marker), credits and
// the project's web address.

#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // Shows "Version 1.0 - Demo Mode" instead of "Version 1.0" when true.
  void SetDemoMode(bool demo);
  QLabel* VersionLabel() const { return FVersionLabel; }
  QLabel* DemoVersionLabel() const { return FDemoVersionLabel; }

  static const char* WebAddress();

 private:
  QLabel* FVersionLabel;
  QLabel* FDemoVersionLabel;
};
