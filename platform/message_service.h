#pragma once
// Message boxes and file dialogs behind one interface, so that the logic of
// the dialogs and of the start-up can be driven by tests with scripted answers.

#include <deque>
#include <optional>
#include <string>
#include <vector>

class QWidget;

enum class TVekMessageAnswer { maYes, maNo, maCancel, maNoToAll };

class TVekMessageService {
 public:
  virtual ~TVekMessageService() = default;

  // A simple message with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // The standard error box for an exception's message.
  virtual void ShowError(const std::string& text) = 0;
  // Yes, No, Cancel and, when offered, No to All.
  virtual TVekMessageAnswer Confirm(const std::string& text, bool offerNoToAll) = 0;
  // A file name to open or save; nothing when the user cancelled.
  virtual std::optional<std::string> OpenFileName(const std::string& caption,
                                                  const std::string& filter) = 0;
  virtual std::optional<std::string> SaveFileName(const std::string& caption,
                                                  const std::string& filter) = 0;
};

// The real boxes and dialogs, parented to a window when one is given.
class TQtMessageService : public TVekMessageService {
 public:
  explicit TQtMessageService(QWidget* parent = nullptr) : FParent(parent) {}
  void SetParent(QWidget* parent) { FParent = parent; }

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  TVekMessageAnswer Confirm(const std::string& text, bool offerNoToAll) override;
  std::optional<std::string> OpenFileName(const std::string& caption,
                                          const std::string& filter) override;
  std::optional<std::string> SaveFileName(const std::string& caption,
                                          const std::string& filter) override;

 private:
  QWidget* FParent;
};

// Records every message and answers from queues; for tests.
class TScriptedMessageService : public TVekMessageService {
 public:
  std::vector<std::string> Messages;
  std::vector<std::string> Errors;
  std::deque<TVekMessageAnswer> Answers;             // empty: maCancel
  std::deque<std::optional<std::string>> FileNames;  // empty: cancelled

  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  void ShowError(const std::string& text) override { Errors.push_back(text); }
  TVekMessageAnswer Confirm(const std::string& text, bool) override {
    Messages.push_back(text);
    return Pop(Answers, TVekMessageAnswer::maCancel);
  }
  std::optional<std::string> OpenFileName(const std::string&, const std::string&) override {
    return Pop(FileNames, std::optional<std::string>());
  }
  std::optional<std::string> SaveFileName(const std::string&, const std::string&) override {
    return Pop(FileNames, std::optional<std::string>());
  }

 private:
  template <typename T>
  static T Pop(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
  }
};
