#pragma once
// What the tree and the Edit menu copy of an item for use elsewhere: its
// first URN, or its caption with that URN as a reference reads in a text.

#include <string>

class TVekStructureItem;

// The item's first URN, empty when it has none.
std::u16string VekItemUrn(const TVekStructureItem& item);
// "CAPTION (URN)", the caption on one line; the caption alone without a URN.
std::u16string VekItemCitation(const TVekStructureItem& item);
