// Attributes: the two families, namespace rules, values computed from the
// stored literal, notifications and named node maps.

#include <map>

#include "dom_fixture.h"
#include "stub_schema.h"
#include "xml/core/namespaces.h"

namespace {

const std::u16string kXmlns(XMLNS_NAMESPACE);
const std::u16string kXml(XML_NAMESPACE);

using AttrTest = DomTest;

TEST_F(AttrTest, EachElementAnswersOnlyItsOwnFamily) {
  TdomElement* ns = doc->createElementNS(u"urn:x", u"x:e");
  try {
    ns->getAttribute(u"uid");
    ADD_FAILURE();
  } catch (const ENamespace_Err& e) {
    EXPECT_STREQ(e.what(), "Namespace error.");
  }
  EXPECT_THROW(root->getAttributeNS(u"", u"uid"), ENamespace_Err);
  EXPECT_THROW(ns->setAttribute(u"a", u"1"), ENamespace_Err);
  EXPECT_THROW(root->setAttributeNS(u"", u"a", u"1"), ENamespace_Err);
  EXPECT_THROW(root->setAttributeNodeNS(doc->createAttribute(u"a")), ENamespace_Err);
  EXPECT_THROW(ns->setAttributeNode(doc->createAttribute(u"a")), ENamespace_Err);
  EXPECT_THROW(root->attributes()->getNamedItemNS(u"", u"a"), ENamespace_Err);
  EXPECT_FALSE(root->hasAttributes());
  EXPECT_FALSE(doc->createTextNode(u"t")->hasAttributes());
}

TEST_F(AttrTest, ValueIsComputedFromTheStoredLiteral) {
  struct Case {
    std::u16string stored;
    std::u16string value;
  };
  const Case cases[] = {
      {u"x&amp;y", u"x&y"},
      {u"a\tb\nc\rd", u"a b c d"},
      {u"&lt;&gt;&apos;&quot;", u"<>'\""},
      {u"&#65;&#x42;&#x1F600;", u"AB\U0001F600"},
      {u"  two  spaces ", u"  two  spaces "},
  };
  for (const Case& c : cases) {
    root->setAttribute(u"a", c.stored);
    EXPECT_EQ(root->getAttribute(u"a"), c.value) << u8(c.stored);
    EXPECT_EQ(root->getRawAttribute(u"a"), c.stored);
  }
  EXPECT_EQ(root->getAttribute(u"missing"), u"");
  EXPECT_EQ(root->getRawAttribute(u"missing"), u"");
}

TEST_F(AttrTest, UnresolvableLiteralsRaiseConversionErrors) {
  struct Case {
    std::u16string stored;
    std::string valueMessage;
  };
  const Case cases[] = {
      {u"a&b", "Malformed literal attribute value."},
      {u"&undeclared;", "&undeclared; cannot be resolved."},
      {u"&#1;", "&#1; is not a valid XmlCharRef value."},
  };
  for (const Case& c : cases) {
    root->setAttribute(u"a", c.stored);
    TdomAttr* attr = root->getAttributeNode(u"a");
    try {
      attr->value();
      ADD_FAILURE() << c.valueMessage;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.valueMessage);
    }
    try {
      root->getAttribute(u"a");
      ADD_FAILURE();
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Literal attribute value cannot be resolved.");
    }
    EXPECT_EQ(root->getRawAttribute(u"a"), c.stored);
  }
}

TEST_F(AttrTest, DeclaredEntitiesAndTypesShapeTheValue) {
  TStubSchema& schema = TStubSchema::installIn(*doc);
  schema.Entities = {
      {u"e", u"x&f;\t"}, {u"f", u"[&amp;]"}, {u"loop", u"a&loop2;"}, {u"loop2", u"&loop;"}};
  schema.AttributeTypes = {{u"root/tok", atNMTOKEN}, {u"root/id", atID}, {u"root/cd", atCDATA}};
  root->setAttribute(u"cd", u"&e;");
  EXPECT_EQ(root->getAttribute(u"cd"), u"x[&] ");
  root->setAttribute(u"tok", u"  a   &e;  ");
  EXPECT_EQ(root->getAttribute(u"tok"), u"a x[&]");
  root->setAttribute(u"loop", u"&loop;");
  try {
    root->getAttributeNode(u"loop")->value();
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "&loop; cannot be resolved.");
  }
  // A short literal repeating a large entity may not grow the value past
  // the expansion bound of ten million characters.
  schema.Entities[u"big"] = std::u16string(6'000'000, u'x');
  root->setAttribute(u"big", u"&big;&big;");
  try {
    root->getAttributeNode(u"big")->value();
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "&big; cannot be resolved.");
  }
  root->setAttribute(u"id", u"i1");
  EXPECT_TRUE(root->getAttributeNode(u"id")->isId());
  EXPECT_FALSE(root->getAttributeNode(u"cd")->isId());
  // A detached attribute has no declaration, so nothing collapses.
  TdomAttr* loose = doc->createAttribute(u"tok");
  loose->setNodeValue(u" a  b ");
  EXPECT_EQ(loose->value(), u" a  b ");
  EXPECT_EQ(root->getAttributeNode(u"tok")->expandLiteral(u" &f;  y"), u"[&] y");
}

