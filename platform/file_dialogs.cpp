#include "platform/file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

std::vector<std::string> VekQtNameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  std::vector<std::string> filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // Qt reads the patterns from the parentheses; a description that does
    // not show them gets them appended. Patterns are separated by ';' here.
    QString patterns = parts[i + 1].trimmed();
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    if (!description.contains(QLatin1Char('(') + patterns + QLatin1Char(')'))) {
      description += QStringLiteral(" (%1)").arg(patterns);
    }
    filters.push_back(description.toStdString());
  }
  return filters;
}

namespace {

void Prepare(QFileDialog& dialog, const TVekFileDialogOptions& options) {
  dialog.setWindowTitle(QString::fromStdString(options.Title));
  QStringList filters;
  for (const std::string& f : VekQtNameFilters(options.Filter)) {
    filters << QString::fromStdString(f);
  }
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QString::fromStdString(options.DefaultExt));
  dialog.setSizeGripEnabled(true);
  if (!options.Directory.empty()) dialog.setDirectory(QString::fromStdString(options.Directory));
  dialog.selectFile(QString());
}

std::vector<std::string> Selected(const QFileDialog& dialog) {
  std::vector<std::string> names;
  for (const QString& name : dialog.selectedFiles()) names.push_back(name.toStdString());
  return names;
}

}  // namespace

std::vector<std::string> TQtFileDialogs::OpenFileNames(const TVekFileDialogOptions& options) {
  QFileDialog dialog(FParent);
  Prepare(dialog, options);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(options.AllowMultiSelect ? QFileDialog::ExistingFiles
                                              : (options.FileMustExist ? QFileDialog::ExistingFile
                                                                       : QFileDialog::AnyFile));
  if (dialog.exec() != QDialog::Accepted) return {};
  return Selected(dialog);
}

std::string TQtFileDialogs::SaveFileName(const TVekFileDialogOptions& options) {
  QFileDialog dialog(FParent);
  Prepare(dialog, options);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.OverwritePrompt);
  if (dialog.exec() != QDialog::Accepted) return {};
  const std::vector<std::string> names = Selected(dialog);
  return names.empty() ? std::string() : names.front();
}
