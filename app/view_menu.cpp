// The View menu and the structure editing entries of the Edit menu: every
// command the displays' small tool buttons offer, reachable from the
// keyboard through a menu entry and, where it is used often, a key.

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "app/user_interface.h"
#include "display/resource_display.h"
#include "structure/display/structure_display.h"
#include "structure/views/structure_page_control.h"

namespace {

// A menu entry that runs a display's action, follows its enabled and
// checked state, and leaves the action's tool button as it is.
QAction* MirrorAction(QMenu* menu, const char* name, const QString& text, QAction* target) {
  auto* action = menu->addAction(text);
  action->setObjectName(name);
  action->setCheckable(target->isCheckable());
  action->setChecked(target->isChecked());
  action->setEnabled(target->isEnabled());
  action->setIcon(target->icon());
  QObject::connect(target, &QAction::changed, action, [action, target] {
    action->setEnabled(target->isEnabled());
    action->setChecked(target->isChecked());
  });
  QObject::connect(action, &QAction::triggered, target, [action, target] {
    target->trigger();
    // A checkable target may refuse the change: show what it holds.
    action->setChecked(target->isChecked());
  });
  return action;
}

}  // namespace

void TUserInterface::AddStructureEditEntries(QMenu* edit) {
  edit->addSeparator();
  QAction* toggle = MirrorAction(edit, "EditDocumentAction", "Edit &Document",
                                 FStructureDisplay->Action("ToggleEdit"));
  toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  toggle->setShortcutContext(Qt::WindowShortcut);
  addAction(toggle);
  MirrorAction(edit, "EditInfoAction", "Edit &Info...", FStructureDisplay->Action("InfoEdit"));
  // The item commands act on the tree's focused item; their keys hold while
  // the focus is in the structure's pages, so that the address field and
  // the browser keep Alt and the arrows for themselves.
  struct TEntry {
    const char* Name;
    const char* Source;
    const char* Text;
    QKeySequence Keys;
  };
  const TEntry entries[] = {
      {"EditNoteAction", "ItemEdit", "Edit &Note...", QKeySequence(Qt::ALT | Qt::Key_Return)},
      {"InsertItemAction", "AddAction", "I&nsert Item", QKeySequence(Qt::ALT | Qt::Key_Insert)},
      {"RemoveItemAction", "DeleteAction", "Re&move Item", QKeySequence(Qt::ALT | Qt::Key_Delete)},
      {"MoveItemUpAction", "UpAction", "Move Item &Up", QKeySequence(Qt::ALT | Qt::Key_Up)},
      {"MoveItemDownAction", "DownAction", "Move Item Do&wn", QKeySequence(Qt::ALT | Qt::Key_Down)},
      {"PullOutItemAction", "PullOutAction", "&Pull Out Item",
       QKeySequence(Qt::ALT | Qt::Key_Left)},
      {"IndentItemAction", "IndentAction", "Inden&t Item", QKeySequence(Qt::ALT | Qt::Key_Right)},
  };
  QWidget* pages = FStructureDisplay->PageControl();
  for (const TEntry& entry : entries) {
    QAction* action =
        MirrorAction(edit, entry.Name, entry.Text, FStructureDisplay->Action(entry.Source));
    action->setShortcut(entry.Keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    pages->addAction(action);
  }
}

void TUserInterface::CreateViewMenu() {
  QMenu* view = menuBar()->addMenu("&View");
  view->setObjectName("ViewMenu");
  // The structure pane shows the tree or the document's info.
  MirrorAction(view, "ViewStructureAction", "&Structure",
               FStructureDisplay->Action("StructureDisplay"));
  MirrorAction(view, "ViewInfoAction", "&Info", FStructureDisplay->Action("InfoDisplay"));
  view->addSeparator();
  // The browser or the raw packet behind its tabs, as the two buttons beside it.
  auto* group = new QActionGroup(view);
  auto addToggle = [this, view, group](const char* name, const QString& text, QToolButton* button,
                                       const QKeySequence& keys) {
    QAction* action = view->addAction(text);
    action->setObjectName(name);
    action->setCheckable(true);
    action->setChecked(button->isChecked());
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    group->addAction(action);
    connect(action, &QAction::triggered, button, [button] { button->click(); });
    connect(button, &QToolButton::toggled, action, [action](bool on) {
      if (on) action->setChecked(true);
    });
  };
  addToggle("ViewBrowserAction", "&Browser", FPrimaryDisplay->ShowBrowserBtn(),
            QKeySequence(Qt::CTRL | Qt::Key_1));
  addToggle("ViewRawPacketAction", "&Raw Packet", FPrimaryDisplay->CurtainBtn(),
            QKeySequence(Qt::CTRL | Qt::Key_2));
  // Side by Side keeps its own action and key (Ctrl+\), which the display
  // holds only while a second browser can be shown; the entry runs it.
  QAction* side = MirrorAction(view, "ViewSideBySideAction", "Side by Side",
                               FPrimaryDisplay->SideBySideAction());
  QAction* citing = view->addAction("Items Citing the Shown &Passage");
  citing->setObjectName("ViewCitingAction");
  connect(citing, &QAction::triggered, FPrimaryDisplay->CitingBtn(), &QToolButton::click);
  view->addSeparator();
  QAction* stop = view->addAction("S&top Loading");
  stop->setObjectName("StopLoadingAction");
  connect(stop, &QAction::triggered, FStructureDisplay->StopButton(), &QToolButton::click);
  QAction* problems = view->addAction("Probl&ems...");
  problems->setObjectName("ViewProblemsAction");
  connect(problems, &QAction::triggered, this, [this] { ShowProblems(); });
  // Offered as the buttons are: the buttons' state is read as the menu opens.
  connect(view, &QMenu::aboutToShow, this, [this, side, citing, stop, problems] {
    side->setEnabled(!FPrimaryDisplay->SideBySideBtn()->isHidden());
    QToolButton* button = FPrimaryDisplay->CitingBtn();
    citing->setEnabled(!button->isHidden() && button->isEnabled());
    stop->setEnabled(FStructureDisplay->StopButton()->isEnabled());
    problems->setEnabled(!FProblemsButton->isHidden());
  });
}
