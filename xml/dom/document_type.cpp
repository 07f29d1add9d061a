#include "xml/dom/internal/document_type.h"

#include "xml/dom/document.h"
#include "xml/dom/named_node_map.h"
#include "xml/dom/node_list.h"

TdomDocumentTypeDecl::TdomDocumentTypeDecl(TdomDocument* ownerDocument, std::u16string name,
                                           std::u16string publicId, std::u16string systemId,
                                           std::u16string internalSubset)
    : TdomNode(ownerDocument, DOCTYPE_DECLARATION_NODE),
      FName(std::move(name)),
      FPublicId(std::move(publicId)),
      FSystemId(std::move(systemId)),
      FInternalSubset(std::move(internalSubset)) {}

TdomDocumentType::TdomDocumentType(TDomImplementation* domImplementation, std::u16string name,
                                   std::u16string publicId, std::u16string systemId)
    : TdomNode(nullptr, DOCUMENT_TYPE_NODE),
      FName(std::move(name)),
      FPublicId(std::move(publicId)),
      FSystemId(std::move(systemId)),
      FDomImplementation(domImplementation),
      FEntities(std::make_unique<TdomNamedNodeMapWithOwner>(this, ENTITY_NODE, false)),
      FNotations(std::make_unique<TdomNamedNodeMapWithOwner>(this, NOTATION_NODE, false)) {}

TdomDocumentType::~TdomDocumentType() = default;

TdomEntity::TdomEntity(TdomDocument* ownerDocument, std::u16string name, std::u16string publicId,
                       std::u16string systemId, std::u16string notationName)
    : TdomParentNode(ownerDocument, ENTITY_NODE),
      FName(std::move(name)),
      FPublicId(std::move(publicId)),
      FSystemId(std::move(systemId)),
      FNotationName(std::move(notationName)) {}

void TdomEntity::checkInternal() const {
  if (!FPublicId.empty() || !FSystemId.empty()) throw ENo_Modification_Allowed_Err();
}

TdomNode* TdomEntity::appendChild(TdomNode* newChild) {
  checkInternal();
  return TdomNode::appendChild(newChild);
}

TdomNode* TdomEntity::insertBefore(TdomNode* newChild, TdomNode* refChild) {
  checkInternal();
  return TdomNode::insertBefore(newChild, refChild);
}

TdomNode* TdomEntity::replaceChild(TdomNode* newChild, TdomNode* oldChild) {
  checkInternal();
  return TdomNode::replaceChild(newChild, oldChild);
}

TdomNotation::TdomNotation(TdomDocument* ownerDocument, std::u16string name,
                           std::u16string publicId, std::u16string systemId)
    : TdomNode(ownerDocument, NOTATION_NODE),
      FName(std::move(name)),
      FPublicId(std::move(publicId)),
      FSystemId(std::move(systemId)) {}

TdomEntityReference::TdomEntityReference(TdomDocument* ownerDocument, std::u16string name)
    : TdomParentNode(ownerDocument, ENTITY_REFERENCE_NODE), FName(std::move(name)) {
  FReadOnly = true;
}

TdomDocumentFragment::TdomDocumentFragment(TdomDocument* ownerDocument)
    : TdomParentNode(ownerDocument, DOCUMENT_FRAGMENT_NODE) {}

const std::u16string& TdomDocumentFragment::nodeName() const {
  static const std::u16string name = u"#document-fragment";
  return name;
}
