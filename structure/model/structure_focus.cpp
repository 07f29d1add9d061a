#include "structure/model/structure_focus.h"

#include "structure/model/structure_model.h"
#include "structure/model/structure_vocabulary.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/parser/dom_to_xml_parser.h"

std::vector<std::u16string> VekResourceUrns(const TdomElement* item) {
  std::vector<std::u16string> urns;
  TdomElement* map = vekChild(item, u"resourceMap");
  for (TdomElement* r = vekChild(map, u"resource"); r; r = vekNextSibling(r, u"resource")) {
    if (r->hasAttributeNS(XLINK_NAMESPACE, u"href"))
      urns.push_back(r->getAttributeNS(XLINK_NAMESPACE, u"href"));
  }
  return urns;
}

std::u16string VekNoteHtml(const TdomElement* item) {
  std::u16string html;
  TdomElement* comment = vekChild(item, u"comment");
  if (!comment) return html;
  TDomImplementation impl;
  TDomToXmlParser serializer;
  serializer.SetDOMImpl(&impl);
  serializer.SetUseByteOrderMark(false);
  for (TdomNode* p = comment->firstChild(); p; p = p->nextSibling()) {
    // The prefix counts here: only paragraphs written as vek:p.
    if (p->nodeType() != ELEMENT_NODE || p->nodeName() != u"vek:p") continue;
    html += u"<p>";
    for (TdomNode* child = p->firstChild(); child; child = child->nextSibling()) {
      std::u16string text;
      if (!serializer.DomToWideString(child, text)) continue;
      if (!text.empty() && text.front() == u'\xFEFF') text.erase(0, 1);
      html += text;
    }
    html += u"</p>";
  }
  return html;
}

TVekStructureFocus VekStructureFocus(TVekStructureModel* model) {
  TVekStructureFocus focus;
  if (!model) return focus;
  focus.HasDocument = true;
  const TVekDisplayPriorityList& list = model->DisplayPriorityList();
  for (int i = 0; i < list.Count(); ++i) focus.DisplayPriority.push_back(list.Get(i));
  const TdomElement* item = model->FocusedElement();
  focus.ResourceUrns = VekResourceUrns(item);
  focus.NoteHtml = VekNoteHtml(item);
  return focus;
}
