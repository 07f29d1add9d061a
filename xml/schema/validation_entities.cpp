#include "xml/schema/internal/validation_entities.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "xml/core/internal/entity_references.h"
#include "xml/core/internal/validation_limits.h"
#include "xml/core/xml_names.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"
#include "xml/dom/internal/document_type.h"
#include "xml/dom/named_node_map.h"
#include "xml/schema/as_model.h"
#include "xml/schema/internal/validation_parse.h"
#include "xml/schema/internal/validation_walk.h"

namespace {

const char16_t* predefinedText(std::u16string_view name) {
  if (name == u"lt") return u"<";
  if (name == u"gt") return u">";
  if (name == u"amp") return u"&";
  if (name == u"apos") return u"'";
  if (name == u"quot") return u"\"";
  return nullptr;
}

// Joins adjacent text nodes among parent's children, as normalize would
// where an expansion put text beside text.
// A run is gathered first and appended once, so joining stays linear in the
// text however many pieces an expansion left.
void joinTexts(TdomNode* parent) {
  TdomDocument* document = parent->ownerDocument();
  TdomNode* child = parent->firstChild();
  std::u16string run;
  while (child) {
    TdomNode* next = child->nextSibling();
    if (child->nodeType() == TEXT_NODE && next && next->nodeType() == TEXT_NODE) {
      run.clear();
      while (next && next->nodeType() == TEXT_NODE) {
        run += static_cast<TdomCharacterData*>(next)->dataView();
        TdomNode* following = next->nextSibling();
        parent->removeChild(next);
        document->freeTreeNode(next);
        next = following;
      }
      static_cast<TdomCharacterData*>(child)->appendData(run);
    }
    child = next;
  }
}

}  // namespace

TdomEntityResolver::TdomEntityResolver(TdomDocument& document, uint64_t fixedLimit)
    : FDocument(document), FModels(*document.asModels()), FLimit(fixedLimit) {}

TdomEntityResolver::~TdomEntityResolver() {
  for (auto& [decl, fragment] : FTemplates)
    if (fragment) FDocument.freeTreeNode(fragment);
}

TdomNode* TdomEntityResolver::templateOf(const TdomASEntityDecl& decl) {
  auto [it, inserted] = FTemplates.try_emplace(&decl, nullptr);
  if (inserted) {
    if (!FParser) FParser = std::make_unique<TdomContentParser>();
    TdomNode* fragment = FDocument.createDocumentFragment();
    if (decl.replacementText().empty() || FParser->parseInto(decl.replacementText(), fragment))
      it->second = fragment;
    else
      FDocument.freeTreeNode(fragment);
  }
  return it->second;
}

void TdomEntityResolver::copyChildren(const TdomNode& from, TdomNode& target) {
  // Pre-order over the template; copies go below the copy of their parent.
  const TdomNode* node = from.firstChild();
  TdomNode* parent = &target;
  while (node) {
    TdomNode* copy = nullptr;
    switch (node->nodeType()) {
      case ELEMENT_NODE: {
        TdomElement* element = FDocument.createElement(node->nodeName());
        for (TdomNode* attr : node->attributes()->items())
          element->setAttribute(attr->nodeName(), attr->nodeValue());
        copy = element;
        break;
      }
      case TEXT_NODE:
        copy = FDocument.createTextNode(node->nodeValue());
        break;
      case CDATA_SECTION_NODE:
        copy = FDocument.createCDATASection(node->nodeValue());
        break;
      case COMMENT_NODE:
        copy = FDocument.createComment(node->nodeValue());
        break;
      case PROCESSING_INSTRUCTION_NODE:
        copy = FDocument.createProcessingInstruction(node->nodeName(), node->nodeValue());
        break;
      case ENTITY_REFERENCE_NODE:
        copy = FDocument.createEntityReference(node->nodeName());
        break;
      default:
        break;
    }
    if (copy) parent->appendChild(copy);
    if (copy && node->nodeType() == ELEMENT_NODE && node->firstChild()) {
      parent = copy;
      node = node->firstChild();
      continue;
    }
    while (node != &from && !node->nextSibling()) {
      node = node->parentNode();
      if (node != &from) parent = parent->parentNode();
    }
    node = node == &from ? nullptr : node->nextSibling();
  }
}

uint64_t TdomEntityResolver::limit() {
  if (FLimit) return FLimit;
  // The size of the input: every name and value of the tree and the subset.
  uint64_t size = 0;
  for (TdomNode* node = FDocument.firstChild(); node; node = nextInPreorder(node, &FDocument)) {
    size += node->nodeName().size() + node->nodeValueView().size();
    if (TdomNamedNodeMap* attributes = node->hasAttributes() ? node->attributes() : nullptr)
      for (TdomNode* attr : attributes->items())
        size += attr->nodeName().size() + attr->nodeValueView().size();
    if (node->nodeType() == DOCTYPE_DECLARATION_NODE)
      size += static_cast<TdomDocumentTypeDecl*>(node)->internalSubset().size();
  }
  FLimit = domEntityExpansionLimit(size);
  return FLimit;
}

