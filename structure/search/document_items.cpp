#include "structure/search/document_items.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "unicode/text_fold.h"
#include "xml/core/namespaces.h"
#include "xml/dom/attr.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"

bool TVekNameTest::Is(const TdomNode* node, std::u16string_view localName) {
  return node->nodeType() == ELEMENT_NODE && Named(node, localName);
}

bool TVekNameTest::Named(const TdomNode* node, std::u16string_view localName) {
  const std::u16string& name = node->localName();
  if (name.size() != localName.size() ||
      std::memcmp(name.data(), localName.data(), name.size() * sizeof(char16_t)) != 0)
    return false;
  const std::u16string& ns = node->namespaceURI();
  for (const std::u16string* known : FKnown)
    if (known == &ns) return true;
  if (ns.size() != FNamespace.size() ||
      std::memcmp(ns.data(), FNamespace.data(), ns.size() * sizeof(char16_t)) != 0)
    return false;
  FKnown[FNext++ % std::size(FKnown)] = &ns;
  return true;
}

TVekItemWalk::TVekItemWalk(const TdomDocument& document)
    : FStack{{document.firstChild(), -1, -1, -1, -1}} {}

const TdomElement* TVekItemWalk::Next() {
  while (!FStack.empty()) {
    TFrame& frame = FStack.back();
    const TdomNode* node = frame.Next;
    if (!node) {
      FStack.pop_back();
      continue;
    }
    frame.Next = node->nextSibling();
    const TdomElement* found = nullptr;
    if (FNames.Is(node, u"item")) {
      found = static_cast<const TdomElement*>(node);
      FParent = frame.Parent;
      FLevel = frame.ParentLevel + 1;
      frame.Current = ++FIndex;
      frame.CurrentLevel = FLevel;
    }
    // The children are taken next, below the item if the node is one.
    if (const TdomNode* child = node->firstChild())
      FStack.push_back(
          TFrame{child, frame.Current, frame.CurrentLevel, frame.Current, frame.CurrentLevel});
    if (found) return found;
  }
  return nullptr;
}

TVekDocumentItems::TVekDocumentItems(const TdomDocument& document) {
  TVekItemWalk walk(document);
  while (const TdomElement* element = walk.Next()) FItems.push_back(TEntry{element, walk.Parent()});
}

TVekSearchItem TVekDocumentItems::Content(std::size_t index) const {
  return VekReadSearchItem(*FItems[index].Element);
}

std::u16string TVekDocumentItems::Caption(std::size_t index) const {
  const TdomElement* caption =
      FItems[index].Element->firstElementChildNS(VEK_NAMESPACE, u"caption");
  return caption ? caption->textContent() : std::u16string();
}

std::u16string VekJoinCaptionPath(const std::vector<const std::u16string*>& captionsTopDown,
                                  std::u16string_view separator) {
  std::u16string path;
  for (const std::u16string* caption : captionsTopDown) {
    if (!path.empty()) path += separator;
    path += caption->empty() ? std::u16string(u"(untitled)") : *caption;
  }
  return path;
}

std::u16string TVekDocumentItems::CaptionPath(std::size_t index,
                                              std::u16string_view separator) const {
  std::vector<std::u16string> captions;
  for (long i = static_cast<long>(index); i >= 0; i = FItems[static_cast<std::size_t>(i)].Parent)
    captions.push_back(Caption(static_cast<std::size_t>(i)));
  std::vector<const std::u16string*> topDown;
  for (auto it = captions.rbegin(); it != captions.rend(); ++it) topDown.push_back(&*it);
  return VekJoinCaptionPath(topDown, separator);
}

bool TVekDocumentItems::TextMatches(std::size_t i, const TVekTextQuery& query) const {
  const auto found = [&](std::u16string_view text) {
    VekFoldTextInto(text, FFolded);
    // Folded ASCII stays ASCII: only other texts may hold Greek.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
    if (query.LatinOnly() && !ascii && VekHasGreek(FFolded))
      return query.FindIn(VekTransliterateFolded(FFolded)) != std::u16string::npos;
    return query.FindIn(FFolded) != std::u16string::npos;
  };
  // The texts VekReadSearchItem reads, in its order: the first caption,
  // the paragraphs of the first comment, the references of the first
  // resource map's resources.
  const TdomNode* parts[3] = {nullptr, nullptr, nullptr};
  static constexpr std::u16string_view kParts[3] = {u"caption", u"comment", u"resourceMap"};
  for (const TdomNode* c = FItems[i].Element->firstChild(); c; c = c->nextSibling()) {
    for (int k = 0; k < 3; ++k) {
      if (!parts[k] && FNames.Is(c, kParts[k])) {
        parts[k] = c;
        break;
      }
    }
    if (parts[0] && parts[1] && parts[2]) break;
  }
  if (parts[0] && found(VekTextView(static_cast<const TdomElement*>(parts[0]), FScratch)))
    return true;
  for (const TdomNode* p = parts[1] ? parts[1]->firstChild() : nullptr; p; p = p->nextSibling()) {
    if (FNames.Is(p, u"p") && found(VekTextView(static_cast<const TdomElement*>(p), FScratch)))
      return true;
  }
  for (const TdomNode* r = parts[2] ? parts[2]->firstChild() : nullptr; r; r = r->nextSibling()) {
    if (!FNames.Is(r, u"resource")) continue;
    const auto* resource = static_cast<const TdomElement*>(r);
    const TdomAttr* href = resource->hasAttributes()
                               ? resource->getAttributeNodeNS(XLINK_NAMESPACE, u"href")
                               : nullptr;
    if (href && found(VekAttributeView(href, FScratch))) return true;
  }
  return false;
}

void TVekDocumentItems::Find(
    const TVekSearchQuery& query,
    const std::function<void(const TVekItemMatch&, const TVekSearchItem&)>& found) const {
  if (query.Empty()) return;
  const bool text = query.Mode() == smText;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (text && !TextMatches(i, query.Text())) continue;
    TVekSearchItem content = Content(i);
    if (!text && !VekContentMatches(content, query)) continue;
    // Only a match is prepared in full, for the places it answers in.
    TVekItemMatch match{i, VekMatchItem(VekPrepareSearchItem(content), query)};
    found(match, content);
  }
}

std::vector<TVekItemMatch> TVekDocumentItems::Find(const TVekSearchQuery& query) const {
  std::vector<TVekItemMatch> matches;
  Find(query,
       [&matches](const TVekItemMatch& match, const TVekSearchItem&) { matches.push_back(match); });
  return matches;
}
