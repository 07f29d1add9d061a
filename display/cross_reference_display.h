#pragma once
// The secondary display below the primary one: pages for the item's note,
// the apparatus and the help pages of the program directory. The note and
// apparatus pages are stand-ins for now; the help page shows the help files
// in a light HTML viewer.

#include <QWidget>
#include <string>
#include <vector>

class QTabBar;
class QTabWidget;
class QTextBrowser;
class QLabel;

struct TVekHelpFileInfo {
  std::string FileName;
  std::string Caption;
};

class TVekCrossReferenceDisplay : public QWidget {
  Q_OBJECT

 public:
  explicit TVekCrossReferenceDisplay(QWidget* parent = nullptr);

  const std::string& ApparatusFontName() const { return FApparatusFontName; }
  void SetApparatusFontName(const std::string& name) { FApparatusFontName = name; }
  const std::string& DefaultFile() const { return FDefaultFile; }
  void SetDefaultFile(const std::string& fileName) { FDefaultFile = fileName; }
  const std::string& DefaultResource() const { return FDefaultResource; }
  void SetDefaultResource(const std::string& fileName) { FDefaultResource = fileName; }

  void AddHelpFile(const std::string& fileName, const std::string& caption);
  const std::vector<TVekHelpFileInfo>& HelpFiles() const { return FHelpFiles; }
  // Shows the page of the current help tab.
  void RefreshHelp();
  // False when the index is beyond the help files; else shows that page.
  bool ShowHelpFile(int index);
  // The help file shown last, empty before any.
  const std::string& ShownHelpFile() const { return FShownHelpFile; }

  void SetNote(const std::u16string& markup);
  void RefreshNote();

  void ShowNotes();
  void ShowApparatus();
  void ShowHelp();
  // 0 notes, 1 apparatus, 2 help.
  int CurrentPage() const;

 private:
  void ShowHelpTab(int index);

  std::string FApparatusFontName;
  std::string FDefaultFile;
  std::string FDefaultResource;
  std::u16string FNote;
  std::vector<TVekHelpFileInfo> FHelpFiles;
  std::string FShownHelpFile;

  QTabWidget* FPages;
  QTextBrowser* FNoteView;
  QLabel* FApparatus;
  QTabBar* FHelpTabs;
  QTextBrowser* FHelpView;
};
