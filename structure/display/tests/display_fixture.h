#pragma once
// The structure display with scripted prompts and file dialogs over small
// structure documents written into a temporary folder.

#include <gtest/gtest.h>

#include <QAction>
#include <QString>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_dialogs.h"
#include "platform/message_service.h"
#include "structure/display/structure_display.h"
#include "structure/model/structure_vocabulary.h"
#include "structure/views/structure_page_control.h"
#include "structure/views/virtual_structure_tree.h"
#include "tests/support/test_app.h"
#include "tests/support/test_support.h"
#include "xml/core/namespaces.h"
#include "xml/core/uri.h"
#include "xml/dom/element.h"

namespace vek_test {

inline std::string Utf8(const std::u16string& s) {
  return QString::fromStdU16String(s).toStdString();
}

// The document type of structure documents, with textual replacements for
// documents that need more than the standard vocabulary.
inline std::string Doctype(const std::vector<std::pair<std::string, std::string>>& changes = {}) {
  std::string subset = Utf8(std::u16string(VEK_STRUCTURE_DOCTYPE));
  for (const auto& [from, to] : changes) {
    const std::size_t at = subset.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) subset.replace(at, from.size(), to);
  }
  return subset;
}

inline std::string Item(const std::string& caption, const std::string& inner = "") {
  return "<vek:item><vek:caption>" + caption + "</vek:caption><vek:comment/>" + inner +
         "</vek:item>";
}

// A complete structure document whose tab caption is label.
inline std::string Document(const std::string& label, const std::string& items,
                            const std::string& doctype = Doctype()) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE vek:structureTable [" +
         doctype +
         "]>\n"
         "<vek:structureTable xmlns:vek=\"http://www.vek-workbench.org/vek/test-001\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><vek:head><vek:fileDesc>"
         "<vek:titleStmt><vek:title vek:type=\"label\">" +
         label +
         "</vek:title>"
         "<vek:author>Someone</vek:author></vek:titleStmt>"
         "<vek:publicationStmt><vek:availability/></vek:publicationStmt><vek:sourceDesc/>"
         "<vek:notesStmt/><vek:renderingStmt><vek:displayPriority/></vek:renderingStmt>"
         "</vek:fileDesc></vek:head><vek:body>" +
         (items.empty() ? std::string() : "<vek:list vek:type=\"seq\">" + items + "</vek:list>") +
         "</vek:body></vek:structureTable>\n";
}

class DisplayTest : public ::testing::Test {
 protected:
  // The application exists before any widget.
  QApplication& app = App();

  DisplayTest() : display(std::make_unique<TVekStructureDisplay>()) {
    display->SetServices(&messages, &files);
    display->OnError = [this](TStructDispFrame&, const TVekOpenResult& r) {
      errors.push_back(r.Kind);
      results.push_back(r);
    };
    display->OnActivePageChange = [this](TStructDispFrame&, const TVekStructureFocus&) {
      ++activePageChanges;
    };
  }

  // Writes a document file into the folder; answers its path.
  std::string Write(const std::string& name, const std::string& text) {
    WriteFile(dir.Path() + name, text);
    return dir.Path() + name;
  }
  std::string WriteDocument(const std::string& name, const std::string& label) {
    return Write(name, Document(label, Item(label + " 1") + Item(label + " 2")));
  }
  static std::string Uri(const std::string& path) { return FilenameToFileUri(path); }

  TVekStructurePageControl& Pages() { return *display->PageControl(); }
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int i = 0; i < Pages().PageCount(); ++i) {
      captions.push_back(Pages().TabCaption(i).toStdString());
    }
    return captions;
  }
  // Focuses the first item of the active page.
  void FocusFirstItem() {
    TVekVirtualStructureTree* tree = Pages().ActiveTree();
    ASSERT_TRUE(tree);
    tree->FocusItem(tree->Model().FirstItem());
  }

  TempDir dir;
  TScriptedMessageService messages;
  TScriptedFileDialogs files;
  std::unique_ptr<TVekStructureDisplay> display;
  std::vector<TStructureDisplayError> errors;
  std::vector<TVekOpenResult> results;  // as the errors reported them
  int activePageChanges = 0;
};

}  // namespace vek_test
