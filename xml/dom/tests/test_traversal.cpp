// Node iterators and tree walkers: filters, whatToShow, entity references,
// the root boundary and iterators that survive node removal.

#include "dom_fixture.h"

namespace {

// Skips elements named "skip" and rejects those named "reject".
class NameFilter : public TdomNodeFilter {
 public:
  TdomFilterResult acceptNode(TdomNode* node) override {
    if (node->nodeName() == u"skip") return FILTER_SKIP;
    if (node->nodeName() == u"reject") return FILTER_REJECT;
    return FILTER_ACCEPT;
  }
};

class TraversalTest : public DomTest {
 protected:
  // <root><a><a1/>t</a><skip><s1/></skip><reject><r1/></reject><b/></root>
  void SetUp() override {
    DomTest::SetUp();
    a = add(root, u"a");
    a1 = add(a, u"a1");
    t = a->appendChild(text(u"t"));
    skip = add(root, u"skip");
    s1 = add(skip, u"s1");
    reject = add(root, u"reject");
    r1 = add(reject, u"r1");
    b = add(root, u"b");
  }

  static std::string names(const std::vector<TdomNode*>& nodes) {
    std::string out;
    for (TdomNode* n : nodes) {
      if (!out.empty()) out += ' ';
      out += u8(n->nodeName());
    }
    return out;
  }

