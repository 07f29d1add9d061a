#include "app/event_hub.h"

#include <iterator>

#include "display/packet/display_packet.h"
#include "unicode/codecs.h"
#include "xml/core/wide_string_list.h"

void TVekEventHub::StructureDisplayFocusChanged() {
  ClearStatus();
  const std::u16string note = NoteHtml ? NoteHtml() : std::u16string();
  const std::vector<std::u16string> urns =
      ResourceUrns ? ResourceUrns() : std::vector<std::u16string>();
  std::unique_ptr<TVekDisplayPacket> packet = Evaluate ? Evaluate(urns) : nullptr;
  std::unique_ptr<TVekDisplayPacket> copy;
  if (packet) {
    copy = std::make_unique<TVekDisplayPacket>();
    copy->Assign(*packet);
  }
  if (SetPassageUrns) SetPassageUrns(urns);
  if (SetPacket) SetPacket(std::move(packet));
  if (SetNote) SetNote(note);
  if (SetApparatusPacket) SetApparatusPacket(std::move(copy));
}

void TVekEventHub::StructureDisplayInfoModified() {
  if (PriorityList) {
    TdomWideStringList& list = PriorityList();
    const TdomWideStringList* active = DisplayPriorityList ? DisplayPriorityList() : nullptr;
    if (active) {
      list.Assign(*active);
    } else {
      list.Clear();
    }
  }
  StructureDisplayFocusChanged();
}

void TVekEventHub::StructureDisplayActivePageChange() {
  ClearStatus();
  StructureDisplayInfoModified();
}

std::string TVekEventHub::ErrorText(int error) {
  if (error < 0 || error >= static_cast<int>(std::size(kErrorTexts))) return {};
  return kErrorTexts[error];
}

void TVekEventHub::StructureDisplayError(int error) { Status(ErrorText(error), true); }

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
