#pragma once
// Reading DTD text into a schema model: the DTD reader, the well-formedness
// test for DTD events and the schema builder in one chain.

#include <string>

#include "xml/io/dtd/internal/as_builder.h"
#include "xml/io/dtd/internal/dtd_reader.h"
#include "xml/io/dtd/internal/dtd_wf_handler.h"
#include "xml/io/parser/internal/xml_custom_parser.h"

class TStream;
class TXmlSourceCode;
class TdomASModel;

class TXmlCustomDtdParser : public TXmlCustomParser {
 public:
  TXmlCustomDtdParser();
  ~TXmlCustomDtdParser() override;

  void SetDOMImpl(TDomImplementation* value) override;
  TXmlStandardDtdReader& DtdReader() { return FDtdReader; }

  int BufferSize() const { return FBufferSize; }
  // Below 1024 raises ENot_Supported_Err "BufferSize must not be less than 1024.".
  void SetBufferSize(int value);
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int value) { FTabWidth = value; }

  // An external subset.
  virtual bool ParseExtSourceCode(TXmlSourceCode* sourceCode, const std::u16string& publicId,
                                  const std::u16string& systemId);
  virtual bool ParseExtStream(TStream* stream, const std::u16string& publicId,
                              const std::u16string& systemId);
  virtual bool ParseExtString(const std::string& text, const std::u16string& publicId,
                              const std::u16string& systemId);
  virtual bool ParseExtWideString(const std::u16string& text, const std::u16string& publicId,
                                  const std::u16string& systemId);
  // An internal subset; resolvePEs reads parameter-entity references as DTD text.
  virtual bool ParseIntSourceCode(TXmlSourceCode* sourceCode, const std::u16string& publicId,
                                  const std::u16string& systemId, bool resolvePEs);
  virtual bool ParseIntStream(TStream* stream, const std::u16string& publicId,
                              const std::u16string& systemId, bool resolvePEs);
  virtual bool ParseIntString(const std::string& text, const std::u16string& publicId,
                              const std::u16string& systemId, bool resolvePEs);
  virtual bool ParseIntWideString(const std::u16string& text, const std::u16string& publicId,
                                  const std::u16string& systemId, bool resolvePEs);
  virtual bool ReportParserError(int code);

 private:
  bool ParseStreamAs(TStream* stream, const std::u16string& publicId,
                     const std::u16string& systemId, bool external, bool resolvePEs);

  TXmlStandardDtdReader FDtdReader;
  int FBufferSize = 4096;
  int FTabWidth = 1;
};

class TDtdToASParser : public TXmlCustomDtdParser {
 public:
  TDtdToASParser();

  TXmlWFTestDTDHandler& WFTestHandler() { return FWFTestHandler; }
  TXmlASBuilder& ASBuilder() { return FASBuilder; }

  // Each fills model; a failed parse raises EParserException "Parser error.".
  void ExtSourceCodeToAS(TXmlSourceCode* sourceCode, const std::u16string& publicId,
                         const std::u16string& systemId, TdomASModel* model,
                         bool clearParameterEntities);
  void ExtStreamToAS(TStream* stream, const std::u16string& publicId,
                     const std::u16string& systemId, TdomASModel* model,
                     bool clearParameterEntities);
  void ExtStringToAS(const std::string& text, const std::u16string& publicId,
                     const std::u16string& systemId, TdomASModel* model,
                     bool clearParameterEntities);
  void ExtWideStringToAS(const std::u16string& text, const std::u16string& publicId,
                         const std::u16string& systemId, TdomASModel* model,
                         bool clearParameterEntities);
  void IntSourceCodeToAS(TXmlSourceCode* sourceCode, const std::u16string& publicId,
                         const std::u16string& systemId, TdomASModel* model);
  void IntStreamToAS(TStream* stream, const std::u16string& publicId,
                     const std::u16string& systemId, TdomASModel* model);
  void IntStringToAS(const std::string& text, const std::u16string& publicId,
                     const std::u16string& systemId, TdomASModel* model);
  void IntWideStringToAS(const std::u16string& text, const std::u16string& publicId,
                         const std::u16string& systemId, TdomASModel* model);

 private:
  template <class Parse>
  void ToAS(TdomASModel* model, bool clearParameterEntities, Parse parse);

  TXmlWFTestDTDHandler FWFTestHandler;
  TXmlASBuilder FASBuilder;
};
