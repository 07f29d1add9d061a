#include "structure/views/item_citation.h"

#include <QString>
#include <vector>

#include "structure/model/structure_item.h"

std::u16string VekItemUrn(const TVekStructureItem& item) {
  const std::vector<std::u16string> urns = item.Urns();
  return urns.empty() ? std::u16string() : urns.front();
}

std::u16string VekItemCitation(const TVekStructureItem& item) {
  const std::u16string urn = VekItemUrn(item);
  QString text = QString::fromStdU16String(item.Caption()).simplified();
  if (!urn.empty()) text += " (" + QString::fromStdU16String(urn) + ")";
  return text.toStdU16String();
}
