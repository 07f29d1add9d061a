#pragma once
// The serializer: writes a DOM node (a whole document or any other node) as
// XML text into a stream, an 8-bit string or a wide string, through a DOM
// reader, optionally the well-formedness test, and the stream builder.

#include <memory>
#include <string>

#include "xml/io/parser/internal/xml_custom_parser.h"
#include "xml/io/sources/output_source.h"

class TStream;
class TdomNode;
// Held through pointers so that users of the serializer do not compile the
// reader, builder and well-formedness layers.
class TXmlStandardDomReader;
class TXmlStreamBuilder;
class TXmlWFTestContentHandler;

class TDomToXmlParser : public TXmlCustomParser {
 public:
  TDomToXmlParser();
  ~TDomToXmlParser() override;

  int BufferSize() const { return FBufferSize; }
  // Below 1024 raises ENot_Supported_Err.
  void SetBufferSize(int value);
  TdomNewLineType NewLine() const { return FNewLine; }
  void SetNewLine(TdomNewLineType value) { FNewLine = value; }
  // True links the well-formedness test between reader and stream builder.
  bool StrictErrorChecking() const;
  void SetStrictErrorChecking(bool value);
  bool UseActiveCodePage() const { return FUseActiveCodePage; }
  void SetUseActiveCodePage(bool value) { FUseActiveCodePage = value; }
  bool UseByteOrderMark() const;
  void SetUseByteOrderMark(bool value);

  TXmlStandardDomReader& DomReader();
  TXmlStreamBuilder& StreamBuilder();

  virtual bool DomToStream(TdomNode* node, const std::u16string& encodingName, TStream* stream);
  // The 16-bit forms raise ENot_Supported_Err here.
  virtual bool DomToString(TdomNode* node, const std::u16string& encodingName, std::string& text);
  // Always begins with U+FEFF.
  virtual bool DomToWideString(TdomNode* node, std::u16string& text);

 private:
  std::unique_ptr<TXmlStandardDomReader> FDomReader;
  std::unique_ptr<TXmlStreamBuilder> FStreamBuilder;
  std::unique_ptr<TXmlWFTestContentHandler> FWFTestHandler;
  int FBufferSize = 4096;
  TdomNewLineType FNewLine = nltCRLF;
  bool FUseActiveCodePage = false;
};
