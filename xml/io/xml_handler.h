#pragma once
// The handler chain: readers send one event per piece of markup or text to a
// handler, which does its own work and passes the event to its NextHandler.
// Every operation answers the go-on flag: false stops the parse.
//
// String parameters travel by reference, so an event procedure may change
// them and the changed values reach the next handler.

#include <functional>
#include <string>
#include <vector>

#include "xml/dom/document.h"  // TdomStandalone
#include "xml/core/dom_base_component.h"

class TXmlCustomReader;
class TdomLocator;
class TdomNameValueList;

using TXmlProcessorEvent1 = std::function<void(TXmlCustomReader* reader, TdomLocator* locator)>;
using TXmlProcessorEvent2 =
    std::function<void(TXmlCustomReader* reader, TdomLocator* locator, std::u16string& data)>;
using TXmlProcessorEvent3 = std::function<void(TXmlCustomReader* reader, TdomLocator* locator,
                                               std::u16string& targ, std::u16string& data)>;
using TXmlProcessorEvent4 =
    std::function<void(TXmlCustomReader* reader, TdomLocator* locator, std::u16string& tagName)>;
using TXmlProcessorEvent5 =
    std::function<void(TXmlCustomReader* reader, TdomLocator* locator, std::u16string& tagName,
                       TdomNameValueList* attributes)>;
using TXmlProcessorEvent6 =
    std::function<void(TXmlCustomReader* reader, TdomLocator* locator, std::u16string& name,
                       std::u16string& pubId, std::u16string& sysId, std::u16string& data)>;
using TXmlProcessorEvent7 = std::function<void(TXmlCustomReader* reader, TdomLocator* locator,
                                               std::u16string& prefix, std::u16string& uri)>;
using TXmlProcessorEvent9 = std::function<void(
    TXmlCustomReader* reader, TdomLocator* locator, std::u16string& name, std::u16string& attType,
    std::u16string& bracket, std::u16string& defaultDecl, std::u16string& attValue)>;
using TXmlProcessorEvent10 =
    std::function<void(TXmlCustomReader* reader, TdomLocator* locator, std::u16string& version,
                       std::u16string& encDl, TdomStandalone& sdDl)>;
using TXmlProcessorEvent11 = std::function<void(TXmlCustomReader* reader, TdomLocator* locator,
                                                std::u16string& name, std::u16string& data)>;
using TXmlProcessorEvent12 =
    std::function<void(TXmlCustomReader* reader, TdomLocator* locator, std::u16string& name,
                       std::u16string& entityValue, std::u16string& pubId, std::u16string& sysId,
                       std::u16string& notaName)>;
using TXmlProcessorEvent13 =
    std::function<void(TXmlCustomReader* reader, TdomLocator* locator, std::u16string& name,
                       std::u16string& pubId, std::u16string& sysId)>;
using TXmlProcessorEvent14 =
    std::function<void(TXmlCustomReader* reader, TdomLocator* locator, std::u16string& name,
                       std::u16string& entityValue, std::u16string& pubId, std::u16string& sysId)>;
using TXmlProcessorEvent15 =
    std::function<void(TXmlCustomReader* reader, TdomLocator* locator, std::u16string& pubId,
                       std::u16string& version, std::u16string& encDl)>;

// The base of every handler: the event properties and the overridable event
// operations, which do nothing here but answer true.
class TXmlCustomHandler : public TdomBaseComponent {
 public:
  TXmlCustomHandler() = default;
  ~TXmlCustomHandler() override = default;

