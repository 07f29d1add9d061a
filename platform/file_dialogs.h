#pragma once
// File open and save dialogs behind one interface, so that the commands that
// ask for file names can be driven by tests with scripted answers.

#include <deque>
#include <string>
#include <vector>

class QWidget;

struct TVekFileDialogOptions {
  std::string Title;
  // Pairs of description and pattern, separated by '|':
  // "XML files (*.xml)|*.xml|Any file (*.*)|*.*".
  std::string Filter;
  std::string DefaultExt;  // added to a name typed without one ("xml")
  bool AllowMultiSelect = false;
  bool FileMustExist = false;
  bool OverwritePrompt = false;
  // The folder the dialog starts in; empty leaves it to the platform.
  std::string Directory;
};

class TVekFileDialogs {
 public:
  virtual ~TVekFileDialogs() = default;
  // The chosen files in the order the dialog gives them; empty when cancelled.
  virtual std::vector<std::string> OpenFileNames(const TVekFileDialogOptions& options) = 0;
  // The chosen file name; empty when cancelled.
  virtual std::string SaveFileName(const TVekFileDialogOptions& options) = 0;
};

// The '|' filter as Qt's name filters ("XML files (*.xml)", "Any file (*.*)").
std::vector<std::string> VekQtNameFilters(const std::string& filter);

// The real dialogs, parented to a window when one is given. Each starts with
// an empty file name.
class TQtFileDialogs : public TVekFileDialogs {
 public:
  explicit TQtFileDialogs(QWidget* parent = nullptr) : FParent(parent) {}
  void SetParent(QWidget* parent) { FParent = parent; }
  std::vector<std::string> OpenFileNames(const TVekFileDialogOptions& options) override;
  std::string SaveFileName(const TVekFileDialogOptions& options) override;

 private:
  QWidget* FParent;
};

// Records what was asked and answers from queues; for tests.
class TScriptedFileDialogs : public TVekFileDialogs {
 public:
  std::vector<TVekFileDialogOptions> Asked;
  std::deque<std::vector<std::string>> OpenAnswers;  // empty queue: cancelled
  std::deque<std::string> SaveAnswers;               // empty queue: cancelled

  std::vector<std::string> OpenFileNames(const TVekFileDialogOptions& options) override {
    Asked.push_back(options);
    if (OpenAnswers.empty()) return {};
    std::vector<std::string> names = std::move(OpenAnswers.front());
    OpenAnswers.pop_front();
    return names;
  }
  std::string SaveFileName(const TVekFileDialogOptions& options) override {
    Asked.push_back(options);
    if (SaveAnswers.empty()) return {};
    std::string name = std::move(SaveAnswers.front());
    SaveAnswers.pop_front();
    return name;
  }
};
