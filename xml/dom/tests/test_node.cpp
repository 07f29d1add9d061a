// Tree mutation, its refusals, navigation, node lists and the node-wide
// operations (normalize, textContent, relativePosition, read-only).

#include <random>

#include "dom_fixture.h"
#include "xml/core/namespaces.h"

namespace {

TEST_F(DomTest, AppendInsertReplaceRemoveBuildTheExpectedTree) {
  TdomElement* a = add(root, u"a");
  TdomElement* c = add(root, u"c");
  TdomNode* b = root->insertBefore(el(u"b"), c);
  root->insertBefore(doc->createComment(u"end"), nullptr);
  EXPECT_EQ(xmlOf(doc), "<root><a/><b/><c/><!--end--></root>");

  TdomElement* x = el(u"x");
  EXPECT_EQ(root->replaceChild(x, b), b);
  EXPECT_EQ(b->parentNode(), nullptr);
  EXPECT_EQ(root->removeChild(a), a);
  EXPECT_EQ(xmlOf(doc), "<root><x/><c/><!--end--></root>");
  EXPECT_EQ(a->parentNode(), nullptr);
  EXPECT_EQ(a->nextSibling(), nullptr);

  // A removed node stays usable and can be appended elsewhere.
  c->appendChild(a);
  EXPECT_EQ(xmlOf(doc), "<root><x/><c><a/></c><!--end--></root>");
  EXPECT_EQ(root->childNodes()->length(), 3);
}

TEST_F(DomTest, RefusedInsertionsRaiseTheirClassAndChangeNothing) {
  TdomElement* child = add(root, u"child");
  TdomElement* grandchild = add(child, u"grandchild");
  TdomText* t = static_cast<TdomText*>(child->appendChild(text(u"t")));
  TdomAttr* attr = doc->createAttribute(u"a");
  TDomImplementation otherImpl;
  TdomDocument* other = otherImpl.createDocument(u"other", nullptr);
  TdomEntityReference* ref = doc->createEntityReference(u"ent");
  root->appendChild(ref);
  ref->setReadOnly(false);
  TdomElement* inRef = static_cast<TdomElement*>(ref->appendChild(el(u"inref")));
  ref->setReadOnly(true);

  EXPECT_REFUSED(ENot_Supported_Err, "Not supported error.", root->appendChild(nullptr));
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.", t->appendChild(text(u"x")));
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.", attr->appendChild(text(u"x")));
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.",
                 root->appendChild(doc->createAttribute(u"b")));
  EXPECT_REFUSED(EWrong_Document_Err, "Wrong document error.",
                 root->appendChild(other->createElement(u"foreign")));
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.", child->appendChild(child));
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.", grandchild->appendChild(root));
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.",
                 root->insertBefore(child, child));
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, "No modification allowed error.",
                 ref->appendChild(el(u"x")));
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, "No modification allowed error.",
                 root->appendChild(inRef));
  EXPECT_REFUSED(ENot_Found_Err, "Node not found error.",
                 child->insertBefore(el(u"x"), root->firstChild()));
  EXPECT_REFUSED(ENot_Found_Err, "Node not found error.", root->removeChild(grandchild));
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, "No modification allowed error.",
                 ref->removeChild(inRef));
  EXPECT_REFUSED(ENot_Supported_Err, "Not supported error.", root->replaceChild(nullptr, child));
  EXPECT_REFUSED(ENot_Supported_Err, "Not supported error.", root->removeChild(nullptr));
  EXPECT_REFUSED(ENot_Found_Err, "Node not found error.", root->replaceChild(el(u"x"), grandchild));
}