  TXmlProcessorEvent2 OnCDATA;
  TXmlProcessorEvent2 OnComment;
  TXmlProcessorEvent6 OnDoctype;
  TXmlProcessorEvent1 OnEndDocument;
  TXmlProcessorEvent1 OnEndDocumentFragment;
  TXmlProcessorEvent4 OnEndElement;
  TXmlProcessorEvent2 OnEndPrefixMapping;
  TXmlProcessorEvent2 OnEntityRef;
  TXmlProcessorEvent2 OnPCDATA;
  TXmlProcessorEvent3 OnProcessingInstruction;
  TXmlProcessorEvent2 OnSkippedEntity;
  TXmlProcessorEvent10 OnStartDocument;
  TXmlProcessorEvent10 OnStartDocumentFragment;
  TXmlProcessorEvent5 OnStartElement;
  TXmlProcessorEvent7 OnStartPrefixMapping;
  TXmlProcessorEvent9 OnAttributeDefinition;
  TXmlProcessorEvent2 OnDtdComment;
  TXmlProcessorEvent3 OnDtdProcessingInstruction;
  TXmlProcessorEvent11 OnElementTypeDeclaration;
  TXmlProcessorEvent1 OnEndAttListDeclaration;
  TXmlProcessorEvent1 OnEndExtDtd;
  TXmlProcessorEvent1 OnEndIntDtd;
  TXmlProcessorEvent12 OnEntityDeclaration;
  TXmlProcessorEvent13 OnNotationDeclaration;
  TXmlProcessorEvent14 OnParameterEntityDeclaration;
  TXmlProcessorEvent2 OnParameterEntityRef;
  TXmlProcessorEvent2 OnStartAttListDeclaration;
  TXmlProcessorEvent15 OnStartExtDtd;
  TXmlProcessorEvent1 OnStartIntDtd;

  // With a sender the reader decides (TXmlCustomReader::ReportError);
  // without one, fatal codes stop and all others go on.
  virtual bool ReportError(TXmlCustomReader* sender, int code, TdomLocator* locator,
                           const std::u16string& relatedText);

  // Content events.
  virtual bool CDATA(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& data);
  virtual bool Comment(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& data);
  virtual bool Doctype(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name,
                       std::u16string& pubId, std::u16string& sysId, std::u16string& data);
  virtual bool EndDocument(TXmlCustomReader* sender, TdomLocator* locator);
  virtual bool EndDocumentFragment(TXmlCustomReader* sender, TdomLocator* locator);
  virtual bool EndElement(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& tagName);
  virtual bool EndPrefixMapping(TXmlCustomReader* sender, TdomLocator* locator,
                                std::u16string& prefix);
  virtual bool EntityRef(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name);
  virtual bool PCDATA(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& data);
  virtual bool ProcessingInstruction(TXmlCustomReader* sender, TdomLocator* locator,
                                     std::u16string& targ, std::u16string& data);
  virtual bool SkippedEntity(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name);
  virtual bool StartDocument(TXmlCustomReader* sender, TdomLocator* locator,
                             std::u16string& version, std::u16string& encDl, TdomStandalone& sdDl);
  virtual bool StartDocumentFragment(TXmlCustomReader* sender, TdomLocator* locator,
                                     std::u16string& version, std::u16string& encDl,
                                     TdomStandalone& sdDl);
  virtual bool StartElement(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& tagName,
                            TdomNameValueList* attributes);
  virtual bool StartPrefixMapping(TXmlCustomReader* sender, TdomLocator* locator,
                                  std::u16string& prefix, std::u16string& uri);

