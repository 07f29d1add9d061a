#pragma once
// Test helpers: a node written as compact XML text (attributes as stored,
// text unescaped), so DOM state can be compared with a literal.

#include <string>

#include "unicode/codecs.h"
#include "xml/dom/attr.h"
#include "xml/dom/internal/document_type.h"
#include "xml/dom/named_node_map.h"
#include "xml/dom/node.h"

inline std::string u8(const std::u16string& s) { return WideToUTF8(s); }

inline std::string xmlOf(const TdomNode* node) {
  std::u16string out;
  auto open = [&out](const TdomNode* n) {
    switch (n->nodeType()) {
      case ELEMENT_NODE: {
        out += u"<" + n->nodeName();
        if (n->hasAttributes())
          for (const TdomNode* a : n->attributes()->items())
            out += u" " + a->nodeName() + u"=\"" + a->nodeValue() + u"\"";
        out += n->hasChildNodes() ? u">" : u"/>";
        break;
      }
      case TEXT_NODE:
        out += n->nodeValue();
        break;
      case CDATA_SECTION_NODE:
        out += u"<![CDATA[" + n->nodeValue() + u"]]>";
        break;
      case COMMENT_NODE:
        out += u"<!--" + n->nodeValue() + u"-->";
        break;
      case PROCESSING_INSTRUCTION_NODE:
        out += u"<?" + n->nodeName() + u" " + n->nodeValue() + u"?>";
        break;
      case ENTITY_REFERENCE_NODE:
        out += u"&" + n->nodeName() + u";";
        break;
      case DOCTYPE_DECLARATION_NODE:
        out += u"<!DOCTYPE " + n->nodeName() + u">";
        break;
      case ATTRIBUTE_NODE:
        out += n->nodeName() + u"=\"" + n->nodeValue() + u"\"";
        break;
      default:
        break;
    }
  };
  auto close = [&out](const TdomNode* n) {
    if (n->nodeType() == ELEMENT_NODE && n->hasChildNodes()) out += u"</" + n->nodeName() + u">";
  };
  // Entity references are written as references; their content is not.
  auto enters = [](const TdomNode* n) { return n->nodeType() != ENTITY_REFERENCE_NODE; };
  const TdomNode* n = node;
  open(n);
  if (!enters(n) || !n->firstChild()) {
    close(n);
    return u8(out);
  }
  n = n->firstChild();
  for (;;) {
    open(n);
    if (enters(n) && n->firstChild()) {
      n = n->firstChild();
      continue;
    }
    close(n);
    while (n != node && !n->nextSibling()) {
      n = n->parentNode();
      close(n);
    }
    if (n == node) break;
    n = n->nextSibling();
  }
  return u8(out);
}
