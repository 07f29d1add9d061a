#include "display/cross_reference_display.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TVekCrossReferenceDisplay::TVekCrossReferenceDisplay(QWidget* parent)
    : QWidget(parent),
      FApparatusFontName("MS Sans Serif"),
      FPages(new QTabWidget(this)),
      FNoteView(new QTextBrowser),
      FApparatus(new QLabel),
      FHelpTabs(new QTabBar),
      FHelpView(new QTextBrowser) {
  setObjectName("SecondaryDisplay");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPages);
  FPages->setDocumentMode(true);

  FNoteView->setObjectName("CommentDisplay");
  FNoteView->setOpenExternalLinks(true);
  FPages->addTab(FNoteView, tr("Notes"));

  FApparatus->setAlignment(Qt::AlignCenter);
  FApparatus->setEnabled(false);
  FApparatus->setText(tr("The apparatus of the focused item appears here."));
  FPages->addTab(FApparatus, tr("Apparatus"));

  auto* help = new QWidget;
  auto* helpLayout = new QVBoxLayout(help);
  helpLayout->setContentsMargins(0, 0, 0, 0);
  helpLayout->setSpacing(0);
  FHelpTabs->setObjectName("HelpTabs");
  FHelpTabs->setExpanding(false);
  FHelpTabs->setDocumentMode(true);
  FHelpView->setObjectName("HelpDisplay");
  FHelpView->setOpenExternalLinks(true);
  helpLayout->addWidget(FHelpTabs);
  helpLayout->addWidget(FHelpView);
  FPages->addTab(help, tr("Help"));

  connect(FHelpTabs, &QTabBar::currentChanged, this, [this](int index) { ShowHelpTab(index); });
  setMinimumHeight(60);
}

void TVekCrossReferenceDisplay::AddHelpFile(const std::string& fileName,
                                            const std::string& caption) {
  FHelpFiles.push_back({fileName, caption});
  const QSignalBlocker block(FHelpTabs);
  FHelpTabs->addTab(QString::fromStdString(caption));
}

void TVekCrossReferenceDisplay::RefreshHelp() { ShowHelpTab(FHelpTabs->currentIndex()); }

bool TVekCrossReferenceDisplay::ShowHelpFile(int index) {
  if (index < 0 || index >= static_cast<int>(FHelpFiles.size())) return false;
  {
    const QSignalBlocker block(FHelpTabs);
    FHelpTabs->setCurrentIndex(index);
  }
  ShowHelpTab(index);
  ShowHelp();
  return true;
}

void TVekCrossReferenceDisplay::ShowHelpTab(int index) {
  if (index < 0 || index >= static_cast<int>(FHelpFiles.size())) return;
  FShownHelpFile = FHelpFiles[index].FileName;
  FHelpView->setSource(QUrl::fromLocalFile(QString::fromStdString(FShownHelpFile)));
}

void TVekCrossReferenceDisplay::SetNote(const std::u16string& markup) {
  FNote = markup;
  RefreshNote();
}

void TVekCrossReferenceDisplay::RefreshNote() {
  QFont font = FNoteView->font();
  font.setFamily(QString::fromStdString(FApparatusFontName));
  FNoteView->document()->setDefaultFont(font);
  FNoteView->setHtml(QString::fromUtf16(FNote.data(), static_cast<qsizetype>(FNote.size())));
}

void TVekCrossReferenceDisplay::ShowNotes() { FPages->setCurrentIndex(0); }
void TVekCrossReferenceDisplay::ShowApparatus() { FPages->setCurrentIndex(1); }
void TVekCrossReferenceDisplay::ShowHelp() { FPages->setCurrentIndex(2); }
int TVekCrossReferenceDisplay::CurrentPage() const { return FPages->currentIndex(); }
