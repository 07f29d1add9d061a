#pragma once
// "Import Text Repository...": a CTS repository chosen as a folder is
// imported into the active profile on a worker thread, while a dialog names
// the work being read and offers Cancel; at the end it shows the report and
// lists the imported structures for opening.

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "importer/repository_importer.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;
class TVekMappingRepository;
class TVekMessageService;
class TVekPreferences;
class TVekStructureDisplay;

class TImportDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TImportDialog(QWidget* parent = nullptr);
  ~TImportDialog() override;

  // Runs the import on a worker thread; Finished() fires when it ended.
  void Start(TCtsImportOptions options);
  // Asks the worker to stop at its next step; the work it is on is not kept.
  void Cancel();
  bool Running() const { return FThread != nullptr; }
  const TCtsImportResult& Result() const { return FResult; }
  // The imported structures the user chose in the list (all, unless changed).
  std::vector<std::string> ChosenStructures() const;
  // The progress line and the report, as the dialog shows them.
  QString StatusText() const;
  QString ReportText() const;

 signals:
  void Finished();

 protected:
  void reject() override;

 private:
  void ShowWork(const QString& work, int index, int count);
  void ThreadDone();

  QLabel* FStatus;
  QProgressBar* FProgress;
  QPlainTextEdit* FReport;
  QListWidget* FStructures;
  QPushButton* FCancel;
  QPushButton* FOpen;
  QPushButton* FClose;
  QThread* FThread = nullptr;
  std::shared_ptr<std::atomic<bool>> FCancelled;
  std::shared_ptr<TCtsImportResult> FRunning;
  TCtsImportResult FResult;
};

// What the command needs from the window; the folder chooser and the
// messages can be scripted.
struct TVekImportCommand {
  QWidget* Parent = nullptr;
  TVekPreferences* Preferences = nullptr;
  TVekMappingRepository* Repository = nullptr;
  TVekStructureDisplay* StructureDisplay = nullptr;
  TVekMessageService* Messages = nullptr;
  std::function<std::string()> ChooseFolder;  // none: the Qt folder dialog
  // After structures were opened: the window takes the active page's
  // display priority, as after any other open.
  std::function<void()> ActivePageChanged;
};

// The whole command: folder, question before replacing, import with its
// dialog, catalogs reloaded, chosen structures opened.
void VekImportRepository(const TVekImportCommand& command);
