#include "structure/model/structure_reader.h"

#include <memory>
#include <vector>

#include "structure/model/structure_model.h"
#include "structure/model/structure_vocabulary.h"
#include "xml/core/name_value_list.h"
#include "xml/dom/attr.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"

// The parts of a structure document the model writes from its copies (the
// item parts and the file description), each as the document type declares
// it. A copy is written in that shape whatever it holds: vocabulary names
// with the prefix "vek", only the declared attributes, children in the
// declared order and number (an empty one where one is required), and the
// text of an element declared with text only. So every written document is
// valid against the document type it carries, also when the document it
// was read from had a document type of its own.
struct TVekShape;

struct TVekAttributeRule {
  std::u16string_view NamespaceURI;
  std::u16string_view LocalName;
  std::u16string QualifiedName;
  bool Required;
};

struct TVekChildRule {
  const TVekShape* Shape;
  bool Many;
  bool Required;
};

struct TVekShape {
  enum TContent { Text, Elements, Empty };
  std::u16string_view LocalName;
  std::u16string QualifiedName;
  TContent Content;
  std::vector<TVekAttributeRule> Attributes;
  std::vector<TVekChildRule> Children;
};

namespace {

TVekShape Shape(std::u16string_view name, TVekShape::TContent content,
                std::vector<TVekAttributeRule> attributes = {},
                std::vector<TVekChildRule> children = {}) {
  return TVekShape{name, u"vek:" + std::u16string(name), content, std::move(attributes),
                   std::move(children)};
}

const TVekAttributeRule kLang{XML_NAMESPACE, u"lang", u"xml:lang", false};
const TVekAttributeRule kType{VEK_NAMESPACE, u"type", u"vek:type", false};

const TVekShape kP = Shape(u"p", TVekShape::Text, {kLang});
const TVekShape kCaption = Shape(u"caption", TVekShape::Text);
const TVekShape kComment = Shape(u"comment", TVekShape::Elements, {}, {{&kP, true, false}});
const TVekShape kResource =
    Shape(u"resource", TVekShape::Empty, {{XLINK_NAMESPACE, u"href", u"xlink:href", true}});
const TVekShape kResourceMap =
    Shape(u"resourceMap", TVekShape::Elements, {}, {{&kResource, true, false}});

const TVekShape kTitle = Shape(u"title", TVekShape::Text, {kLang, kType});
const TVekShape kAuthor = Shape(u"author", TVekShape::Text);
const TVekShape kTitleStmt = Shape(u"titleStmt", TVekShape::Elements, {},
                                   {{&kTitle, true, false}, {&kAuthor, false, false}});
const TVekShape kAvailability =
    Shape(u"availability", TVekShape::Elements, {{VEK_NAMESPACE, u"status", u"vek:status", false}},
          {{&kP, true, false}});
const TVekShape kPublicationStmt =
    Shape(u"publicationStmt", TVekShape::Elements, {}, {{&kAvailability, false, true}});
const TVekShape kSourceDesc = Shape(u"sourceDesc", TVekShape::Elements, {}, {{&kP, true, false}});
const TVekShape kNote = Shape(u"note", TVekShape::Text, {kLang, kType});
const TVekShape kNotesStmt = Shape(u"notesStmt", TVekShape::Elements, {}, {{&kNote, true, false}});
const TVekShape kDisplayRole =
    Shape(u"displayRole", TVekShape::Empty, {{VEK_NAMESPACE, u"uid", u"vek:uid", true}});
const TVekShape kDisplayPriority =
    Shape(u"displayPriority", TVekShape::Elements, {}, {{&kDisplayRole, true, false}});
const TVekShape kRenderingStmt =
    Shape(u"renderingStmt", TVekShape::Elements, {}, {{&kDisplayPriority, false, true}});
const TVekShape kFileDesc = Shape(u"fileDesc", TVekShape::Elements, {},
                                  {{&kTitleStmt, false, true},
                                   {&kPublicationStmt, false, true},
                                   {&kSourceDesc, false, true},
                                   {&kNotesStmt, false, true},
                                   {&kRenderingStmt, false, true}});

const TVekShape* const kItemParts[] = {&kCaption, &kComment, &kResourceMap};

const std::u16string kItem = u"vek:item";
const std::u16string kList = u"vek:list";

TdomAttr* AttributeOf(const TdomElement* element, const TVekAttributeRule& rule) {
  if (!element || !element->hasAttributes()) return nullptr;
  return element->getAttributeNodeNS(rule.NamespaceURI, rule.LocalName);
}

// False for an element that lacks a required attribute: it is left out.
bool Admissible(const TdomElement* element, const TVekShape& shape) {
  for (const TVekAttributeRule& rule : shape.Attributes) {
    if (rule.Required && !AttributeOf(element, rule)) return false;
  }
  return true;
}

}  // namespace