TEST_F(DomTest, AppendingAnAttachedNodeMovesItAndNotifiesRemovalFirst) {
  TdomElement* a = add(root, u"a");
  TdomElement* b = add(root, u"b");
  TdomElement* moved = add(a, u"m");
  std::vector<std::string> events;
  impl.OnNodeRemoved = [&](TDomImplementation*, TdomDocument*, TdomNode* n) {
    events.push_back("removed " + u8(n->nodeName()) + " from " + u8(n->parentNode()->nodeName()));
  };
  impl.OnNodeInserted = [&](TDomImplementation*, TdomDocument*, TdomNode* n) {
    events.push_back("inserted " + u8(n->nodeName()) + " into " + u8(n->parentNode()->nodeName()));
  };
  b->appendChild(moved);
  EXPECT_EQ(xmlOf(root), "<root><a/><b><m/></b></root>");
  EXPECT_EQ(events, (std::vector<std::string>{"removed m from a", "inserted m into b"}));
  EXPECT_TRUE(doc->modified());

  // Nodes outside the document's tree notify nobody.
  events.clear();
  TdomElement* loose = el(u"loose");
  loose->appendChild(el(u"x"));
  EXPECT_TRUE(events.empty());
}

TEST_F(DomTest, NotificationsComeOnlyFromTheDocumentsTree) {
  // Random edits over attached and detached subtrees; each notification
  // must arrive exactly when the node is (or was, for removal) in the tree.
  TdomNode* inserted = nullptr;
  TdomNode* removed = nullptr;
  TdomNode* changed = nullptr;
  impl.OnNodeInserted = [&](TDomImplementation*, TdomDocument*, TdomNode* n) { inserted = n; };
  impl.OnNodeRemoved = [&](TDomImplementation*, TdomDocument*, TdomNode* n) { removed = n; };
  impl.OnCharacterDataModified = [&](TDomImplementation*, TdomDocument*, TdomNode* n) {
    changed = n;
  };
  auto inTree = [&](const TdomNode* n) {
    while (n->parentNode()) n = n->parentNode();
    return n == doc;
  };
  // A change right after a removal, to a node linked last under the removed one.
  TdomElement* x = add(root, u"x");
  TdomText* last = static_cast<TdomText*>(x->appendChild(text(u"a")));
  root->removeChild(x);
  changed = nullptr;
  last->setData(u"b");
  EXPECT_EQ(changed, nullptr);

  std::vector<TdomNode*> nodes{root};
  std::mt19937 rng(11);
  auto pick = [&] { return nodes[rng() % nodes.size()]; };
  for (int step = 0; step < 3000; ++step) {
    inserted = removed = changed = nullptr;
    switch (rng() % 4) {
      case 0: {
        TdomNode* e = rng() % 3 ? pick()->appendChild(el(u"e")) : el(u"loose");
        nodes.push_back(e);
        ASSERT_EQ(inserted == e, inTree(e)) << step;
        break;
      }
      case 1: {
        TdomNode* x = pick();
        TdomNode* p = pick();
        if (x == root || x == p || p->hasAncestor(x)) break;
        const bool wasInTree = x->parentNode() && inTree(x);
        p->appendChild(x);
        ASSERT_EQ(removed == x, wasInTree) << step;
        ASSERT_EQ(inserted == x, inTree(x)) << step;
        break;
      }
      case 2: {
        TdomNode* x = pick();
        if (x == root || !x->parentNode()) break;
        const bool wasInTree = inTree(x);
        x->parentNode()->removeChild(x);
        ASSERT_EQ(removed == x, wasInTree) << step;
        break;
      }
      default: {
        auto* t = static_cast<TdomText*>(pick()->appendChild(text(u"t")));
        t->setData(u"u");
        ASSERT_EQ(changed == t, inTree(t)) << step;
      }
    }
  }
}

TEST_F(DomTest, FragmentsMoveTheirChildrenInOrder) {
  add(root, u"first");
  TdomNode* last = add(root, u"last");
  TdomDocumentFragment* frag = doc->createDocumentFragment();
  for (auto name : {u"x", u"y", u"z"}) frag->appendChild(el(name));
  EXPECT_EQ(root->insertBefore(frag, last), frag);
  EXPECT_FALSE(frag->hasChildNodes());
  EXPECT_EQ(xmlOf(root), "<root><first/><x/><y/><z/><last/></root>");

  for (auto name : {u"p", u"q"}) frag->appendChild(el(name));
  root->replaceChild(frag, last);
  EXPECT_EQ(xmlOf(root), "<root><first/><x/><y/><z/><p/><q/></root>");
  frag->appendChild(el(u"r"));
  root->appendChild(frag);
  EXPECT_EQ(root->lastChild()->nodeName(), u"r");
}

