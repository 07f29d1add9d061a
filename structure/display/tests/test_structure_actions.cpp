// The structure display's actions and their enabled rules, from the facts
// alone.

#include <gtest/gtest.h>

#include <QAction>
#include <QWidget>

#include "structure/display/structure_actions.h"
#include "tests/support/test_app.h"

namespace {

TEST(StructureActions, RulesFollowTheFacts) {
  vek_test::App();
  QWidget owner;
  TVekStructureActions actions(&owner);
  EXPECT_EQ(actions.Action("StructureSaveAs")->toolTip(), "Save document as");
  EXPECT_EQ(actions.Action("StructureSaveAs")->statusTip(),
            "Saves the active document with a new name");
  EXPECT_EQ(actions.Action("Nothing"), nullptr);

  struct Case {
    const char* what;
    TVekStructureActionFacts facts;
    std::vector<const char*> enabled, disabled, checked, unchecked;
  };
  TVekStructureActionFacts none;
  TVekStructureActionFacts loading;
  loading.PageCount = 2;
  loading.Idle = false;
  TVekStructureActionFacts editing;
  editing.PageCount = 2;
  editing.ShowInfo = true;
  editing.ActiveModified = true;
  editing.ModifiedCount = 1;
  editing.Editing = true;
  editing.CanMoveItemUp = true;
  editing.CanUndo = true;
  const Case cases[] = {
      {"no page",
       none,
       {"StructureOpen", "StructureNew"},
       {"StructureClose", "StructureCloseAll", "StructureSave", "StructureSaveAll",
        "StructureSaveAs", "ToggleEdit", "UpAction", "UndoAction"},
       {"StructureDisplay"},
       {"InfoDisplay", "ToggleEdit"}},
      {"a request running",
       loading,
       {"StructureSaveAs", "ToggleEdit"},
       {"StructureOpen", "StructureNew", "StructureClose", "StructureCloseAll"},
       {},
       {}},
      {"two pages, one modified, editing",
       editing,
       {"StructureClose", "StructureCloseAll", "StructureSave", "StructureSaveAll", "UpAction",
        "UndoAction"},
       {"DownAction", "RedoAction", "DeleteAction"},
       {"InfoDisplay", "ToggleEdit"},
       {"StructureDisplay"}},
  };
  for (const Case& c : cases) {
    actions.Update(c.facts);
    for (const char* name : c.enabled)
      EXPECT_TRUE(actions.Action(name)->isEnabled()) << c.what << ": " << name;
    for (const char* name : c.disabled)
      EXPECT_FALSE(actions.Action(name)->isEnabled()) << c.what << ": " << name;
    for (const char* name : c.checked)
      EXPECT_TRUE(actions.Action(name)->isChecked()) << c.what << ": " << name;
    for (const char* name : c.unchecked)
      EXPECT_FALSE(actions.Action(name)->isChecked()) << c.what << ": " << name;
  }

  int runs = 0;
  actions.OnTriggered("StructureSave", [&] { ++runs; });
  actions.Update(editing);
  actions.Action("StructureSave")->trigger();
  EXPECT_EQ(runs, 1);
}

}  // namespace
