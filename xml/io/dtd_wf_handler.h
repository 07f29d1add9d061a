#pragma once
// The well-formedness test for DTD events: checks each declaration's names,
// identifiers and literals and the order of the events, and passes each
// event on only while the answer is go on.

#include "xml/io/xml_handler.h"

class TXmlWFTestDTDHandler : public TXmlCustomDTDHandler {
 public:
  bool InIntDtd() const { return FInIntDtd; }
  bool InExtDtd() const { return FInExtDtd; }
  bool InAttList() const { return FInAttList; }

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

 private:
  // Every event but the start ones needs an open subset.
  void RequireOpenSubset() const;
  // Answers false after reporting code when inside an attribute list.
  bool NotInAttList(TXmlCustomReader* sender, const TdomLocator* locator,
                    const std::u16string& text);

  bool FInIntDtd = false;
  bool FInExtDtd = false;
  bool FInAttList = false;
};
