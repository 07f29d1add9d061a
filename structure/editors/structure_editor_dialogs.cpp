#include "structure/editors/structure_editor_dialogs.h"

#include "platform/message_service.h"
#include "structure/editors/info_edit_dialog.h"
#include "structure/editors/item_edit_dialog.h"

TVekStructureEditorDialogs::TVekStructureEditorDialogs(QWidget* parent,
                                                       TVekMessageService* messages)
    : FParent(parent),
      FOwnMessages(messages ? nullptr : std::make_unique<TQtMessageService>(parent)),
      FMessages(messages ? messages : FOwnMessages.get()),
      FRunModal([](QDialog& dialog) { return dialog.exec(); }) {}

TVekStructureEditorDialogs::~TVekStructureEditorDialogs() = default;

TdomElement* TVekStructureEditorDialogs::EditItem(TdomElement* item,
                                                  const std::string& displayFontName) {
  if (!item) return nullptr;
  FItemDialog = std::make_unique<TItemEditDialog>(FParent.data());
  FItemDialog->SetItem(item);
  FItemDialog->SetDisplayFontName(displayFontName);
  if (FRunModal(*FItemDialog) != QDialog::Accepted) return nullptr;
  return FItemDialog->Item();
}

TdomElement* TVekStructureEditorDialogs::EditInfo(TdomElement* fileDesc,
                                                  const std::string& displayFontName) {
  FInfoDialog = std::make_unique<TInfoEditDialog>(FParent.data(), FMessages);
  FInfoDialog->SetFileDesc(fileDesc);
  FInfoDialog->SetDisplayFontName(displayFontName);
  if (FRunModal(*FInfoDialog) != QDialog::Accepted) return nullptr;
  return FInfoDialog->FileDesc();
}