TEST_F(DomTest, ReplacingAChildByItselfChangesNothing) {
  TdomElement* x = add(root, u"x");
  add(root, u"y");
  EXPECT_EQ(root->replaceChild(x, x), x);
  EXPECT_EQ(xmlOf(root), "<root><x/><y/></root>");
}

TEST_F(DomTest, ElementNavigationSkipsOtherNodesAndMatchesExactly) {
  const std::u16string ns = u"urn:a";
  TdomElement* nsRoot = doc->createElementNS(ns, u"p:list");
  root->appendChild(nsRoot);
  nsRoot->appendChild(text(u" "));
  TdomElement* i1 =
      static_cast<TdomElement*>(nsRoot->appendChild(doc->createElementNS(ns, u"p:item")));
  nsRoot->appendChild(doc->createComment(u"c"));
  nsRoot->appendChild(doc->createElementNS(u"urn:b", u"item"));
  TdomElement* i2 =
      static_cast<TdomElement*>(nsRoot->appendChild(doc->createElementNS(ns, u"item")));
  TdomElement* plain = static_cast<TdomElement*>(nsRoot->appendChild(el(u"item")));

  std::vector<TdomElement*> found;
  for (TdomElement* e = nsRoot->firstElementChildNS(ns, u"item"); e;
       e = e->nextElementSiblingNS(ns, u"item"))
    found.push_back(e);
  EXPECT_EQ(found, (std::vector<TdomElement*>{i1, i2}));
  EXPECT_EQ(nsRoot->lastElementChildNS(ns, u"item"), i2);
  EXPECT_EQ(i2->previousElementSiblingNS(ns, u"item"), i1);
  EXPECT_EQ(nsRoot->firstElementChildNS(u"URN:A", u"item"), nullptr);
  // A plain element has empty namespace URI and local name.
  EXPECT_EQ(nsRoot->firstElementChildNS(u"", u""), plain);
  EXPECT_EQ(nsRoot->firstElementChildNS(u"", u"item"), nullptr);

  EXPECT_EQ(nsRoot->firstElementChild(), i1);
  EXPECT_EQ(nsRoot->lastElementChild(), plain);
  EXPECT_EQ(i1->nextElementSibling()->namespaceURI(), u"urn:b");
  EXPECT_EQ(i1->previousElementSibling(), nullptr);
  EXPECT_EQ(nsRoot->firstElementChildNamed(u"item"), nsRoot->childNodes()->item(3));
  EXPECT_EQ(nsRoot->lastElementChildNamed(u"p:item"), i1);
  EXPECT_EQ(i1->nextElementSiblingNamed(u"item")->namespaceURI(), u"urn:b");
  EXPECT_EQ(plain->previousElementSiblingNamed(u"p:item"), i1);
  EXPECT_EQ(i1->parentElement(), nsRoot);
  EXPECT_EQ(root->parentElement(), nullptr);
  EXPECT_EQ(i1->ancestorElementNamed(u"root"), root);
  EXPECT_EQ(i1->ancestorElementNS(ns, u"list"), nsRoot);
  EXPECT_EQ(i1->ancestorElementNS(ns, u"root"), nullptr);
}

