#include "structure/model/structure_vocabulary.h"

#include "xml/dom/document.h"
#include "xml/dom/element.h"

// Authors may repeat: the info editor keeps a list of them, and a document
// that names two must open again.
const std::u16string_view VEK_STRUCTURE_DOCTYPE =
    u"\n"
    u"<!ELEMENT vek:structureTable (vek:head, vek:body)>\n"
    u"<!ELEMENT vek:head (vek:fileDesc)>\n"
    u"<!ELEMENT vek:fileDesc (vek:titleStmt, vek:publicationStmt, vek:sourceDesc, vek:notesStmt, "
    u"vek:renderingStmt)>\n"
    u"<!ELEMENT vek:titleStmt (vek:title*, vek:author?)>\n"
    u"<!ELEMENT vek:publicationStmt (vek:availability)>\n"
    u"<!ELEMENT vek:sourceDesc (vek:p)*>\n"
    u"<!ELEMENT vek:notesStmt (vek:note)*>\n"
    u"<!ELEMENT vek:renderingStmt (vek:displayPriority)>\n"
    u"<!ELEMENT vek:title (#PCDATA)>\n"
    u"<!ELEMENT vek:author (#PCDATA)>\n"
    u"<!ELEMENT vek:availability (vek:p)*>\n"
    u"<!ELEMENT vek:p (#PCDATA)>\n"
    u"<!ELEMENT vek:note (#PCDATA)>\n"
    u"<!ELEMENT vek:displayPriority (vek:displayRole)*>\n"
    u"<!ELEMENT vek:displayRole EMPTY>\n"
    u"<!ELEMENT vek:body (vek:list)*>\n"
    u"<!ELEMENT vek:list (vek:item)*>\n"
    u"<!ELEMENT vek:item (vek:caption, vek:comment, vek:resourceMap?, vek:list?)>\n"
    u"<!ELEMENT vek:caption (#PCDATA)>\n"
    u"<!ELEMENT vek:comment (vek:p)*>\n"
    u"<!ELEMENT vek:resourceMap (vek:resource)*>\n"
    u"<!ELEMENT vek:resource EMPTY>\n"
    u"<!ATTLIST vek:structureTable\n"
    u"  vek:version CDATA #FIXED \"1.0.0\"\n"
    u"  xmlns:vek CDATA #FIXED \"http://www.vek-workbench.org/vek/test-001\"\n"
    u"  xmlns:xlink CDATA #FIXED \"http://www.w3.org/1999/xlink\"\n"
    u"  xml:base CDATA #IMPLIED>\n"
    u"<!ATTLIST vek:title\n"
    u"  xml:lang CDATA #IMPLIED\n"
    u"  vek:type CDATA #IMPLIED>\n"
    u"<!ATTLIST vek:availability\n"
    u"  vek:status CDATA #IMPLIED>\n"
    u"<!ATTLIST vek:p\n"
    u"  xml:lang CDATA #IMPLIED>\n"
    u"<!ATTLIST vek:note\n"
    u"  xml:lang CDATA #IMPLIED\n"
    u"  vek:type CDATA #IMPLIED>\n"
    u"<!ATTLIST vek:displayRole\n"
    u"  vek:uid CDATA #REQUIRED>\n"
    u"<!ATTLIST vek:list\n"
    u"  vek:type (seq) #FIXED \"seq\">\n"
    u"<!ATTLIST vek:resource\n"
    u"  xlink:href CDATA #REQUIRED>\n";

TdomElement* vekChild(const TdomNode* node, std::u16string_view localName) {
  return node ? node->firstElementChildNS(VEK_NAMESPACE, localName) : nullptr;
}

TdomElement* vekNextSibling(const TdomNode* node, std::u16string_view localName) {
  return node ? node->nextElementSiblingNS(VEK_NAMESPACE, localName) : nullptr;
}

std::u16string vekAttribute(const TdomElement* element, std::u16string_view localName) {
  if (!element || !element->hasAttributes()) return std::u16string();
  return element->getAttributeNS(VEK_NAMESPACE, localName);
}

TdomElement* vekFindFileDesc(const TdomDocument* document) {
  return vekChild(vekChild(vekChild(document, u"structureTable"), u"head"), u"fileDesc");
}

std::u16string vekLabelTitle(const TdomElement* fileDesc) {
  TdomElement* titleStmt = vekChild(fileDesc, u"titleStmt");
  for (TdomElement* title = vekChild(titleStmt, u"title"); title;
       title = vekNextSibling(title, u"title")) {
    if (vekAttribute(title, u"type") == u"label") return title->textContent();
  }
  return std::u16string();
}
