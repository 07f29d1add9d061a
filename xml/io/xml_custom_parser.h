#pragma once
// The base of the parser components, and the error a missing argument of
// theirs raises.

#include "base/exception.h"

class TDomImplementation;

// A required argument or component is missing ("Stream not specified.").
class EAccessViolation : public Exception {
 public:
  using Exception::Exception;
};

class TXmlCustomParser {
 public:
  TXmlCustomParser() = default;
  TXmlCustomParser(const TXmlCustomParser&) = delete;
  TXmlCustomParser& operator=(const TXmlCustomParser&) = delete;
  virtual ~TXmlCustomParser() = default;

  TDomImplementation* DOMImpl() const { return FDOMImpl; }
  virtual void SetDOMImpl(TDomImplementation* value) { FDOMImpl = value; }

 private:
  TDomImplementation* FDOMImpl = nullptr;
};
