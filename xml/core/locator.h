#pragma once
// Positions that travel with reader events and error records.
//
// A TdomLocator is a plain value: the line/column range of a piece of XML,
// its byte offset, the DOM node it concerns and the document URI. The
// reading layer derives the locator that follows an input source
// (TdomInputSourceLocator, input_source.h).

#include <cstdint>
#include <string>

class TdomNode;

class TdomLocator {
 public:
  // Every position unknown (-1), no node, no URI.
  TdomLocator() = default;
  TdomLocator(std::int32_t startLine, std::int32_t startColumn, std::int32_t endLine,
              std::int32_t endColumn, std::int64_t byteNumber, TdomNode* relatedNode,
              std::u16string uri);
  TdomLocator(const TdomLocator&) = default;
  TdomLocator& operator=(const TdomLocator&) = default;
  virtual ~TdomLocator() = default;

  std::int32_t StartLine() const { return FStartLine; }
  std::int32_t StartColumn() const { return FStartColumn; }
  std::int32_t EndLine() const { return FEndLine; }
  std::int32_t EndColumn() const { return FEndColumn; }
  TdomNode* RelatedNode() const { return FRelatedNode; }
  // A reader walking a tree points its locator at the node of each event.
  void SetRelatedNode(TdomNode* node) { FRelatedNode = node; }
  virtual std::int64_t ByteNumber() const { return FByteNumber; }
  virtual std::u16string Uri() const { return FUri; }

 protected:
  std::int32_t FStartLine = -1;
  std::int32_t FStartColumn = -1;
  std::int32_t FEndLine = -1;
  std::int32_t FEndColumn = -1;
  std::int64_t FByteNumber = -1;
  TdomNode* FRelatedNode = nullptr;
  std::u16string FUri;
};
