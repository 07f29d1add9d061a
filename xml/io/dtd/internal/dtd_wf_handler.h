#pragma once
// The well-formedness test for DTD events: checks each declaration's names,
// identifiers and literals and the order of the events, and passes each
// event on only while the answer is go on.

#include "xml/io/parser/internal/xml_handler.h"

class TXmlWFTestDTDHandler : public TXmlCustomDTDHandler {
 public:
  bool InIntDtd() const { return FInIntDtd; }
  bool InExtDtd() const { return FInExtDtd; }
  bool InAttList() const { return FInAttList; }

  VEK_XML_DTD_EVENTS(VEK_XML_OVERRIDE_EVENT)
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