// Writes element (none: an empty one) in shape. The nesting of the shapes
// is fixed and shallow, so this recursion is bounded by the document type,
// not by the document.
bool TVekStructureReader::SendShaped(const TdomElement* element, const TVekShape& shape,
                                     std::size_t depth, const std::u16string* joinedText) {
  // One attribute list per nesting level, emptied and refilled, so writing
  // an element allocates nothing for its attributes.
  if (FLists.size() <= depth) FLists.push_back(std::make_unique<TdomNameValueList>());
  TdomNameValueList& attributes = *FLists[depth];
  attributes.Empty();
  for (const TVekAttributeRule& rule : shape.Attributes) {
    if (TdomAttr* attr = AttributeOf(element, rule)) {
      attributes.Add(rule.QualifiedName, attr->nodeValue());
    }
  }
  switch (shape.Content) {
    case TVekShape::Empty:
      return SendEmptyElement(nullptr, shape.QualifiedName, &attributes);
    case TVekShape::Text: {
      if (!SendStartElement(nullptr, shape.QualifiedName, &attributes)) return false;
      if (joinedText) {
        if (!joinedText->empty() && !SendPCDATA(nullptr, *joinedText)) return false;
      } else if (const TdomNode* only = element ? element->firstChild() : nullptr;
                 only && !only->nextSibling() && only->nodeType() == TEXT_NODE) {
        if (!only->nodeValue().empty() && !SendPCDATA(nullptr, only->nodeValue())) return false;
      } else if (element) {
        const std::u16string text = element->textContent();
        if (!text.empty() && !SendPCDATA(nullptr, text)) return false;
      }
      return SendEndElement(nullptr, shape.QualifiedName);
    }
    case TVekShape::Elements:
      break;
  }
  if (!SendStartElement(nullptr, shape.QualifiedName, &attributes)) return false;
  for (const TVekChildRule& rule : shape.Children) {
    // A document of another type may repeat an element the written type
    // allows once (several authors): one element carries all their texts,
    // so that nothing is lost and the file stays valid.
    if (!rule.Many && rule.Shape->Content == TVekShape::Text) {
      const TdomElement* first = nullptr;
      std::u16string joined;
      int count = 0;
      for (TdomElement* child = vekChild(element, rule.Shape->LocalName); child;
           child = vekNextSibling(child, rule.Shape->LocalName)) {
        if (!Admissible(child, *rule.Shape)) continue;
        if (count++ == 0) {
          first = child;
        } else {
          joined += u"; ";
        }
        joined += child->textContent();
      }
      if (count > 1) {
        if (!SendShaped(first, *rule.Shape, depth + 1, &joined)) return false;
        continue;
      }
    }
    bool sent = false;
    for (TdomElement* child = vekChild(element, rule.Shape->LocalName); child;
         child = vekNextSibling(child, rule.Shape->LocalName)) {
      if (!Admissible(child, *rule.Shape)) continue;
      if (!SendShaped(child, *rule.Shape, depth + 1)) return false;
      sent = true;
      if (!rule.Many) break;
    }
    if (!sent && rule.Required && !SendShaped(nullptr, *rule.Shape, depth + 1)) return false;
  }
  return SendEndElement(nullptr, shape.QualifiedName);
}

bool TVekStructureReader::ReadStructureTree(TVekStructureModel* tree) {
  // A document without items has no valid body; nothing is written.
  if (!tree || !tree->FirstItem()) return false;
  const std::u16string vekNs(VEK_NAMESPACE);
  const std::u16string xlinkNs(XLINK_NAMESPACE);
  TdomNameValueList attributes;
  if (!SendStartDocument(nullptr, u"1.0", u"", STANDALONE_UNSPECIFIED)) return false;
  if (!SendDoctype(nullptr, u"vek:structureTable", u"", u"",
                   std::u16string(VEK_STRUCTURE_DOCTYPE))) {
    return false;
  }
  if (!SendStartPrefixMapping(nullptr, u"vek", vekNs)) return false;
  if (!SendStartPrefixMapping(nullptr, u"xlink", xlinkNs)) return false;
  attributes.Add(u"xmlns:vek", vekNs);
  attributes.Add(u"xmlns:xlink", xlinkNs);
  if (!SendStartElement(nullptr, u"vek:structureTable", &attributes)) return false;
  attributes.Empty();
  if (!SendStartElement(nullptr, u"vek:head", &attributes)) return false;
  // An absent file description is written as its five statements, empty:
  // the document type asks for them, and so the file opens again.
  if (!SendShaped(tree->FileDesc(), kFileDesc)) return false;
  if (!SendEndElement(nullptr, u"vek:head")) return false;
  if (!SendStartElement(nullptr, u"vek:body", &attributes)) return false;
  attributes.Add(u"vek:type", u"seq");
  if (!SendStartElement(nullptr, kList, &attributes)) return false;
  if (!ReadItemNodes(tree, tree->FirstItem())) return false;
  if (!SendEndElement(nullptr, kList)) return false;
  if (!SendEndElement(nullptr, u"vek:body")) return false;
  if (!SendEndElement(nullptr, u"vek:structureTable")) return false;
  if (!SendEndPrefixMapping(nullptr, u"xlink")) return false;
  if (!SendEndPrefixMapping(nullptr, u"vek")) return false;
  return SendEndDocument(nullptr);
}

bool TVekStructureReader::ReadItemNodes(TVekStructureModel*, TVekStructureItem* node) {
  if (!node || !node->Element()) return false;
  TdomNameValueList none;
  TdomNameValueList seq;
  seq.Add(u"vek:type", u"seq");
  TVekStructureItem* const stop = node->ParentOrRoot();
  TVekStructureItem* item = node;
  while (true) {
    TdomElement* element = item->Element();
    if (!element) return false;
    if (!SendStartElement(nullptr, kItem, &none)) return false;
    for (const TVekShape* part : kItemParts) {
      if (!SendShaped(vekChild(element, part->LocalName), *part)) return false;
    }
    if (TVekStructureItem* first = item->FirstChild()) {
      if (!SendStartElement(nullptr, kList, &seq)) return false;
      item = first;
      continue;
    }
    // Close item, then every ancestor whose sub-items are done.
    if (!SendEndElement(nullptr, kItem)) return false;
    while (true) {
      if (TVekStructureItem* next = item->NextSibling()) {
        item = next;
        break;
      }
      item = item->ParentOrRoot();
      if (item == stop || !item) return true;
      if (!SendEndElement(nullptr, kList)) return false;
      if (!SendEndElement(nullptr, kItem)) return false;
    }
  }
}
