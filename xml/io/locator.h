#pragma once
// Positions that travel with reader events and error records.
//
// A TdomLocator is a plain value: the line/column range of a piece of XML,
// its byte offset, the DOM node it concerns and the document URI. A
// TdomInputSourceLocator follows an input source while it is read; the
// reader calls MarkStart at the first character of every piece and the
// source calls Advance for every character it delivers.

#include <cstdint>
#include <string>

class TdomNode;
class TXmlInputSource;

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

// Follows an input source. Columns count characters on the line, so the
// first character of every line, the first line included, is at column 1:
// a new locator stands at line 1 before the first character (column 0),
// and a line feed puts the column back to 0. ByteNumber follows the
// source; keep a position by copying the accessors' values (as TdomError
// does), not by slicing this object into a TdomLocator.
class TdomInputSourceLocator : public TdomLocator {
 public:
  TdomInputSourceLocator(TXmlInputSource* source, std::int32_t tabWidth);

  // The source's Position (-1 without a source) and SystemId.
  std::int64_t ByteNumber() const override;
  std::u16string Uri() const override;

  TXmlInputSource* InputSource() const { return FInputSource; }
  std::int32_t TabWidth() const { return FTabWidth; }

  void Advance(char32_t code) {
    if (code == 0x0A) {
      ++FEndLine;
      FEndColumn = 0;
    } else if (code == 0x09) {
      FEndColumn += FTabWidth;
    } else {
      ++FEndColumn;
    }
  }

  void MarkStart() {
    FStartLine = FEndLine;
    FStartColumn = FEndColumn;
  }

 private:
  TXmlInputSource* FInputSource;
  std::int32_t FTabWidth;
};
