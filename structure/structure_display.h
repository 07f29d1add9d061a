#pragma once
// The structure display at the right of the main window. Stand-in pane: it
// keeps its settings and lists the documents it was asked to open, until the
// tabbed structure trees take its place.

#include <QWidget>
#include <string>
#include <vector>

class QListWidget;
class TVekPreferences;

class TVekStructureDisplay : public QWidget {
  Q_OBJECT

 public:
  explicit TVekStructureDisplay(QWidget* parent = nullptr);
  ~TVekStructureDisplay() override;

  const std::string& DisplayFontName() const { return FDisplayFontName; }
  void SetDisplayFontName(const std::string& name);
  const std::string& TemplateFile() const { return FTemplateFile; }
  void SetTemplateFile(const std::string& fileName) { FTemplateFile = fileName; }
  // Cleared when the preferences are destroyed.
  TVekPreferences* UserPreferences() const { return FUserPreferences; }
  void SetUserPreferences(TVekPreferences* preferences);

  // Lists every .xml file lying directly in the directory; true when any.
  bool OpenDirectory(const std::string& directory);
  const std::vector<std::string>& OpenFiles() const { return FOpenFiles; }
  // Closes every document; nothing here can be modified, so always true.
  bool CloseAll();

 private:
  std::string FDisplayFontName;
  std::string FTemplateFile;
  TVekPreferences* FUserPreferences = nullptr;
  std::vector<std::string> FOpenFiles;
  QListWidget* FDocuments;
};