  // DTD events.
  virtual bool AttributeDefinition(TXmlCustomReader* sender, TdomLocator* locator,
                                   std::u16string& name, std::u16string& attType,
                                   std::u16string& bracket, std::u16string& defaultDecl,
                                   std::u16string& attValue);
  virtual bool DtdComment(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& data);
  virtual bool DtdProcessingInstruction(TXmlCustomReader* sender, TdomLocator* locator,
                                        std::u16string& targ, std::u16string& data);
  virtual bool ElementTypeDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                                      std::u16string& name, std::u16string& data);
  virtual bool EndAttListDeclaration(TXmlCustomReader* sender, TdomLocator* locator);
  virtual bool EndExtDtd(TXmlCustomReader* sender, TdomLocator* locator);
  virtual bool EndIntDtd(TXmlCustomReader* sender, TdomLocator* locator);
  virtual bool EntityDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                                 std::u16string& name, std::u16string& entityValue,
                                 std::u16string& pubId, std::u16string& sysId,
                                 std::u16string& notaName);
  virtual bool NotationDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                                   std::u16string& name, std::u16string& pubId,
                                   std::u16string& sysId);
  virtual bool ParameterEntityDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                                          std::u16string& name, std::u16string& entityValue,
                                          std::u16string& pubId, std::u16string& sysId);
  virtual bool ParameterEntityRef(TXmlCustomReader* sender, TdomLocator* locator,
                                  std::u16string& name);
  virtual bool StartAttListDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                                       std::u16string& name);
  virtual bool StartExtDtd(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& pubId,
                           std::u16string& version, std::u16string& encDl);
  virtual bool StartIntDtd(TXmlCustomReader* sender, TdomLocator* locator);

  // Answers the replacement text of a parameter entity; errorCode is set
  // when it cannot.
  virtual bool ResolveParameterEntity(const std::u16string& name, std::u16string& value,
                                      int& errorCode);
  // Drops the state of an abandoned parse.
  virtual void Reset();
};

// A handler that forwards every event, after its event property has run, to
// NextHandler.
class TXmlStandardHandler : public TXmlCustomHandler {
 public:
  TXmlStandardHandler() = default;
  ~TXmlStandardHandler() override;

  TXmlCustomHandler* NextHandler() const { return FNextHandler; }
  // The link is cleared when the next handler is destroyed.
  void SetNextHandler(TXmlCustomHandler* value);

  bool CDATA(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& data) override;
  bool Comment(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& data) override;
  bool Doctype(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name,
               std::u16string& pubId, std::u16string& sysId, std::u16string& data) override;
  bool EndDocument(TXmlCustomReader* sender, TdomLocator* locator) override;
  bool EndDocumentFragment(TXmlCustomReader* sender, TdomLocator* locator) override;
  bool EndElement(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& tagName) override;
  bool EndPrefixMapping(TXmlCustomReader* sender, TdomLocator* locator,
                        std::u16string& prefix) override;
  bool EntityRef(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name) override;
  bool PCDATA(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& data) override;
  bool ProcessingInstruction(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& targ,
                             std::u16string& data) override;
  bool SkippedEntity(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name) override;
  bool StartDocument(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& version,
                     std::u16string& encDl, TdomStandalone& sdDl) override;
  bool StartDocumentFragment(TXmlCustomReader* sender, TdomLocator* locator,
                             std::u16string& version, std::u16string& encDl,
                             TdomStandalone& sdDl) override;
  bool StartElement(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& tagName,
                    TdomNameValueList* attributes) override;
  bool StartPrefixMapping(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& prefix,
                          std::u16string& uri) override;
  bool AttributeDefinition(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name,
                           std::u16string& attType, std::u16string& bracket,
                           std::u16string& defaultDecl, std::u16string& attValue) override;
  bool DtdComment(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& data) override;
  bool DtdProcessingInstruction(TXmlCustomReader* sender, TdomLocator* locator,
                                std::u16string& targ, std::u16string& data) override;
  bool ElementTypeDeclaration(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name,
                              std::u16string& data) override;
  bool EndAttListDeclaration(TXmlCustomReader* sender, TdomLocator* locator) override;
  bool EndExtDtd(TXmlCustomReader* sender, TdomLocator* locator) override;
  bool EndIntDtd(TXmlCustomReader* sender, TdomLocator* locator) override;
  bool EntityDeclaration(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name,
                         std::u16string& entityValue, std::u16string& pubId, std::u16string& sysId,
                         std::u16string& notaName) override;
  bool NotationDeclaration(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name,
                           std::u16string& pubId, std::u16string& sysId) override;
  bool ParameterEntityDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                                  std::u16string& name, std::u16string& entityValue,
                                  std::u16string& pubId, std::u16string& sysId) override;
  bool ParameterEntityRef(TXmlCustomReader* sender, TdomLocator* locator,
                          std::u16string& name) override;
  bool StartAttListDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                               std::u16string& name) override;
  bool StartExtDtd(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& pubId,
                   std::u16string& version, std::u16string& encDl) override;
  bool StartIntDtd(TXmlCustomReader* sender, TdomLocator* locator) override;

  // Forwards; without a next handler: empty value, code 33, true.
  bool ResolveParameterEntity(const std::u16string& name, std::u16string& value,
                              int& errorCode) override;
  void Reset() override;

 protected:
  void notification(TdomBaseComponent* component) override;

 private:
  TXmlCustomHandler* FNextHandler = nullptr;
};

