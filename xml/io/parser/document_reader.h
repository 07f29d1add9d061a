#pragma once
// The document reader: scans the characters of an input source and sends
// an event for every piece of markup and text. Character references are
// resolved into the text; entity references (also the predefined ones) are
// sent as EntityRef events and never expanded here.

#include <memory>
#include <string>
#include <vector>

#include "xml/core/internal/error_codes.h"
#include "xml/io/parser/internal/xml_reader.h"

class TXmlInputSource;
class TdomInputSourceLocator;
class TdomNameValueList;

class TXmlStandardDocReader : public TXmlCustomReader {
 public:
  TXmlStandardDocReader();
  ~TXmlStandardDocReader() override;

  bool PrefixMapping() const { return FPrefixMapping; }
  void SetPrefixMapping(bool value) { FPrefixMapping = value; }
  // Leaves namespace declarations out of the attribute lists.
  bool SuppressXmlns() const { return FSuppressXmlns; }
  void SetSuppressXmlns(bool value) { FSuppressXmlns = value; }

  virtual void ClearPrefixStack();
  virtual bool Scan(TXmlInputSource* source);
  virtual bool SendProcessingInstruction(const TdomLocator* locator, const std::u16string& content);
  virtual bool SendComment(const TdomLocator* locator, std::u16string& data);
  virtual bool SendCDATA(const TdomLocator* locator, std::u16string& data);
  virtual bool SendPCDATA(const TdomLocator* locator, std::u16string& data);
  virtual bool SendStartDocument(const TdomLocator* locator, const std::u16string& version,
                                 const std::u16string& encodingName, TdomStandalone standalone);
  virtual bool SendStartDocumentFragment(const TdomLocator* locator, const std::u16string& version,
                                         const std::u16string& encodingName,
                                         TdomStandalone standalone);
  virtual bool SendStartTag(const TdomLocator* locator, const std::u16string& tagText);
  virtual bool ParseAttributes(const TdomLocator* locator, const std::u16string& tagText,
                               TdomNameValueList* list, std::u16string& tagName);
  virtual bool ParseAttributesNS(const TdomLocator* locator, const std::u16string& tagText,
                                 TdomNameValueList* list, std::u16string& tagName);
  virtual bool SendStartPrefixMapping(const TdomLocator* locator, const std::u16string& prefix,
                                      const std::u16string& uri);
  virtual bool SendEndDocument(const TdomLocator* locator);
  virtual bool SendEndDocumentFragment(const TdomLocator* locator);
  virtual bool SendEndTag(const TdomLocator* locator, const std::u16string& tagName);
  virtual bool SendEndPrefixMappings(const TdomLocator* locator);
  virtual bool SendEmptyElementTag(const TdomLocator* locator, const std::u16string& tagText);
  virtual bool SendEntityRef(const TdomLocator* locator, const std::u16string& name);
  virtual bool SendDoctype(const TdomLocator* locator, const std::u16string& declarationText);
  virtual void Reset();
  bool InternalSubsetStart(std::int32_t& line, std::int32_t& column) const override;
  bool TextHasCharacterReference() const override { return FTextHasCharacterReference; }
  bool AttributeStart(std::u16string_view name, std::int32_t& line,
                      std::int32_t& column) const override;
  // StartDocument, Scan, EndDocument; an exception resets the chain and
  // passes on.
  virtual bool ParseDocument(TXmlInputSource* source);
  virtual bool ParseFragment(TXmlInputSource* source);

 private:
  struct TScanRun;
  // Parses one tag's attributes; `withNS` handles namespace declarations.
  bool ParseTag(const TdomLocator* locator, const std::u16string& tagText, TdomNameValueList* list,
                std::u16string& tagName, bool withNS);
  bool SendStartTagName(const TdomLocator* locator, const std::u16string& tagText,
                        std::u16string& tagName);
  void NoteSubsetStart(const TdomLocator* locator, const std::u16string& text);
  // The place of the character at offset in the start tag being sent.
  bool TagOffsetPosition(std::size_t offset, std::int32_t& line, std::int32_t& column) const;
  // A record about the start tag's text at offset, placed there.
  bool ReportInTag(TdomErrorCode code, const TdomLocator* locator, const std::u16string& tagText,
                   std::size_t offset, const std::u16string& text);

  bool FPrefixMapping = true;
  bool FSuppressXmlns = false;
  // One list of declared prefixes per open element while PrefixMapping is on.
  std::vector<std::vector<std::u16string>> FPrefixStack;
  // Reused for every start tag, so a tag allocates no list.
  std::unique_ptr<TdomNameValueList> FAttributes;
  std::u16string FTagName;
  std::u16string FTagText;
  // The locator of the source Scan reads, whose tab width a start tag
  // takes without asking the locator's type.
  const TdomInputSourceLocator* FScanLocator = nullptr;
  // Whether a document (not a fragment) is read, and how many elements
  // are open: references outside the root are refused.
  bool FDocumentMode = true;
  bool FTextHasCharacterReference = false;
  // The start tag being sent (its text after "<") and where its "<" stands.
  const std::u16string* FCurrentTag = nullptr;
  std::int32_t FTagLine = -1;
  std::int32_t FTagColumn = -1;
  std::int32_t FTagTabWidth = 1;
  std::size_t FDepth = 0;
  std::int32_t FSubsetLine = -1;
  std::int32_t FSubsetColumn = -1;
};
