// Documents and the DOM implementation: child rules, factories, import and
// clone, freeing, document URIs, features and error handling.

#include <functional>
#include <string>
#include <vector>

#include "dom_fixture.h"
#include "xml/core/dom_error.h"
#include "xml/core/namespaces.h"
#include "xml/core/wide_string_list.h"
#include "xml/schema/as_model.h"

namespace {

using DocumentTest = DomTest;

TEST_F(DocumentTest, CreateDocumentMakesTheDocumentElement) {
  EXPECT_EQ(root->nodeName(), u"root");
  EXPECT_EQ(root->ownerDocument(), doc);
  EXPECT_EQ(doc->ownerDocument(), doc);
  EXPECT_EQ(doc->implementation(), &impl);
  EXPECT_EQ(impl.documents()->length(), 1);
  EXPECT_EQ(impl.documents()->item(0), doc);
  EXPECT_EQ(doc->xmlStandalone(), STANDALONE_UNSPECIFIED);
  EXPECT_NE(doc->asModels(), nullptr);
  EXPECT_EQ(doc->asModels()->ownerDocument(), doc);

  doc->clearChildren();
  EXPECT_FALSE(doc->hasChildNodes());
  EXPECT_EQ(doc->documentElement(), nullptr);
  EXPECT_EQ(impl.documents()->positionOf(doc), 0);
  doc->appendChild(doc->createElement(u"again"));
  EXPECT_EQ(xmlOf(doc), "<again/>");

  EXPECT_THROW(impl.createDocument(u"1abc", nullptr), EInvalid_Character_Err);
  EXPECT_EQ(impl.documents()->length(), 1);
}

TEST_F(DocumentTest, CreateDocumentNSChecksTheQualifiedName) {
  TdomDocument* d = impl.createDocumentNS(std::u16string(VEK_NAMESPACE), u"vek:structure", nullptr);
  EXPECT_EQ(d->documentElement()->localName(), u"structure");
  EXPECT_TRUE(d->documentElement()->isNamespaceNode());
  EXPECT_THROW(impl.createDocumentNS(u"", u"p:root", nullptr), ENamespace_Err);
  EXPECT_THROW(impl.createDocumentNS(u"urn:x", u"xmlns:root", nullptr), ENamespace_Err);
  EXPECT_THROW(impl.createDocumentNS(u"urn:x", u"xml:root", nullptr), ENamespace_Err);
  EXPECT_THROW(impl.createDocumentNS(u"urn:x", u"a:b:c", nullptr), ENamespace_Err);
  EXPECT_THROW(impl.createDocumentNS(u"urn:x", u"1a", nullptr), EInvalid_Character_Err);
  EXPECT_EQ(impl.documents()->length(), 2);
}

TEST_F(DocumentTest, DocumentChildRules) {
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.",
                 doc->appendChild(el(u"second")));
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.", doc->appendChild(text(u"t")));
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.",
                 doc->appendChild(doc->createDocumentTypeDeclaration(u"root", u"", u"", u"")));
  EXPECT_REFUSED(
      EHierarchy_Request_Err, "Hierarchy request error.",
      doc->insertBefore(doc->createDocumentTypeDeclaration(u"root", u"", u"", u""), nullptr));
  EXPECT_REFUSED(
      EInvalid_Character_Err, "Invalid character error.",
      doc->insertBefore(doc->createDocumentTypeDeclaration(u"other", u"", u"", u""), root));
  doc->appendChild(doc->createComment(u"c"));
  doc->insertBefore(doc->createProcessingInstruction(u"pi", u"d"), root);
  doc->insertBefore(doc->createDocumentTypeDeclaration(u"root", u"", u"", u""), root);
  EXPECT_EQ(xmlOf(doc), "<?pi d?><!DOCTYPE root><root/><!--c-->");
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.",
                 doc->insertBefore(doc->createDocumentTypeDeclaration(u"root", u"", u"", u""),
                                   doc->firstChild()));

  // Replacing: an element only the document element, with the declared name.
  EXPECT_REFUSED(EInvalid_Character_Err, "Invalid character error.",
                 doc->replaceChild(el(u"other"), root));
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.",
                 doc->replaceChild(el(u"root"), doc->firstChild()));
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.",
                 doc->replaceChild(doc->createDocumentTypeDeclaration(u"root", u"", u"", u""),
                                   doc->lastChild()));
  EXPECT_REFUSED(ENot_Supported_Err, "Not supported error.", doc->replaceChild(nullptr, root));
  TdomElement* fresh = el(u"root");
  fresh->setAttribute(u"v", u"2");
  EXPECT_EQ(doc->replaceChild(fresh, root), root);
  EXPECT_EQ(xmlOf(doc), "<?pi d?><!DOCTYPE root><root v=\"2\"/><!--c-->");
  EXPECT_EQ(doc->doctypeDeclaration()->name(), u"root");

  // A fragment's children are held to the same rules before oldChild goes.
  TdomDocumentFragment* frag = doc->createDocumentFragment();
  frag->appendChild(el(u"root"));
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.",
                 doc->replaceChild(frag, doc->lastChild()));
  frag->replaceChild(text(u"t"), frag->firstChild());
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.",
                 doc->replaceChild(frag, doc->lastChild()));

  // Without a document element, an element may take the place of any
  // child after the declaration, but of none before it.
  doc->removeChild(doc->documentElement());
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.",
                 doc->replaceChild(el(u"root"), doc->firstChild()));
  frag->replaceChild(el(u"root"), frag->firstChild());
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.",
                 doc->replaceChild(frag, doc->firstChild()));
  doc->replaceChild(frag, doc->lastChild());
  EXPECT_EQ(xmlOf(doc), "<?pi d?><!DOCTYPE root><root/>");
}

