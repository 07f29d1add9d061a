#include "xml/dom/internal/traversal.h"

namespace {
bool shows(TdomWhatToShow whatToShow, const TdomNode* node) {
  return node->nodeType() < 16 && ((whatToShow >> node->nodeType()) & 1u);
}

TdomFilterResult applyFilter(TdomWhatToShow whatToShow, TdomNodeFilter* filter, TdomNode* node) {
  if (!shows(whatToShow, node)) return FILTER_SKIP;
  return filter ? filter->acceptNode(node) : FILTER_ACCEPT;
}

// The children a traversal enters: an entity reference's only when expanding.
TdomNode* firstOf(TdomNode* node, bool expand) {
  if (!expand && node->nodeType() == ENTITY_REFERENCE_NODE) return nullptr;
  return node->firstChild();
}

TdomNode* lastOf(TdomNode* node, bool expand) {
  if (!expand && node->nodeType() == ENTITY_REFERENCE_NODE) return nullptr;
  return node->lastChild();
}

TdomNode* following(TdomNode* node, TdomNode* root, bool expand) {
  if (TdomNode* child = firstOf(node, expand)) return child;
  while (node && node != root) {
    if (node->nextSibling()) return node->nextSibling();
    node = node->parentNode();
  }
  return nullptr;
}

TdomNode* preceding(TdomNode* node, TdomNode* root, bool expand) {
  if (node == root) return nullptr;
  if (TdomNode* n = node->previousSibling()) {
    while (TdomNode* last = lastOf(n, expand)) n = last;
    return n;
  }
  return node->parentNode();
}
}  // namespace

// Node iterators.

TdomNodeIterator::TdomNodeIterator(TdomNode* root, TdomWhatToShow whatToShow,
                                   TdomNodeFilter* filter, bool expandEntityReferences)
    : FRoot(root),
      FWhatToShow(whatToShow),
      FFilter(filter),
      FExpandEntityReferences(expandEntityReferences),
      FReferenceNode(root) {}

TdomFilterResult TdomNodeIterator::acceptNode(TdomNode* node) const {
  return applyFilter(FWhatToShow, FFilter, node);
}

TdomNode* TdomNodeIterator::nextNode() {
  if (FDetached) throw EInvalid_State_Err();
  TdomNode* node = FReferenceNode;
  bool before = FBeforeReference;
  for (;;) {
    if (!before) {
      node = following(node, FRoot, FExpandEntityReferences);
      if (!node) return nullptr;
    }
    before = false;
    if (acceptNode(node) == FILTER_ACCEPT) {
      FReferenceNode = node;
      FBeforeReference = false;
      return node;
    }
  }
}

TdomNode* TdomNodeIterator::previousNode() {
  if (FDetached) throw EInvalid_State_Err();
  TdomNode* node = FReferenceNode;
  bool before = FBeforeReference;
  for (;;) {
    if (before) {
      node = preceding(node, FRoot, FExpandEntityReferences);
      if (!node) return nullptr;
    }
    before = true;
    if (acceptNode(node) == FILTER_ACCEPT) {
      FReferenceNode = node;
      FBeforeReference = true;
      return node;
    }
  }
}

void TdomNodeIterator::detach() { FDetached = true; }

void TdomNodeIterator::handleNodeRemoval(TdomNode* node) {
  if (node == FRoot || !node->hasAncestor(FRoot)) return;
  if (FReferenceNode != node && !FReferenceNode->hasAncestor(node)) return;
  if (FBeforeReference) {
    // The first node after the removed subtree, if the root holds one.
    TdomNode* n = node;
    while (n != FRoot && !n->nextSibling()) n = n->parentNode();
    if (n != FRoot) {
      FReferenceNode = n->nextSibling();
      return;
    }
    FBeforeReference = false;
  }
  // The node before the removed one as this iterator sees the tree: it does
  // not land inside an entity reference it does not expand.
  FReferenceNode = preceding(node, FRoot, FExpandEntityReferences);
}

// Tree walkers.

TdomTreeWalker::TdomTreeWalker(TdomNode* root, TdomWhatToShow whatToShow, TdomNodeFilter* filter,
                               bool expandEntityReferences)
    : FRoot(root),
      FCurrentNode(root),
      FWhatToShow(whatToShow),
      FFilter(filter),
      FExpandEntityReferences(expandEntityReferences) {}

void TdomTreeWalker::setRoot(TdomNode* node) {
  if (!node) throw ENot_Supported_Err();
  FRoot = node;
}

void TdomTreeWalker::setCurrentNode(TdomNode* node) {
  if (!node) throw ENot_Supported_Err();
  FCurrentNode = node;
}

