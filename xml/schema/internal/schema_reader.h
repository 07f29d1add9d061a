#pragma once
// The reads the schema models need from the reading layer, which lies above
// them: a text parsed as content, an external entity's text, and the DTD
// subsets read into models. The reading layer gives this layer its reader
// maker (domSetSchemaReaderFactory) when it is linked in; one reader serves
// one schema preparation or one expansion run, so the internal subset's
// parameter entities stay visible while the external subset is read.

#include <memory>
#include <string>

class TDomImplementation;
class TStream;
class TdomASModel;
class TdomNode;

class TdomSchemaReader {
 public:
  virtual ~TdomSchemaReader() = default;

  // Parses content into node (its new children); false when the text is
  // not well-formed, and node may then hold a part.
  virtual bool parseContent(const std::u16string& text, TdomNode* node) = 0;
  // The body of an external parsed entity read from stream (a text
  // declaration allowed, an XML declaration not); false when it cannot be.
  virtual bool readEntityText(TStream* stream, const std::u16string& publicId,
                              const std::u16string& systemId, std::u16string& text) = 0;
  // The internal subset, then the external one, read into models of impl;
  // false when the subset does not parse.
  virtual bool readInternalSubset(TDomImplementation& impl, const std::u16string& subset,
                                  const std::u16string& systemId, TdomASModel* model) = 0;
  virtual bool readExternalSubset(TDomImplementation& impl, TStream* stream,
                                  const std::u16string& publicId, const std::u16string& systemId,
                                  TdomASModel* model) = 0;
};

// Set by the reading layer during start-up.
using TdomSchemaReaderFactory = std::unique_ptr<TdomSchemaReader> (*)();
void domSetSchemaReaderFactory(TdomSchemaReaderFactory factory);
// A reader from the reading layer's maker; raises EInvalidOperation when
// the reading layer gave none.
std::unique_ptr<TdomSchemaReader> domCreateSchemaReader();