TEST_F(DocumentTest, ElementLandsAfterTheDeclaration) {
  TdomDocument* d = impl.createEmptyDocument(u"file:///tmp/x.xml");
  EXPECT_EQ(d->systemId(), u"file:///tmp/x.xml");
  TdomNode* decl =
      d->appendChild(d->createDocumentTypeDeclaration(u"top", u"", u"", u"<!ELEMENT top ANY>"));
  EXPECT_THROW(d->insertBefore(d->createElement(u"top"), decl), EHierarchy_Request_Err);
  EXPECT_THROW(d->insertBefore(d->createElement(u"bottom"), nullptr), EInvalid_Character_Err);
  d->insertBefore(d->createElement(u"top"), nullptr);
  EXPECT_EQ(xmlOf(d), "<!DOCTYPE top><top/>");
  // appendChild does not compare names with the declaration.
  d->clearChildren();
  d->appendChild(d->createDocumentTypeDeclaration(u"top", u"", u"", u""));
  d->appendChild(d->createElement(u"other"));
  EXPECT_EQ(xmlOf(d), "<!DOCTYPE top><other/>");
}

TEST_F(DocumentTest, FactoriesCheckNames) {
  EXPECT_THROW(doc->createEntityReference(u"1x"), EInvalid_Character_Err);
  EXPECT_TRUE(doc->createEntityReference(u"x")->isReadOnly());
  EXPECT_THROW(doc->createEntity(u"e", u"bad{", u"", u""), EInvalid_Character_Err);
  EXPECT_THROW(doc->createEntity(u"e", u"", u"a'b\"c", u""), EInvalid_Character_Err);
  EXPECT_THROW(doc->createNotation(u"1n", u"", u""), EInvalid_Character_Err);
  TdomEntity* ext = doc->createEntity(u"e", u"-//P//EN", u"e.xml", u"");
  EXPECT_EQ(ext->systemId(), u"e.xml");
  EXPECT_THROW(ext->appendChild(text(u"x")), ENo_Modification_Allowed_Err);
  TdomEntity* internal = doc->createEntity(u"i", u"", u"", u"");
  internal->appendChild(text(u"content"));
  EXPECT_EQ(internal->textContent(), u"content");
  EXPECT_THROW(doc->initDocumentElement(u"another"), EHierarchy_Request_Err);
  EXPECT_THROW(doc->initDocumentElement(u"1x"), EInvalid_Character_Err);
}

