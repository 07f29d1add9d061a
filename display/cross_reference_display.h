#pragma once
// The secondary display below the primary one: Notes shows the focused
// item's note, Apparatus the item's packet in a second resource display
// (all mappings, no priority), Help the help pages of the program directory.

#include <QWidget>
#include <memory>
#include <string>

#include "display/cross_reference/comment_display.h"
#include "display/cross_reference/help_display.h"
#include "platform/browser.h"

class QTabBar;
class QTabWidget;
class TVekDisplayPacket;
class TVekResourceDisplay;

class TCrossRefDispFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TCrossRefDispFrame(QWidget* parent = nullptr);
  ~TCrossRefDispFrame() override;

  // Also the font family of the note page.
  const std::string& ApparatusFontName() const;
  void SetApparatusFontName(const std::string& name);
  const std::string& DefaultFile() const { return FComment->DefaultFile(); }
  void SetDefaultFile(const std::string& fileName) { FComment->SetDefaultFile(fileName); }
  const std::string& DefaultResource() const;
  void SetDefaultResource(const std::string& fileName);

  // Captions are UTF-8, as help.cfg holds them.
  void AddHelpFile(const std::string& fileName, const std::string& caption);
  const TVekHelpFileInfoList& HelpFiles() const { return FHelp->HelpFiles(); }
  void RefreshHelp();
  bool ShowHelpFile(int index);
  // The help file shown last, empty before any.
  const std::string& ShownHelpFile() const { return FHelp->ShownFile(); }

  void SetNote(const std::u16string& markup);
  void RefreshNote();
  const std::u16string& Note() const { return FNote; }
  // The note page written last.
  const std::u16string& NotePage() const { return FComment->Page(); }
  void SetApparatusPacket(std::unique_ptr<TVekDisplayPacket> packet);

  void ShowNotes();
  void ShowApparatus();
  void ShowHelp();
  // 0 notes, 1 apparatus, 2 help.
  int CurrentPage() const;

  TVekResourceDisplay& ApparatusDisplay() const { return *FApparatusDisplay; }
  TVekBrowser& NoteBrowser() const { return *FNoteBrowser; }
  TVekBrowser& HelpBrowser() const { return *FHelpBrowser; }
  QTabBar* HelpTabs() const { return FHelpTabs; }

 private:
  void SyncHelpTabs();

  std::u16string FNote;
  std::unique_ptr<TVekBrowser> FNoteBrowser;
  std::unique_ptr<TVekBrowser> FHelpBrowser;
  std::unique_ptr<TVekCommentDisplay> FComment;
  std::unique_ptr<TVekHelpDisplay> FHelp;
  QTabWidget* FPageControl;
  TVekResourceDisplay* FApparatusDisplay;
  QTabBar* FHelpTabs;
};

class TVekCrossReferenceDisplay : public TCrossRefDispFrame {
  Q_OBJECT

 public:
  using TCrossRefDispFrame::TCrossRefDispFrame;
};
