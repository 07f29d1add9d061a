#pragma once
// A document schema that answers from tables, standing in for the schema
// layer so that the object model's use of declarations is tested alone.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "xml/dom/document.h"
#include "xml/dom/internal/document_schema.h"

class TStubSchema final : public TdomDocumentSchema {
 public:
  // Puts a stub in place of doc's schema and answers it.
  static TStubSchema& installIn(TdomDocument& doc) {
    auto stub = std::make_unique<TStubSchema>();
    TStubSchema& result = *stub;
    doc.replaceSchema(std::move(stub));
    return result;
  }

  std::map<std::u16string, std::u16string> Entities;
  // Keyed "element/attribute".
  std::map<std::u16string, TdomASAttributeType> AttributeTypes;
  std::set<std::u16string> ElementContent;

  TdomASModelCollection* models() override { return nullptr; }
  bool entityReplacementText(std::u16string_view name, std::u16string& text) override {
    auto it = Entities.find(std::u16string(name));
    if (it == Entities.end()) return false;
    text = it->second;
    return true;
  }
  std::optional<TdomASAttributeType> attributeType(std::u16string_view element,
                                                   std::u16string_view attr) override {
    auto it = AttributeTypes.find(std::u16string(element) + u"/" + std::u16string(attr));
    if (it == AttributeTypes.end()) return std::nullopt;
    return it->second;
  }
  bool hasElementContent(std::u16string_view element) override {
    return ElementContent.count(std::u16string(element)) > 0;
  }
  bool validate(TdomNode&) override { return false; }
  bool validateIdReferences(TdomNode&) override { return false; }
  bool resolveEntityReferences(TdomNode&, TdomResolveMode) override { return false; }
  void rebuildEntityReference(TdomEntityReference&) override {}
  bool prepareSchema() override { return false; }
  bool validateDocument(TdomResolveMode) override { return false; }
  void clear() override {}
};
