// The parser components' link to their DOM implementation.

#include "xml/io/parser/internal/xml_custom_parser.h"

#include "xml/dom/dom_implementation.h"

TXmlCustomParser::~TXmlCustomParser() {
  if (FDOMImpl) removeFreeNotification(FDOMImpl);
}

void TXmlCustomParser::SetDOMImpl(TDomImplementation* value) {
  if (value == FDOMImpl) return;
  if (FDOMImpl) removeFreeNotification(FDOMImpl);
  FDOMImpl = value;
  if (FDOMImpl) freeNotification(FDOMImpl);
}

void TXmlCustomParser::notification(TdomBaseComponent* component) {
  if (component == FDOMImpl) SetDOMImpl(nullptr);
}