TEST_F(AttrTest, SetAttributeNotifiesAdditionOrModification) {
  std::vector<std::pair<TdomAttrChange, std::u16string>> changes;
  impl.OnAttrModified = [&](TDomImplementation*, TdomDocument* d, TdomNode* element,
                            TdomAttrChange change, TdomAttr* attr) {
    EXPECT_EQ(d, doc);
    EXPECT_EQ(element, root);
    changes.emplace_back(change, attr->nodeName() + u"=" + attr->nodeValue());
  };
  TdomAttr* created = root->setAttribute(u"a", u"1");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->ownerElement(), root);
  EXPECT_TRUE(created->specified());
  EXPECT_EQ(root->setAttribute(u"a", u"2"), nullptr);
  TdomAttr* replacement = doc->createAttribute(u"a");
  replacement->setNodeValue(u"3");
  EXPECT_EQ(root->setAttributeNode(replacement), created);
  EXPECT_EQ(created->ownerElement(), nullptr);
  EXPECT_EQ(root->removeAttribute(u"a"), replacement);
  using C = std::pair<TdomAttrChange, std::u16string>;
  EXPECT_EQ(changes, (std::vector<C>{{AC_ADDITION, u"a=1"},
                                     {AC_MODIFICATION, u"a=2"},
                                     {AC_REMOVAL, u"a=2"},
                                     {AC_ADDITION, u"a=3"},
                                     {AC_REMOVAL, u"a=3"}}));
}

TEST_F(AttrTest, RefusedAttributeEditsChangeNothing) {
  TdomElement* other = add(root, u"other");
  root->setAttribute(u"keep", u"1");
  TdomAttr* owned = other->setAttribute(u"x", u"1");
  TDomImplementation otherImpl;
  TdomDocument* foreign = otherImpl.createDocument(u"f", nullptr);

  EXPECT_REFUSED(EInuse_Err, "Inuse attribute error.", root->setAttributeNode(owned));
  EXPECT_REFUSED(EWrong_Document_Err, "Wrong document error.",
                 root->setAttributeNode(foreign->createAttribute(u"y")));
  EXPECT_REFUSED(ENot_Found_Err, "Node not found error.", root->removeAttribute(u"missing"));
  EXPECT_REFUSED(ENot_Found_Err, "Node not found error.", root->removeAttributeNode(owned));
  EXPECT_REFUSED(EInvalid_Character_Err, "Invalid character error.",
                 root->setAttribute(u"1bad", u"x"));
  EXPECT_REFUSED(EInuse_Err, "Inuse attribute error.", root->attributes()->setNamedItem(owned));
  EXPECT_REFUSED(EHierarchy_Request_Err, "Hierarchy request error.",
                 root->attributes()->setNamedItem(doc->createTextNode(u"t")));
  EXPECT_REFUSED(ENot_Found_Err, "Node not found error.",
                 root->attributes()->removeNamedItem(u"missing"));
  EXPECT_REFUSED(ENo_Modification_Allowed_Err, "No modification allowed error.",
                 root->attributes()->setNamespaceAware(true));
  // Setting an attribute the element already owns changes nothing.
  EXPECT_EQ(other->setAttributeNode(owned), nullptr);
  EXPECT_EQ(xmlOf(doc), "<root keep=\"1\"><other x=\"1\"/></root>");
}

