// The handler base classes: event properties, forwarding along the chain,
// and the content/DTD split.

#include "xml/io/xml_handler.h"

#include "xml/core/dom_exception.h"
#include "xml/core/error_codes.h"
#include "xml/io/xml_reader.h"

namespace {

// Codes 36 to 78 are fatal errors; a fatal error stops the parse.
bool IsFatalCode(int code) { return code >= 36 && code <= 78; }

}  // namespace

bool TXmlCustomHandler::ReportError(TXmlCustomReader* sender, int code, TdomLocator* locator,
                                    const std::u16string& relatedText) {
  if (sender) return sender->ReportError(code, locator, relatedText);
  return !IsFatalCode(code);
}

bool TXmlCustomHandler::CDATA(TXmlCustomReader*, TdomLocator*, std::u16string&) { return true; }

bool TXmlCustomHandler::Comment(TXmlCustomReader*, TdomLocator*, std::u16string&) { return true; }

bool TXmlCustomHandler::Doctype(TXmlCustomReader*, TdomLocator*, std::u16string&, std::u16string&,
                                std::u16string&, std::u16string&) {
  return true;
}

bool TXmlCustomHandler::EndDocument(TXmlCustomReader*, TdomLocator*) { return true; }

bool TXmlCustomHandler::EndDocumentFragment(TXmlCustomReader*, TdomLocator*) { return true; }

bool TXmlCustomHandler::EndElement(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  return true;
}

bool TXmlCustomHandler::EndPrefixMapping(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  return true;
}

bool TXmlCustomHandler::EntityRef(TXmlCustomReader*, TdomLocator*, std::u16string&) { return true; }

bool TXmlCustomHandler::PCDATA(TXmlCustomReader*, TdomLocator*, std::u16string&) { return true; }

bool TXmlCustomHandler::ProcessingInstruction(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                              std::u16string&) {
  return true;
}

bool TXmlCustomHandler::SkippedEntity(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  return true;
}

bool TXmlCustomHandler::StartDocument(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                      std::u16string&, TdomStandalone&) {
  return true;
}

bool TXmlCustomHandler::StartDocumentFragment(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                              std::u16string&, TdomStandalone&) {
  return true;
}

bool TXmlCustomHandler::StartElement(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                     TdomNameValueList*) {
  return true;
}

bool TXmlCustomHandler::StartPrefixMapping(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                           std::u16string&) {
  return true;
}

bool TXmlCustomHandler::AttributeDefinition(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                            std::u16string&, std::u16string&, std::u16string&,
                                            std::u16string&) {
  return true;
}

bool TXmlCustomHandler::DtdComment(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  return true;
}

bool TXmlCustomHandler::DtdProcessingInstruction(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                                 std::u16string&) {
  return true;
}

bool TXmlCustomHandler::ElementTypeDeclaration(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                               std::u16string&) {
  return true;
}

bool TXmlCustomHandler::EndAttListDeclaration(TXmlCustomReader*, TdomLocator*) { return true; }

bool TXmlCustomHandler::EndExtDtd(TXmlCustomReader*, TdomLocator*) { return true; }

bool TXmlCustomHandler::EndIntDtd(TXmlCustomReader*, TdomLocator*) { return true; }

bool TXmlCustomHandler::EntityDeclaration(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                          std::u16string&, std::u16string&, std::u16string&,
                                          std::u16string&) {
  return true;
}

bool TXmlCustomHandler::NotationDeclaration(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                            std::u16string&, std::u16string&) {
  return true;
}

bool TXmlCustomHandler::ParameterEntityDeclaration(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                                   std::u16string&, std::u16string&,
                                                   std::u16string&) {
  return true;
}

bool TXmlCustomHandler::ParameterEntityRef(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  return true;
}

bool TXmlCustomHandler::StartAttListDeclaration(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  return true;
}

bool TXmlCustomHandler::StartExtDtd(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                    std::u16string&, std::u16string&) {
  return true;
}

bool TXmlCustomHandler::StartIntDtd(TXmlCustomReader*, TdomLocator*) { return true; }

bool TXmlCustomHandler::ResolveParameterEntity(const std::u16string&, std::u16string& value,
                                               int& errorCode) {
  value.clear();
  errorCode = ecUnresolvableParameterEntityReference;
  return true;
}

void TXmlCustomHandler::Reset() {}

TXmlStandardHandler::~TXmlStandardHandler() { SetNextHandler(nullptr); }

