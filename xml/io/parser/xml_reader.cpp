// Error reporting of the readers: every problem becomes an error record that
// the reader's and the DOM implementation's error events see.

#include "xml/io/parser/internal/xml_reader.h"

#include "xml/core/dom_error.h"
#include "xml/dom/dom_implementation.h"

TXmlCustomReader::~TXmlCustomReader() {
  SetNextHandler(nullptr);
  SetDOMImpl(nullptr);
}

void TXmlCustomReader::SetDOMImpl(TDomImplementation* value) {
  if (value == FDOMImpl) return;
  if (FDOMImpl) removeFreeNotification(FDOMImpl);
  FDOMImpl = value;
  if (FDOMImpl) freeNotification(FDOMImpl);
}

void TXmlCustomReader::SetNextHandler(TXmlStandardHandler* value) {
  if (value == FNextHandler) return;
  if (FNextHandler) removeFreeNotification(FNextHandler);
  FNextHandler = value;
  if (FNextHandler) freeNotification(FNextHandler);
}

void TXmlCustomReader::notification(TdomBaseComponent* component) {
  if (component == FNextHandler) FNextHandler = nullptr;
  if (component == FDOMImpl) FDOMImpl = nullptr;
}

bool TXmlCustomReader::ReportError(int code, const TdomLocator* locator,
                                   const std::u16string& relatedText) {
  TdomError error(static_cast<std::uint8_t>(code), relatedText, locator);
  if (OnError) OnError(this, &error);
  bool go =
      FDOMImpl ? FDOMImpl->handleError(this, &error) : error.Severity() != SEVERITY_FATAL_ERROR;
  if (!go && FNextHandler) FNextHandler->Reset();
  return go;
}
