#pragma once
// The XML-to-DOM parser: document reader, well-formedness test and document
// builder in one chain, fed from a file, a stream, an 8-bit or a wide string.
// Problems in the XML text never raise: they are reported as error records
// (OnError of the reader or of the DOM implementation) and the Boolean
// operations answer false.

#include <memory>
#include <string>
#include <vector>

#include "xml/io/parser/document_reader.h"
#include "xml/io/parser/dom_builder.h"
#include "xml/io/parser/internal/xml_custom_parser.h"
#include "xml/io/parser/wellformedness_handler.h"

class TStream;
class TdomDocument;
class TdomNode;

// XML text held as a list of pieces; the text is their concatenation.
class TXmlSourceCode {
 public:
  std::vector<std::u16string>& Pieces() { return FPieces; }
  const std::vector<std::u16string>& Pieces() const { return FPieces; }
  void Add(std::u16string piece) { FPieces.push_back(std::move(piece)); }
  std::u16string Text() const;

 private:
  std::vector<std::u16string> FPieces;
};

class TXmlToDomParser : public TXmlCustomParser {
 public:
  TXmlToDomParser();
  ~TXmlToDomParser() override;

  void SetDOMImpl(TDomImplementation* value) override;

  int BufferSize() const { return FBufferSize; }
  // Below 1024 raises ENot_Supported_Err.
  void SetBufferSize(int value);
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int value);
  bool KeepCDATASections() const { return FDocBuilder.KeepCDATASections(); }
  void SetKeepCDATASections(bool value) { FDocBuilder.SetKeepCDATASections(value); }
  bool KeepComments() const { return FDocBuilder.KeepComments(); }
  void SetKeepComments(bool value) { FDocBuilder.SetKeepComments(value); }
  bool KeepEntityRefs() const { return FDocBuilder.KeepEntityRefs(); }
  void SetKeepEntityRefs(bool value) { FDocBuilder.SetKeepEntityRefs(value); }

  // The chain, for callers that attach events (OnError) or a reference node.
  TXmlStandardDocReader& DocReader() { return FDocReader; }
  TXmlWFTestContentHandler& WFTestHandler() { return FWFTestHandler; }
  TXmlDocBuilder& DocBuilder() { return FDocBuilder; }

  // The builder's StartDocument hook: creates the document under construction.
  virtual void CreateDocumentOnStart(TXmlCustomReader* reader, const TdomLocator* locator,
                                     std::u16string& version, std::u16string& encoding,
                                     TdomStandalone& standalone);
  virtual bool ParseFile(const std::u16string& publicId, const std::u16string& systemId);
  virtual bool ParseSourceCodeFragment(TXmlSourceCode* sourceCode, const std::u16string& publicId,
                                       const std::u16string& systemId);
  virtual bool ParseStreamFragment(TStream* stream, const std::u16string& publicId,
                                   const std::u16string& systemId);
  virtual bool ParseStringFragment(const std::string& text, const std::u16string& publicId,
                                   const std::u16string& systemId);
  virtual bool ParseWideStringFragment(const std::u16string& text, const std::u16string& publicId,
                                       const std::u16string& systemId);
  virtual bool ParseSourceCode(TXmlSourceCode* sourceCode, const std::u16string& publicId,
                               const std::u16string& systemId);
  virtual bool ParseStream(TStream* stream, const std::u16string& publicId,
                           const std::u16string& systemId);
  virtual bool ParseString(const std::string& text, const std::u16string& publicId,
                           const std::u16string& systemId);
  virtual bool ParseWideString(const std::u16string& text, const std::u16string& publicId,
                               const std::u16string& systemId);
  virtual bool ReportParserError(int code);

  // Parse a fragment into node; a false result raises EParserException.
  virtual void SourceCodeToNode(TXmlSourceCode* sourceCode, const std::u16string& publicId,
                                const std::u16string& systemId, TdomNode* node);
  virtual void StreamToNode(TStream* stream, const std::u16string& publicId,
                            const std::u16string& systemId, TdomNode* node);
  virtual void StringToNode(const std::string& text, const std::u16string& publicId,
                            const std::u16string& systemId, TdomNode* node);
  virtual void WideStringToNode(const std::u16string& text, const std::u16string& publicId,
                                const std::u16string& systemId, TdomNode* node);

  // A whole document, owned by DOMImpl; a failed parse raises
  // EParserException "Parser error." and frees the partial document.
  virtual TdomDocument* FileToDocument(const std::string& fileName);
  virtual TdomDocument* SourceCodeToDocument(TXmlSourceCode* sourceCode);
  virtual TdomDocument* StreamToDocument(TStream* stream);
  virtual TdomDocument* StringToDocument(const std::string& text);
  virtual TdomDocument* WideStringToDocument(const std::u16string& text);

 private:
  bool ParseStreamAs(TStream* stream, const std::u16string& publicId,
                     const std::u16string& systemId, bool fragment);
  template <class Parse>
  TdomDocument* ToDocument(Parse parse);
  void FreeDocumentUnderConstruction();

  TXmlStandardDocReader FDocReader;
  TXmlWFTestContentHandler FWFTestHandler;
  TXmlDocBuilder FDocBuilder;
  TdomDocument* FDocument = nullptr;
  // True while a whole-document operation runs: only then does StartDocument
  // create a new document.
  bool FBuildingDocument = false;
  int FBufferSize = 4096;
  int FTabWidth = 1;
};
