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

#include "xml/core/internal/dom_base_component.h"
#include "xml/dom/document.h"  // TdomStandalone
#include "xml/io/parser/internal/xml_handler_events.h"

class TXmlCustomReader;
class TdomLocator;
class TdomNameValueList;

using TXmlProcessorEvent1 =
    std::function<void(TXmlCustomReader* reader, const TdomLocator* locator)>;
using TXmlProcessorEvent2 =
    std::function<void(TXmlCustomReader* reader, const TdomLocator* locator, std::u16string& data)>;
using TXmlProcessorEvent3 = std::function<void(TXmlCustomReader* reader, const TdomLocator* locator,
                                               std::u16string& targ, std::u16string& data)>;
using TXmlProcessorEvent4 = std::function<void(TXmlCustomReader* reader, const TdomLocator* locator,
                                               std::u16string& tagName)>;
using TXmlProcessorEvent5 =
    std::function<void(TXmlCustomReader* reader, const TdomLocator* locator,
                       std::u16string& tagName, const TdomNameValueList* attributes)>;
using TXmlProcessorEvent6 =
    std::function<void(TXmlCustomReader* reader, const TdomLocator* locator, std::u16string& name,
                       std::u16string& pubId, std::u16string& sysId, std::u16string& data)>;
using TXmlProcessorEvent7 = std::function<void(TXmlCustomReader* reader, const TdomLocator* locator,
                                               std::u16string& prefix, std::u16string& uri)>;
using TXmlProcessorEvent9 =
    std::function<void(TXmlCustomReader* reader, const TdomLocator* locator, std::u16string& name,
                       std::u16string& attType, std::u16string& bracket,
                       std::u16string& defaultDecl, std::u16string& attValue)>;
using TXmlProcessorEvent10 =
    std::function<void(TXmlCustomReader* reader, const TdomLocator* locator,
                       std::u16string& version, std::u16string& encDl, TdomStandalone& sdDl)>;
using TXmlProcessorEvent11 =
    std::function<void(TXmlCustomReader* reader, const TdomLocator* locator, std::u16string& name,
                       std::u16string& data)>;
using TXmlProcessorEvent12 =
    std::function<void(TXmlCustomReader* reader, const TdomLocator* locator, std::u16string& name,
                       std::u16string& entityValue, std::u16string& pubId, std::u16string& sysId,
                       std::u16string& notaName)>;
using TXmlProcessorEvent13 =
    std::function<void(TXmlCustomReader* reader, const TdomLocator* locator, std::u16string& name,
                       std::u16string& pubId, std::u16string& sysId)>;
using TXmlProcessorEvent14 =
    std::function<void(TXmlCustomReader* reader, const TdomLocator* locator, std::u16string& name,
                       std::u16string& entityValue, std::u16string& pubId, std::u16string& sysId)>;
using TXmlProcessorEvent15 =
    std::function<void(TXmlCustomReader* reader, const TdomLocator* locator, std::u16string& pubId,
                       std::u16string& version, std::u16string& encDl)>;

// The base of every handler: the event properties and the overridable event
// operations, which do nothing here but answer true.
class TXmlCustomHandler : public TdomBaseComponent {
 public:
  TXmlCustomHandler() = default;
  ~TXmlCustomHandler() override = default;

#define VEK_XML_DECLARE_PROPERTY(Name, Event, Params, Args) Event On##Name;
  VEK_XML_EVENTS(VEK_XML_DECLARE_PROPERTY)
#undef VEK_XML_DECLARE_PROPERTY

  // With a sender the reader decides (TXmlCustomReader::ReportError);
  // without one, fatal codes stop and all others go on.
  virtual bool ReportError(TXmlCustomReader* sender, int code, const TdomLocator* locator,
                           const std::u16string& relatedText);

  // The events; each does nothing here but answer true.
#define VEK_XML_DECLARE_EVENT(Name, Event, Params, Args) \
  virtual VEK_XML_EVENT_SIGNATURE(Name, Params);
  VEK_XML_EVENTS(VEK_XML_DECLARE_EVENT)
#undef VEK_XML_DECLARE_EVENT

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

  VEK_XML_EVENTS(VEK_XML_OVERRIDE_EVENT)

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
  VEK_XML_DTD_EVENTS(VEK_XML_OVERRIDE_EVENT)
};

// A handler for DTD declarations: every content event is a program error.
class TXmlCustomDTDHandler : public TXmlStandardHandler {
 public:
  VEK_XML_CONTENT_EVENTS(VEK_XML_OVERRIDE_EVENT)
};
