#pragma once
// The text of a character-data node or an attribute. A node the document
// makes holds borrowed units: a copy in the document's text arena, or for
// the usual indentation (line feeds, then spaces or tabs) a slice of one
// shared run, which costs nothing per node. A string of its own is made only
// when a caller asks for the text as a string (nodeValue() answers a
// reference to one) or changes it, and is kept from then on.
//
// A document is used by one thread at a time: asking for the string of a
// borrowed text changes the node.

#include <cstdint>
#include <string>
#include <string_view>

class TdomStoredText {
 public:
  TdomStoredText() : FChars(u""), FLength(0), FOwned(false), FWhiteKnown(true), FWhiteSpace(true) {}
  explicit TdomStoredText(std::u16string_view text)
      : FString(new std::u16string(text)),
        FLength(0),
        FOwned(true),
        FWhiteKnown(false),
        FWhiteSpace(false) {}
  // Units the document keeps as long as the node lives (fewer than 2^32);
  // whiteKnown says whether whiteSpace tells if all of them are XML white
  // space.
  static TdomStoredText Borrowed(const char16_t* chars, std::size_t length, bool whiteKnown,
                                 bool whiteSpace) {
    TdomStoredText text;
    text.FChars = chars;
    text.FLength = static_cast<std::uint32_t>(length);
    text.FWhiteKnown = whiteKnown;
    text.FWhiteSpace = whiteSpace;
    return text;
  }
  TdomStoredText(TdomStoredText&& other) noexcept
      : FChars(u""),
        FLength(other.FLength),
        FOwned(other.FOwned),
        FWhiteKnown(other.FWhiteKnown),
        FWhiteSpace(other.FWhiteSpace) {
    if (FOwned)
      FString = other.FString;
    else
      FChars = other.FChars;
    other.FOwned = false;
    other.FChars = u"";
    other.FLength = 0;
  }
  TdomStoredText(const TdomStoredText&) = delete;
  TdomStoredText& operator=(const TdomStoredText&) = delete;
  TdomStoredText& operator=(TdomStoredText&&) = delete;
  ~TdomStoredText() {
    if (FOwned) delete FString;
  }

  std::u16string_view view() const {
    return FOwned ? std::u16string_view(*FString) : std::u16string_view(FChars, FLength);
  }
  std::size_t size() const { return FOwned ? FString->size() : FLength; }
  bool empty() const { return size() == 0; }
  // The text as a string of the node's own, made on the first call.
  const std::u16string& str() const {
    if (!FOwned) own();
    return *FString;
  }
  // The string to change in place.
  std::u16string& edit() {
    if (!FOwned) own();
    FWhiteKnown = false;
    return *FString;
  }
  void assign(std::u16string_view text) {
    FWhiteKnown = false;
    if (FOwned) {
      FString->assign(text);
    } else {
      FString = new std::u16string(text);
      FOwned = true;
    }
  }
  // Borrowed units and their length, for the document to extend them in
  // place; none once the text has a string of its own.
  const char16_t* borrowedUnits() const { return FOwned ? nullptr : FChars; }
  // The borrowed units grew by more, which now follow them.
  void grew(std::u16string_view more) {
    FLength += static_cast<std::uint32_t>(more.size());
    if (FWhiteKnown && FWhiteSpace)
      for (char16_t c : more)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') FWhiteSpace = false;
  }
  // Whether every unit is XML white space (an empty text is); known without
  // a look at the units for a text the document made.
  bool isWhiteSpace() const {
    if (FWhiteKnown) return FWhiteSpace;
    for (char16_t c : view())
      if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return false;
    return true;
  }

 private:
  void own() const {
    FString = new std::u16string(FChars, FLength);
    FOwned = true;
  }

  union {
    const char16_t* FChars;
    mutable std::u16string* FString;
  };
  std::uint32_t FLength;
  mutable bool FOwned;
  // Set while FWhiteSpace answers for the units as they are.
  bool FWhiteKnown;
  bool FWhiteSpace;
};