TEST_F(DomTest, ChildNodesFollowsEveryMutation) {
  // Index access through the cursor must agree with the real order after
  // any mix of insertions and removals.
  std::vector<TdomNode*> model;
  std::mt19937 rng(7);
  TdomNodeList* list = root->childNodes();
  for (int step = 0; step < 400; ++step) {
    const int n = static_cast<int>(model.size());
    // Insertions outweigh removals so that the list grows.
    const int op = n == 0 ? 0 : static_cast<int>(rng() % 4) % 3;
    if (op == 0) {
      TdomNode* node = text(u"t");
      const int at = n == 0 ? 0 : static_cast<int>(rng() % (n + 1));
      root->insertBefore(node, at == n ? nullptr : model[at]);
      model.insert(model.begin() + at, node);
    } else if (op == 1) {
      const int at = static_cast<int>(rng() % n);
      root->removeChild(model[at]);
      model.erase(model.begin() + at);
    } else {
      const int probe = static_cast<int>(rng() % n);
      ASSERT_EQ(list->item(probe), model[probe]);
      ASSERT_EQ(list->positionOf(model[probe]), probe);
    }
    ASSERT_EQ(list->length(), static_cast<int>(model.size()));
    ASSERT_EQ(root->lastChild(), model.empty() ? nullptr : model.back());
  }
  // The sibling links agree with the model both ways.
  TdomNode* back = root->lastChild();
  for (auto it = model.rbegin(); it != model.rend(); ++it, back = back->previousSibling())
    ASSERT_EQ(back, *it);
  EXPECT_EQ(back, nullptr);
  for (int i = 0; i < list->length(); ++i) ASSERT_EQ(list->item(i), model[i]);
  for (int i = list->length() - 1; i >= 0; --i) ASSERT_EQ(list->item(i), model[i]);
  for (int i = 0; i < list->length(); ++i) ASSERT_EQ(list->positionOf(model[i]), i);
  for (int i = list->length() - 1; i >= 0; --i) ASSERT_EQ(list->positionOf(model[i]), i);
  ASSERT_GT(list->length(), 3);
  ASSERT_EQ(list->item(3), model[3]);
  EXPECT_EQ(list->item(-1), nullptr);
  EXPECT_EQ(list->item(list->length()), nullptr);
  EXPECT_EQ(list->positionOf(root), -1);
  EXPECT_EQ(root->childNodes(), list);
}

// The lists are kept apart from their nodes: each must live exactly as long
// as its node, and a node made where a freed one stood starts afresh.
TEST_F(DomTest, ChildNodesListLivesAsLongAsItsNode) {
  TdomElement* gone = el(u"gone");
  for (auto s : {u"a", u"b", u"c"}) gone->appendChild(text(s));
  ASSERT_EQ(gone->childNodes()->item(1)->nodeValue(), u"b");
  TdomNode* var = gone;
  doc->freeTreeNode(var);
  TdomElement* fresh = el(u"fresh");
  for (auto s : {u"x", u"y", u"z"}) fresh->appendChild(text(s));
  EXPECT_EQ(fresh->childNodes()->length(), 3);
  EXPECT_EQ(fresh->childNodes()->item(1)->nodeValue(), u"y");

  // The document's own list outlives every node freed with the document's content.
  TdomNodeList* top = doc->childNodes();
  ASSERT_EQ(top->item(0), root);
  doc->freeAllNodes();
  EXPECT_EQ(doc->childNodes(), top);
  EXPECT_EQ(top->length(), 0);
  TdomElement* again = doc->initDocumentElement(u"again");
  EXPECT_EQ(top->item(0), again);

  // A document type has a list before any document takes it, and keeps it then.
  TdomDocumentType* type = impl.createDocumentType(u"t", u"", u"");
  TdomNodeList* typeList = type->childNodes();
  EXPECT_EQ(typeList->length(), 0);
  TdomDocument* typed = impl.createDocument(u"t", type);
  EXPECT_EQ(type->childNodes(), typeList);
  impl.freeDocument(typed);
}

TEST_F(DomTest, NormalizeMergesAdjacentTextButLeavesCdata) {
  for (auto s : {u"a", u"b"}) root->appendChild(text(s));
  root->appendChild(doc->createCDATASection(u"c"));
  root->appendChild(text(u"d"));
  TdomElement* inner = add(root, u"inner");
  inner->appendChild(text(u"x"));
  inner->appendChild(text(u""));
  inner->appendChild(text(u"y"));
  root->normalize();
  EXPECT_EQ(root->childNodes()->length(), 4);
  EXPECT_EQ(root->firstChild()->nodeValue(), u"ab");
  EXPECT_EQ(root->childNodes()->item(1)->nodeType(), CDATA_SECTION_NODE);
  EXPECT_EQ(inner->childNodes()->length(), 1);
  EXPECT_EQ(inner->firstChild()->nodeValue(), u"xy");
}

