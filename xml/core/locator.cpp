#include "xml/core/locator.h"

TdomLocator::TdomLocator(std::int32_t startLine, std::int32_t startColumn, std::int32_t endLine,
                         std::int32_t endColumn, std::int64_t byteNumber, TdomNode* relatedNode,
                         std::u16string uri)
    : FStartLine(startLine),
      FStartColumn(startColumn),
      FEndLine(endLine),
      FEndColumn(endColumn),
      FByteNumber(byteNumber),
      FRelatedNode(relatedNode),
      FUri(std::move(uri)) {}
