#pragma once
// The profile dialogs shown for real: each is created, checked, shown
// modally and freed.

#include "profiles/profile_dialogs.h"

class QWidget;
class TVekMessageService;

class TQtProfileDialogs : public TVekProfileDialogs {
 public:
  TQtProfileDialogs(TVekMessageService& messages, QWidget* parent = nullptr)
      : FMessages(messages), FParent(parent) {}
  void SetParent(QWidget* parent) { FParent = parent; }

  bool ShowProfileManager(TVekPreferences& preferences, bool selectMode) override;
  bool EditProfile(TVekUser* user) override;
  bool NewProfile(TVekPreferences& preferences, std::string& name) override;
  bool RenameProfile(TVekPreferences& preferences, const std::string& oldName,
                     std::string& newName) override;
  bool DeleteProfile(const std::string& oldName) override;

 private:
  TVekMessageService& FMessages;
  QWidget* FParent;
};