// A handler for document content: every DTD event is a program error.
class TXmlCustomContentHandler : public TXmlStandardHandler {
 public:
  bool AttributeDefinition(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name,
                           std::u16string& attType, std::u16string& bracket,
                           std::u16string& defaultDecl, std::u16string& attValue) override;
  bool DtdComment(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& data) override;
  bool DtdProcessingInstruction(TXmlCustomReader* sender, TdomLocator* locator,
                                std::u16string& targ, std::u16string& data) override;
  bool ElementTypeDeclaration(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name,
                              std::u16string& data) override;
  bool EndAttListDeclaration(TXmlCustomReader* sender, TdomLocator* locator) override;
  bool EndExtDtd(TXmlCustomReader* sender, TdomLocator* locator) override;
  bool EndIntDtd(TXmlCustomReader* sender, TdomLocator* locator) override;
  bool EntityDeclaration(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name,
                         std::u16string& entityValue, std::u16string& pubId, std::u16string& sysId,
                         std::u16string& notaName) override;
  bool NotationDeclaration(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name,
                           std::u16string& pubId, std::u16string& sysId) override;
  bool ParameterEntityDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                                  std::u16string& name, std::u16string& entityValue,
                                  std::u16string& pubId, std::u16string& sysId) override;
  bool ParameterEntityRef(TXmlCustomReader* sender, TdomLocator* locator,
                          std::u16string& name) override;
  bool StartAttListDeclaration(TXmlCustomReader* sender, TdomLocator* locator,
                               std::u16string& name) override;
  bool StartExtDtd(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& pubId,
                   std::u16string& version, std::u16string& encDl) override;
  bool StartIntDtd(TXmlCustomReader* sender, TdomLocator* locator) override;
};

// A handler for DTD declarations: every content event is a program error.
class TXmlCustomDTDHandler : public TXmlStandardHandler {
 public:
  bool CDATA(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& data) override;
  bool Comment(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& data) override;
  bool Doctype(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name,
               std::u16string& pubId, std::u16string& sysId, std::u16string& data) override;
  bool EndDocument(TXmlCustomReader* sender, TdomLocator* locator) override;
  bool EndDocumentFragment(TXmlCustomReader* sender, TdomLocator* locator) override;
  bool EndElement(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& tagName) override;
  bool EndPrefixMapping(TXmlCustomReader* sender, TdomLocator* locator,
                        std::u16string& prefix) override;
  bool EntityRef(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name) override;
  bool PCDATA(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& data) override;
  bool ProcessingInstruction(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& targ,
                             std::u16string& data) override;
  bool SkippedEntity(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& name) override;
  bool StartDocument(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& version,
                     std::u16string& encDl, TdomStandalone& sdDl) override;
  bool StartDocumentFragment(TXmlCustomReader* sender, TdomLocator* locator,
                             std::u16string& version, std::u16string& encDl,
                             TdomStandalone& sdDl) override;
  bool StartElement(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& tagName,
                    TdomNameValueList* attributes) override;
  bool StartPrefixMapping(TXmlCustomReader* sender, TdomLocator* locator, std::u16string& prefix,
                          std::u16string& uri) override;
};
