#pragma once
// The well-formedness test: checks what the readers leave open (names,
// nesting, the single root element, text outside the root, comment,
// processing instruction and attribute value syntax), reports failures with
// their codes and passes every event on.

#include <string>
#include <vector>

#include "xml/io/xml_handler.h"

class TXmlWFTestContentHandler : public TXmlCustomContentHandler {
 public:
  TXmlWFTestContentHandler() = default;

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
  void Reset() override;

  // The well-formedness of an attribute value literal: 0, or 41, 44 or 47.
  static int CheckAttributeValue(const std::u16string& value);

 private:
  // Raises "Internal Parser Exception" outside a document.
  void CheckInDocument() const;
  bool Start(TXmlCustomReader* sender, const TdomLocator* locator, const std::u16string& version,
             const std::u16string& encDl, bool documentMode);

  bool FInDocument = false;
  bool FDoctypeSeen = false;
  bool FRootSeen = false;
  bool FDocumentMode = true;
  // The names of the open elements are the first FDepth entries.
  std::vector<std::u16string> FElementStack;
  std::size_t FDepth = 0;
};
