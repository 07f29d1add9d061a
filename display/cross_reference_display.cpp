#include "display/cross_reference_display.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "display/packet/display_packet.h"
#include "display/resource_display.h"
#include "platform/browser.h"
#include "platform/qt_text.h"

namespace {

QWidget* Page(QWidget* content, const char* name) {
  auto* page = new QWidget;
  page->setObjectName(name);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(content, 1);
  return page;
}

}  // namespace

TCrossRefDispFrame::TCrossRefDispFrame(QWidget* parent)
    : QWidget(parent), FPageControl(new QTabWidget(this)), FHelpTabs(new QTabBar) {
  setObjectName("SecondaryDisplay");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPageControl);
  FPageControl->setObjectName("PageControl1");
  FPageControl->setDocumentMode(true);

  FNoteBrowser = CreateBrowser(TVekBrowserContent::Notes, nullptr);
  FComment = std::make_unique<TVekCommentDisplay>(FNoteBrowser.get());
  FPageControl->addTab(Page(FNoteBrowser->Widget(), "CommentTabSheet"), "Notes");

  FApparatusDisplay = new TVekResourceDisplay;
  FApparatusDisplay->setObjectName("ApparatusDisplay");
  FPageControl->addTab(Page(FApparatusDisplay, "ApparatusTabSheet"), "Apparatus");

  FHelpBrowser = CreateBrowser(TVekBrowserContent::Pages, nullptr);
  FHelp = std::make_unique<TVekHelpDisplay>(FHelpBrowser.get());
  FHelpTabs->setObjectName("HelpTabs");
  FHelpTabs->setExpanding(false);
  FHelpTabs->setDocumentMode(true);
  auto* help = new QWidget;
  auto* helpLayout = new QVBoxLayout(help);
  helpLayout->setContentsMargins(0, 0, 0, 0);
  helpLayout->setSpacing(0);
  helpLayout->addWidget(FHelpTabs);
  helpLayout->addWidget(FHelpBrowser->Widget(), 1);
  FPageControl->addTab(Page(help, "HelpTabSheet"), "Help");

  connect(FHelpTabs, &QTabBar::currentChanged, this, [this](int index) {
    FHelp->TabChange(index);
    SyncHelpTabs();
  });
  SetApparatusFontName("MS Sans Serif");
  setMinimumHeight(60);
}

// The browsers' views belong to the pages and go with them; the logic that
// refers to the browsers goes first.
TCrossRefDispFrame::~TCrossRefDispFrame() {
  FComment.reset();
  FHelp.reset();
}

const std::string& TCrossRefDispFrame::ApparatusFontName() const {
  return FApparatusDisplay->FontName();
}

void TCrossRefDispFrame::SetApparatusFontName(const std::string& name) {
  FApparatusDisplay->SetFontName(name);
}

const std::string& TCrossRefDispFrame::DefaultResource() const {
  return FApparatusDisplay->DefaultResource();
}

void TCrossRefDispFrame::SetDefaultResource(const std::string& fileName) {
  FApparatusDisplay->SetDefaultResource(fileName);
}

void TCrossRefDispFrame::AddHelpFile(const std::string& fileName, const std::string& caption) {
  FHelp->AddHelpFile(fileName, VekWideFromUtf8(caption));
  SyncHelpTabs();
  FPageControl->setTabVisible(2, true);
}

void TCrossRefDispFrame::RefreshHelp() {
  FHelp->RefreshHelp();
  SyncHelpTabs();
}

bool TCrossRefDispFrame::ShowHelpFile(int index) {
  const bool shown = FHelp->ShowHelpFile(index);
  if (shown) {
    SyncHelpTabs();
    ShowHelp();
  }
  return shown;
}

void TCrossRefDispFrame::SyncHelpTabs() {
  const QSignalBlocker block(FHelpTabs);
  const TVekHelpDisplay::TRow& row = FHelp->Tabs();
  while (FHelpTabs->count() > row.Count()) FHelpTabs->removeTab(FHelpTabs->count() - 1);
  for (int i = 0; i < row.Count(); ++i) {
    if (i < FHelpTabs->count()) {
      FHelpTabs->setTabText(i, VekToQ(row.Tab(i).Caption));
    } else {
      FHelpTabs->addTab(VekToQ(row.Tab(i).Caption));
    }
  }
  FHelpTabs->setCurrentIndex(row.TabIndex());
}

void TCrossRefDispFrame::SetNote(const std::u16string& markup) {
  FNote = markup;
  RefreshNote();
}

void TCrossRefDispFrame::RefreshNote() {
  FComment->ShowNote(FNote, VekWideFromUtf8(ApparatusFontName()));
}

void TCrossRefDispFrame::SetApparatusPacket(std::unique_ptr<TVekDisplayPacket> packet) {
  FApparatusDisplay->SetPacket(std::move(packet));
}

void TCrossRefDispFrame::ShowNotes() { FPageControl->setCurrentIndex(0); }
void TCrossRefDispFrame::ShowApparatus() { FPageControl->setCurrentIndex(1); }
void TCrossRefDispFrame::ShowHelp() { FPageControl->setCurrentIndex(2); }
int TCrossRefDispFrame::CurrentPage() const { return FPageControl->currentIndex(); }