// The plain factories check a name only until it has passed once; a name
// that failed, or one the document knows without a check, is checked again.
TEST_F(DocumentTest, PlainFactoriesRefuseABadNameEveryTime) {
  doc->internName(false, u"", u"1b");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(doc->createElement(u"ab")->nodeName(), u"ab");
    EXPECT_THROW(doc->createElement(u"1b"), EInvalid_Character_Err);
    EXPECT_THROW(doc->createAttribute(u"1b"), EInvalid_Character_Err);
    EXPECT_THROW(doc->createElementWithAttributes(u"1b"), EInvalid_Character_Err);
    EXPECT_THROW(doc->createElement(u""), EInvalid_Character_Err);
    EXPECT_THROW(root->setAttribute(u"a b", u"v"), EInvalid_Character_Err);
    root->setAttribute(u"ab", u"v");
    EXPECT_EQ(root->getAttributeNode(u"ab")->attrKind(), akOrdinary);
  }
  EXPECT_EQ(doc->createAttribute(u"xmlns")->attrKind(), akDefaultNamespaceDecl);
  EXPECT_EQ(doc->createAttribute(u"xmlns:p")->attrKind(), akPrefixedNamespaceDecl);
  EXPECT_EQ(doc->createAttribute(u"xmlns:")->attrKind(), akOrdinary);
}

TEST_F(DocumentTest, MatchesQNameOfANodeName) {
  const std::pair<std::u16string, bool> cases[] = {
      {u"a", true},   {u"p:a", true},     {u"a:b:c", false}, {u":a", false},
      {u"a:", false}, {u"xmlns:x", true}, {u"::", false},    {u"a.b-c", true},
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& [name, expected] : cases) {
      SCOPED_TRACE(std::string(name.begin(), name.end()));
      EXPECT_EQ(TdomDocument::matchesQName(doc->createAttribute(name)->qualifiedNameRecord()),
                expected);
    }
  }
  TdomElement* ns = doc->createElementNS(u"urn:x", u"p:e");
  EXPECT_TRUE(TdomDocument::matchesQName(ns->qualifiedNameRecord()));
}

TEST_F(DocumentTest, ImportCopiesSpecifiedAttributesOnly) {
  TDomImplementation otherImpl;
  TdomDocument* src = otherImpl.createDocument(u"src", nullptr);
  TdomElement* e = src->createElement(u"e");
  e->setAttribute(u"given", u"a&amp;b");
  TdomAttr* deflt = src->createAttribute(u"default");
  deflt->setSpecified(false);
  e->setAttributeNode(deflt);
  e->appendChild(src->createTextNode(u"t"));
  e->appendChild(src->createComment(u"c"));
  e->appendChild(src->createCDATASection(u"d"));
  e->appendChild(src->createProcessingInstruction(u"p", u"q"));
  e->appendChild(src->createEntityReference(u"ent"))
      ->parentNode()
      ->appendChild(src->createElement(u"inner"));

  // The copy's map has the source map's family, also while it is empty.
  TdomElement* flipped = src->createElement(u"f");
  flipped->attributes()->setNamespaceAware(true);
  auto* flippedCopy = static_cast<TdomElement*>(doc->importNode(flipped, false));
  EXPECT_TRUE(flippedCopy->attributes()->namespaceAware());

  TdomNode* shallow = doc->importNode(e, false);
  EXPECT_EQ(xmlOf(shallow), "<e given=\"a&amp;b\"/>");
  TdomNode* copy = doc->importNode(e, true);
  EXPECT_EQ(copy->ownerDocument(), doc);
  EXPECT_EQ(copy->parentNode(), nullptr);
  EXPECT_EQ(xmlOf(copy), "<e given=\"a&amp;b\">t<!--c--><![CDATA[d]]><?p q?>&ent;<inner/></e>");
  EXPECT_TRUE(copy->lastChild()->previousSibling()->isReadOnly());

  TdomElement* nsEl = src->createElementNS(u"urn:x", u"x:n");
  nsEl->setAttributeNS(u"urn:y", u"y:a", u"1");
  auto* nsCopy = static_cast<TdomElement*>(doc->importNode(nsEl, true));
  EXPECT_TRUE(nsCopy->isNamespaceNode());
  EXPECT_EQ(nsCopy->getAttributeNS(u"urn:y", u"a"), u"1");
  EXPECT_EQ(nsCopy->getAttributeNodeNS(u"urn:y", u"a")->prefix(), u"y");

  EXPECT_THROW(doc->importNode(nullptr, true), ENot_Supported_Err);
  EXPECT_THROW(doc->importNode(src, true), ENot_Supported_Err);
  EXPECT_THROW(doc->importNode(src->createDocumentTypeDeclaration(u"d", u"", u"", u""), false),
               ENot_Supported_Err);
  TdomNode* clone = root->cloneNode(false);
  EXPECT_EQ(clone->ownerDocument(), doc);
  EXPECT_NE(clone, root);
  EXPECT_THROW(doc->cloneNode(true), ENot_Supported_Err);
}

