#pragma once
// The main window's event hub: when the focused structure item changes it
// has the item's URNs evaluated and hands the packet to the primary display
// and a copy with the note to the secondary one; it refreshes the primary
// display's priority list when a document's description changes or another
// document becomes active; it passes the primary display's "Items citing
// this passage" on to the structure display's find bar; and it keeps the
// status bar's texts. The window
// connects the hub to its components through the members below, so the hub
// itself is tested without any of them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "structure/model/structure_focus.h"

class TVekDisplayPacket;
class TdomWideStringList;

class TVekEventHub {
 public:
  // The URN repository's evaluation; a new packet, or none.
  std::function<std::unique_ptr<TVekDisplayPacket>(const std::vector<std::u16string>& urns)>
      Evaluate;
  // The primary display.
  std::function<TdomWideStringList&()> PriorityList;
  std::function<void(std::unique_ptr<TVekDisplayPacket>)> SetPacket;
  // The URNs behind the packet, the passages the display can ask about.
  std::function<void(const std::vector<std::u16string>& urns)> SetPassageUrns;
  // The structure display's find bar: the open items that cite urn.
  std::function<void(const std::u16string& urn)> FindItemsCiting;
  // The secondary display.
  std::function<void(const std::u16string& markup)> SetNote;
  std::function<void(std::unique_ptr<TVekDisplayPacket>)> SetApparatusPacket;
  // The status bar: one text, bold or not.
  std::function<void(const std::string& text, bool bold)> ShowStatus;

  // Each is a plain function of the focus the structure display built.
  void StructureDisplayFocusChanged(const TVekStructureFocus& focus);
  void StructureDisplayInfoModified(const TVekStructureFocus& focus);
  void StructureDisplayActivePageChange(const TVekStructureFocus& focus);
  // error is a TStructureDisplayError value; its text, then the detail (the
  // first record, the HTTP status, ...) stay bold until the next
  // ClearStatus. The problem lines go to the problems list.
  void StructureDisplayError(int error, const std::string& detail = {},
                             const std::vector<std::string>& problems = {});
  // "Items citing this passage" chosen in the primary display.
  void PrimaryDisplayItemsCiting(const std::u16string& urn);
  void MappingRepositoryBeginEvaluate(const std::u16string& fileUrl);
  void MappingRepositoryEndEvaluate();
  void ClearStatus();

  // The status texts of the TStructureDisplayError values, in their order.
  static constexpr const char* kErrorTexts[] = {
      " Invalid URI scheme.",
      " Invalid URL.",
      " Loading Canceled.",
      " A network error occured.",
      " An error occured while processing the file.",
      " Operation timed out.",
  };
  // The status text of a TStructureDisplayError value; empty for others.
  static std::string ErrorText(int error);
  const std::string& StatusText() const { return FStatusText; }
  bool StatusBold() const { return FStatusBold; }

  // The problems of the failed opens since the list was last cleared, the
  // newest last; the oldest go beyond MaxProblems lines.
  static constexpr std::size_t MaxProblems = 5000;
  const std::vector<std::string>& Problems() const { return FProblems; }
  void AddProblems(const std::vector<std::string>& lines);
  void ClearProblems();
  // The list changed; the status bar offers it while it is not empty.
  std::function<void(std::size_t count)> ProblemsChanged;

 private:
  void Status(const std::string& text, bool bold);

  std::string FStatusText;
  bool FStatusBold = false;
  std::vector<std::string> FProblems;
};