TEST_F(DomTest, TextContentSkipsCommentsAndInstructions) {
  root->appendChild(text(u"a"));
  root->appendChild(doc->createComment(u"x"));
  root->appendChild(doc->createProcessingInstruction(u"pi", u"y"));
  add(root, u"child")->appendChild(text(u"b"));
  root->appendChild(doc->createCDATASection(u"c"));
  EXPECT_EQ(root->textContent(), u"abc");
  EXPECT_EQ(doc->textContent(), u"");
  EXPECT_EQ(root->firstChild()->textContent(), u"a");
}

TEST_F(DomTest, ElementListsAreLiveAndExcludeTheStartElement) {
  TdomElementsNodeList* all = root->getElementsByTagName(u"*");
  EXPECT_EQ(all->length(), 0);
  EXPECT_EQ(root->getElementsByTagName(u"*"), all);

  TdomElement* a = add(root, u"root");  // same name as the start element
  TdomElement* b = add(a, u"b");
  add(root, u"b");
  TdomElementsNodeList* bs = root->getElementsByTagName(u"b");
  EXPECT_EQ(all->length(), 3);
  EXPECT_EQ(root->getElementsByTagName(u"root")->length(), 1);
  EXPECT_EQ(bs->item(0), b);
  EXPECT_EQ(bs->positionOf(b), 0);
  EXPECT_EQ(bs->positionOf(a), -1);
  EXPECT_EQ(bs->item(2), nullptr);
  EXPECT_EQ(bs->item(-1), nullptr);

  a->removeChild(b);
  EXPECT_EQ(bs->length(), 1);
  EXPECT_EQ(all->length(), 2);
  root->insertBefore(b, a);
  EXPECT_EQ(bs->item(0), b);
  EXPECT_EQ(doc->getElementsByTagName(u"root")->length(), 2);

  const std::u16string ns = u"urn:n";
  root->appendChild(doc->createElementNS(ns, u"p:b"));
  root->appendChild(doc->createElementNS(u"urn:m", u"b"));
  EXPECT_EQ(root->getElementsByTagNameNS(ns, u"b")->length(), 1);
  EXPECT_EQ(root->getElementsByTagNameNS(u"*", u"b")->length(), 2);
  EXPECT_EQ(root->getElementsByTagNameNS(ns, u"*")->length(), 1);
  // Plain elements have an empty namespace URI and local name.
  EXPECT_EQ(root->getElementsByTagNameNS(u"", u"*")->length(), 3);
  EXPECT_EQ(root->getElementsByTagNameNS(ns, u"b"), root->getElementsByTagNameNS(ns, u"b"));
}

TEST_F(DomTest, IsSupportedKnowsOnlyXml) {
  EXPECT_TRUE(root->isSupported(u"xml", u"2.0"));
  EXPECT_TRUE(root->isSupported(u"XML", u""));
  EXPECT_TRUE(root->isSupported(u"Xml", u"1.0"));
  EXPECT_FALSE(root->isSupported(u"TRAVERSAL", u"2.0"));
  EXPECT_FALSE(root->isSupported(u"XML", u"3.0"));
}

