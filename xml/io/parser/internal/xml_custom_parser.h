#pragma once
// The base of the parser components, and the error a missing argument of
// theirs raises.

#include "base/exception.h"
#include "xml/core/internal/dom_base_component.h"

class TDomImplementation;

// A required argument or component is missing ("Stream not specified.").
class EAccessViolation : public Exception {
 public:
  using Exception::Exception;
};

class TXmlCustomParser : public TdomBaseComponent {
 public:
  TXmlCustomParser() = default;
  ~TXmlCustomParser() override;

  TDomImplementation* DOMImpl() const { return FDOMImpl; }
  // The link is cleared when the implementation is destroyed.
  virtual void SetDOMImpl(TDomImplementation* value);

 protected:
  void notification(TdomBaseComponent* component) override;

 private:
  TDomImplementation* FDOMImpl = nullptr;
};