TEST_F(DocumentTest, FreeTreeNodeRefusesNodesInUse) {
  TdomElement* child = add(root, u"child");
  add(child, u"grandchild")->setAttribute(u"a", u"1");
  TdomNode* var = child;
  EXPECT_REFUSED(EInuse_Err, "Inuse node error.", doc->freeTreeNode(var));
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, "No modification allowed error.", [&] {
    TdomNode* d = doc;
    doc->freeTreeNode(d);
  }());
  TDomImplementation otherImpl;
  TdomNode* foreign = otherImpl.createDocument(u"f", nullptr)->documentElement();
  EXPECT_REFUSED(EWrong_Document_Err, "Wrong document error.", doc->freeTreeNode(foreign));
  root->removeChild(child);
  doc->freeTreeNode(var);
  EXPECT_EQ(var, nullptr);
  doc->freeTreeNode(var);  // none: nothing
  EXPECT_EQ(xmlOf(doc), "<root/>");
}

TEST_F(DocumentTest, FreeingLeavesNoDanglingEntries) {
  // The ID table (filled by validation) forgets the attributes that go.
  TdomElement* item = add(root, u"item");
  TdomAttr* id = item->setAttribute(u"id", u"i1");
  TdomAttr* loose = doc->createAttribute(u"id");
  loose->setNodeValue(u"i2");
  doc->idTable()->AddObject(u"i1", id);
  doc->idTable()->AddObject(u"i2", loose);
  EXPECT_EQ(doc->getElementById(u"i1"), item);
  EXPECT_EQ(doc->getElementById(u"i2"), nullptr);  // no owner element
  root->removeChild(item);
  doc->freeTreeNode(item);
  doc->freeTreeNode(loose);
  EXPECT_EQ(doc->idTable()->Count(), 0);
  EXPECT_EQ(doc->getElementById(u"i1"), nullptr);

  // An entity its document type still lists is in use.
  TdomDocumentType* type = impl.createDocumentType(u"t", u"", u"");
  TdomDocument* typed = impl.createDocument(u"t", type);
  TdomNode* entity = typed->createEntity(u"e", u"", u"", u"");
  type->entities()->setNamedItem(entity);
  EXPECT_THROW(typed->freeTreeNode(entity), EInuse_Err);
  EXPECT_EQ(type->entities()->item(0), entity);
  type->entities()->removeNamedItem(u"e");
  typed->freeTreeNode(entity);
  EXPECT_EQ(entity, nullptr);

  // Clearing the document empties the document type's maps, name lookups
  // included, so a refilled map answers only for its new entities.
  // 17 entities: one past the size from which the map indexes its names.
  auto fill = [&](const std::u16string& prefix) {
    for (int i = 0; i < 17; ++i)
      type->entities()->setNamedItem(
          typed->createEntity(prefix + std::u16string(1, char16_t(u'a' + i)), u"", u"", u""));
  };
  fill(u"old");
  typed->freeAllNodes();
  EXPECT_EQ(type->entities()->length(), 0);
  fill(u"new");
  EXPECT_EQ(type->entities()->getNamedItem(u"olda"), nullptr);
  ASSERT_NE(type->entities()->getNamedItem(u"newc"), nullptr);
  EXPECT_EQ(type->entities()->getNamedItem(u"newc")->nodeName(), u"newc");
}