void TXmlStandardHandler::SetNextHandler(TXmlCustomHandler* value) {
  if (value == FNextHandler) return;
  if (FNextHandler && FNextHandler != this) removeFreeNotification(FNextHandler);
  FNextHandler = value;
  if (FNextHandler && FNextHandler != this) freeNotification(FNextHandler);
}

void TXmlStandardHandler::notification(TdomBaseComponent* component) {
  if (component == FNextHandler) FNextHandler = nullptr;
}

bool TXmlStandardHandler::CDATA(TXmlCustomReader* sender, TdomLocator* locator,
                                std::u16string& data) {
  if (OnCDATA) OnCDATA(sender, locator, data);
  return FNextHandler ? FNextHandler->CDATA(sender, locator, data) : true;
}

bool TXmlStandardHandler::Comment(TXmlCustomReader* sender, TdomLocator* locator,
                                  std::u16string& data) {
  if (OnComment) OnComment(sender, locator, data);
  return FNextHandler ? FNextHandler->Comment(sender, locator, data) : true;
}

bool TXmlStandardHandler::Doctype(TXmlCustomReader* sender, TdomLocator* locator,
                                  std::u16string& name, std::u16string& pubId,
                                  std::u16string& sysId, std::u16string& data) {
  if (OnDoctype) OnDoctype(sender, locator, name, pubId, sysId, data);
  return FNextHandler ? FNextHandler->Doctype(sender, locator, name, pubId, sysId, data) : true;
}

bool TXmlStandardHandler::EndDocument(TXmlCustomReader* sender, TdomLocator* locator) {
  if (OnEndDocument) OnEndDocument(sender, locator);
  return FNextHandler ? FNextHandler->EndDocument(sender, locator) : true;
}

bool TXmlStandardHandler::EndDocumentFragment(TXmlCustomReader* sender, TdomLocator* locator) {
  if (OnEndDocumentFragment) OnEndDocumentFragment(sender, locator);
  return FNextHandler ? FNextHandler->EndDocumentFragment(sender, locator) : true;
}

bool TXmlStandardHandler::EndElement(TXmlCustomReader* sender, TdomLocator* locator,
                                     std::u16string& tagName) {
  if (OnEndElement) OnEndElement(sender, locator, tagName);
  return FNextHandler ? FNextHandler->EndElement(sender, locator, tagName) : true;
}

bool TXmlStandardHandler::EndPrefixMapping(TXmlCustomReader* sender, TdomLocator* locator,
                                           std::u16string& prefix) {
  if (OnEndPrefixMapping) OnEndPrefixMapping(sender, locator, prefix);
  return FNextHandler ? FNextHandler->EndPrefixMapping(sender, locator, prefix) : true;
}

bool TXmlStandardHandler::EntityRef(TXmlCustomReader* sender, TdomLocator* locator,
                                    std::u16string& name) {
  if (OnEntityRef) OnEntityRef(sender, locator, name);
  return FNextHandler ? FNextHandler->EntityRef(sender, locator, name) : true;
}

bool TXmlStandardHandler::PCDATA(TXmlCustomReader* sender, TdomLocator* locator,
                                 std::u16string& data) {
  if (OnPCDATA) OnPCDATA(sender, locator, data);
  return FNextHandler ? FNextHandler->PCDATA(sender, locator, data) : true;
}

bool TXmlStandardHandler::ProcessingInstruction(TXmlCustomReader* sender, TdomLocator* locator,
                                                std::u16string& targ, std::u16string& data) {
  if (OnProcessingInstruction) OnProcessingInstruction(sender, locator, targ, data);
  return FNextHandler ? FNextHandler->ProcessingInstruction(sender, locator, targ, data) : true;
}

bool TXmlStandardHandler::SkippedEntity(TXmlCustomReader* sender, TdomLocator* locator,
                                        std::u16string& name) {
  if (OnSkippedEntity) OnSkippedEntity(sender, locator, name);
  return FNextHandler ? FNextHandler->SkippedEntity(sender, locator, name) : true;
}

bool TXmlStandardHandler::StartDocument(TXmlCustomReader* sender, TdomLocator* locator,
                                        std::u16string& version, std::u16string& encDl,
                                        TdomStandalone& sdDl) {
  if (OnStartDocument) OnStartDocument(sender, locator, version, encDl, sdDl);
  return FNextHandler ? FNextHandler->StartDocument(sender, locator, version, encDl, sdDl) : true;
}

bool TXmlStandardHandler::StartDocumentFragment(TXmlCustomReader* sender, TdomLocator* locator,
                                                std::u16string& version, std::u16string& encDl,
                                                TdomStandalone& sdDl) {
  if (OnStartDocumentFragment) OnStartDocumentFragment(sender, locator, version, encDl, sdDl);
  return FNextHandler ? FNextHandler->StartDocumentFragment(sender, locator, version, encDl, sdDl)
                      : true;
}

