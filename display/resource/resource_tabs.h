#pragma once
// What the resource display shows of a display packet, without a widget:
// three rows of tabs (mappings, displays, resources) with the packet element
// behind each tab, the address the browser is sent to, and the lines of the
// raw packet view. The widget mirrors the rows and forwards the user's picks.

#include <memory>
#include <string>
#include <vector>

#include "display/packet/display_packet.h"
#include "display/packet/display_priority_list.h"
#include "display/resource/tab_row.h"

class TVekBrowser;
class TdomElement;
class TdomNode;

// One line of the raw packet view: a node of the packet's document, its
// depth (0 for the document's children) and its text.
struct TVekRawLine {
  int Depth;
  const TdomNode* Node;
  std::u16string Text;
};

class TVekResourceTabs {
 public:
  using TRow = TVekTabRow<TdomElement>;

  // The browser receives the navigations; none is allowed (nothing is shown).
  explicit TVekResourceTabs(TVekBrowser* browser = nullptr);
  ~TVekResourceTabs();
  TVekResourceTabs(const TVekResourceTabs&) = delete;
  TVekResourceTabs& operator=(const TVekResourceTabs&) = delete;

  void SetBrowser(TVekBrowser* browser) { FBrowser = browser; }

  // Takes the packet (none is allowed), frees the previous one, shows it.
  void SetPacket(std::unique_ptr<TVekDisplayPacket> packet);
  const TVekDisplayPacket* Packet() const { return FPacket.get(); }
  void Refresh();

  TVekDisplayPriorityList& PriorityList() { return FPriorityList; }
  bool IgnorePriority() const { return FIgnorePriority; }
  // Takes effect with the next packet.
  void SetIgnorePriority(bool value) { FIgnorePriority = value; }
  const std::string& DefaultResource() const { return FDefaultResource; }
  void SetDefaultResource(const std::string& fileName);

  const TRow& Mappings() const { return FMappings; }
  const TRow& Displays() const { return FDisplays; }
  const TRow& Resources() const { return FResources; }
  const std::u16string& RememberedMapping() const { return FRememberedMapping; }
  const std::u16string& RememberedResource() const { return FRememberedResource; }

  // The user picked tab index (-1: none) in a row.
  void MappingsTabCtrlChange(int index);
  void DisplaysTabCtrlChange(int index);
  void ResourcesTabCtrlChange(int index);

  // The raw view of the current packet, in document order; empty without one.
  std::vector<TVekRawLine> RawLines() const;
  static std::u16string VailDisplayGetText(const TdomNode* node);

 private:
  void ShowPacket(const TVekDisplayPacket* packet);
  void FillMappings(TdomElement* mappingList);
  void FillDisplays(TdomElement* displayList);
  void FillResources(TdomElement* resourceList);
  void ShowResource(TdomElement* resource);
  void Navigate(const std::u16string& address);

  TVekBrowser* FBrowser;
  std::unique_ptr<TVekDisplayPacket> FPacket;
  TVekDisplayPriorityList FPriorityList;
  bool FIgnorePriority = false;
  std::string FDefaultResource;
  std::u16string FRememberedMapping;
  std::u16string FRememberedResource;
  TRow FMappings;
  TRow FDisplays;
  TRow FResources;
};