// A node finds its document from the arena page it lies in: across many
// pages, for nodes in blocks freed and taken again, and in pages a freed
// document left to the next one.
TEST_F(DocumentTest, EveryNodeAnswersItsOwnDocumentAcrossPagesAndDocuments) {
  auto build = [](TdomDocument* d) {
    std::vector<TdomNode*> nodes;
    TdomElement* top = d->documentElement();
    // Enough for the small pages and a few large ones.
    for (int i = 0; i < 60000; ++i) {
      TdomElement* e = static_cast<TdomElement*>(top->appendChild(d->createElement(u"e")));
      e->setAttribute(u"a", u"v");
      nodes.push_back(e->getAttributeNode(u"a"));
      nodes.push_back(e->appendChild(d->createTextNode(u"t")));
      nodes.push_back(e);
    }
    return nodes;
  };
  TdomDocument* first = impl.createDocument(u"first", nullptr);
  build(first);
  impl.freeDocument(first);
  TdomDocument* second = impl.createDocument(u"second", nullptr);
  std::vector<TdomNode*> nodes = build(second);
  // Freed blocks taken again by nodes of another kind.
  TdomNode* top = second->documentElement();
  for (int i = 0; i < 100; ++i) {
    TdomNode* child = top->removeChild(top->firstChild());
    second->freeTreeNode(child);
  }
  for (int i = 0; i < 100; ++i) nodes.push_back(top->appendChild(second->createComment(u"c")));
  size_t wrong = 0;
  for (size_t i = 300; i < nodes.size(); ++i)
    if (nodes[i]->ownerDocument() != second) ++wrong;
  EXPECT_EQ(wrong, 0u);
  EXPECT_THROW(root->appendChild(second->createTextNode(u"x")), EWrong_Document_Err);
  EXPECT_EQ(doc->documentElement()->ownerDocument(), doc);
  EXPECT_EQ(doc->ownerDocument(), doc);
}

// An element made without a map gets one on first use, which the document
// keeps; a freed element's map goes with it and is never the map of the
// element that takes its place.
TEST_F(DocumentTest, MapsMadeOnFirstUseGoWithTheirElement) {
  TdomElement* first = add(root, u"first");
  EXPECT_FALSE(first->hasAttributes());
  first->setAttribute(u"a", u"1");
  TdomNamedNodeMap* map = first->attributes();
  EXPECT_EQ(map->ownerNode(), first);
  EXPECT_EQ(first->getAttribute(u"a"), u"1");
  TdomElement* other = add(root, u"other");
  other->setAttribute(u"b", u"2");
  EXPECT_EQ(first->attributes(), map);
  EXPECT_EQ(first->getAttributeNode(u"b"), nullptr);
  root->removeChild(first);
  doc->freeTreeNode(first);
  TdomElement* next = add(root, u"next");
  EXPECT_FALSE(next->hasAttributes());
  EXPECT_EQ(next->getAttributeNode(u"a"), nullptr);
  EXPECT_EQ(next->attributes()->length(), 0);
  EXPECT_EQ(other->getAttribute(u"b"), u"2");
  // Read-only reaches a map made later as well.
  next->setReadOnly(true);
  EXPECT_TRUE(next->attributes()->isReadOnly());
}

