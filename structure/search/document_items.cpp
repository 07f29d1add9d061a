#include "structure/search/document_items.h"

#include <algorithm>

#include "xml/core/namespaces.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"

TVekDocumentItems::TVekDocumentItems(const TdomDocument& document) {
  // Walks without recursion: each frame is a list of siblings still to take,
  // the item their items become children of, and the item that nodes below
  // them hang from (the last item taken among them).
  struct TFrame {
    const TdomNode* Next;
    long Parent;
    long Current;
  };
  std::vector<TFrame> stack{{document.firstChild(), -1, -1}};
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    const TdomNode* node = frame.Next;
    if (!node) {
      stack.pop_back();
      continue;
    }
    frame.Next = node->nextSibling();
    if (node->nodeType() == ELEMENT_NODE && node->localName() == u"item" &&
        node->namespaceURI() == VEK_NAMESPACE) {
      const auto* element = static_cast<const TdomElement*>(node);
      FItems.push_back(
          TEntry{element, frame.Parent, VekPrepareSearchItem(VekReadSearchItem(*element))});
      frame.Current = static_cast<long>(FItems.size()) - 1;
    }
    const long current = frame.Current;
    if (node->firstChild()) stack.push_back(TFrame{node->firstChild(), current, current});
  }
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
  std::vector<const std::u16string*> captions;
  for (long i = static_cast<long>(index); i >= 0; i = FItems[static_cast<std::size_t>(i)].Parent)
    captions.push_back(&FItems[static_cast<std::size_t>(i)].Prepared.Item.Caption);
  std::reverse(captions.begin(), captions.end());
  return VekJoinCaptionPath(captions, separator);
}

std::vector<TVekItemMatch> TVekDocumentItems::Find(const TVekSearchQuery& query) const {
  std::vector<TVekItemMatch> matches;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (!VekItemMatches(FItems[i].Prepared, query)) continue;
    matches.push_back(TVekItemMatch{i, VekMatchItem(FItems[i].Prepared, query)});
  }
  return matches;
}