bool TXmlStandardHandler::StartElement(TXmlCustomReader* sender, TdomLocator* locator,
                                       std::u16string& tagName, TdomNameValueList* attributes) {
  if (OnStartElement) OnStartElement(sender, locator, tagName, attributes);
  return FNextHandler ? FNextHandler->StartElement(sender, locator, tagName, attributes) : true;
}

bool TXmlStandardHandler::StartPrefixMapping(TXmlCustomReader* sender, TdomLocator* locator,
                                             std::u16string& prefix, std::u16string& uri) {
  if (OnStartPrefixMapping) OnStartPrefixMapping(sender, locator, prefix, uri);
  return FNextHandler ? FNextHandler->StartPrefixMapping(sender, locator, prefix, uri) : true;
}

bool TXmlStandardHandler::AttributeDefinition(TXmlCustomReader* sender, TdomLocator* locator,
                                              std::u16string& name, std::u16string& attType,
                                              std::u16string& bracket, std::u16string& defaultDecl,
                                              std::u16string& attValue) {
  if (OnAttributeDefinition)
    OnAttributeDefinition(sender, locator, name, attType, bracket, defaultDecl, attValue);
  return FNextHandler ? FNextHandler->AttributeDefinition(sender, locator, name, attType, bracket,
                                                          defaultDecl, attValue)
                      : true;
}

bool TXmlStandardHandler::DtdComment(TXmlCustomReader* sender, TdomLocator* locator,
                                     std::u16string& data) {
  if (OnDtdComment) OnDtdComment(sender, locator, data);
  return FNextHandler ? FNextHandler->DtdComment(sender, locator, data) : true;
}

bool TXmlStandardHandler::DtdProcessingInstruction(TXmlCustomReader* sender, TdomLocator* locator,
                                                   std::u16string& targ, std::u16string& data) {
  if (OnDtdProcessingInstruction) OnDtdProcessingInstruction(sender, locator, targ, data);
  return FNextHandler ? FNextHandler->DtdProcessingInstruction(sender, locator, targ, data) : true;
}

bool TXmlStandardHandler::ElementTypeDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                                                 std::u16string& name, std::u16string& data) {
  if (OnElementTypeDeclaration) OnElementTypeDeclaration(sender, locator, name, data);
  return FNextHandler ? FNextHandler->ElementTypeDeclaration(sender, locator, name, data) : true;
}

bool TXmlStandardHandler::EndAttListDeclaration(TXmlCustomReader* sender, TdomLocator* locator) {
  if (OnEndAttListDeclaration) OnEndAttListDeclaration(sender, locator);
  return FNextHandler ? FNextHandler->EndAttListDeclaration(sender, locator) : true;
}

bool TXmlStandardHandler::EndExtDtd(TXmlCustomReader* sender, TdomLocator* locator) {
  if (OnEndExtDtd) OnEndExtDtd(sender, locator);
  return FNextHandler ? FNextHandler->EndExtDtd(sender, locator) : true;
}

bool TXmlStandardHandler::EndIntDtd(TXmlCustomReader* sender, TdomLocator* locator) {
  if (OnEndIntDtd) OnEndIntDtd(sender, locator);
  return FNextHandler ? FNextHandler->EndIntDtd(sender, locator) : true;
}

bool TXmlStandardHandler::EntityDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                                            std::u16string& name, std::u16string& entityValue,
                                            std::u16string& pubId, std::u16string& sysId,
                                            std::u16string& notaName) {
  if (OnEntityDeclaration)
    OnEntityDeclaration(sender, locator, name, entityValue, pubId, sysId, notaName);
  return FNextHandler ? FNextHandler->EntityDeclaration(sender, locator, name, entityValue, pubId,
                                                        sysId, notaName)
                      : true;
}

bool TXmlStandardHandler::NotationDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                                              std::u16string& name, std::u16string& pubId,
                                              std::u16string& sysId) {
  if (OnNotationDeclaration) OnNotationDeclaration(sender, locator, name, pubId, sysId);
  return FNextHandler ? FNextHandler->NotationDeclaration(sender, locator, name, pubId, sysId)
                      : true;
}

