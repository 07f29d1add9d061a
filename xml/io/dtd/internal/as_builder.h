#pragma once
// The schema builder: the last handler of the DTD chain. It turns element,
// attribute-list, entity and notation declarations into the declarations
// and content models of a schema model, and keeps the parameter entities of
// the subsets it reads.

#include <memory>
#include <string>
#include <unordered_map>

#include "xml/io/parser/internal/xml_handler.h"

class TdomASAttributeDecl;
class TdomASContentModel;
class TdomASElementDecl;
class TdomASModel;
class TDomImplementation;

// A parameter entity: an internal value, or the identifiers of an external one.
class TdomParameterEntityInfoObject {
 public:
  // A bad name or identifier raises EInvalid_Character_Err.
  TdomParameterEntityInfoObject(const std::u16string& name, const std::u16string& value);
  TdomParameterEntityInfoObject(const std::u16string& name, const std::u16string& publicId,
                                const std::u16string& systemId, const std::u16string& baseUri);

  const std::u16string& name() const { return FName; }
  bool isExternal() const { return FExternal; }
  const std::u16string& publicId() const { return FPublicId; }
  const std::u16string& systemId() const { return FSystemId; }
  const std::u16string& baseUri() const { return FBaseUri; }
  // The replacement text; an external one is loaded through impl, raising
  // EParserException when it cannot be.
  std::u16string value(TDomImplementation* impl) const;

 private:
  std::u16string FName;
  std::u16string FValue;
  std::u16string FPublicId;
  std::u16string FSystemId;
  std::u16string FBaseUri;
  bool FExternal = false;
};

class TXmlASBuilder : public TXmlCustomContentHandler {
 public:
  TXmlASBuilder() = default;
  ~TXmlASBuilder() override;

  virtual TdomASModel* GetASModel() const { return FASModel; }
  // Raises EParserException while a subset is being read.
  virtual void SetASModel(TdomASModel* model);
  TdomASElementDecl* CurrentAttListDecl() const { return FCurrentAttListDecl; }
  bool Active() const { return FActive; }
  void ClearParameterEntities() { FParameterEntities.clear(); }
  const TdomParameterEntityInfoObject* FindParameterEntity(const std::u16string& name) const;

  // Content specifications; failures raise EParserException "Parser error.".
  virtual void BuildMixedContent(TXmlCustomReader* sender, TdomASElementDecl* elementDecl,
                                 const std::u16string& text);
  // parent is the declaration itself: the new model becomes its root.
  virtual void BuildChildrenContent(TXmlCustomReader* sender, TdomASElementDecl* parent,
                                    const std::u16string& text);
  virtual void BuildEnumeration(TXmlCustomReader* sender, TdomASAttributeDecl* attributeDecl,
                                const std::u16string& text);

  VEK_XML_DTD_EVENTS(VEK_XML_OVERRIDE_EVENT)
  bool ResolveParameterEntity(const std::u16string& name, std::u16string& value,
                              int& errorCode) override;
  void Reset() override;

 private:
  bool Start(TXmlCustomReader* sender);
  void RequireActive() const;
  bool End(TXmlCustomReader* sender, const TdomLocator* locator);

  TdomASModel* FASModel = nullptr;
  TdomASElementDecl* FCurrentAttListDecl = nullptr;
  bool FActive = false;
  TDomImplementation* FDOMImpl = nullptr;
  std::unordered_map<std::u16string, std::unique_ptr<TdomParameterEntityInfoObject>>
      FParameterEntities;
};

// The attribute type of an ATTLIST keyword (empty: an enumeration); anything
// else raises EConvertError "<text> is not a valid attribute type.".
int AttTypeOf(const std::u16string& text);
// "#REQUIRED" 3, "#IMPLIED" 2, "#FIXED" 1, anything else 0.
int DefaultKindOf(const std::u16string& text);