  TdomElement *a, *a1, *skip, *s1, *reject, *r1, *b;
  TdomNode* t;
  NameFilter filter;
};

TEST_F(TraversalTest, IteratorWalksForwardAndBack) {
  TdomNodeIterator* it = doc->createNodeIterator(root, SHOW_ALL, nullptr, false);
  std::vector<TdomNode*> seen;
  while (TdomNode* n = it->nextNode()) seen.push_back(n);
  EXPECT_EQ(names(seen), "root a a1 #text skip s1 reject r1 b");
  seen.clear();
  while (TdomNode* n = it->previousNode()) seen.push_back(n);
  EXPECT_EQ(names(seen), "b r1 reject s1 skip #text a1 a root");

  // For an iterator, reject is like skip: the children are still visited.
  TdomNodeIterator* filtered = doc->createNodeIterator(root, SHOW_ELEMENT, &filter, false);
  seen.clear();
  while (TdomNode* n = filtered->nextNode()) seen.push_back(n);
  EXPECT_EQ(names(seen), "root a a1 s1 r1 b");
  EXPECT_EQ(filtered->root(), root);
  EXPECT_EQ(filtered->whatToShow(), SHOW_ELEMENT);
  EXPECT_EQ(filtered->filter(), &filter);
  EXPECT_EQ(filtered->referenceNode(), b);

  it->detach();
  try {
    it->nextNode();
    ADD_FAILURE();
  } catch (const EInvalid_State_Err& e) {
    EXPECT_STREQ(e.what(), "Invalid state error.");
  }
  EXPECT_THROW(it->previousNode(), EInvalid_State_Err);
  doc->freeDetachedIterators();
  EXPECT_EQ(filtered->nextNode(), nullptr);
  EXPECT_THROW(doc->createNodeIterator(nullptr, SHOW_ALL, nullptr, false), ENot_Supported_Err);
}

TEST_F(TraversalTest, IteratorKeepsItsPlaceWhenNodesAreRemoved) {
  TdomNodeIterator* it = doc->createNodeIterator(root, SHOW_ELEMENT, nullptr, false);
  while (it->nextNode() != a1) {
  }
  // The reference node's parent goes: the reference moves to what preceded it.
  root->removeChild(a);
  EXPECT_EQ(it->referenceNode(), root);
  EXPECT_EQ(it->nextNode(), skip);

  // Removing nodes elsewhere leaves the reference alone.
  root->removeChild(b);
  EXPECT_EQ(it->referenceNode(), skip);

  // Before the reference (after previousNode): it moves to the following node.
  EXPECT_EQ(it->previousNode(), skip);
  root->removeChild(skip);
  EXPECT_EQ(it->referenceNode(), reject);
  EXPECT_EQ(it->nextNode(), reject);
  EXPECT_EQ(it->nextNode(), r1);
  EXPECT_EQ(it->nextNode(), nullptr);

  // Before the reference with nothing after the removed subtree: the
  // reference falls back to the preceding node.
  EXPECT_EQ(it->previousNode(), r1);
  EXPECT_EQ(it->previousNode(), reject);
  root->removeChild(reject);
  EXPECT_EQ(it->referenceNode(), root);
  EXPECT_FALSE(it->pointerBeforeReferenceNode());
  EXPECT_EQ(it->nextNode(), nullptr);
  EXPECT_EQ(it->previousNode(), root);
}

TEST_F(TraversalTest, TreeWalkerHonoursSkipAndReject) {
  TdomTreeWalker* w = doc->createTreeWalker(root, SHOW_ELEMENT, &filter, false);
  std::vector<TdomNode*> seen;
  while (TdomNode* n = w->nextNode()) seen.push_back(n);
  // A rejected node hides its subtree; a skipped one only itself.
  EXPECT_EQ(names(seen), "a a1 s1 b");
  seen.clear();
  while (TdomNode* n = w->previousNode()) seen.push_back(n);
  EXPECT_EQ(names(seen), "s1 a1 a root");

  EXPECT_EQ(w->currentNode(), root);
  EXPECT_EQ(w->firstChild(), a);
  EXPECT_EQ(w->nextSibling(), s1);  // through the skipped node
  EXPECT_EQ(w->nextSibling(), b);
  EXPECT_EQ(w->nextSibling(), nullptr);
  EXPECT_EQ(w->currentNode(), b);
  EXPECT_EQ(w->previousSibling(), s1);
  EXPECT_EQ(w->parentNode(), root);  // skip is not shown
  EXPECT_EQ(w->lastChild(), b);
  EXPECT_EQ(w->parentNode(), root);
  EXPECT_EQ(w->parentNode(), nullptr);  // never above the root
  EXPECT_EQ(w->currentNode(), root);
  EXPECT_EQ(w->previousSibling(), nullptr);

  w->setCurrentNode(a1);
  EXPECT_EQ(w->firstChild(), nullptr);
  EXPECT_EQ(w->currentNode(), a1);
  EXPECT_THROW(w->setCurrentNode(nullptr), ENot_Supported_Err);
  EXPECT_THROW(w->setRoot(nullptr), ENot_Supported_Err);
}

TEST_F(TraversalTest, WalkerStaysBelowItsRoot) {
  TdomTreeWalker* w = doc->createTreeWalker(a, SHOW_ALL, nullptr, false);
  std::vector<TdomNode*> seen;
  while (TdomNode* n = w->nextNode()) seen.push_back(n);
  EXPECT_EQ(names(seen), "a1 #text");
  EXPECT_EQ(w->nextSibling(), nullptr);
  while (w->previousNode()) {
  }
  EXPECT_EQ(w->currentNode(), a);
  EXPECT_EQ(w->previousNode(), nullptr);
  EXPECT_EQ(w->nextSibling(), nullptr);
  w->setWhatToShow(SHOW_TEXT);
  EXPECT_EQ(w->firstChild(), t);
}

TEST_F(TraversalTest, EntityReferenceContentOnlyWhenExpanding) {
  TdomEntityReference* ref = doc->createEntityReference(u"e");
  ref->setReadOnly(false);
  ref->appendChild(el(u"inside"));
  ref->setReadOnly(true);
  b->appendChild(ref);
  for (bool expand : {false, true}) {
    TdomTreeWalker* w = doc->createTreeWalker(b, SHOW_ALL, nullptr, expand);
    TdomNodeIterator* it = doc->createNodeIterator(b, SHOW_ALL, nullptr, expand);
    std::vector<TdomNode*> walked, iterated;
    while (TdomNode* n = w->nextNode()) walked.push_back(n);
    while (TdomNode* n = it->nextNode()) iterated.push_back(n);
    EXPECT_EQ(names(walked), expand ? "e inside" : "e");
    EXPECT_EQ(names(iterated), expand ? "b e inside" : "b e");
    EXPECT_TRUE(w->expandEntityReferences() == expand);
    doc->freeTreeWalker(w);
    EXPECT_EQ(w, nullptr);
  }

  // A removal puts the reference of an iterator that does not expand on the
  // entity reference, never inside it.
  TdomNode* after = b->appendChild(el(u"after"));
  TdomNodeIterator* it = doc->createNodeIterator(root, SHOW_ALL, nullptr, false);
  while (it->nextNode() != after) {
  }
  b->removeChild(after);
  EXPECT_EQ(it->referenceNode(), ref);
  EXPECT_EQ(it->previousNode(), ref);
}

TEST_F(TraversalTest, IteratorsOverAFreedSubtreeAreDetached) {
  TdomNodeIterator* inside = doc->createNodeIterator(a, SHOW_ALL, nullptr, false);
  while (inside->nextNode() != t) {
  }
  b->setAttribute(u"x", u"1");
  TdomNodeIterator* onAttr =
      doc->createNodeIterator(b->getAttributeNode(u"x"), SHOW_ALL, nullptr, false);
  TdomNodeIterator* whole = doc->createNodeIterator(root, SHOW_ELEMENT, nullptr, false);
  root->removeChild(a);
  root->removeChild(b);
  doc->freeTreeNode(b);
  doc->freeTreeNode(a);
  EXPECT_TRUE(inside->isDetached());
  EXPECT_TRUE(onAttr->isDetached());
  EXPECT_FALSE(whole->isDetached());
  EXPECT_THROW(inside->nextNode(), EInvalid_State_Err);

  // New elements take the freed places; removing one must not read the
  // freed reference node of the iterator that stood there.
  TdomElement* n1 = add(root, u"n1");
  n1->removeChild(add(n1, u"n2"));
  std::vector<TdomNode*> seen;
  while (TdomNode* n = whole->nextNode()) seen.push_back(n);
  EXPECT_EQ(names(seen), "root skip s1 reject r1 n1");
}

TEST_F(TraversalTest, FreeTreeWalkerOnlyForItsDocument) {
  TDomImplementation otherImpl;
  TdomDocument* other = otherImpl.createDocument(u"o", nullptr);
  TdomTreeWalker* foreign = other->createTreeWalker(other, SHOW_ALL, nullptr, false);
  try {
    doc->freeTreeWalker(foreign);
    ADD_FAILURE();
  } catch (const EWrong_Document_Err& e) {
    EXPECT_STREQ(e.what(), "Wrong document error.");
  }
  EXPECT_NE(foreign, nullptr);
  TdomTreeWalker* none = nullptr;
  doc->freeTreeWalker(none);
  other->freeTreeWalker(foreign);
  EXPECT_EQ(foreign, nullptr);
}

}  // namespace
