#pragma once
// The stream builder: the handler at the end of a chain that writes every
// event as XML text through an output source.

#include <string>
#include <vector>

#include "unicode/encoding_type.h"
#include "xml/io/xml_handler.h"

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

  bool CDATA(TXmlCustomReader* sender, const TdomLocator* locator, std::u16string& data) override;
  bool Comment(TXmlCustomReader* sender, const TdomLocator* locator, std::u16string& data) override;
  bool Doctype(TXmlCustomReader* sender, const TdomLocator* locator, std::u16string& name,
               std::u16string& pubId, std::u16string& sysId, std::u16string& data) override;
  bool EndDocument(TXmlCustomReader* sender, const TdomLocator* locator) override;
  bool EndDocumentFragment(TXmlCustomReader* sender, const TdomLocator* locator) override;
  bool EndElement(TXmlCustomReader* sender, const TdomLocator* locator,
                  std::u16string& tagName) override;
  bool EndPrefixMapping(TXmlCustomReader* sender, const TdomLocator* locator,
                        std::u16string& prefix) override;
  bool EntityRef(TXmlCustomReader* sender, const TdomLocator* locator,
                 std::u16string& name) override;
  bool PCDATA(TXmlCustomReader* sender, const TdomLocator* locator, std::u16string& data) override;
  bool ProcessingInstruction(TXmlCustomReader* sender, const TdomLocator* locator,
                             std::u16string& targ, std::u16string& data) override;
  bool SkippedEntity(TXmlCustomReader* sender, const TdomLocator* locator,
                     std::u16string& name) override;
  bool StartDocument(TXmlCustomReader* sender, const TdomLocator* locator, std::u16string& version,
                     std::u16string& encDl, TdomStandalone& sdDl) override;
  bool StartDocumentFragment(TXmlCustomReader* sender, const TdomLocator* locator,
                             std::u16string& version, std::u16string& encDl,
                             TdomStandalone& sdDl) override;
  bool StartElement(TXmlCustomReader* sender, const TdomLocator* locator, std::u16string& tagName,
                    const TdomNameValueList* attributes) override;
  bool StartPrefixMapping(TXmlCustomReader* sender, const TdomLocator* locator,
                          std::u16string& prefix, std::u16string& uri) override;
  bool AttributeDefinition(TXmlCustomReader* sender, const TdomLocator* locator,
                           std::u16string& name, std::u16string& attType, std::u16string& bracket,
                           std::u16string& defaultDecl, std::u16string& attValue) override;
  bool DtdComment(TXmlCustomReader* sender, const TdomLocator* locator,
                  std::u16string& data) override;
  bool DtdProcessingInstruction(TXmlCustomReader* sender, const TdomLocator* locator,
                                std::u16string& targ, std::u16string& data) override;
  bool ElementTypeDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                              std::u16string& name, std::u16string& data) override;
  bool EndAttListDeclaration(TXmlCustomReader* sender, const TdomLocator* locator) override;
  bool EndExtDtd(TXmlCustomReader* sender, const TdomLocator* locator) override;
  bool EndIntDtd(TXmlCustomReader* sender, const TdomLocator* locator) override;
  bool EntityDeclaration(TXmlCustomReader* sender, const TdomLocator* locator, std::u16string& name,
                         std::u16string& entityValue, std::u16string& pubId, std::u16string& sysId,
                         std::u16string& notaName) override;
  bool NotationDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                           std::u16string& name, std::u16string& pubId,
                           std::u16string& sysId) override;
  bool ParameterEntityDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                                  std::u16string& name, std::u16string& entityValue,
                                  std::u16string& pubId, std::u16string& sysId) override;
  bool ParameterEntityRef(TXmlCustomReader* sender, const TdomLocator* locator,
                          std::u16string& name) override;
  bool StartAttListDeclaration(TXmlCustomReader* sender, const TdomLocator* locator,
                               std::u16string& name) override;
  bool StartExtDtd(TXmlCustomReader* sender, const TdomLocator* locator, std::u16string& pubId,
                   std::u16string& version, std::u16string& encDl) override;
  bool StartIntDtd(TXmlCustomReader* sender, const TdomLocator* locator) override;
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