TEST_F(DocumentTest, FreeDocumentAndDocumentTypes) {
  TdomDocumentType* type = impl.createDocumentType(u"p:t", u"", u"t.dtd");
  EXPECT_EQ(impl.documentTypes()->item(0), type);
  EXPECT_EQ(type->ownerDocument(), nullptr);
  EXPECT_THROW(impl.createDocumentType(u"a:b:c", u"", u""), ENamespace_Err);
  EXPECT_THROW(impl.createDocumentType(u"1", u"", u""), EInvalid_Character_Err);
  TdomDocument* typed = impl.createDocument(u"t", type);
  EXPECT_EQ(typed->doctype(), type);
  EXPECT_EQ(type->ownerDocument(), typed);
  EXPECT_THROW(impl.createDocument(u"t", type), EWrong_Document_Err);
  // The document type stays the implementation's, whichever way it is asked to go.
  for (auto free :
       std::initializer_list<std::function<void()>>{[&] { impl.freeDocumentType(type); },
                                                    [&] {
                                                      TdomNode* var = type;
                                                      typed->freeTreeNode(var);
                                                    }}) {
    try {
      free();
      ADD_FAILURE();
    } catch (const EInuse_Err& e) {
      EXPECT_STREQ(e.what(), "Inuse DocumentType error.");
    }
  }
  EXPECT_EQ(impl.documentTypes()->item(0), type);
  EXPECT_THROW(type->cloneNode(true), ENot_Supported_Err);
  TdomDocumentType* unowned = impl.createDocumentType(u"u", u"", u"");
  EXPECT_THROW(unowned->cloneNode(false), ENot_Supported_Err);
  impl.freeDocumentType(unowned);
  TdomEntity* entity = typed->createEntity(u"e", u"", u"", u"");
  type->entities()->setNamedItem(entity);
  EXPECT_EQ(type->entities()->getNamedItem(u"e"), entity);

  TDomImplementation otherImpl;
  TdomDocumentType* foreignType = otherImpl.createDocumentType(u"t", u"", u"");
  EXPECT_THROW(impl.createDocument(u"t", foreignType), EWrong_Document_Err);
  try {
    impl.freeDocumentType(foreignType);
    ADD_FAILURE();
  } catch (const ENot_Found_Err& e) {
    EXPECT_STREQ(e.what(), "DocumentType not found error.");
  }

  impl.freeDocument(typed);
  EXPECT_EQ(typed, nullptr);
  EXPECT_EQ(impl.documentTypes()->length(), 0);
  impl.freeDocument(typed);  // the variable is none: nothing
  TdomDocument* foreignDoc = otherImpl.createDocument(u"x", nullptr);
  try {
    impl.freeDocument(foreignDoc);
    ADD_FAILURE();
  } catch (const ENot_Found_Err& e) {
    EXPECT_STREQ(e.what(), "Document not found error.");
  }
  EXPECT_EQ(impl.documents()->length(), 1);
}

TEST_F(DocumentTest, SchemaModelsAreOwnedByTheImplementation) {
  TdomASModel* kept = impl.createASModel();
  TdomASModel* orphan = impl.createASModel();
  doc->asModels()->appendASModel(kept);
  impl.freeOrphanedASModels();
  EXPECT_EQ(impl.asModels(), (std::vector<TdomASModel*>{kept}));
  TdomASModel* var = kept;
  doc->asModels()->removeASModel(kept);
  impl.freeASModel(var);
  EXPECT_EQ(var, nullptr);
  EXPECT_TRUE(impl.asModels().empty());
  try {
    impl.freeASModel(orphan);  // already freed by freeOrphanedASModels
    ADD_FAILURE();
  } catch (const ENot_Found_Err& e) {
    EXPECT_STREQ(e.what(), "ASModel not found error.");
  }
  TdomCMObject* object = impl.createCMObject();
  impl.freeCMObject(object);
  EXPECT_EQ(object, nullptr);
}

TEST_F(DocumentTest, SetDocumentUriAcceptsOnlyAbsoluteUris) {
  for (auto bad : {u"C:\\data\\x.xml", u"x.xml", u"", u"http://h/\u00e9"}) {
    try {
      doc->setDocumentURI(bad);
      ADD_FAILURE() << u8(bad);
    } catch (const ESyntax_Err& e) {
      EXPECT_STREQ(e.what(), "Syntax error.");
    }
  }
  EXPECT_EQ(doc->documentURI(), u"");
  doc->setDocumentURI(u"file:///C:/data/x.xml");
  EXPECT_EQ(doc->documentURI(), u"file:///C:/data/x.xml");
  EXPECT_EQ(doc->baseURI(), u"file:///C:/data/x.xml");
}

