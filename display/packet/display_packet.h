#pragma once
// A display packet: what one structure item's URNs resolved to, as a small
// XML document without namespaces that the resource displays read.
//
//   <displayPacket>
//     <mappingList>
//       <mapping uid="M"><labels><label>..</label></labels>
//         <displayList>
//           <display uid="ADDRESS"><labels/>
//             <resourceList>
//               <resource href="R" uid="ROLE"><labels/></resource>
//
// The Add operations find an existing mapping, display or resource by its
// identifier (a resource by its href) before they create one, so whatever
// is reached along several paths is listed once. Empty identifiers, hrefs
// and label texts add nothing and answer false. The packet keeps an index
// of its document: readers take the document as it is and change it only
// through these operations (or Assign).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDomImplementation;
class TdomDocument;
class TdomElement;

class TVekDisplayPacket {
 public:
  TVekDisplayPacket();
  ~TVekDisplayPacket();
  TVekDisplayPacket(const TVekDisplayPacket&) = delete;
  TVekDisplayPacket& operator=(const TVekDisplayPacket&) = delete;

  bool AddMapping(std::u16string_view mappingId);
  bool AddMappingLabel(std::u16string_view mappingId, std::u16string_view text,
                       std::u16string_view language);
  bool AddDisplay(std::u16string_view mappingId, std::u16string_view displayId);
  // Labels every display with this id under every mapping with this id;
  // creates nothing.
  bool AddDisplayLabel(std::u16string_view mappingId, std::u16string_view displayId,
                       std::u16string_view text, std::u16string_view language);
  // An existing resource keeps its uid.
  bool AddResource(std::u16string_view mappingId, std::u16string_view displayId,
                   std::u16string_view href, std::u16string_view resourceId);
  // Labels every resource with this href under the matching displays; creates nothing.
  bool AddResourceLabel(std::u16string_view mappingId, std::u16string_view displayId,
                        std::u16string_view href, std::u16string_view text,
                        std::u16string_view language);

  // Replaces the mapping list by a deep copy of other's; self-assignment does nothing.
  void Assign(const TVekDisplayPacket& other);

  TdomDocument* Document() const { return FDocument; }
  TdomElement* MappingList() const;
  // The packet as XML text (UTF-8, with declaration).
  std::string SaveToUtf8String() const;

 private:
  // What the document holds, for finding without walking it: every
  // mapping, display and resource with its identifier (the stored text of
  // its attribute) and its two children.
  struct TResourceRef {
    const std::u16string* Href;
    TdomElement* Labels;
  };
  struct TDisplayRef {
    const std::u16string* Uid;
    TdomElement* Labels;
    TdomElement* ResourceList;
    std::vector<TResourceRef> Resources;
  };
  struct TMappingRef {
    const std::u16string* Uid;
    TdomElement* Element;
    TdomElement* Labels;
    TdomElement* DisplayList;
    std::vector<TDisplayRef> Displays;
  };

  TMappingRef* FindOrCreateMapping(std::u16string_view mappingId);
  TDisplayRef* FindOrCreateDisplay(TMappingRef& mapping, std::u16string_view displayId);
  TResourceRef* FindOrCreateResource(TDisplayRef& display, std::u16string_view href,
                                     std::u16string_view resourceId);
  TdomElement* NewElement(const std::u16string& name);
  // Sets the attribute and answers its stored text.
  const std::u16string* SetAttribute(TdomElement* element, const std::u16string& name,
                                     std::u16string_view value);
  bool AddLabel(TdomElement* labels, std::u16string_view text, std::u16string_view language);
  void Reindex();

  std::unique_ptr<TDomImplementation> FDomImpl;
  TdomDocument* FDocument = nullptr;
  TdomElement* FMappingList = nullptr;
  std::vector<TMappingRef> FMappings;
};

// The first label of a labels element (whatever its language), or empty:
// what the displays show.
std::u16string VekFirstLabel(const TdomElement* labels);
