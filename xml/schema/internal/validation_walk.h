#pragma once
// Pre-order steps below a root, shared by the validator and the entity
// resolver; loops, so depth costs no stack.

#include "xml/dom/node.h"

// The next node of a pre-order walk below root that skips node's children.
inline TdomNode* nextSkippingChildren(TdomNode* node, const TdomNode* root) {
  while (node && node != root) {
    if (TdomNode* next = node->nextSibling()) return next;
    node = node->parentNode();
  }
  return nullptr;
}

inline TdomNode* nextInPreorder(TdomNode* node, const TdomNode* root) {
  if (TdomNode* child = node->firstChild()) return child;
  return nextSkippingChildren(node, root);
}
