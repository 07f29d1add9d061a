#include "app/event_hub.h"

#include <iterator>

#include "display/packet/display_packet.h"
#include "unicode/codecs.h"
#include "xml/core/wide_string_list.h"

void TVekEventHub::StructureDisplayFocusChanged(const TVekStructureFocus& focus) {
  ClearStatus();
  std::unique_ptr<TVekDisplayPacket> packet = Evaluate ? Evaluate(focus.ResourceUrns) : nullptr;
  std::unique_ptr<TVekDisplayPacket> copy;
  if (packet) {
    copy = std::make_unique<TVekDisplayPacket>();
    copy->Assign(*packet);
  }
  if (SetPassageUrns) SetPassageUrns(focus.ResourceUrns);
  if (SetPacket) SetPacket(std::move(packet));
  if (SetNote) SetNote(focus.NoteHtml);
  if (SetApparatusPacket) SetApparatusPacket(std::move(copy));
}

void TVekEventHub::StructureDisplayInfoModified(const TVekStructureFocus& focus) {
  if (PriorityList) {
    // One assignment, so that the display hears one change.
    TdomWideStringList roles;
    if (focus.HasDocument) {
      for (const std::u16string& role : focus.DisplayPriority) roles.Add(role);
    }
    PriorityList().Assign(roles);
  }
  StructureDisplayFocusChanged(focus);
}

void TVekEventHub::StructureDisplayActivePageChange(const TVekStructureFocus& focus) {
  ClearStatus();
  StructureDisplayInfoModified(focus);
}

std::string TVekEventHub::ErrorText(int error) {
  if (error < 0 || error >= static_cast<int>(std::size(kErrorTexts))) return {};
  return kErrorTexts[error];
}

void TVekEventHub::StructureDisplayError(int error, const std::string& detail,
                                         const std::vector<std::string>& problems) {
  Status(detail.empty() ? ErrorText(error) : ErrorText(error) + " " + detail, true);
  AddProblems(problems);
}

void TVekEventHub::AddProblems(const std::vector<std::string>& problems) {
  if (problems.empty()) return;
  FProblems.insert(FProblems.end(), problems.begin(), problems.end());
  if (FProblems.size() > MaxProblems)
    FProblems.erase(FProblems.begin(), FProblems.begin() + static_cast<std::ptrdiff_t>(
                                                               FProblems.size() - MaxProblems));
  if (ProblemsChanged) ProblemsChanged(FProblems.size());
}

void TVekEventHub::ClearProblems() {
  FProblems.clear();
  if (ProblemsChanged) ProblemsChanged(0);
}

void TVekEventHub::PrimaryDisplayItemsCiting(const std::u16string& urn) {
  if (FindItemsCiting) FindItemsCiting(urn);
}

void TVekEventHub::MappingRepositoryBeginEvaluate(const std::u16string& fileUrl) {
  // The URL of a file the repository reads; the status bar takes 8-bit text.
  std::string url;
  try {
    url = WideToUTF8(fileUrl);
  } catch (const std::exception&) {
    url.assign(fileUrl.begin(), fileUrl.end());
  }
  Status("Analyzing " + url, FStatusBold);
}

void TVekEventHub::MappingRepositoryEndEvaluate() { Status("", FStatusBold); }

void TVekEventHub::ClearStatus() { Status("", false); }

void TVekEventHub::Status(const std::string& text, bool bold) {
  FStatusText = text;
  FStatusBold = bold;
  if (ShowStatus) ShowStatus(text, bold);
}
