#pragma once
// The primary resource display. Stand-in pane: it keeps the default resource
// and the font name until the display with its browser takes its place.

#include <QWidget>
#include <string>

class QLabel;

class TVekResourceDisplay : public QWidget {
  Q_OBJECT

 public:
  explicit TVekResourceDisplay(QWidget* parent = nullptr);

  const std::string& DefaultResource() const { return FDefaultResource; }
  void SetDefaultResource(const std::string& fileName);
  const std::string& FontName() const { return FFontName; }
  void SetFontName(const std::string& name);

 private:
  std::string FDefaultResource;
  std::string FFontName;
  QLabel* FPlaceholder;
};
