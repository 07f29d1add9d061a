#pragma once
// The stream builder: the handler at the end of a chain that writes every
// event as XML text through an output source.

#include <string>
#include <vector>

#include "unicode/encoding_type.h"
#include "xml/io/parser/internal/xml_handler.h"

class EUnwritableCharacter;

class TXmlOutputSource;

class TXmlStreamBuilder : public TXmlStandardHandler {
 public:
  TXmlStreamBuilder() = default;

  bool UseByteOrderMark() const { return FUseByteOrderMark; }
  void SetUseByteOrderMark(bool value) { FUseByteOrderMark = value; }
  const std::u16string& EncodingName() const { return FEncodingName; }
  TdomEncodingType Encoding() const { return FEncoding; }
  TXmlOutputSource* OutputSource() const { return FOutputSource; }

  // Empty clears the choice (UTF-8 is then used); a name that is not one of
  // the Unicode forms or an encodable code page raises ENot_Supported_Err.
  void SetEncoding(const std::u16string& name);
  // Borrowed; nil detaches.
  void SetOutputSource(TXmlOutputSource* source);
  void ApplyEncoding();

  VEK_XML_CONTENT_EVENTS(VEK_XML_OVERRIDE_EVENT)
  VEK_XML_DTD_EVENTS(VEK_XML_OVERRIDE_EVENT)
  void Reset() override;

  // Write through the output source; a writing error is reported as code 43
  // and answers false. Without an output source they do nothing.
  virtual bool WriteRaw(TXmlCustomReader* sender, const TdomLocator* locator,
                        const std::u16string& text);
  virtual bool WriteText(TXmlCustomReader* sender, const TdomLocator* locator,
                         const std::u16string& text);
  virtual bool WriteRawList(TXmlCustomReader* sender, const TdomLocator* locator,
                            const std::vector<std::u16string>& strings);
  virtual bool WriteTextList(TXmlCustomReader* sender, const TdomLocator* locator,
                             const std::vector<std::u16string>& strings);

 private:
  // Picks and applies the encoding at the start of a document, fragment or
  // external subset and writes the byte order mark; name receives the
  // encoding name to declare.
  bool SelectEncoding(TXmlCustomReader* sender, const TdomLocator* locator, std::u16string& name);

  std::u16string FEncodingName;
  // The related text for a character the encoding cannot write in markup.
  std::u16string UnwritableText(const EUnwritableCharacter& e, const TdomLocator* locator) const;
  TdomEncodingType FEncoding = etUnknown;
  TXmlOutputSource* FOutputSource = nullptr;
  bool FUseByteOrderMark = false;
  std::u16string FScratch;
};
