// The handler base classes: event properties, forwarding along the chain,
// and the content/DTD split.

#include "xml/io/parser/internal/xml_handler.h"

#include "xml/core/dom_exception.h"
#include "xml/core/internal/error_codes.h"
#include "xml/io/parser/internal/xml_reader.h"

namespace {

// The parameters an event operation that ignores its event leaves unread.
template <class... T>
void Unused(const T&...) {}

// Codes 36 to 78 are fatal errors; a fatal error stops the parse.
bool IsFatalCode(int code) { return code >= 36 && code <= 78; }

}  // namespace

bool TXmlCustomHandler::ReportError(TXmlCustomReader* sender, int code, const TdomLocator* locator,
                                    const std::u16string& relatedText) {
  if (sender) return sender->ReportError(code, locator, relatedText);
  return !IsFatalCode(code);
}

#define VEK_XML_DEFINE_EVENT(Name, Event, Params, Args)      \
  VEK_XML_EVENT_SIGNATURE(TXmlCustomHandler::Name, Params) { \
    Unused(sender, locator VEK_XML_UNWRAP Args);             \
    return true;                                             \
  }
VEK_XML_EVENTS(VEK_XML_DEFINE_EVENT)
#undef VEK_XML_DEFINE_EVENT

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

// The event property first, then the next handler with the values it may
// have changed.
#define VEK_XML_FORWARD_EVENT(Name, Event, Params, Args)                                  \
  VEK_XML_EVENT_SIGNATURE(TXmlStandardHandler::Name, Params) {                            \
    if (On##Name) On##Name(sender, locator VEK_XML_UNWRAP Args);                          \
    return FNextHandler ? FNextHandler->Name(sender, locator VEK_XML_UNWRAP Args) : true; \
  }
VEK_XML_EVENTS(VEK_XML_FORWARD_EVENT)
#undef VEK_XML_FORWARD_EVENT

bool TXmlStandardHandler::ResolveParameterEntity(const std::u16string& name, std::u16string& value,
                                                 int& errorCode) {
  if (FNextHandler) return FNextHandler->ResolveParameterEntity(name, value, errorCode);
  return TXmlCustomHandler::ResolveParameterEntity(name, value, errorCode);
}

void TXmlStandardHandler::Reset() {
  if (FNextHandler) FNextHandler->Reset();
}

// The events a handler of the other kind must never receive.
#define VEK_XML_REFUSE_EVENT(Class, Name, Params, Args) \
  VEK_XML_EVENT_SIGNATURE(Class::Name, Params) {        \
    Unused(sender, locator VEK_XML_UNWRAP Args);        \
    throw EParserException("Parser error.");            \
  }
#define VEK_XML_REFUSE_DTD_EVENT(Name, Event, Params, Args) \
  VEK_XML_REFUSE_EVENT(TXmlCustomContentHandler, Name, Params, Args)
#define VEK_XML_REFUSE_CONTENT_EVENT(Name, Event, Params, Args) \
  VEK_XML_REFUSE_EVENT(TXmlCustomDTDHandler, Name, Params, Args)
VEK_XML_DTD_EVENTS(VEK_XML_REFUSE_DTD_EVENT)
VEK_XML_CONTENT_EVENTS(VEK_XML_REFUSE_CONTENT_EVENT)
#undef VEK_XML_REFUSE_CONTENT_EVENT
#undef VEK_XML_REFUSE_DTD_EVENT
#undef VEK_XML_REFUSE_EVENT
