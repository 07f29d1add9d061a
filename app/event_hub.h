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

class TVekDisplayPacket;
class TdomWideStringList;

class TVekEventHub {
 public:
  // What the hub reads of the structure display.
  std::function<std::u16string()> NoteHtml;
  std::function<std::vector<std::u16string>()> ResourceUrns;
  // The active document's list, none without an active document.
  std::function<const TdomWideStringList*()> DisplayPriorityList;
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

  void StructureDisplayFocusChanged();
  void StructureDisplayInfoModified();
  void StructureDisplayActivePageChange();
  // error is a TStructureDisplayError value; its text stays bold until the
  // next ClearStatus.
  void StructureDisplayError(int error);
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

 private:
  void Status(const std::string& text, bool bold);

  std::string FStatusText;
  bool FStatusBold = false;
};