TEST_F(DomTest, RelativePositionOfNodesAndAttributes) {
  TdomElement* a = add(root, u"a");
  TdomElement* a1 = add(a, u"a1");
  TdomElement* b = add(root, u"b");
  a->setAttribute(u"x", u"1");
  a->setAttribute(u"y", u"2");
  TdomAttr* x = a->getAttributeNode(u"x");
  TdomAttr* y = a->getAttributeNode(u"y");
  TdomElement* loose = el(u"loose");

  EXPECT_EQ(a->relativePosition(a), domPositions({posEquivalent, posSameNode}));
  EXPECT_EQ(a->relativePosition(loose), domPositions({posDisconnected}));
  EXPECT_EQ(a1->relativePosition(a), domPositions({posAncestor, posPreceding}));
  EXPECT_EQ(a->relativePosition(a1), domPositions({posDescendant, posFollowing}));
  EXPECT_EQ(b->relativePosition(a1), domPositions({posPreceding}));
  EXPECT_EQ(a1->relativePosition(b), domPositions({posFollowing}));
  EXPECT_EQ(x->relativePosition(y), domPositions({posEquivalent}));
  EXPECT_EQ(x->relativePosition(a1), domPositions({posFollowing}));
  EXPECT_EQ(a1->relativePosition(x), domPositions({posPreceding}));
  EXPECT_EQ(x->relativePosition(a), domPositions({posAncestor, posPreceding}));
  EXPECT_THROW(a->relativePosition(nullptr), ENot_Supported_Err);
}

TEST_F(DomTest, ReadOnlyNodesRefuseEveryChange) {
  TdomElement* e = add(root, u"e");
  e->setAttribute(u"a", u"1");
  TdomText* t = static_cast<TdomText*>(e->appendChild(text(u"t")));
  e->setReadOnly(true);
  e->setDescendantsReadOnly();
  const char* msg = "No modification allowed error.";
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, msg, e->setAttribute(u"a", u"2"));
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, msg, e->removeAttribute(u"a"));
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, msg,
                 e->attributes()->setNamedItem(doc->createAttribute(u"b")));
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, msg, e->appendChild(text(u"x")));
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, msg, e->removeChild(t));
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, msg, e->clearChildren());
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, msg, t->setData(u"x"));
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, msg, t->appendData(u"x"));
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, msg, t->setNodeValue(u"x"));
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, msg, t->splitText(0));
  // The parent is not read-only, so the read-only node itself can be moved out.
  root->removeChild(e);
  EXPECT_EQ(xmlOf(root), "<root/>");

  // Writable text under a read-only parent: merging or splitting it would
  // need the parent changed, so both are refused before the text changes.
  TdomElement* p = add(root, u"p");
  TdomText* first = static_cast<TdomText*>(p->appendChild(text(u"ab")));
  p->appendChild(text(u"c"));
  p->setReadOnly(true);
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, msg, root->normalize());
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, msg, first->splitText(1));
  EXPECT_EQ(xmlOf(root), "<root><p>abc</p></root>");
  EXPECT_EQ(p->childNodes()->length(), 2);
}

TEST_F(DomTest, ClearChildrenFreesReadOnlyContentToo) {
  TdomEntityReference* ref = doc->createEntityReference(u"e");
  ref->setReadOnly(false);
  ref->appendChild(el(u"inside"))->appendChild(text(u"x"));
  ref->setReadOnly(true);
  ref->setDescendantsReadOnly();
  root->appendChild(ref);
  add(root, u"b")->setAttribute(u"a", u"1");
  root->clearChildren();
  EXPECT_FALSE(root->hasChildNodes());
  EXPECT_EQ(root->childNodes()->length(), 0);
}

TEST_F(DomTest, RefersToEntityFindsNestedReferences) {
  TdomElement* e = add(add(root, u"a"), u"b");
  e->appendChild(doc->createEntityReference(u"ent"));
  EXPECT_TRUE(root->refersToEntity(u"ent"));
  EXPECT_FALSE(root->refersToEntity(u"other"));
}

