#pragma once
// The primary resource display. Stand-in pane: it keeps the font name and
// shows its default resource in a light HTML viewer, until the display with
// its rows of tabs over the browser takes its place.

#include <QWidget>
#include <string>

class QTextBrowser;

class TVekResourceDisplay : public QWidget {
  Q_OBJECT

 public:
  explicit TVekResourceDisplay(QWidget* parent = nullptr);

  const std::string& DefaultResource() const { return FDefaultResource; }
  // Stores the page and shows it, as there is nothing else to show yet.
  void SetDefaultResource(const std::string& fileName);
  const std::string& FontName() const { return FFontName; }
  void SetFontName(const std::string& name);

 private:
  std::string FDefaultResource;
  std::string FFontName;
  QTextBrowser* FView;
};
