#pragma once
// The structure display's commands as actions, with their captions, hints,
// pictures and shortcuts, and the rules that enable and check them. The
// display says what each runs and hands the facts the rules look at.

#include <functional>

class QAction;
class QWidget;

// What the enabled and checked rules look at.
struct TVekStructureActionFacts {
  int PageCount = 0;
  // No request is running: pages may be opened, created and closed.
  bool Idle = true;
  bool ShowInfo = false;
  bool ActiveModified = false;
  int ModifiedCount = 0;
  // The edit tool bar is shown.
  bool Editing = false;
  // The active page's answers (false without pages).
  bool CanEditItem = false;
  bool CanMoveItemUp = false;
  bool CanMoveItemDown = false;
  bool CanPullOutItem = false;
  bool CanIndentItem = false;
  bool CanAddItem = false;
  bool CanDeleteItem = false;
  bool CanUndo = false;
  bool CanRedo = false;
};

class TVekStructureActions {
 public:
  // The actions become children of owner, which takes their shortcuts.
  explicit TVekStructureActions(QWidget* owner);

  // An action by its name ("StructureSave", "UndoAction", ...), or none.
  QAction* Action(const char* name) const;
  // What triggering the named action runs.
  void OnTriggered(const char* name, std::function<void()> command);
  // Re-evaluates every rule.
  void Update(const TVekStructureActionFacts& facts);

 private:
  QAction* NewAction(const char* name, const char* category, const char* caption, const char* hint,
                     int picture);

  QWidget* FOwner;
};