TEST_F(DomTest, BaseUriFollowsXmlBaseAndTheDocumentUri) {
  doc->setDocumentURI(u"http://host/dir/doc.xml");
  TdomElement* a = add(root, u"a");
  a->setAttribute(u"xml:base", u"sub/");
  TdomElement* b = add(a, u"b");
  b->setAttribute(u"href", u"x.xml");
  TdomElement* c = add(b, u"c");
  c->setAttribute(u"xml:base", u"ftp://other/");
  TdomText* t = static_cast<TdomText*>(b->appendChild(text(u"t")));

  EXPECT_EQ(root->baseURI(), u"http://host/dir/doc.xml");
  EXPECT_EQ(a->baseURI(), u"http://host/dir/sub/");
  EXPECT_EQ(b->baseURI(), u"http://host/dir/sub/");
  EXPECT_EQ(t->baseURI(), u"http://host/dir/sub/");
  EXPECT_EQ(b->getAttributeNode(u"href")->baseURI(), u"http://host/dir/sub/");
  // The xml:base attribute itself takes the base of its element's parent.
  EXPECT_EQ(a->getAttributeNode(u"xml:base")->baseURI(), u"http://host/dir/doc.xml");
  EXPECT_EQ(c->baseURI(), u"ftp://other/");
  EXPECT_EQ(doc->createAttribute(u"x")->baseURI(), u"");
  EXPECT_EQ(doc->createDocumentFragment()->baseURI(), u"");
  EXPECT_EQ(el(u"loose")->baseURI(), u"");

  TdomElement* ns = doc->createElementNS(u"urn:x", u"n");
  root->appendChild(ns);
  // An element with a namespace finds xml:base by namespace, not by name.
  TdomAttr* byName = doc->createAttribute(u"xml:base");
  byName->setNodeValue(u"ftp://wrong/");
  ns->setAttributeNodeNS(byName);
  EXPECT_EQ(ns->baseURI(), u"http://host/dir/doc.xml");
  ns->setAttributeNS(std::u16string(XML_NAMESPACE), u"xml:base", u"/abs/");
  EXPECT_EQ(ns->baseURI(), u"http://host/abs/");
}

// 20,000 levels: building, every walk, copy and freeing must use loops.
TEST_F(DomTest, TwentyThousandLevelsDeep) {
  constexpr int kDepth = 20000;
  TdomNode* parent = root;
  for (int i = 0; i < kDepth; ++i) {
    TdomElement* e = el(u"d");
    e->setAttribute(u"n", u"1");
    parent->appendChild(e);
    parent = e;
  }
  TdomNode* leaf = parent;
  leaf->appendChild(text(u"x"));
  leaf->appendChild(text(u"y"));
  EXPECT_EQ(root->textContent(), u"xy");
  EXPECT_EQ(root->getElementsByTagName(u"d")->length(), kDepth);
  EXPECT_TRUE(leaf->hasAncestor(root));
  EXPECT_EQ(leaf->relativePosition(root), domPositions({posAncestor, posPreceding}));
  EXPECT_EQ(leaf->ancestorElementNamed(u"root"), root);
  root->normalize();
  EXPECT_EQ(leaf->firstChild()->nodeValue(), u"xy");
  EXPECT_EQ(leaf->baseURI(), u"");
  EXPECT_EQ(xmlOf(root).size(), std::string("<root></root>").size() +
                                    kDepth * std::string("<d n=\"1\"></d>").size() + 2);

  TdomNode* copy = root->firstChild()->cloneNode(true);
  int depth = 0;
  for (TdomNode* n = copy; n->firstElementChild(); n = n->firstElementChild()) ++depth;
  EXPECT_EQ(depth, kDepth - 1);

  TDomImplementation otherImpl;
  TdomDocument* other = otherImpl.createDocument(u"o", nullptr);
  other->documentElement()->appendChild(other->importNode(copy, true));
  EXPECT_EQ(other->documentElement()->textContent(), u"xy");

  TdomTreeWalker* walker = doc->createTreeWalker(root, SHOW_ELEMENT, nullptr, false);
  int walked = 0;
  while (walker->nextNode()) ++walked;
  EXPECT_EQ(walked, kDepth);
  while (walker->previousNode()) --walked;
  EXPECT_EQ(walked, 0);

  doc->freeTreeNode(copy);
  EXPECT_EQ(copy, nullptr);
  TdomNode* top = root->removeChild(root->firstChild());
  doc->freeTreeNode(top);
  EXPECT_FALSE(root->hasChildNodes());
  otherImpl.clear();
}

}  // namespace