TEST_F(DocumentTest, PrepareSchemaAndValidateThroughTheDocument) {
  std::vector<int> codes;
  impl.OnError = [&](TDomImplementation*, TdomError* e, bool&) { codes.push_back(e->Code()); };
  EXPECT_TRUE(doc->prepareSchema());  // no declaration

  TdomDocument* d = impl.createEmptyDocument(u"file:///tmp/d.xml");
  d->appendChild(d->createDocumentTypeDeclaration(u"r", u"", u"", u"<!ELEMENT r EMPTY>"));
  EXPECT_FALSE(d->validateDocument(rmExpand));
  EXPECT_EQ(codes, std::vector<int>{ecRootElementNotFound});  // root element not found
  d->appendChild(d->createElement(u"r"));
  EXPECT_TRUE(d->prepareSchema());
  EXPECT_THROW(d->prepareSchema(), EInvalid_State_Err);
  EXPECT_TRUE(d->validateDocument(rmExpand));

  codes.clear();
  TdomDocument* external = impl.createEmptyDocument(u"file:///tmp/e.xml");
  external->appendChild(external->createDocumentTypeDeclaration(u"r", u"", u"r.dtd", u""));
  EXPECT_FALSE(external->prepareSchema());
  EXPECT_EQ(codes, std::vector<int>{ecExternalSubsetNotFound});
}

TEST_F(DocumentTest, HasFeatureByVersion) {
  EXPECT_TRUE(impl.hasFeature(u"traversal", u"2.0"));
  EXPECT_TRUE(impl.hasFeature(u"Views", u"2.0"));
  EXPECT_TRUE(impl.hasFeature(u"xml", u"1.0"));
  EXPECT_FALSE(impl.hasFeature(u"TRAVERSAL", u"1.0"));
  EXPECT_FALSE(impl.hasFeature(u"XML", u"3.0"));
}

TEST_F(DocumentTest, HandleErrorPresetsGoBySeverity) {
  std::vector<int> codes;
  impl.OnError = [&](TDomImplementation* sender, TdomError* error, bool& go) {
    EXPECT_EQ(sender, &impl);
    codes.push_back(error->Code());
    if (error->Code() == ecElementTypeDeclarationNotFound) go = false;
  };
  TdomError warning(2, u"", nullptr), error(21, u"", nullptr), fatal(40, u"", nullptr),
      stopped(20, u"", nullptr);
  EXPECT_TRUE(impl.handleError(nullptr, &warning));
  EXPECT_TRUE(impl.handleError(nullptr, &error));
  EXPECT_FALSE(impl.handleError(nullptr, &fatal));
  EXPECT_FALSE(impl.handleError(nullptr, &stopped));
  EXPECT_EQ(codes, (std::vector<int>{ecDoubleEntityDeclaration, ecElementContentMismatch,
                                     ecInvalidAttributeName, ecElementTypeDeclarationNotFound}));
  EXPECT_THROW(impl.handleError(nullptr, nullptr), ENot_Supported_Err);

  // reportError sends the code, the node and the system identifier.
  doc->setSystemId(u"file:///x.xml");
  impl.OnError = [&](TDomImplementation*, TdomError* e, bool&) {
    EXPECT_EQ(e->Location().RelatedNode(), root);
    EXPECT_EQ(e->Location().Uri(), u"file:///x.xml");
  };
  EXPECT_TRUE(root->reportError(60, root) == false);
  // Without a handler the severity answers.
  impl.OnError = nullptr;
  EXPECT_TRUE(doc->createElement(u"e")->reportError(ecElementContentMismatch, nullptr));
  EXPECT_FALSE(doc->createElement(u"e")->reportError(ecRootElementNotFound, nullptr));
}

