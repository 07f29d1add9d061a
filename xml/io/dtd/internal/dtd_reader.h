#pragma once
// The DTD reader: cuts the text of a DTD subset into declarations, checks
// each declaration's outer form and sends it as a DTD event down the
// handler chain (well-formedness test, then schema builder).
//
// Parameter-entity references between declarations are resolved through the
// chain and their text is read as DTD text of the same subset. Their nesting
// depth and the total text they bring in are bounded (validation_limits.h),
// so a parameter entity that refers to itself or expands exponentially is
// reported (code 33) instead of being read without end.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "xml/io/parser/internal/xml_reader.h"

class TXmlInputSource;
class TdomLocator;

class TXmlStandardDtdReader : public TXmlCustomReader {
 public:
  TXmlStandardDtdReader() = default;

  virtual bool ScanExternalSubset(TXmlInputSource* source);
  virtual bool ScanInternalSubset(TXmlInputSource* source, bool resolvePEs);
  // Outside literals of external-subset declarations: " " value " ".
  // Both answer the go-on flag; a reference that cannot be resolved is
  // reported and comes back unchanged as text.
  virtual bool IncludeParameterEntity(const std::u16string& reference, std::u16string& text);
  // Inside entity literals of the external subset: the value with its quotes
  // written as character references.
  virtual bool ReadParameterEntityReference(const std::u16string& reference, std::u16string& text);
  virtual bool SendConditionalSection(TXmlInputSource* source, const TdomLocator* locator,
                                      const std::u16string& text);
  virtual bool SendDtdProcessingInstruction(const TdomLocator* locator, const std::u16string& text);
  virtual bool SendDtdComment(const TdomLocator* locator, const std::u16string& text);
  virtual bool SendParameterEntityRef(const TdomLocator* locator, const std::u16string& text);
  virtual bool SendEndExtDtd(const TdomLocator* locator);
  virtual bool SendEndIntDtd(const TdomLocator* locator);
  virtual bool SendEntityDeclaration(const TdomLocator* locator, const std::u16string& text);
  virtual bool SendElementTypeDeclaration(const TdomLocator* locator, const std::u16string& text);
  virtual bool SendAttListDeclaration(const TdomLocator* locator, const std::u16string& text);
  virtual bool SendNotationDeclaration(const TdomLocator* locator, const std::u16string& text);
  virtual bool SendStartExtDtd(const TdomLocator* locator, const std::u16string& publicId,
                               const std::u16string& version, const std::u16string& encoding);
  virtual bool SendStartIntDtd(const TdomLocator* locator);
  virtual void Reset();
  virtual bool ParseExternalSubset(TXmlInputSource* source);
  virtual bool ParseInternalSubset(TXmlInputSource* source, bool resolvePEs);

  // One attribute definition taken off the front of text; false when it does
  // not parse.
  static bool ParseAttributeDefinition(const std::u16string& text, std::u16string& name,
                                       std::u16string& attType, std::u16string& bracket,
                                       std::u16string& defaultDecl, std::u16string& attValue,
                                       std::u16string& rest);

 private:
  bool Scan(TXmlInputSource* source, bool external, bool resolvePEs);
  // Resolves "%name;" between declarations and reads its value as DTD text.
  bool ReadParameterEntityText(TXmlInputSource* source, const std::u16string& reference,
                               bool external);
  // Resolves a reference through the chain; code 0 when found.
  bool Resolve(const std::u16string& name, std::u16string& value, int& code);
  // Replaces parameter-entity references inside an external declaration.
  bool ExpandInDeclaration(std::u16string& text, bool entityDeclaration,
                           const TdomLocator* locator);
  // Reads text as DTD text of the subset being scanned.
  bool ScanText(const std::u16string& text, const std::u16string& publicId,
                const std::u16string& systemId, int tabWidth, bool external, bool resolvePEs,
                bool checkDeclaration);
  bool WithinBounds(size_t length);
  // The length a parameter entity's text reaches with every reference in it
  // replaced, saturated above the limit; worked out once per entity so an
  // exponential one is refused before any of it is read.
  uint64_t ExpandedLength(const std::u16string& name);

  int FDepth = 0;
  uint64_t FBrought = 0;  // text brought in by parameter entities
  uint64_t FLimit = 0;
  std::unordered_map<std::u16string, uint64_t> FExpandedLengths;
};
