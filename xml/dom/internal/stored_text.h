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
#include <cstring>
#include <string>
#include <string_view>

class TdomStoredText {
 public:
  // The longest text kept as borrowed units; a longer one has a string.
  static constexpr std::size_t kMaxBorrowed = (std::size_t{1} << 29) - 1;

  TdomStoredText() : FLength(0), FOwned(false), FWhiteKnown(true), FWhiteSpace(true) {
    setChars(u"");
  }
  explicit TdomStoredText(std::u16string_view text)
      : FLength(0), FOwned(true), FWhiteKnown(false), FWhiteSpace(false) {
    setString(new std::u16string(text));
  }
  // Units the document keeps as long as the node lives (at most
  // kMaxBorrowed); whiteKnown says whether whiteSpace tells if all of them
  // are XML white space.
  static TdomStoredText Borrowed(const char16_t* chars, std::size_t length, bool whiteKnown,
                                 bool whiteSpace) {
    TdomStoredText text;
    text.setChars(chars);
    text.FLength = static_cast<std::uint32_t>(length);
    text.FWhiteKnown = whiteKnown;
    text.FWhiteSpace = whiteSpace;
    return text;
  }
  TdomStoredText(TdomStoredText&& other) noexcept
      : FLength(other.FLength),
        FOwned(other.FOwned),
        FWhiteKnown(other.FWhiteKnown),
        FWhiteSpace(other.FWhiteSpace) {
    std::memcpy(FRef, other.FRef, sizeof FRef);
    other.FOwned = false;
    other.setChars(u"");
    other.FLength = 0;
  }
  TdomStoredText(const TdomStoredText&) = delete;
  TdomStoredText& operator=(const TdomStoredText&) = delete;
  TdomStoredText& operator=(TdomStoredText&&) = delete;
  ~TdomStoredText() {
    if (FOwned) delete string();
  }

  std::u16string_view view() const {
    return FOwned ? std::u16string_view(*string()) : std::u16string_view(chars(), FLength);
  }
  std::size_t size() const { return FOwned ? string()->size() : FLength; }
  // Whether the text has a string of its own, which its destructor frees.
  bool ownsString() const { return FOwned; }
  bool empty() const { return size() == 0; }
  // The text as a string of the node's own, made on the first call.
  const std::u16string& str() const {
    if (!FOwned) own();
    return *string();
  }
  // The string to change in place.
  std::u16string& edit() {
    if (!FOwned) own();
    FWhiteKnown = false;
    return *string();
  }
  void assign(std::u16string_view text) {
    FWhiteKnown = false;
    if (FOwned) {
      string()->assign(text);
    } else {
      setString(new std::u16string(text));
      FOwned = true;
    }
  }
  // Borrowed units and their length, for the document to extend them in
  // place; none once the text has a string of its own.
  const char16_t* borrowedUnits() const { return FOwned ? nullptr : chars(); }
  // The borrowed units grew by more, which now follow them (to at most
  // kMaxBorrowed).
  void grew(std::u16string_view more) {
    FLength = static_cast<std::uint32_t>(FLength + more.size());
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
    setString(new std::u16string(chars(), FLength));
    FOwned = true;
  }
  // The pointer is kept in 32-bit halves, so that the text needs only
  // 4-byte alignment and fits the padding after a node's fields.
  const char16_t* chars() const {
    const char16_t* p;
    std::memcpy(&p, FRef, sizeof p);
    return p;
  }
  std::u16string* string() const {
    std::u16string* p;
    std::memcpy(&p, FRef, sizeof p);
    return p;
  }
  void setChars(const char16_t* p) const { std::memcpy(FRef, &p, sizeof p); }
  void setString(std::u16string* p) const { std::memcpy(FRef, &p, sizeof p); }

  // The borrowed units or, once FOwned, the string of its own.
  mutable std::uint32_t FRef[sizeof(void*) / sizeof(std::uint32_t)];
  std::uint32_t FLength : 29;
  mutable std::uint32_t FOwned : 1;
  // Set while FWhiteSpace answers for the units as they are.
  std::uint32_t FWhiteKnown : 1;
  std::uint32_t FWhiteSpace : 1;
};
static_assert(alignof(TdomStoredText) == 4 && sizeof(TdomStoredText) == sizeof(void*) + 4);
