#pragma once
// The structure document vocabulary: its namespace, the document type every
// written document carries, and small lookups shared by the model, the
// views and the command-line tool.

#include <string>
#include <string_view>

#include "xml/core/namespaces.h"

class TdomDocument;
class TdomElement;
class TdomNode;

// The internal subset written into every saved structure document.
extern const std::u16string_view VEK_STRUCTURE_DOCTYPE;

// The first child element of node with this local name in the vocabulary
// namespace, or none (also for a null node).
TdomElement* vekChild(const TdomNode* node, std::u16string_view localName);
// The following sibling element of node with this local name in the
// vocabulary namespace, or none.
TdomElement* vekNextSibling(const TdomNode* node, std::u16string_view localName);
// The vocabulary-namespace attribute localName of element, or empty.
std::u16string vekAttribute(const TdomElement* element, std::u16string_view localName);

// structureTable / head / fileDesc of a namespace-aware document, or none.
TdomElement* vekFindFileDesc(const TdomDocument* document);
// The text of the first title of type "label" in the file description's
// first title statement; empty when there is none. Names a document's tab.
std::u16string vekLabelTitle(const TdomElement* fileDesc);
