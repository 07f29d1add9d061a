#include "structure/display/structure_actions.h"

#include <QAction>
#include <QWidget>

#include "platform/icons.h"

namespace {

// The button pictures by their numbers: 0 to 18 as the commands know them,
// then undo and redo.
const char* const kPictures[] = {
    "open",     "close",    "stop",    "show-structure", "show-info", "edit-info", "new",
    "save",     "save-all", "save-as", "edit",           "edit-note", "move-up",   "move-down",
    "pull-out", "indent",   "add",     "delete",         "close-all", "undo",      "redo"};

}  // namespace

TVekStructureActions::TVekStructureActions(QWidget* owner) : FOwner(owner) {
  VekInitIcons();
  NewAction("StructureOpen", "File", "&Open...", "Open document", 0)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  NewAction("StructureClose", "File", nullptr, "Close document", 1);
  NewAction("StructureDisplay", "Display", nullptr, "Show structure", 3)->setCheckable(true);
  NewAction("InfoDisplay", "Display", nullptr, "Show info", 4)->setCheckable(true);
  NewAction("InfoEdit", "Edit", nullptr, "Edit info", 5);
  NewAction("StructureNew", "File", nullptr, "New document", 6);
  NewAction("StructureSave", "File", nullptr, "Save document", 7);
  NewAction("StructureSaveAll", "File", nullptr, "Save all modified documents", 8);
  NewAction("StructureSaveAs", "File", "Save &As...",
            "Save document as|Saves the active document with a new name", 9);
  NewAction("ToggleEdit", "Edit", nullptr, "Edit document", 10)->setCheckable(true);
  NewAction("ItemEdit", "Edit", nullptr, "Edit note", 11);
  NewAction("UpAction", "Edit", nullptr, "Move item up", 12);
  NewAction("DownAction", "Edit", nullptr, "Move item down", 13);
  NewAction("PullOutAction", "Edit", nullptr, "Pull out item", 14);
  NewAction("IndentAction", "Edit", nullptr, "Indent item", 15);
  NewAction("AddAction", "Edit", nullptr, "Insert new item", 16);
  NewAction("DeleteAction", "Edit", nullptr, "Remove item", 17);
  NewAction("UndoAction", "Edit", nullptr, "Undo", 19);
  NewAction("RedoAction", "Edit", nullptr, "Redo", 20);
  NewAction("StructureCloseAll", "File", nullptr, "Close all documents", 18);

  // Undo and redo work while the focus is anywhere in the display; they do
  // not take the keys from the rest of the window.
  Action("UndoAction")->setShortcut(QKeySequence::Undo);
  Action("UndoAction")->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  Action("RedoAction")
      ->setShortcuts(
          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  Action("RedoAction")->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

QAction* TVekStructureActions::NewAction(const char* name, const char* category,
                                         const char* caption, const char* hint, int picture) {
  auto* action = new QAction(FOwner);
  action->setObjectName(name);
  action->setProperty("category", QString::fromLatin1(category));
  // A hint "short|long": the short part is the tool tip, the long one the
  // status line's text.
  const QString text = QString::fromUtf8(hint);
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  const QString shortHint = bar < 0 ? text : text.left(bar);
  const QString longHint = bar < 0 ? text : text.mid(bar + 1);
  action->setText(caption ? QString::fromUtf8(caption) : shortHint);
  action->setIconText(shortHint);
  action->setToolTip(shortHint);
  action->setStatusTip(longHint);
  action->setIcon(VekIcon(kPictures[picture]));
  FOwner->addAction(action);
  return action;
}

QAction* TVekStructureActions::Action(const char* name) const {
  return FOwner->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void TVekStructureActions::OnTriggered(const char* name, std::function<void()> command) {
  QObject::connect(Action(name), &QAction::triggered, FOwner,
                   [command = std::move(command)] { command(); });
}

void TVekStructureActions::Update(const TVekStructureActionFacts& f) {
  // While a request runs nothing may open, create or close pages: the
  // request adds its page when it returns.
  Action("StructureOpen")->setEnabled(f.Idle);
  Action("StructureNew")->setEnabled(f.Idle);
  Action("StructureClose")->setEnabled(f.Idle && f.PageCount >= 1);
  Action("StructureCloseAll")->setEnabled(f.Idle && f.PageCount >= 2);
  Action("StructureDisplay")->setChecked(!f.ShowInfo);
  Action("InfoDisplay")->setChecked(f.ShowInfo);
  Action("StructureSave")->setEnabled(f.ActiveModified);
  Action("StructureSaveAll")->setEnabled(f.ModifiedCount > 0);
  Action("StructureSaveAs")->setEnabled(f.PageCount >= 1);
  Action("ToggleEdit")->setEnabled(f.PageCount >= 1);
  Action("ToggleEdit")->setChecked(f.Editing);
  Action("ItemEdit")->setEnabled(f.CanEditItem);
  Action("UpAction")->setEnabled(f.CanMoveItemUp);
  Action("DownAction")->setEnabled(f.CanMoveItemDown);
  Action("PullOutAction")->setEnabled(f.CanPullOutItem);
  Action("IndentAction")->setEnabled(f.CanIndentItem);
  Action("AddAction")->setEnabled(f.CanAddItem);
  Action("DeleteAction")->setEnabled(f.CanDeleteItem);
  Action("UndoAction")->setEnabled(f.CanUndo);
  Action("RedoAction")->setEnabled(f.CanRedo);
}
