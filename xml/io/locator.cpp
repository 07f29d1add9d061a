#include "xml/io/locator.h"

#include "xml/io/input_source.h"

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

TdomInputSourceLocator::TdomInputSourceLocator(TXmlInputSource* source, std::int32_t tabWidth)
    : TdomLocator(1, 0, 1, 0, -1, nullptr, source ? source->SystemId() : std::u16string()),
      FInputSource(source),
      FTabWidth(tabWidth) {}

std::int64_t TdomInputSourceLocator::ByteNumber() const {
  return FInputSource ? FInputSource->Position() : -1;
}

std::u16string TdomInputSourceLocator::Uri() const {
  return FInputSource ? FInputSource->SystemId() : std::u16string();
}
