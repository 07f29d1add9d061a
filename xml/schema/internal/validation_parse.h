#pragma once
// The parses schema models need: entity replacement text read as content,
// and external entities requested from the DOM implementation.

#include <memory>
#include <string>

class TDomImplementation;
class TdomNode;
class TdomSchemaReader;

// Whether text is well-formed content (an external parsed entity's body).
// Nothing is reported: the declaration records the answer as its status.
bool domIsWellFormedContent(TDomImplementation* impl, const std::u16string& text);

// Loads an external parsed entity through the implementation's
// OnExternalParsedEntity event; false when none is supplied or it cannot be
// read.
bool domLoadExternalEntity(TDomImplementation* impl, const std::u16string& parentSystemId,
                           const std::u16string& publicId, const std::u16string& systemId,
                           std::u16string& text);

// Parses content into node (its new children); one parser serves many calls.
class TdomContentParser {
 public:
  TdomContentParser();
  ~TdomContentParser();
  TdomContentParser(const TdomContentParser&) = delete;
  TdomContentParser& operator=(const TdomContentParser&) = delete;

  // False when the text is not well-formed; node may then hold a part.
  bool parseInto(const std::u16string& text, TdomNode* node);

 private:
  std::unique_ptr<TdomSchemaReader> FReader;
};
