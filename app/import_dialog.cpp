#include "app/import_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "mapping/mapping_repository.h"
#include "platform/message_service.h"
#include "platform/qt_text.h"
#include "profiles/vek_preferences.h"
#include "structure/display/structure_display.h"
#include "xml/core/uri.h"

Q_LOGGING_CATEGORY(lcImport, "vek.importer")

TImportDialog::TImportDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Import Text Repository");
  setObjectName("ImportDialog");
  FStatus = new QLabel(this);
  FStatus->setObjectName("ImportStatus");
  FProgress = new QProgressBar(this);
  FReport = new QPlainTextEdit(this);
  FReport->setReadOnly(true);
  FReport->setObjectName("ImportReport");
  FReport->setLineWrapMode(QPlainTextEdit::NoWrap);
  FStructures = new QListWidget(this);
  FStructures->setObjectName("ImportedStructures");
  FStructures->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* buttons = new QDialogButtonBox(this);
  FCancel = buttons->addButton(QDialogButtonBox::Cancel);
  FOpen = buttons->addButton("Open", QDialogButtonBox::AcceptRole);
  FClose = buttons->addButton(QDialogButtonBox::Close);
  FOpen->hide();
  FClose->hide();
  connect(FCancel, &QPushButton::clicked, this, [this] { Cancel(); });
  connect(FOpen, &QPushButton::clicked, this, &QDialog::accept);
  connect(FClose, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FStatus);
  layout->addWidget(FProgress);
  layout->addWidget(FReport, 1);
  layout->addWidget(new QLabel("Imported structures:", this));
  layout->addWidget(FStructures, 1);
  layout->addWidget(buttons);
  resize(720, 480);
}

TImportDialog::~TImportDialog() {
  if (FThread) {
    FCancelled->store(true);
    FThread->wait();
    delete FThread;
  }
}

void TImportDialog::Start(TCtsImportOptions options) {
  if (FThread) return;
  FCancelled = std::make_shared<std::atomic<bool>>(false);
  FRunning = std::make_shared<TCtsImportResult>();
  options.Cancelled = [cancelled = FCancelled] { return cancelled->load(); };
  // Progress comes back queued: the worker touches no widget.
  options.OnWork = [this](const std::string& work, int index, int count) {
    QMetaObject::invokeMethod(
        this, [this, w = VekToQ(work), index, count] { ShowWork(w, index, count); },
        Qt::QueuedConnection);
  };
  FStatus->setText("Reading the repository ...");
  FProgress->setRange(0, 0);
  FCancel->setEnabled(true);
  FThread = QThread::create([options = std::move(options), result = FRunning] {
    *result = ImportCtsRepository(options);
  });
  connect(
      FThread, &QThread::finished, this, [this] { ThreadDone(); }, Qt::QueuedConnection);
  FThread->start();
}

void TImportDialog::Cancel() {
  if (!FThread) return;
  FCancelled->store(true);
  FCancel->setEnabled(false);
  FStatus->setText("Cancelling ...");
}

void TImportDialog::reject() {
  // Closing the window while the import runs cancels it; the dialog stays
  // until the worker has stopped, so nothing is left half-written.
  if (FThread) {
    Cancel();
    return;
  }
  QDialog::reject();
}

void TImportDialog::ShowWork(const QString& work, int index, int count) {
  if (!FThread || FCancelled->load()) return;
  FProgress->setRange(0, count);
  FProgress->setValue(index);
  FStatus->setText(QString("Reading %1 (%2 of %3)").arg(work).arg(index + 1).arg(count));
}

void TImportDialog::ThreadDone() {
  FThread->wait();
  delete FThread;
  FThread = nullptr;
  FResult = std::move(*FRunning);
  FRunning.reset();
  const int imported = static_cast<int>(FResult.Imported.size());
  QString status = QString("%1 work%2 imported, %3 skipped")
                       .arg(imported)
                       .arg(imported == 1 ? "" : "s")
                       .arg(FResult.Skipped);
  if (FResult.Cancelled) status = "Cancelled. " + status;
  FStatus->setText(status);
  FProgress->setRange(0, 1);
  FProgress->setValue(1);
  QString report;
  for (const std::string& line : FResult.Problems) report += VekToQ(line) + "\n";
  FReport->setPlainText(report);
  for (const auto& file : FResult.Imported) {
    auto* item = new QListWidgetItem(VekToQ(file.filename().string()), FStructures);
    item->setData(Qt::UserRole, VekToQ(file.string()));
    item->setSelected(true);
  }
  for (const std::string& line : FResult.Problems) qCInfo(lcImport) << line.c_str();
  FCancel->hide();
  FOpen->setVisible(imported > 0);
  FClose->show();
  emit Finished();
}

std::vector<std::string> TImportDialog::ChosenStructures() const {
  std::vector<std::string> files;
  for (int i = 0; i < FStructures->count(); ++i)
    if (FStructures->item(i)->isSelected())
      files.push_back(FStructures->item(i)->data(Qt::UserRole).toString().toStdString());
  return files;
}

QString TImportDialog::StatusText() const { return FStatus->text(); }

QString TImportDialog::ReportText() const { return FReport->toPlainText(); }

void VekImportRepository(const TVekImportCommand& command) {
  const std::string profile = command.Preferences->ActiveUserDirectory();
  if (profile.empty()) {
    command.Messages->ShowMessage("No active profile.");
    return;
  }
  const std::string corpus = command.ChooseFolder ? command.ChooseFolder()
                                                  : QFileDialog::getExistingDirectory(
                                                        command.Parent, "Import Text Repository")
                                                        .toStdString();
  if (corpus.empty()) return;
  TCtsImportOptions options;
  options.CorpusDir = corpus;
  options.ProfileDir = profile;
  const auto existing = CtsExistingStructures(corpus, profile);
  if (!existing.empty()) {
    std::string text = std::to_string(existing.size()) +
                       (existing.size() == 1 ? " structure of this repository is"
                                             : " structures of this repository are") +
                       " already in the profile:\n";
    for (std::size_t i = 0; i < existing.size() && i < 10; ++i)
      text += existing[i].filename().string() + "\n";
    if (existing.size() > 10) text += "...\n";
    text += "Replace them? (No imports only the others.)";
    const TVekMessageAnswer answer = command.Messages->Confirm(text, false);
    if (answer == TVekMessageAnswer::maCancel) return;
    options.Replace = answer == TVekMessageAnswer::maYes;
  }
  TImportDialog dialog(command.Parent);
  dialog.Start(std::move(options));
  const bool open = dialog.exec() == QDialog::Accepted;
  if (!dialog.Result().Imported.empty()) {
    command.Repository->ReloadCatalogs();
    command.Repository->ClearCaches();
  }
  if (!open) return;
  bool any = false;
  for (const std::string& file : dialog.ChosenStructures())
    any = command.StructureDisplay->OpenUrl(FilenameToFileUri(file, fuPlainDriveLetters)) || any;
  if (any && command.ActivePageChanged) command.ActivePageChanged();
}