TEST_F(AttrTest, CreateAttributeNSAppliesTheNamespaceRules) {
  struct Case {
    std::u16string ns, name;
    int kind;  // -1 ENamespace_Err, -2 EInvalid_Character_Err
  };
  const Case cases[] = {
      {kXmlns, u"xmlns:p", 1},  {kXmlns, u"xmlns", 0},  {u"urn:x", u"p:a", 2},
      {u"", u"a", 2},           {kXml, u"xml:lang", 2}, {u"urn:x", u"xmlns:p", -1},
      {u"urn:x", u"xmlns", -1}, {u"", u"p:a", -1},      {u"urn:x", u"xml:a", -1},
      {u"urn:x", u"a:b:c", -1}, {u"urn:x", u":a", -1},  {u"urn:x", u"1a", -2},
      {u"urn:x", u"a b", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.ns + u" " + c.name));
    if (c.kind == -1) {
      EXPECT_THROW(doc->createAttributeNS(c.ns, c.name), ENamespace_Err);
      EXPECT_THROW(root->setAttributeNS(c.ns, c.name, u"v"), ENamespace_Err);
    } else if (c.kind == -2) {
      EXPECT_THROW(doc->createAttributeNS(c.ns, c.name), EInvalid_Character_Err);
    } else {
      TdomAttr* a = doc->createAttributeNS(c.ns, c.name);
      EXPECT_EQ(a->attrKind(), c.kind);
      EXPECT_EQ(a->namespaceURI(), c.ns);
      EXPECT_EQ(a->nodeName(), c.name);
      EXPECT_TRUE(a->isNamespaceNode());
    }
  }
  EXPECT_EQ(doc->createAttribute(u"xmlns")->attrKind(), 0);
  EXPECT_EQ(doc->createAttribute(u"xmlns:p")->attrKind(), 1);
  EXPECT_EQ(doc->createAttribute(u"xmlns:")->attrKind(), 2);
  EXPECT_EQ(doc->createAttribute(u"p:a")->localName(), u"");
}

TEST_F(AttrTest, CreateElementNSSplitsTheQualifiedName) {
  TdomElement* e = doc->createElementNS(u"urn:x", u"p:local");
  EXPECT_EQ(e->prefix(), u"p");
  EXPECT_EQ(e->localName(), u"local");
  EXPECT_EQ(e->tagName(), u"p:local");
  EXPECT_EQ(doc->createElementNS(u"", u"plain")->prefix(), u"");
  // No xmlns rule applies to element names.
  EXPECT_EQ(doc->createElementNS(u"urn:x", u"xmlns:e")->prefix(), u"xmlns");
  EXPECT_THROW(doc->createElementNS(u"", u"p:e"), ENamespace_Err);
  EXPECT_THROW(doc->createElementNS(u"urn:x", u"xml:e"), ENamespace_Err);
  EXPECT_THROW(doc->createElementNS(u"urn:x", u"a:b:c"), ENamespace_Err);
  EXPECT_THROW(doc->createElementNS(u"urn:x", u"9"), EInvalid_Character_Err);
  EXPECT_THROW(doc->createElement(u"a b"), EInvalid_Character_Err);
  // Equal names in both families and in two namespaces stay apart.
  EXPECT_EQ(doc->createElementNS(u"urn:x", u"p:x")->localName(), u"x");
  EXPECT_EQ(doc->createElement(u"p:x")->localName(), u"");
  EXPECT_EQ(doc->createElementNS(u"urn:y", u"p:x")->namespaceURI(), u"urn:y");
  EXPECT_EQ(doc->createElementNS(u"urn:x", u"p:x")->namespaceURI(), u"urn:x");
}

TEST_F(AttrTest, SetPrefixChecksAndRenames) {
  TdomElement* e = doc->createElementNS(u"urn:x", u"p:e");
  e->setPrefix(u"q");
  EXPECT_EQ(e->nodeName(), u"q:e");
  EXPECT_THROW(e->setPrefix(u""), EInvalid_Character_Err);
  EXPECT_THROW(e->setPrefix(u"a:b"), ENamespace_Err);
  EXPECT_THROW(e->setPrefix(u"xml"), ENamespace_Err);
  EXPECT_THROW(root->setPrefix(u"p"), ENamespace_Err);
  TdomAttr* decl = doc->createAttributeNS(kXmlns, u"xmlns");
  EXPECT_THROW(decl->setPrefix(u"p"), ENamespace_Err);
  TdomAttr* a = doc->createAttributeNS(u"urn:x", u"p:a");
  EXPECT_THROW(a->setPrefix(u"xmlns"), ENamespace_Err);
  a->setPrefix(u"r");
  EXPECT_EQ(a->nodeName(), u"r:a");
  EXPECT_EQ(a->attrKind(), 2);
}

