#include "xml/dom/character_data.h"

#include "xml/core/internal/xml_chars.h"
#include "xml/dom/document.h"

void TdomCharacterData::setNodeValue(const std::u16string& value) {
  checkNotReadOnly();
  FNodeValue.assign(value);
}

void TdomCharacterData::setData(const std::u16string& value) {
  checkNotReadOnly();
  FNodeValue.assign(value);
  notifyCharacterDataModified();
}

void TdomCharacterData::checkRange(int offset, int count) const {
  if (offset < 0 || offset > length() || count < 0) throw EIndex_Size_Err();
}

std::u16string TdomCharacterData::substringData(int offset, int count) const {
  checkRange(offset, count);
  return std::u16string(
      FNodeValue.view().substr(static_cast<size_t>(offset), static_cast<size_t>(count)));
}

void TdomCharacterData::appendData(std::u16string_view text) {
  checkNotReadOnly();
  // In place, so a text built by many appends grows in linear time.
  if (!ownerDocument()->extendText(FNodeValue, text)) FNodeValue.edit().append(text);
  notifyCharacterDataModified();
}

void TdomCharacterData::insertData(int offset, std::u16string_view text) {
  replaceData(offset, 0, text);
}

void TdomCharacterData::deleteData(int offset, int count) { replaceData(offset, count, {}); }

void TdomCharacterData::replaceData(int offset, int count, std::u16string_view text) {
  checkNotReadOnly();
  checkRange(offset, count);
  std::u16string value(FNodeValue.view());
  value.replace(static_cast<size_t>(offset), static_cast<size_t>(count), text);
  setData(value);
}

// Text and CDATA sections.

const std::u16string& TdomText::nodeName() const {
  static const std::u16string name = u"#text";
  return name;
}

TdomText* TdomText::splitText(int offset) {
  checkNotReadOnly();
  if (offset < 0 || offset > length()) throw EIndex_Size_Err();
  // The insertion after this node must not fail once the data is cut.
  if (parentNode() && parentNode()->isReadOnly()) throw ENo_Modification_Allowed_Err();
  TdomText* rest = ownerDocument()->createTextNode(
      std::u16string(dataView().substr(static_cast<size_t>(offset))));
  setData(std::u16string(dataView().substr(0, static_cast<size_t>(offset))));
  if (parentNode()) parentNode()->insertBefore(rest, nextSibling());
  return rest;
}

bool TdomText::isWhitespaceInElementContent() const {
  if (!dataIsWhiteSpace()) return false;
  const TdomNode* n = parentNode();
  while (n && n->nodeType() == ENTITY_REFERENCE_NODE) n = n->parentNode();
  if (!n || n->nodeType() != ELEMENT_NODE) return false;
  TdomDocumentSchema* schema = ownerDocument()->schema();
  return schema && schema->hasElementContent(n->nodeName());
}

TdomCDATASection::TdomCDATASection(TdomDocument* ownerDocument, TdomStoredText&& data)
    : TdomText(ownerDocument, std::move(data), CDATA_SECTION_NODE) {}

const std::u16string& TdomCDATASection::nodeName() const {
  static const std::u16string name = u"#cdata-section";
  return name;
}

TdomComment::TdomComment(TdomDocument* ownerDocument, TdomStoredText&& data)
    : TdomCharacterData(ownerDocument, COMMENT_NODE, std::move(data)) {}

const std::u16string& TdomComment::nodeName() const {
  static const std::u16string name = u"#comment";
  return name;
}

// Processing instructions.

TdomProcessingInstruction::TdomProcessingInstruction(TdomDocument* ownerDocument,
                                                     std::u16string target, std::u16string data)
    : TdomNode(ownerDocument, PROCESSING_INSTRUCTION_NODE),
      FTarget(std::move(target)),
      FNodeValue(std::move(data)) {}

void TdomProcessingInstruction::setNodeValue(const std::u16string& value) {
  checkNotReadOnly();
  FNodeValue = value;
}

void TdomProcessingInstruction::setData(const std::u16string& value) {
  checkNotReadOnly();
  FNodeValue = value;
  notifyCharacterDataModified();
}
