#pragma once
// An ordered list of 8-bit strings, each with an optional object pointer:
// the list behind settings, help configuration and delimited value lists.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"

class TStream;

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
 public:
  TStringList() = default;
  TStringList(const TStringList& other);
  TStringList& operator=(const TStringList& other);
  virtual ~TStringList() = default;

  // Answers the index of the new item. On a sorted list the item goes to its
  // place; a duplicate is ignored (answering the existing index), accepted,
  // or refused with EStringListError "String list does not allow duplicates".
  int Add(const std::string& s);
  int AddObject(const std::string& s, void* object);
  void AddStrings(const TStringList& strings);
  // EStringListError "Operation not allowed on sorted string list" on a
  // sorted list, "List index out of bounds (%d)" outside 0..Count.
  void Insert(int index, const std::string& s);
  void InsertObject(int index, const std::string& s, void* object);
  void Delete(int index);
  void Clear();
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  // Copies strings and objects; keeps this list's own settings.
  void Assign(const TStringList& source);

  int Count() const { return static_cast<int>(FItems.size()); }
  const std::string& Get(int index) const;
  void Put(int index, const std::string& s);
  const std::string& operator[](int index) const { return Get(index); }
  const std::string& Strings(int index) const { return Get(index); }
  void* Objects(int index) const;
  void PutObject(int index, void* object);

  // Lookups follow CaseSensitive (default false: ASCII letters fold).
  int IndexOf(const std::string& s) const;
  int IndexOfName(const std::string& name) const;
  int IndexOfObject(const void* object) const;
  // Binary search of a sorted list: true when found; index is the match (the
  // first of equal items) or the place where s would be inserted.
  bool Find(const std::string& s, int& index) const;
  void Sort();
  void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value);

  // name=value items. Names(i) is empty for an item without a separator.
  std::string Names(int index) const;
  std::string Values(const std::string& name) const;
  // An empty value deletes the item; otherwise it is replaced or appended.
  void SetValues(const std::string& name, const std::string& value);
  std::string ValueFromIndex(int index) const;
  void SetValueFromIndex(int index, const std::string& value);
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char value) { FNameValueSeparator = value; }

  // Every item followed by LineBreak (default "\n"); setting splits at CR,
  // LF and CRLF, a final line break adding no empty item.
  std::string Text() const;
  void SetText(std::string_view text);
  const std::string& LineBreak() const { return FLineBreak; }
  void SetLineBreak(std::string value) { FLineBreak = std::move(value); }

  // Items joined by Delimiter. An item holding the quote or the delimiter
  // (non-strict: also any character up to the blank) is written between
  // QuoteChar with inner quotes doubled. Reading splits at the delimiter;
  // non-strict mode also splits at blanks and skips blanks around items.
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view text);
  // DelimitedText with ',' and '"' in non-strict mode.
  std::string CommaText() const;
  void SetCommaText(std::string_view text);
  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char value) { FDelimiter = value; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char value) { FQuoteChar = value; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool value) { FStrictDelimiter = value; }

  // The bytes of the file or stream as Text; no character set conversion.
  // LoadFromFile raises EFOpenError; SaveToFile writes through a temporary
  // file renamed over the target and raises EFCreateError / EWriteError.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;

  // Changes inside an update bracket fire OnChanging/OnChange once, when the
  // outermost bracket opens and closes.
  void BeginUpdate();
  void EndUpdate();
  std::function<void(TStringList& sender)> OnChange;
  std::function<void(TStringList& sender)> OnChanging;

 protected:
  virtual int CompareStrings(const std::string& a, const std::string& b) const;
  void DoChange();
  void DoChanging();

 private:
  struct TItem {
    std::string FString;
    void* FObject = nullptr;
  };
  void CheckIndex(int index) const;
  void InsertItem(int index, const std::string& s, void* object);

  std::vector<TItem> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
  TDuplicates FDuplicates = dupIgnore;
  char FNameValueSeparator = '=';
  char FDelimiter = ',';
  char FQuoteChar = '"';
  bool FStrictDelimiter = false;
  std::string FLineBreak = "\n";
  int FUpdateCount = 0;
};
