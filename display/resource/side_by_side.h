#pragma once
// What the right side of the side-by-side view shows, without a widget: a row
// of choices over every resource of the packet (each mapping, display and
// resource that has a label, in packet order), the choice the user made,
// remembered as a mapping and a resource role, and the address the right
// browser is sent to. When the remembered choice has no resource in a packet
// the right side shows the default page and says so.

#include <string>
#include <vector>

class TVekBrowser;
class TVekDisplayPacket;
class TdomElement;

struct TVekSideChoice {
  TdomElement* Mapping;
  TdomElement* Display;
  TdomElement* Resource;
  // The three labels as the tab rows show them: "Mapping · Display · Resource".
  std::u16string Caption;
};

class TVekSideBySide {
 public:
  explicit TVekSideBySide(TVekBrowser* browser = nullptr) : FBrowser(browser) {}

  void SetBrowser(TVekBrowser* browser) { FBrowser = browser; }
  const std::string& DefaultResource() const { return FDefaultResource; }
  void SetDefaultResource(const std::string& fileName) { FDefaultResource = fileName; }

  // Shows a packet (none is allowed; it stays the caller's). leftResource is
  // the resource the left side shows: with nothing remembered the right side
  // takes another role, from the left side's display where it has one.
  void ShowPacket(const TVekDisplayPacket* packet, const TdomElement* leftResource);

  const std::vector<TVekSideChoice>& Choices() const { return FChoices; }
  // -1 when no choice is shown.
  int ChoiceIndex() const { return FChoiceIndex; }
  const TVekSideChoice* Current() const;
  // True when the remembered choice has no resource in the packet.
  bool NoMatch() const { return FNoMatch; }
  // What the row says then; empty otherwise.
  std::u16string NoMatchText() const;
  // The address last handed to the browser; empty before the first.
  const std::u16string& Address() const { return FAddress; }

  // The user picked choice index (-1: none): it is shown and remembered.
  void ChoiceChange(int index);

  const std::u16string& RememberedMapping() const { return FRememberedMapping; }
  const std::u16string& RememberedRole() const { return FRememberedRole; }
  // "Mapping · Resource" of the remembered choice, for the no-match text.
  const std::u16string& RememberedCaption() const { return FRememberedCaption; }
  // A choice kept elsewhere (the profile); takes effect with the next packet.
  void SetRemembered(std::u16string mapping, std::u16string role, std::u16string caption);

 private:
  int Choose(const TdomElement* leftResource) const;
  void Show(const TVekSideChoice* choice);

  TVekBrowser* FBrowser;
  std::string FDefaultResource;
  std::vector<TVekSideChoice> FChoices;
  int FChoiceIndex = -1;
  bool FNoMatch = false;
  std::u16string FAddress;
  std::u16string FRememberedMapping;
  std::u16string FRememberedRole;
  std::u16string FRememberedCaption;
};
