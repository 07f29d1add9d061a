#include "structure/views/file_desc_disp_frame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/qt_text.h"
#include "structure/model/file_desc_summary.h"

namespace {

QLineEdit* ReadOnlyEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  return edit;
}

QPlainTextEdit* ReadOnlyMemo(QWidget* parent) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setReadOnly(true);
  return memo;
}

// A long title shows its beginning: setText leaves the cursor, and with it
// the visible part, at the end.
void ShowFromStart(QLineEdit* edit, const std::u16string& s) {
  edit->setText(VekToQ(s));
  edit->setCursorPosition(0);
}

}  // namespace

TFileDescDispFrame::TFileDescDispFrame(QWidget* parent)
    : QWidget(parent), FTabs(new QTabWidget(this)) {
  setObjectName("FileDescDispFrame");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTabs);

  auto* title = new QWidget(FTabs);
  auto* titleLayout = new QFormLayout(title);
  FFullTitle = ReadOnlyEdit(title);
  FLabel = ReadOnlyEdit(title);
  FAuthor = ReadOnlyEdit(title);
  titleLayout->addRow(FFullTitle);
  titleLayout->addRow(tr("Label:"), FLabel);
  titleLayout->addRow(tr("Author:"), FAuthor);
  FTabs->addTab(title, tr("Title"));

  auto* publication = new QWidget(FTabs);
  auto* publicationLayout = new QVBoxLayout(publication);
  auto* group = new QGroupBox(tr("Availability"), publication);
  auto* groupLayout = new QFormLayout(group);
  FStatus = new QComboBox(group);
  FStatus->setEditable(true);
  FStatus->addItems({"free", "unknown", "restricted"});
  FStatus->setEnabled(false);
  FAvailability = ReadOnlyMemo(group);
  groupLayout->addRow(tr("Status:"), FStatus);
  groupLayout->addRow(FAvailability);
  publicationLayout->addWidget(group);
  FTabs->addTab(publication, tr("Publication"));

  FSourceDesc = ReadOnlyMemo(FTabs);
  FTabs->addTab(FSourceDesc, tr("Source Desc."));

  auto* notes = new QWidget(FTabs);
  auto* notesLayout = new QFormLayout(notes);
  FAboutUrn = ReadOnlyEdit(notes);
  notesLayout->addRow(tr("About URN:"), FAboutUrn);
  FTabs->addTab(notes, tr("Notes"));

  FDisplayPriority = ReadOnlyMemo(FTabs);
  FDisplayPriority->setLineWrapMode(QPlainTextEdit::NoWrap);
  FDisplayPriority->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FDisplayPriority->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FTabs->addTab(FDisplayPriority, tr("Rendering"));
  ShowFileDesc(nullptr);
}

TFileDescDispFrame::~TFileDescDispFrame() = default;

void TFileDescDispFrame::ShowFileDesc(const TdomElement* fileDesc) {
  const TVekFileDescSummary summary = vekSummarizeFileDesc(fileDesc, FLanguage);
  ShowFromStart(FFullTitle, summary.FullTitle);
  ShowFromStart(FLabel, summary.Label);
  ShowFromStart(FAuthor, summary.Author);
  FStatus->setEditText(VekToQ(summary.Status));
  FStatus->lineEdit()->setCursorPosition(0);
  FAvailability->setPlainText(VekToQ(summary.Availability));
  FSourceDesc->setPlainText(VekToQ(summary.SourceDesc));
  ShowFromStart(FAboutUrn, summary.AboutUrn);
  QStringList roles;
  for (const std::u16string& uid : summary.DisplayRoles) roles << VekToQ(uid);
  FDisplayPriority->setPlainText(roles.join('\n'));
}

QString TFileDescDispFrame::FullTitleText() const { return FFullTitle->text(); }
QString TFileDescDispFrame::LabelText() const { return FLabel->text(); }
QString TFileDescDispFrame::AuthorText() const { return FAuthor->text(); }
QString TFileDescDispFrame::StatusText() const { return FStatus->currentText(); }
QString TFileDescDispFrame::AvailabilityText() const { return FAvailability->toPlainText(); }
QString TFileDescDispFrame::SourceDescText() const { return FSourceDesc->toPlainText(); }
QString TFileDescDispFrame::AboutUrnText() const { return FAboutUrn->text(); }
QString TFileDescDispFrame::DisplayPriorityText() const { return FDisplayPriority->toPlainText(); }
