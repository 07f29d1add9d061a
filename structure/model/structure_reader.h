#pragma once
// Writes a structure model as the events of a whole structure document into
// a handler chain (normally a document builder, whose document the
// serializer then writes out).

#include <memory>
#include <vector>

#include "xml/core/name_value_list.h"
#include "xml/io/parser/dom_reader.h"

class TdomElement;
class TVekStructureItem;
class TVekStructureModel;
struct TVekShape;

class TVekStructureReader : public TXmlStandardDomReader {
 public:
  // True when every handler call succeeded; false also for a model without
  // items, which has no valid document.
  bool ReadStructureTree(TVekStructureModel* tree);
  // The events of node and of all its following siblings, with their
  // sub-items. A loop, not a recursion over the depth of the tree.
  virtual bool ReadItemNodes(TVekStructureModel* tree, TVekStructureItem* node);

 private:
  // Writes a copy of the model in the form the written document type gives
  // it (see the .cpp); element may be none. joinedText, when given, is the
  // text of a Text-shaped element.
  bool SendShaped(const TdomElement* element, const TVekShape& shape, std::size_t depth = 0,
                  const std::u16string* joinedText = nullptr);

  std::vector<std::unique_ptr<TdomNameValueList>> FLists;
};
