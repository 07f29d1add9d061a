#include "display/resource/resource_tabs.h"

#include "platform/browser.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"
#include "xml/dom/named_node_map.h"
#include "xml/dom/node.h"

namespace {

// The packet's vocabulary has no namespaces: elements are found by name.
TdomElement* Child(const TdomElement* parent, std::u16string_view name) {
  return parent ? parent->firstElementChildNamed(name) : nullptr;
}

// The caption of a tab: the first label of the element's labels; empty when
// it has none, and then the element gets no tab.
std::u16string Caption(const TdomElement* element) {
  return VekFirstLabel(Child(element, u"labels"));
}

std::u16string Widen(const std::string& s) {
  // File names are UTF-8 on this platform; the browser takes wide strings.
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c >> 5) == 6) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c >> 4) == 14) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c >> 3) == 30) {
      cp = c & 0x07;
      n = 4;
    } else {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    if (i + static_cast<std::size_t>(n) > s.size()) {
      out += u'\uFFFD';
      break;
    }
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<std::size_t>(n);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

}  // namespace

TVekResourceTabs::TVekResourceTabs(TVekBrowser* browser) : FBrowser(browser) {}

TVekResourceTabs::~TVekResourceTabs() = default;

void TVekResourceTabs::SetPacket(std::unique_ptr<TVekDisplayPacket> packet) {
  FPacket = std::move(packet);
  ShowPacket(FPacket.get());
}

void TVekResourceTabs::Refresh() { ShowPacket(FPacket.get()); }

void TVekResourceTabs::SetDefaultResource(const std::string& fileName) {
  FDefaultResource = fileName;
  Refresh();
}

void TVekResourceTabs::ShowPacket(const TVekDisplayPacket* packet) {
  FillMappings(packet ? packet->MappingList() : nullptr);
}

void TVekResourceTabs::FillMappings(TdomElement* mappingList) {
  FMappings.Clear();
  if (mappingList) {
    bool matched = false;
    if (!FIgnorePriority) {
      // The first listed identifier that the packet holds wins; its mapping
      // alone is shown, even when it has no label and so gets no tab.
      for (int i = 0; i < FPriorityList.Count() && !matched; ++i) {
        const std::u16string& id = FPriorityList.Get(i);
        for (TdomElement* m = Child(mappingList, u"mapping"); m;
             m = m->nextElementSiblingNamed(u"mapping")) {
          if (m->getAttribute(u"uid") == id) {
            const std::u16string caption = Caption(m);
            if (!caption.empty()) FMappings.Add(caption, m);
            matched = true;
            break;
          }
        }
      }
    }
    if (!matched) {
      for (TdomElement* m = Child(mappingList, u"mapping"); m;
           m = m->nextElementSiblingNamed(u"mapping")) {
        const std::u16string caption = Caption(m);
        if (!caption.empty()) FMappings.Add(caption, m);
      }
    }
  }
  for (int i = 0; i < FMappings.Count(); ++i) {
    if (FMappings.Tab(i).Object->getAttribute(u"uid") == FRememberedMapping) {
      FMappings.SetTabIndex(i);
      break;
    }
  }
  FillDisplays(FMappings.Current() ? Child(FMappings.Current(), u"displayList") : nullptr);
}

void TVekResourceTabs::FillDisplays(TdomElement* displayList) {
  FDisplays.Clear();
  for (TdomElement* d = Child(displayList, u"display"); d;
       d = d->nextElementSiblingNamed(u"display")) {
    const std::u16string caption = Caption(d);
    if (!caption.empty()) FDisplays.Add(caption, d);
  }
  FillResources(FDisplays.Current() ? Child(FDisplays.Current(), u"resourceList") : nullptr);
}

void TVekResourceTabs::FillResources(TdomElement* resourceList) {
  FResources.Clear();
  for (TdomElement* r = Child(resourceList, u"resource"); r;
       r = r->nextElementSiblingNamed(u"resource")) {
    const std::u16string caption = Caption(r);
    if (!caption.empty()) FResources.Add(caption, r);
  }
  for (int i = 0; i < FResources.Count(); ++i) {
    if (FResources.Tab(i).Object->getAttribute(u"uid") == FRememberedResource) {
      FResources.SetTabIndex(i);
      break;
    }
  }
  ShowResource(FResources.Current());
}

void TVekResourceTabs::ShowResource(TdomElement* resource) {
  if (resource) {
    Navigate(resource->getAttribute(u"href"));
  } else if (!FDefaultResource.empty()) {
    Navigate(Widen(FDefaultResource));
  }
}

void TVekResourceTabs::Navigate(const std::u16string& address) {
  if (FBrowser) FBrowser->Navigate(address);
}

void TVekResourceTabs::MappingsTabCtrlChange(int index) {
  FMappings.SetTabIndex(index);
  if (TdomElement* m = FMappings.Current()) {
    FillDisplays(Child(m, u"displayList"));
    FRememberedMapping = m->getAttribute(u"uid");
  } else {
    FRememberedMapping.clear();
  }
}

void TVekResourceTabs::DisplaysTabCtrlChange(int index) {
  FDisplays.SetTabIndex(index);
  if (TdomElement* d = FDisplays.Current()) FillResources(Child(d, u"resourceList"));
}

void TVekResourceTabs::ResourcesTabCtrlChange(int index) {
  FResources.SetTabIndex(index);
  if (TdomElement* r = FResources.Current()) {
    ShowResource(r);
    FRememberedResource = r->getAttribute(u"uid");
  } else {
    FRememberedResource.clear();
  }
}

std::vector<TVekRawLine> TVekResourceTabs::RawLines() const {
  std::vector<TVekRawLine> lines;
  if (!FPacket || !FPacket->Document()) return lines;
  // Pre-order walk with a loop: the lines come in the order the tree shows them.
  const TdomNode* root = FPacket->Document();
  const TdomNode* node = root->firstChild();
  int depth = 0;
  while (node) {
    lines.push_back({depth, node, VailDisplayGetText(node)});
    if (node->firstChild()) {
      node = node->firstChild();
      ++depth;
      continue;
    }
    while (node && node != root && !node->nextSibling()) {
      node = node->parentNode();
      --depth;
    }
    if (!node || node == root) break;
    node = node->nextSibling();
  }
  return lines;
}

std::u16string TVekResourceTabs::VailDisplayGetText(const TdomNode* node) {
  if (!node) return {};
  switch (node->nodeType()) {
    case ELEMENT_NODE: {
      std::u16string text = u"<" + node->nodeName();
      if (const TdomNamedNodeMap* attributes = node->attributes()) {
        for (int i = 0; i < attributes->length(); ++i) {
          const TdomNode* a = attributes->item(i);
          text += u" " + a->nodeName() + u"=\"" + a->nodeValue() + u"\"";
        }
      }
      return text + u">";
    }
    case TEXT_NODE:
      return node->nodeValue();
    default: {
      std::u16string text = u"[" + node->nodeName() + u"] ";
      if (!node->nodeValue().empty()) text += node->nodeValue();
      return text;
    }
  }
}
