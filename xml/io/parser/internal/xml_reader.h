#pragma once
// The base of every reader: the component that sends events into a handler
// chain and turns the problems it finds into numbered error records.

#include <functional>
#include <string>

#include "xml/io/parser/internal/xml_handler.h"

class TDomImplementation;
class TdomError;
class TdomLocator;

using TdomErrorNotifyEvent = std::function<void(TXmlCustomReader* sender, TdomError* error)>;

class TXmlCustomReader : public TdomBaseComponent {
 public:
  TXmlCustomReader() = default;
  ~TXmlCustomReader() override;

  TDomImplementation* DOMImpl() const { return FDOMImpl; }
  // The link is cleared when the implementation is destroyed.
  void SetDOMImpl(TDomImplementation* value);

  TXmlStandardHandler* NextHandler() const { return FNextHandler; }
  // The link is cleared when the handler is destroyed.
  void SetNextHandler(TXmlStandardHandler* value);

  TdomErrorNotifyEvent OnError;

  // Creates the error record, fires OnError and asks the DOM implementation
  // (without one: fatal codes stop). A stop resets the chain.
  virtual bool ReportError(int code, const TdomLocator* locator, const std::u16string& relatedText);

  // Where the internal subset of the last document type declaration sent
  // begins: the line and column of its opening "[". False when the reader
  // does not know (a tree has no positions).
  // Where the attribute of that name stands in the start tag being sent,
  // for a record about its value. False when the reader cannot tell.
  virtual bool AttributeStart(std::u16string_view name, std::int32_t& line,
                              std::int32_t& column) const {
    (void)name;
    (void)line;
    (void)column;
    return false;
  }

  // Whether the character data just sent holds a character written as a
  // reference: such white space is not the white space element content
  // allows. False when the reader cannot tell.
  virtual bool TextHasCharacterReference() const { return false; }

  virtual bool InternalSubsetStart(std::int32_t& line, std::int32_t& column) const {
    (void)line;
    (void)column;
    return false;
  }

 protected:
  void notification(TdomBaseComponent* component) override;

 private:
  TDomImplementation* FDOMImpl = nullptr;
  TXmlStandardHandler* FNextHandler = nullptr;
};