bool TXmlStandardHandler::ParameterEntityDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                                                     std::u16string& name,
                                                     std::u16string& entityValue,
                                                     std::u16string& pubId, std::u16string& sysId) {
  if (OnParameterEntityDeclaration)
    OnParameterEntityDeclaration(sender, locator, name, entityValue, pubId, sysId);
  return FNextHandler ? FNextHandler->ParameterEntityDeclaration(sender, locator, name, entityValue,
                                                                 pubId, sysId)
                      : true;
}

bool TXmlStandardHandler::ParameterEntityRef(TXmlCustomReader* sender, TdomLocator* locator,
                                             std::u16string& name) {
  if (OnParameterEntityRef) OnParameterEntityRef(sender, locator, name);
  return FNextHandler ? FNextHandler->ParameterEntityRef(sender, locator, name) : true;
}

bool TXmlStandardHandler::StartAttListDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                                                  std::u16string& name) {
  if (OnStartAttListDeclaration) OnStartAttListDeclaration(sender, locator, name);
  return FNextHandler ? FNextHandler->StartAttListDeclaration(sender, locator, name) : true;
}

bool TXmlStandardHandler::StartExtDtd(TXmlCustomReader* sender, TdomLocator* locator,
                                      std::u16string& pubId, std::u16string& version,
                                      std::u16string& encDl) {
  if (OnStartExtDtd) OnStartExtDtd(sender, locator, pubId, version, encDl);
  return FNextHandler ? FNextHandler->StartExtDtd(sender, locator, pubId, version, encDl) : true;
}

bool TXmlStandardHandler::StartIntDtd(TXmlCustomReader* sender, TdomLocator* locator) {
  if (OnStartIntDtd) OnStartIntDtd(sender, locator);
  return FNextHandler ? FNextHandler->StartIntDtd(sender, locator) : true;
}

bool TXmlStandardHandler::ResolveParameterEntity(const std::u16string& name, std::u16string& value,
                                                 int& errorCode) {
  if (FNextHandler) return FNextHandler->ResolveParameterEntity(name, value, errorCode);
  return TXmlCustomHandler::ResolveParameterEntity(name, value, errorCode);
}

void TXmlStandardHandler::Reset() {
  if (FNextHandler) FNextHandler->Reset();
}

bool TXmlCustomContentHandler::AttributeDefinition(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                                   std::u16string&, std::u16string&,
                                                   std::u16string&, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomContentHandler::DtdComment(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomContentHandler::DtdProcessingInstruction(TXmlCustomReader*, TdomLocator*,
                                                        std::u16string&, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomContentHandler::ElementTypeDeclaration(TXmlCustomReader*, TdomLocator*,
                                                      std::u16string&, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomContentHandler::EndAttListDeclaration(TXmlCustomReader*, TdomLocator*) {
  throw EParserException("Parser error.");
}

bool TXmlCustomContentHandler::EndExtDtd(TXmlCustomReader*, TdomLocator*) {
  throw EParserException("Parser error.");
}

bool TXmlCustomContentHandler::EndIntDtd(TXmlCustomReader*, TdomLocator*) {
  throw EParserException("Parser error.");
}

bool TXmlCustomContentHandler::EntityDeclaration(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                                 std::u16string&, std::u16string&, std::u16string&,
                                                 std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomContentHandler::NotationDeclaration(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                                   std::u16string&, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomContentHandler::ParameterEntityDeclaration(TXmlCustomReader*, TdomLocator*,
                                                          std::u16string&, std::u16string&,
                                                          std::u16string&, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomContentHandler::ParameterEntityRef(TXmlCustomReader*, TdomLocator*,
                                                  std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomContentHandler::StartAttListDeclaration(TXmlCustomReader*, TdomLocator*,
                                                       std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomContentHandler::StartExtDtd(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                           std::u16string&, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomContentHandler::StartIntDtd(TXmlCustomReader*, TdomLocator*) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::CDATA(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::Comment(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::Doctype(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                   std::u16string&, std::u16string&, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::EndDocument(TXmlCustomReader*, TdomLocator*) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::EndDocumentFragment(TXmlCustomReader*, TdomLocator*) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::EndElement(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::EndPrefixMapping(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::EntityRef(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::PCDATA(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::ProcessingInstruction(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                                 std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::SkippedEntity(TXmlCustomReader*, TdomLocator*, std::u16string&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::StartDocument(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                         std::u16string&, TdomStandalone&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::StartDocumentFragment(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                                 std::u16string&, TdomStandalone&) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::StartElement(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                        TdomNameValueList*) {
  throw EParserException("Parser error.");
}

bool TXmlCustomDTDHandler::StartPrefixMapping(TXmlCustomReader*, TdomLocator*, std::u16string&,
                                              std::u16string&) {
  throw EParserException("Parser error.");
}