TdomFilterResult TdomTreeWalker::acceptNode(TdomNode* node) const {
  return applyFilter(FWhatToShow, FFilter, node);
}

TdomNode* TdomTreeWalker::firstChildOf(TdomNode* node) const {
  return firstOf(node, FExpandEntityReferences);
}

TdomNode* TdomTreeWalker::lastChildOf(TdomNode* node) const {
  return lastOf(node, FExpandEntityReferences);
}

TdomNode* TdomTreeWalker::parentNode() {
  TdomNode* node = FCurrentNode;
  while (node && node != FRoot) {
    node = node->parentNode();
    if (node && acceptNode(node) == FILTER_ACCEPT) {
      FCurrentNode = node;
      return node;
    }
  }
  return nullptr;
}

TdomNode* TdomTreeWalker::traverseChildren(bool first) {
  TdomNode* node = first ? firstChildOf(FCurrentNode) : lastChildOf(FCurrentNode);
  while (node) {
    const TdomFilterResult result = acceptNode(node);
    if (result == FILTER_ACCEPT) {
      FCurrentNode = node;
      return node;
    }
    if (result == FILTER_SKIP) {
      if (TdomNode* child = first ? firstChildOf(node) : lastChildOf(node)) {
        node = child;
        continue;
      }
    }
    for (;;) {
      TdomNode* sibling = first ? node->nextSibling() : node->previousSibling();
      if (sibling) {
        node = sibling;
        break;
      }
      TdomNode* parent = node->parentNode();
      if (!parent || parent == FRoot || parent == FCurrentNode) return nullptr;
      node = parent;
    }
  }
  return nullptr;
}

TdomNode* TdomTreeWalker::traverseSiblings(bool next) {
  TdomNode* node = FCurrentNode;
  if (node == FRoot) return nullptr;
  for (;;) {
    TdomNode* sibling = next ? node->nextSibling() : node->previousSibling();
    while (sibling) {
      node = sibling;
      const TdomFilterResult result = acceptNode(node);
      if (result == FILTER_ACCEPT) {
        FCurrentNode = node;
        return node;
      }
      sibling = next ? firstChildOf(node) : lastChildOf(node);
      if (result == FILTER_REJECT || !sibling)
        sibling = next ? node->nextSibling() : node->previousSibling();
    }
    node = node->parentNode();
    if (!node || node == FRoot) return nullptr;
    if (acceptNode(node) == FILTER_ACCEPT) return nullptr;
  }
}

TdomNode* TdomTreeWalker::firstChild() { return traverseChildren(true); }
TdomNode* TdomTreeWalker::lastChild() { return traverseChildren(false); }
TdomNode* TdomTreeWalker::nextSibling() { return traverseSiblings(true); }
TdomNode* TdomTreeWalker::previousSibling() { return traverseSiblings(false); }

TdomNode* TdomTreeWalker::previousNode() {
  TdomNode* node = FCurrentNode;
  while (node != FRoot) {
    TdomNode* sibling = node->previousSibling();
    while (sibling) {
      node = sibling;
      TdomFilterResult result = acceptNode(node);
      while (result != FILTER_REJECT) {
        TdomNode* last = lastChildOf(node);
        if (!last) break;
        node = last;
        result = acceptNode(node);
      }
      if (result == FILTER_ACCEPT) {
        FCurrentNode = node;
        return node;
      }
      sibling = node->previousSibling();
    }
    if (node == FRoot || !node->parentNode()) return nullptr;
    node = node->parentNode();
    if (acceptNode(node) == FILTER_ACCEPT) {
      FCurrentNode = node;
      return node;
    }
  }
  return nullptr;
}

TdomNode* TdomTreeWalker::nextNode() {
  TdomNode* node = FCurrentNode;
  TdomFilterResult result = FILTER_ACCEPT;
  for (;;) {
    while (result != FILTER_REJECT) {
      TdomNode* child = firstChildOf(node);
      if (!child) break;
      node = child;
      result = acceptNode(node);
      if (result == FILTER_ACCEPT) {
        FCurrentNode = node;
        return node;
      }
    }
    TdomNode* temp = node;
    TdomNode* sibling = nullptr;
    while (temp) {
      if (temp == FRoot) return nullptr;
      sibling = temp->nextSibling();
      if (sibling) break;
      temp = temp->parentNode();
    }
    if (!sibling) return nullptr;
    node = sibling;
    result = acceptNode(node);
    if (result == FILTER_ACCEPT) {
      FCurrentNode = node;
      return node;
    }
  }
}