namespace {
// What a reference to an entity of the given extent adds where it stands:
// at least a piece, for a reference that stays unexpanded (an unusable
// entity has nothing to expand into, yet every copy of its reference is a
// node) or expands into nothing.
uint64_t referenceCost(const TdomEntityResolver::TExtent& extent) {
  return std::max<uint64_t>(extent.size, 1 + domEntityPieceCost);
}
}  // namespace

TdomEntityResolver::TExtent TdomEntityResolver::extentOf(const TdomASEntityDecl& decl) {
  // An entity of a few pieces and no references, the usual kind, is summed
  // at once: no walk, nothing to remember.
  const auto& own = decl.pieces();
  if (own.size() <= 8 && std::none_of(own.begin(), own.end(), [](const TdomASEntityModel& piece) {
        return piece.kind == emEntityRef;
      })) {
    const uint64_t cap = limit() + 1;
    TExtent extent;
    for (const TdomASEntityModel& piece : own)
      extent.size = std::min(cap, extent.size + piece.text.size() + domEntityPieceCost);
    extent.depth = 1;
    return extent;
  }
  auto found = FExtents.find(&decl);
  if (found != FExtents.end()) return found->second;
  const uint64_t cap = limit() + 1;

  // Post-order over the entities decl refers to; an entity met again while
  // still open is a cycle.
  struct TFrame {
    const TdomASEntityDecl* decl;
    size_t next;
    TExtent extent;
  };
  std::unordered_set<const TdomASEntityDecl*> open;
  std::vector<TFrame> stack{{&decl, 0, {}}};
  open.insert(&decl);
  TExtent result;
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    const auto& pieces = frame.decl->pieces();
    if (frame.next < pieces.size()) {
      const TdomASEntityModel& piece = pieces[frame.next++];
      if (piece.kind != emEntityRef) {
        frame.extent.size =
            std::min(cap, frame.extent.size + piece.text.size() + domEntityPieceCost);
        continue;
      }
      const TdomASEntityDecl* referenced = FModels.findEntityDecl(piece.text);
      if (!referenced) {
        frame.extent.size = std::min<uint64_t>(cap, frame.extent.size + 1 + domEntityPieceCost);
        continue;
      }
      if (open.count(referenced)) {
        frame.extent.endless = true;
        continue;
      }
      auto known = FExtents.find(referenced);
      if (known == FExtents.end()) {
        open.insert(referenced);
        stack.push_back({referenced, 0, {}});
        continue;
      }
      const TExtent& sub = known->second;
      frame.extent.size = std::min(cap, frame.extent.size + referenceCost(sub));
      frame.extent.depth = std::max(frame.extent.depth, sub.depth);
      frame.extent.endless = frame.extent.endless || sub.endless;
      continue;
    }
    TExtent done = frame.extent;
    done.depth += 1;
    const TdomASEntityDecl* finished = frame.decl;
    open.erase(finished);
    FExtents[finished] = done;
    stack.pop_back();
    if (stack.empty()) {
      result = done;
    } else {
      TExtent& parent = stack.back().extent;
      parent.size = std::min(cap, parent.size + referenceCost(done));
      parent.depth = std::max(parent.depth, done.depth);
      parent.endless = parent.endless || done.endless;
    }
  }
  return result;
}

bool TdomEntityResolver::withinBounds(const TdomASEntityDecl& decl) {
  TExtent extent = extentOf(decl);
  return !extent.endless && extent.depth <= domEntityDepthLimit && extent.size <= limit();
}

TdomEntityResolver::TLiteralCharge TdomEntityResolver::chargeLiteral(std::u16string_view literal,
                                                                     std::u16string* refused) {
  TLiteralCharge result = lcCharged;
  ForEachEntityReference(literal, [&](std::u16string_view name) {
    const TdomASEntityDecl* decl = FModels.findEntityDecl(name);
    if (!decl) return true;
    TExtent extent = extentOf(*decl);
    if (extent.endless)
      result = lcEndless;
    else if (extent.depth > domEntityDepthLimit || (FSpent += extent.size) > limit())
      result = lcTooLarge;
    if (result == lcCharged) return true;
    if (refused) refused->assign(name);
    return false;
  });
  return result;
}

