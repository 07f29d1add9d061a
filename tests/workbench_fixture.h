#pragma once
// The fixture of the whole-program tests: a copy of the staged program
// directory in a temporary folder, and the real main window over it with
// scripted message boxes and profile dialogs.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/user_interface.h"
#include "mapping/catalog_dialog_logic.h"
#include "platform/message_service.h"
#include "structure/display/structure_display.h"
#include "structure/views/structure_page_control.h"
#include "structure/views/structure_tree_view.h"
#include "structure/views/virtual_structure_tree.h"
#include "tests/support/test_app.h"
#include "tests/support/test_support.h"

namespace vek_test {

class WorkbenchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    std::filesystem::copy(std::string(VEK_SOURCE_DIR) + "/program", dir.Path(),
                          std::filesystem::copy_options::recursive);
  }
  // The main window after its start-up sequence, not yet shown.
  std::unique_ptr<TUserInterface> Start() {
    TVekWorkbenchServices services;
    services.ProgramDirectory = dir.Path();
    services.Messages = &messages;
    services.ProfileDialogs = &dialogs;
    services.CatalogDialogs = catalogDialogs;
    return std::make_unique<TUserInterface>(services);
  }
  // The main window, shown at a size that fits its displays.
  std::unique_ptr<TUserInterface> StartShown(int width, int height) {
    auto window = Start();
    window->resize(width, height);
    window->show();
    return window;
  }
  // Clicks the item at the path of row numbers below the top.
  static void Click(TUserInterface& window, std::initializer_list<int> path) {
    auto* view = window.StructureDisplay().PageControl()->ActiveTree()->TreeView();
    QModelIndex index;
    for (int row : path) index = view->model()->index(row, 0, index);
    view->setCurrentIndex(index);
  }

  TempDir dir;
  TScriptedMessageService messages;
  ScriptedProfileDialogs dialogs;
  // Set before Start to script the catalog dialog.
  TVekCatalogDialogs* catalogDialogs = nullptr;
};

}  // namespace vek_test
