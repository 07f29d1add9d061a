#pragma once
// Reading an XML file the way the system reads every catalog, mapping file,
// info file and structure document:
//
//   1. parse it without namespace processing,
//   2. build the schema models from its document type declaration,
//   3. validate it against them (entity references expanded),
//   4. when it is valid, rebuild it with namespace processing into a second
//      document and free the first.
//
// Problems in the XML text never raise: each becomes an error record handed
// to the implementation's error handling (OnError), and the answer is none.
// A record of severity error or fatal error anywhere on the way makes the
// file invalid, so a validity error found while the DTD is read (a second
// declaration of an element type, say) is not let through.

#include <string>
#include <string_view>

class TDomImplementation;
class TStream;
class TdomDocument;
class TdomError;

// Step 4 on its own: a namespace-aware copy of plain (a document parsed
// without namespace processing), owned by impl, or none when a namespace
// constraint fails (reported through OnError). plain is left as it is.
TdomDocument* domRebuildWithNamespaces(TDomImplementation& impl, TdomDocument* plain);
// The same tree made in place: true when plain is now what the rebuild would
// have made of it (without the document type's models and IDs); false, with
// nothing changed that the rebuild reads, where the rebuild would report
// something or treat a node its own way.
bool domConvertNamespacesInPlace(TdomDocument& plain);

// Steps 1, 2 and 4 without validation: the text parsed, the attribute
// defaults of its internal subset added (a default may declare a prefix),
// and the tree made namespace-aware (in place where that gives the same
// tree as the rebuild); owned by impl, or none. Only fatal records of the schema step are passed
// on: validity is not asked.
TdomDocument* domReadNamespaceDocument(TDomImplementation& impl, const std::string& fileName);
TdomDocument* domReadNamespaceDocument(TDomImplementation& impl, TStream& stream,
                                       const std::u16string& systemId);
// The same read for a check that wants its records and whether it gives a
// document, not the tree: the records are the same, but references to the
// predefined entities below elements become text, as in the standard read,
// so that a long run of them takes no node each.
TdomDocument* domCheckNamespaceDocument(TDomImplementation& impl, const std::string& fileName);
TdomDocument* domCheckNamespaceDocument(TDomImplementation& impl, TStream& stream,
                                        const std::u16string& systemId);
// Whether an internal subset may declare one of the five predefined
// entities, whose references then expand to what it says. Cautious: a
// parameter-entity reference anywhere may hide a declaration.
bool domSubsetMayRedeclarePredefined(std::u16string_view subset);
// The same read with the tree always rebuilt as a copy, never turned
// namespace-aware in place: what the short way is checked against.
TdomDocument* domReadNamespaceDocumentByCopy(TDomImplementation& impl, TStream& stream,
                                             const std::u16string& systemId);
// The namespace-aware document, owned by impl, or none.
TdomDocument* domReadValidDocument(TDomImplementation& impl, const std::string& fileName);
// The same for a stream; systemId is the document's location.
TdomDocument* domReadValidDocument(TDomImplementation& impl, TStream& stream,
                                   const std::u16string& systemId);

// The same read taking no short way: every reference kept as a node until
// validation expands it, and the namespace-aware tree built as a copy of
// the validated one. The result and the records are those of
// domReadValidDocument; what its short ways are checked against.
TdomDocument* domReadValidDocumentByCopy(TDomImplementation& impl, TStream& stream,
                                         const std::u16string& systemId);
