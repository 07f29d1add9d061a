#pragma once
// The Qt dialogs behind the structure tree's EditItem and EditInfo. Each
// call opens a fresh modal dialog on a private copy; on OK the answer is
// the edited copy, which stays alive (owned here) until the next call.

#include <QPointer>
#include <functional>
#include <memory>

#include "structure/model/structure_editors.h"

class QDialog;
class QWidget;
class TInfoEditDialog;
class TItemEditDialog;
class TVekMessageService;

class TVekStructureEditorDialogs : public TVekStructureEditors {
 public:
  // parent: the window the dialogs are modal to (may be none). messages:
  // for the editors' notices; none uses the standard message boxes.
  explicit TVekStructureEditorDialogs(QWidget* parent = nullptr,
                                      TVekMessageService* messages = nullptr);
  ~TVekStructureEditorDialogs() override;

  TdomElement* EditItem(TdomElement* item, const std::string& displayFontName) override;
  TdomElement* EditInfo(TdomElement* fileDesc, const std::string& displayFontName) override;

  // How a prepared dialog is shown; the default runs it modally. Tests put
  // in a function that works the dialog and closes it.
  using TModalRunner = std::function<int(QDialog& dialog)>;
  void SetModalRunner(TModalRunner runner) { FRunModal = std::move(runner); }

  TItemEditDialog* ItemDialog() const { return FItemDialog.get(); }
  TInfoEditDialog* InfoDialog() const { return FInfoDialog.get(); }

 private:
  QPointer<QWidget> FParent;
  std::unique_ptr<TVekMessageService> FOwnMessages;
  TVekMessageService* FMessages;
  TModalRunner FRunModal;
  std::unique_ptr<TItemEditDialog> FItemDialog;
  std::unique_ptr<TInfoEditDialog> FInfoDialog;
};