bool TdomEntityResolver::chargeDefault(std::u16string_view literal) {
  const uint64_t bound = limit();
  FSpent += literal.size() + domEntityPieceCost;
  return FSpent <= bound;
}

bool TdomEntityResolver::charge(const TdomASEntityDecl& decl) {
  if (!withinBounds(decl)) return false;
  FSpent += extentOf(decl).size;
  return FSpent <= limit();
}

bool TdomEntityResolver::chargeOneLevel(const TdomASEntityDecl& decl) {
  if (!withinBounds(decl)) return false;
  // The references inside are expanded (and charged) in turn, so one level
  // is what this expansion itself inserts: the sum over a whole expansion
  // is the entity's extent.
  uint64_t cost = 0;
  for (const TdomASEntityModel& piece : decl.pieces())
    cost += (piece.kind == emEntityRef ? 1 : piece.text.size()) + domEntityPieceCost;
  FSpent += cost;
  return FSpent <= limit();
}

bool TdomEntityResolver::resolve(TdomNode& node, TdomResolveMode mode) {
  switch (node.nodeType()) {
    case ELEMENT_NODE:
    case DOCUMENT_FRAGMENT_NODE:
    case DOCUMENT_NODE:
      break;
    default:
      return true;
  }
  if (mode == rmExpand) return expandInPlace(node);

  bool ok = true;
  TdomNode* current = node.firstChild();
  while (current) {
    if (current->nodeType() == ENTITY_REFERENCE_NODE) {
      if (!rebuildChecked(*static_cast<TdomEntityReference*>(current))) ok = false;
      current = nextSkippingChildren(current, &node);
    } else {
      current = nextInPreorder(current, &node);
    }
  }
  return ok;
}

bool TdomEntityResolver::expandInPlace(TdomNode& root) {
  bool ok = true;
  std::vector<TdomNode*> touched;
  TdomNode* current = root.firstChild();
  while (current) {
    if (current->nodeType() != ENTITY_REFERENCE_NODE) {
      current = nextInPreorder(current, &root);
      continue;
    }
    TdomNode* parent = current->parentNode();
    const std::u16string& name = current->nodeName();
    TdomNode* replacement = nullptr;  // first inserted node
    bool expanded = false;
    if (TdomASEntityDecl* decl = FModels.findEntityDecl(name)) {
      if (decl->resolveEntity() && decl->status() == esUsable && chargeOneLevel(*decl)) {
        if (TdomNode* model = templateOf(*decl)) {
          TdomNode* fragment = FDocument.createDocumentFragment();
          copyChildren(*model, *fragment);
          replacement = fragment->firstChild();
          parent->insertBefore(fragment, current);
          FDocument.freeTreeNode(fragment);
          expanded = true;
          if (decl->replacementText().find(u'<') == std::u16string::npos) {
            for (const TdomASEntityModel& piece : decl->pieces())
              if (piece.kind == emCharRef) FCharRefsInto.insert(parent);
          }
        }
      }
    } else if (const char16_t* text = predefinedText(name)) {
      replacement = FDocument.createTextNode(text);
      parent->insertBefore(replacement, current);
      expanded = true;
    }
    if (!expanded) {
      ok = false;
      if (!FFailedReference) FFailedReference = static_cast<TdomEntityReference*>(current);
      current = nextSkippingChildren(current, &root);
      continue;
    }
    TdomNode* after = nextSkippingChildren(current, &root);
    parent->removeChild(current);
    FDocument.freeTreeNode(current);
    touched.push_back(parent);
    FExpandedInto.insert(parent);
    // Go on at the first inserted node, so references inside expand too.
    current = replacement ? replacement : after;
  }
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (TdomNode* parent : touched) joinTexts(parent);
  return ok;
}

bool TdomEntityResolver::rebuild(TdomEntityReference& reference) {
  return rebuildChecked(reference);
}

bool TdomEntityResolver::rebuildChecked(TdomEntityReference& reference) {
  reference.setReadOnly(false);
  reference.clearChildren();
  bool ok = true;
  const std::u16string& name = reference.nodeName();
  if (TdomASEntityDecl* decl = FModels.findEntityDecl(name)) {
    if (!decl->replacementText().empty()) {
      if (!charge(*decl)) {
        ok = false;
      } else {
        if (!FParser) FParser = std::make_unique<TdomContentParser>();
        ok = FParser->parseInto(decl->replacementText(), &reference);
      }
    }
  } else if (const char16_t* text = predefinedText(name)) {
    reference.appendChild(FDocument.createTextNode(text));
  } else {
    ok = false;
  }
  reference.setDescendantsReadOnly();
  reference.setReadOnly(true);
  if (!ok && !FFailedReference) FFailedReference = &reference;
  return ok;
}
