#pragma once
// Text, CDATA sections, comments and processing instructions. Lengths and
// offsets count UTF-16 code units.

#include <string>
#include <string_view>

#include "xml/dom/internal/stored_text.h"
#include "xml/dom/node.h"

class TdomText;

class TdomCharacterData : public TdomNode {
 public:
  friend class TdomDocument;

  const std::u16string& nodeValue() const override { return FNodeValue.str(); }
  // Stores without notifying; data changes go through setData.
  void setNodeValue(const std::u16string& value) override;

  const std::u16string& data() const { return FNodeValue.str(); }
  // The data without making a string of it.
  std::u16string_view dataView() const { return FNodeValue.view(); }
  // Whether the data is all XML white space (or empty), mostly known
  // without a look at it.
  bool dataIsWhiteSpace() const { return FNodeValue.isWhiteSpace(); }
  // Stores the text and sends the character-data notification.
  void setData(const std::u16string& value);
  int length() const { return static_cast<int>(FNodeValue.size()); }
  std::u16string substringData(int offset, int count) const;
  void appendData(std::u16string_view text);
  void insertData(int offset, std::u16string_view text);
  void deleteData(int offset, int count);
  void replaceData(int offset, int count, std::u16string_view text);

 protected:
  // The data as the document stored it.
  TdomCharacterData(TdomDocument* ownerDocument, TdomNodeType type, TdomStoredText&& data)
      : TdomNode(ownerDocument, type), FNodeValue(std::move(data)) {}

 private:
  void checkRange(int offset, int count) const;

  TdomStoredText FNodeValue;
};

class TdomText : public TdomCharacterData {
 public:
  const std::u16string& nodeName() const override;
  // Keeps the data before offset and returns a new text node with the rest,
  // inserted right after this node when it has a parent.
  TdomText* splitText(int offset);
  bool isWhitespaceInElementContent() const;

 protected:
  friend class TdomDocument;
  TdomText(TdomDocument* ownerDocument, TdomStoredText&& data, TdomNodeType type = TEXT_NODE)
      : TdomCharacterData(ownerDocument, type, std::move(data)) {}
};

class TdomCDATASection : public TdomText {
 public:
  const std::u16string& nodeName() const override;

 private:
  friend class TdomDocument;
  TdomCDATASection(TdomDocument* ownerDocument, TdomStoredText&& data);
};

class TdomComment : public TdomCharacterData {
 public:
  const std::u16string& nodeName() const override;

 private:
  friend class TdomDocument;
  TdomComment(TdomDocument* ownerDocument, TdomStoredText&& data);
};

class TdomProcessingInstruction : public TdomNode {
 public:
  const std::u16string& nodeName() const override { return FTarget; }
  const std::u16string& nodeValue() const override { return FNodeValue; }
  void setNodeValue(const std::u16string& value) override;
  const std::u16string& target() const { return FTarget; }
  const std::u16string& data() const { return FNodeValue; }
  // Stores the text and sends the character-data notification.
  void setData(const std::u16string& value);

 private:
  friend class TdomDocument;
  TdomProcessingInstruction(TdomDocument* ownerDocument, std::u16string target,
                            std::u16string data);

  std::u16string FTarget;
  std::u16string FNodeValue;
};
