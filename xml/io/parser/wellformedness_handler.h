#pragma once
// The well-formedness test: checks what the readers leave open (names,
// nesting, the single root element, text outside the root, comment,
// processing instruction and attribute value syntax), reports failures with
// their codes and passes every event on.

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "xml/dom/document.h"
#include "xml/io/parser/internal/xml_handler.h"

class TDomImplementation;
class TdomASEntityDecl;
class TdomASModel;

// With a document type declaration, its internal subset is read with the
// DTD reader and its well-formedness test, and the entity constraints are
// checked against what it declares: every entity referred to is declared
// (where nothing outside the subset can declare it), parsed, and free of
// recursion; attribute values and defaults refer to no external entity and
// to none whose replacement text holds "<".
class TXmlWFTestContentHandler : public TXmlCustomContentHandler {
 public:
  TXmlWFTestContentHandler();
  ~TXmlWFTestContentHandler() override;

  VEK_XML_CONTENT_EVENTS(VEK_XML_OVERRIDE_EVENT)
  void Reset() override;

  // Whether the internal subset is read and the entity constraints checked
  // (true when new). Off, the entity constraints are left to validation,
  // as for a tree built in code.
  bool ChecksEntities() const { return FChecksEntities; }
  void SetChecksEntities(bool value) { FChecksEntities = value; }

  // The well-formedness of an attribute value literal: 0, or 41, 44 or 47.
  static int CheckAttributeValue(const std::u16string& value);

  // The entity constraints for a reference to name, in content or in an
  // attribute value or default; reports through sender.
  // attribute, when given, names the attribute of a start tag whose value
  // the reference stands in: the record is placed there.
  bool CheckEntityReference(TXmlCustomReader* sender, const TdomLocator* locator,
                            const std::u16string& name, bool inAttribute,
                            const std::u16string* attribute = nullptr);
  bool CheckAttributeReferences(TXmlCustomReader* sender, const TdomLocator* locator,
                                const std::u16string& value,
                                const std::u16string* attribute = nullptr);

 private:
  struct TFinding {
    int code = 0;
    std::u16string name;  // the entity concerned
  };
  // The first violation reachable from decl, or code 0.
  TFinding FindingOf(const TdomASEntityDecl* decl, bool inAttribute);
  bool ReadInternalSubset(TXmlCustomReader* sender, const TdomLocator* locator,
                          const std::u16string& subset);
  void DropSubset();
  // ReportError at the attribute's place in its tag when the reader knows
  // it, else at the locator's.
  bool ReportAtAttribute(TXmlCustomReader* sender, int code, const TdomLocator* locator,
                         const std::u16string* attribute, const std::u16string& text);

  // MatchesName, asked once per distinct name as long as the name keeps
  // its place among the names that matched before.
  bool NameMatches(const std::u16string& name);
  // The names and values of a start tag's attributes; reports through sender.
  bool CheckAttributes(TXmlCustomReader* sender, const TdomLocator* locator,
                       const TdomNameValueList& attributes);

  // Raises "Internal Parser Exception" outside a document.
  void CheckInDocument() const;
  bool Start(TXmlCustomReader* sender, const TdomLocator* locator, const std::u16string& version,
             const std::u16string& encDl, bool documentMode);

  bool FInDocument = false;
  bool FDoctypeSeen = false;
  bool FRootSeen = false;
  bool FDocumentMode = true;
  // The names of the open elements are the first FDepth entries.
  std::vector<std::u16string> FElementStack;
  std::size_t FDepth = 0;
  // Names that passed MatchesName, each in the slot its length and last
  // two units choose.
  std::array<std::u16string, 32> FKnownNames;

  bool FChecksEntities = true;
  TdomStandalone FStandalone = STANDALONE_UNSPECIFIED;
  // Whether every entity the document may refer to must be declared in
  // what was read: no external subset and no parameter-entity reference
  // could declare one unseen (or the document says it is standalone).
  bool FEntitiesKnown = true;
  bool FSubsetRead = false;  // the whole subset, not only a part of it
  bool FReadingSubset = false;
  std::unique_ptr<TDomImplementation> FSubsetImpl;
  TdomASModel* FSubset = nullptr;
  std::unordered_map<const TdomASEntityDecl*, TFinding> FFindings[2];  // content, attribute
};
