#include "display/resource/side_by_side.h"

#include "display/packet/display_packet.h"
#include "platform/browser.h"
#include "unicode/codecs.h"
#include "xml/dom/element.h"

namespace {

TdomElement* Child(const TdomElement* parent, std::u16string_view name) {
  return parent ? parent->firstElementChildNamed(name) : nullptr;
}

std::u16string Caption(const TdomElement* element) {
  return VekFirstLabel(Child(element, u"labels"));
}

template <typename F>
void ForEachChild(const TdomElement* list, std::u16string_view name, F&& f) {
  for (TdomElement* e = Child(list, name); e; e = e->nextElementSiblingNamed(name)) f(e);
}

constexpr std::u16string_view kDot = u" \u00b7 ";

}  // namespace

void TVekSideBySide::ShowPacket(const TVekDisplayPacket* packet, const TdomElement* leftResource) {
  FChoices.clear();
  // Elements without a label get no tab in the tab rows, and no choice here.
  if (packet) {
    ForEachChild(packet->MappingList(), u"mapping", [&](TdomElement* m) {
      const std::u16string mc = Caption(m);
      if (mc.empty()) return;
      ForEachChild(Child(m, u"displayList"), u"display", [&](TdomElement* d) {
        const std::u16string dc = Caption(d);
        if (dc.empty()) return;
        ForEachChild(Child(d, u"resourceList"), u"resource", [&](TdomElement* r) {
          const std::u16string rc = Caption(r);
          if (!rc.empty()) FChoices.push_back({m, d, r, mc + kDot.data() + dc + kDot.data() + rc});
        });
      });
    });
  }
  FChoiceIndex = Choose(leftResource);
  FNoMatch = FChoiceIndex < 0;
  Show(Current());
}

int TVekSideBySide::Choose(const TdomElement* leftResource) const {
  const int n = static_cast<int>(FChoices.size());
  if (!FRememberedMapping.empty()) {
    // As the tab rows choose: the remembered mapping and role, in the first
    // display that has them.
    for (int i = 0; i < n; ++i) {
      const TVekSideChoice& c = FChoices[static_cast<std::size_t>(i)];
      if (c.Mapping->getAttribute(u"uid") == FRememberedMapping &&
          c.Resource->getAttribute(u"uid") == FRememberedRole)
        return i;
    }
    return -1;
  }
  // Nothing chosen yet: what the left side does not show, the same passage
  // first (another role in the left side's display), then any other role.
  if (leftResource) {
    const std::u16string leftRole = leftResource->getAttribute(u"uid");
    const TdomElement* leftDisplay = nullptr;
    for (const TVekSideChoice& c : FChoices)
      if (c.Resource == leftResource) leftDisplay = c.Display;
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < n; ++i) {
        const TVekSideChoice& c = FChoices[static_cast<std::size_t>(i)];
        if ((pass == 1 || c.Display == leftDisplay) && c.Resource->getAttribute(u"uid") != leftRole)
          return i;
      }
    }
  }
  return n > 0 ? 0 : -1;
}

const TVekSideChoice* TVekSideBySide::Current() const {
  return FChoiceIndex < 0 ? nullptr : &FChoices[static_cast<std::size_t>(FChoiceIndex)];
}

std::u16string TVekSideBySide::NoMatchText() const {
  if (!FNoMatch) return {};
  if (FRememberedCaption.empty()) return u"No match for this item";
  return u"No match for this item: " + FRememberedCaption;
}

void TVekSideBySide::ChoiceChange(int index) {
  if (index < 0 || index >= static_cast<int>(FChoices.size())) return;
  FChoiceIndex = index;
  FNoMatch = false;
  const TVekSideChoice& c = FChoices[static_cast<std::size_t>(index)];
  FRememberedMapping = c.Mapping->getAttribute(u"uid");
  FRememberedRole = c.Resource->getAttribute(u"uid");
  FRememberedCaption = Caption(c.Mapping) + kDot.data() + Caption(c.Resource);
  Show(&c);
}

void TVekSideBySide::SetRemembered(std::u16string mapping, std::u16string role,
                                   std::u16string caption) {
  FRememberedMapping = std::move(mapping);
  FRememberedRole = std::move(role);
  FRememberedCaption = std::move(caption);
}

void TVekSideBySide::Show(const TVekSideChoice* choice) {
  std::u16string address;
  if (choice) {
    address = choice->Resource->getAttribute(u"href");
  } else if (!FDefaultResource.empty()) {
    address = UTF8ToWide(FDefaultResource);
  } else {
    return;  // as the tab rows do: the browser keeps its page
  }
  FAddress = address;
  if (FBrowser) FBrowser->Navigate(address);
}