TEST_F(AttrTest, SetAttributeNSUpdatesExistingAttributes) {
  TdomElement* e = doc->createElementNS(u"urn:x", u"e");
  root->appendChild(e);
  EXPECT_NE(e->setAttributeNS(u"", u"href", u"a.xml"), nullptr);
  // Updating an attribute without prefix works like creating it.
  EXPECT_EQ(e->setAttributeNS(u"", u"href", u"b.xml"), nullptr);
  EXPECT_EQ(e->getAttributeNS(u"", u"href"), u"b.xml");
  e->setAttributeNS(u"urn:l", u"l:t", u"1");
  EXPECT_EQ(e->setAttributeNS(u"urn:l", u"m:t", u"2"), nullptr);
  TdomAttr* t = e->getAttributeNodeNS(u"urn:l", u"t");
  EXPECT_EQ(t->nodeName(), u"m:t");
  EXPECT_EQ(e->setAttributeNS(u"urn:l", u"t", u"3"), nullptr);
  EXPECT_EQ(t->nodeName(), u"t");
  EXPECT_EQ(t->prefix(), u"");
  EXPECT_EQ(e->getAttributeNS(u"urn:l", u"t"), u"3");
  EXPECT_TRUE(e->hasAttributeNS(u"urn:l", u"t"));
  EXPECT_EQ(e->removeAttributeNS(u"urn:l", u"t"), t);
  EXPECT_THROW(e->removeAttributeNS(u"urn:l", u"t"), ENot_Found_Err);
  EXPECT_EQ(e->attributes()->length(), 1);
}

TEST_F(AttrTest, NamedNodeMapReplacesByName) {
  TdomNamedNodeMap* map = root->attributes();
  TdomAttr* a1 = doc->createAttribute(u"a");
  TdomAttr* a2 = doc->createAttribute(u"a");
  EXPECT_EQ(map->setNamedItem(a1), nullptr);
  EXPECT_EQ(a1->ownerElement(), root);
  EXPECT_EQ(map->setNamedItem(a2), a1);
  EXPECT_EQ(a1->ownerElement(), nullptr);
  EXPECT_EQ(map->getNamedItem(u"a"), a2);
  EXPECT_EQ(map->positionOf(a2), 0);
  EXPECT_EQ(map->item(1), nullptr);
  EXPECT_EQ(map->removeNamedItem(u"a"), a2);
  EXPECT_EQ(a2->ownerElement(), nullptr);
  EXPECT_EQ(map->length(), 0);
  map->setNamespaceAware(true);
  TdomAttr* n = doc->createAttributeNS(u"urn:x", u"p:n");
  map->setNamedItemNS(n);
  EXPECT_EQ(map->getNamedItemNS(u"urn:x", u"n"), n);
  EXPECT_EQ(map->removeNamedItemNS(u"urn:x", u"n"), n);
}

// A map keeps its first items in itself and moves them to the heap as it
// grows; order and lookups must not notice where the items are.
TEST_F(AttrTest, NamedNodeMapKeepsOrderWhileGrowingAndShrinking) {
  const std::u16string names[] = {u"a", u"b", u"c", u"d", u"e"};
  TdomNamedNodeMap* map = root->attributes();
  auto expectOrder = [&](std::initializer_list<std::u16string_view> order) {
    ASSERT_EQ(map->length(), static_cast<int>(order.size()));
    int i = 0;
    for (std::u16string_view name : order) {
      EXPECT_EQ(map->item(i)->nodeName(), name) << i;
      EXPECT_EQ(map->items()[static_cast<size_t>(i)], map->item(i));
      EXPECT_EQ(map->getNamedItem(name), map->item(i)) << i;
      ++i;
    }
  };
  for (const std::u16string& name : names) root->setAttribute(name, name);
  expectOrder({u"a", u"b", u"c", u"d", u"e"});
  root->removeAttribute(u"a");
  root->removeAttribute(u"e");
  expectOrder({u"b", u"c", u"d"});
  root->removeAttribute(u"c");
  root->removeAttribute(u"b");
  expectOrder({u"d"});
  root->setAttribute(u"a", u"again");
  root->setAttribute(u"f", u"f");
  root->setAttribute(u"g", u"g");
  expectOrder({u"d", u"a", u"f", u"g"});
  EXPECT_EQ(root->getAttribute(u"a"), u"again");
  // An element whose map went to the heap frees it with itself.
  TdomElement* e = doc->createElement(u"e");
  for (const std::u16string& name : names) e->setAttribute(name, name);
  TdomNode* n = e;
  doc->freeTreeNode(n);
  EXPECT_EQ(n, nullptr);
}

