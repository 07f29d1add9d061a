#include "structure/model/structure_item.h"

#include "structure/model/structure_model.h"
#include "structure/model/structure_vocabulary.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"

TVekStructureItem* TVekStructureItem::Parent() const {
  return (FParent && !FParent->IsRoot()) ? FParent : nullptr;
}

TVekStructureItem* TVekStructureItem::Child(int i) const {
  if (i < 0 || i >= ChildCount()) return nullptr;
  return FChildren[static_cast<std::size_t>(i)];
}

int TVekStructureItem::Row() const {
  if (!FParent) return 0;
  const auto& siblings = FParent->FChildren;
  const auto n = siblings.size();
  if (static_cast<std::size_t>(FRow) < n && siblings[static_cast<std::size_t>(FRow)] == this) {
    return FRow;
  }
  // Inserting or removing a sibling shifts the rows behind it; renumber
  // them all at once, so a walk over the siblings pays this once.
  for (std::size_t i = 0; i < n; ++i) siblings[i]->FRow = static_cast<int>(i);
  return FRow;
}

TVekStructureItem* TVekStructureItem::PreviousSibling() const {
  if (!FParent) return nullptr;
  return FParent->Child(Row() - 1);
}

TVekStructureItem* TVekStructureItem::NextSibling() const {
  if (!FParent) return nullptr;
  return FParent->Child(Row() + 1);
}

int TVekStructureItem::Level() const {
  int level = -1;
  for (const TVekStructureItem* p = FParent; p; p = p->FParent) ++level;
  return level < 0 ? 0 : level;
}

bool TVekStructureItem::Attached() const {
  const TVekStructureItem* p = this;
  while (p->FParent) p = p->FParent;
  return FModel && p == FModel->Root() && p != this;
}

TdomElement* TVekStructureItem::CaptionElement() const { return vekChild(FElement, u"caption"); }
TdomElement* TVekStructureItem::CommentElement() const { return vekChild(FElement, u"comment"); }
TdomElement* TVekStructureItem::ResourceMapElement() const {
  return vekChild(FElement, u"resourceMap");
}

std::u16string TVekStructureItem::Caption() const {
  TdomElement* caption = CaptionElement();
  return caption ? caption->textContent() : std::u16string();
}

std::vector<TdomElement*> TVekStructureItem::NoteParagraphs() const {
  std::vector<TdomElement*> paragraphs;
  for (TdomElement* p = vekChild(CommentElement(), u"p"); p; p = vekNextSibling(p, u"p")) {
    paragraphs.push_back(p);
  }
  return paragraphs;
}

std::vector<std::u16string> TVekStructureItem::Urns() const {
  std::vector<std::u16string> urns;
  for (TdomElement* r = vekChild(ResourceMapElement(), u"resource"); r;
       r = vekNextSibling(r, u"resource")) {
    if (r->hasAttributes() && r->hasAttributeNS(XLINK_NAMESPACE, u"href")) {
      urns.push_back(r->getAttributeNS(XLINK_NAMESPACE, u"href"));
    }
  }
  return urns;
}