TEST_F(DocumentTest, ClearFreesEverythingTheImplementationOwns) {
  TdomDocument* second = impl.createDocument(u"s", impl.createDocumentType(u"s", u"", u""));
  for (int i = 0; i < 100; ++i)
    static_cast<TdomElement*>(second->documentElement()->appendChild(second->createElement(u"c")))
        ->setAttribute(u"a", u"1");
  second->createElement(u"detached");
  second->createNodeIterator(second, SHOW_ALL, nullptr, false);
  second->createTreeWalker(second, SHOW_ALL, nullptr, false);
  second->getElementsByTagName(u"c");
  impl.createASModel();
  impl.createCMObject();
  impl.clear();
  EXPECT_EQ(impl.documents()->length(), 0);
  EXPECT_EQ(impl.documentTypes()->length(), 0);
  EXPECT_TRUE(impl.asModels().empty());
}

}  // namespace

// Names asked for in turn, more of them than the document remembers as
// recent ones, and differing only in namespace, in prefix or in being
// namespace-aware, keep their own namespace, prefix and local name.
TEST_F(DocumentTest, AlternatingNamesKeepTheirOwnParts) {
  struct Case {
    bool namespaceAware;
    std::u16string uri, qualifiedName, prefix, localName;
  };
  std::vector<Case> cases = {
      {false, u"", u"a:b", u"", u""},       {true, u"urn:x", u"a:b", u"a", u"b"},
      {true, u"urn:y", u"a:b", u"a", u"b"}, {true, u"urn:x", u"c:b", u"c", u"b"},
      {true, u"urn:x", u"b", u"", u"b"},    {true, u"", u"b", u"", u"b"},
      {false, u"", u"b", u"", u""},
  };
  for (int i = 0; i < 20; ++i)
    cases.push_back({true, u"urn:n" + std::u16string(1, char16_t(u'a' + i)), u"p:e", u"p", u"e"});
  for (int round = 0; round < 3; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.uri.begin(), c.uri.end()) + " " +
                   std::string(c.qualifiedName.begin(), c.qualifiedName.end()));
      TdomElement* e = c.namespaceAware ? doc->createElementNS(c.uri, c.qualifiedName)
                                        : doc->createElement(c.qualifiedName);
      EXPECT_EQ(e->nodeName(), c.qualifiedName);
      EXPECT_EQ(e->namespaceURI(), c.uri);
      EXPECT_EQ(e->prefix(), c.prefix);
      EXPECT_EQ(e->localName(), c.localName);
      TdomAttr* a = c.namespaceAware ? doc->createAttributeNS(c.uri, c.qualifiedName)
                                     : doc->createAttribute(c.qualifiedName);
      EXPECT_EQ(a->nodeName(), c.qualifiedName);
      EXPECT_EQ(a->namespaceURI(), c.uri);
      EXPECT_EQ(a->localName(), c.localName);
    }
  }
}

namespace {

// The schema layer answers for validity; a document without one is never
// valid, whatever its tree.
TEST(DocumentSchemaTest, WithoutASchemaNothingIsValid) {
  TDomImplementation impl;
  TdomDocument* doc = impl.createDocument(u"root", nullptr);
  ASSERT_NE(doc->schema(), nullptr);
  EXPECT_TRUE(doc->prepareSchema());  // nothing declared, nothing to prepare
  doc->replaceSchema(nullptr);
  EXPECT_EQ(doc->asModels(), nullptr);
  EXPECT_FALSE(doc->prepareSchema());
  EXPECT_FALSE(doc->validateDocument(rmExpand));
  EXPECT_FALSE(doc->validate());
  EXPECT_FALSE(doc->documentElement()->validate());
  EXPECT_FALSE(doc->documentElement()->validateIdReferences());
  EXPECT_FALSE(doc->documentElement()->resolveEntityReferences(rmExpand));
}

}  // namespace

namespace {

// The node operation frees the children only; the document-wide free takes
// every node the document made, so a detached node survives only the first.
TEST_F(DocumentTest, ClearChildrenKeepsDetachedNodesAndFreeAllNodesDoesNot) {
  TdomElement* detached = doc->createElement(u"kept");
  doc->clearChildren();
  EXPECT_EQ(doc->documentElement(), nullptr);
  doc->appendChild(detached);
  EXPECT_EQ(xmlOf(doc), "<kept/>");
  doc->freeAllNodes();
  EXPECT_FALSE(doc->hasChildNodes());
  EXPECT_EQ(doc->arenaBytes(), 0u);
}

}  // namespace