// The builder's elements with attributes come with their map; nothing may
// tell them from elements whose map was made on first use.
TEST_F(AttrTest, ElementMadeWithItsMapAnswersLikeAnyElement) {
  TdomElement* made[] = {doc->createElement(u"e"), doc->createElementWithAttributes(u"e")};
  for (TdomElement* e : made) {
    SCOPED_TRACE(e == made[0] ? "map on first use" : "map with the element");
    root->appendChild(e);
    EXPECT_FALSE(e->hasAttributes());
    EXPECT_THROW(e->getAttributeNS(u"", u"a"), ENamespace_Err);
    for (auto name : {u"a", u"b", u"c"}) e->setAttribute(name, name);
    e->removeAttribute(u"b");
    EXPECT_EQ(xmlOf(e), "<e a=\"a\" c=\"c\"/>");
    TdomNode* copy = e->cloneNode(true);
    EXPECT_EQ(xmlOf(copy), xmlOf(e));
    doc->freeTreeNode(copy);
    e->setReadOnly(true);
    EXPECT_THROW(e->attributes()->removeNamedItem(u"a"), ENo_Modification_Allowed_Err);
    e->setReadOnly(false);
    doc->makeNamespaceAware(*e, u"");
    EXPECT_TRUE(e->attributes()->namespaceAware());
    EXPECT_THROW(e->getAttribute(u"a"), ENamespace_Err);
  }
  EXPECT_THROW(doc->createElementWithAttributes(u"1e"), EInvalid_Character_Err);
}

// A converter that looks a record up once hands it to every node of that
// name; a record made for another name only lends its namespace URI.
TEST_F(AttrTest, NamespaceAwareRecordServesEveryNodeOfItsName) {
  TdomElement* first = doc->createElementWithAttributes(u"p:e");
  TdomElement* second = doc->createElement(u"p:e");
  TdomElement* byText = doc->createElement(u"p:e");
  TdomAttr* attr = first->setAttribute(u"p:a", u"1");
  const TdomQualifiedName* record = doc->namespaceAwareName(first->qualifiedNameRecord(), u"urn:x");
  doc->makeNamespaceAware(*first, record);
  doc->makeNamespaceAware(*second, record);
  doc->makeNamespaceAware(*byText, std::u16string(u"urn:x"));
  for (TdomElement* e : {first, second, byText}) {
    EXPECT_TRUE(e->isNamespaceNode());
    EXPECT_EQ(e->qualifiedNameRecord(), record);
    EXPECT_EQ(e->namespaceURI(), u"urn:x");
    EXPECT_EQ(e->prefix(), u"p");
    EXPECT_EQ(e->localName(), u"e");
  }
  EXPECT_TRUE(first->attributes()->namespaceAware());
  // The element's record taken for the attribute: its URI, the attribute's name.
  doc->makeNamespaceAware(*attr, record);
  EXPECT_EQ(attr->nodeName(), u"p:a");
  EXPECT_EQ(attr->namespaceURI(), u"urn:x");
  EXPECT_EQ(attr->localName(), u"a");
  EXPECT_EQ(first->getAttributeNodeNS(u"urn:x", u"a"), attr);
  EXPECT_THROW(doc->makeNamespaceAware(*doc->createTextNode(u"t"), record), ENot_Supported_Err);
  EXPECT_THROW(doc->makeNamespaceAware(*second, nullptr), ENot_Supported_Err);
}

TEST_F(AttrTest, AttributesHaveNoTreePosition) {
  TdomAttr* a = root->setAttribute(u"a", u"1");
  EXPECT_EQ(a->parentNode(), nullptr);
  EXPECT_EQ(a->nextSibling(), nullptr);
  EXPECT_FALSE(a->hasChildNodes());
  EXPECT_EQ(a->textContent(), u"1");
  EXPECT_THROW(doc->freeTreeNode(a), EInuse_Err);
  root->removeAttributeNode(a);
  doc->freeTreeNode(a);
  EXPECT_EQ(a, nullptr);
  // Nor next to its owner's siblings, whatever the owner's place.
  TdomElement* owner = doc->createElementWithAttributes(u"owner");
  root->appendChild(doc->createElement(u"before"));
  root->appendChild(owner);
  root->appendChild(doc->createElement(u"after"));
  TdomAttr* b = owner->setAttribute(u"b", u"2");
  EXPECT_EQ(b->ownerElement(), owner);
  EXPECT_EQ(b->previousSibling(), nullptr);
  EXPECT_EQ(b->nextSibling(), nullptr);
  EXPECT_EQ(b->parentNode(), nullptr);
  EXPECT_EQ(b->lastChild(), nullptr);
  EXPECT_EQ(owner->previousSibling()->nodeName(), u"before");
  EXPECT_EQ(owner->nextSibling()->nodeName(), u"after");
  owner->removeAttributeNode(b);
  EXPECT_EQ(b->ownerElement(), nullptr);
  EXPECT_EQ(b->previousSibling(), nullptr);
}

}  // namespace
