#pragma once
// The DOM reader: walks a DOM tree and sends the events the document reader
// would send for the same XML text. The walk is a loop, never a recursion
// over the depth of the tree.

#include <string>

#include "xml/io/parser/internal/xml_reader.h"

class TdomNode;

class TXmlStandardDomReader : public TXmlCustomReader {
 public:
  TXmlStandardDomReader() = default;
  ~TXmlStandardDomReader() override = default;

  bool PrefixMapping() const { return FPrefixMapping; }
  void SetPrefixMapping(bool value) { FPrefixMapping = value; }
  // Leaves namespace declarations out of the attribute lists.
  bool SuppressXmlns() const { return FSuppressXmlns; }
  void SetSuppressXmlns(bool value) { FSuppressXmlns = value; }

  // Sends the events of node and its whole subtree.
  virtual bool ReadNode(const TdomLocator* locator, TdomNode* node);
  virtual bool SendCDATA(const TdomLocator* locator, const std::u16string& data);
  virtual bool SendComment(const TdomLocator* locator, const std::u16string& data);
  virtual bool SendDoctype(const TdomLocator* locator, const std::u16string& name,
                           const std::u16string& pubId, const std::u16string& sysId,
                           const std::u16string& data);
  virtual bool SendEmptyElement(const TdomLocator* locator, const std::u16string& tagName,
                                const TdomNameValueList* attributes);
  virtual bool SendEndDocument(const TdomLocator* locator);
  virtual bool SendEndDocumentFragment(const TdomLocator* locator);
  virtual bool SendEndElement(const TdomLocator* locator, const std::u16string& tagName);
  virtual bool SendEndPrefixMapping(const TdomLocator* locator, const std::u16string& prefix);
  virtual bool SendEntityRef(const TdomLocator* locator, const std::u16string& name);
  virtual bool SendPCDATA(const TdomLocator* locator, const std::u16string& data);
  virtual bool SendProcessingInstruction(const TdomLocator* locator, const std::u16string& target,
                                         const std::u16string& data);
  virtual bool SendStartDocument(const TdomLocator* locator, const std::u16string& version,
                                 const std::u16string& encodingName, TdomStandalone standalone);
  virtual bool SendStartDocumentFragment(const TdomLocator* locator, const std::u16string& version,
                                         const std::u16string& encodingName,
                                         TdomStandalone standalone);
  virtual bool SendStartElement(const TdomLocator* locator, const std::u16string& tagName,
                                const TdomNameValueList* attributes);
  virtual bool SendStartPrefixMapping(const TdomLocator* locator, const std::u16string& prefix,
                                      const std::u16string& uri);
  virtual void Reset();
  // Document node: document events around its children; any other node:
  // fragment events. An exception resets the chain and passes on.
  virtual bool Parse(TdomNode* node);

 private:
  // A copy of text for a handler, which may change it; the copies live in
  // buffers kept between events, so each event costs no allocation.
  std::u16string& Scratch(int i, const std::u16string& text) {
    FScratch[i].assign(text);
    return FScratch[i];
  }

  std::u16string FScratch[4];
  bool FPrefixMapping = true;
  bool FSuppressXmlns = false;
};
