#include "base/string_list.h"

#include <algorithm>

#include "base/file_utils.h"
#include "base/stream.h"

namespace {

unsigned char FoldCase(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

int CompareBytes(const std::string& a, const std::string& b, bool caseSensitive) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (!caseSensitive) {
      x = FoldCase(x);
      y = FoldCase(y);
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Blanks for delimited text: every character up to and including the space.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Quoted(const std::string& s, char quote) {
  std::string result(1, quote);
  for (const char c : s) {
    result += c;
    if (c == quote) result += quote;
  }
  result += quote;
  return result;
}

// Reads a quoted item starting at the opening quote; a doubled quote stands
// for one. An unterminated item runs to the end of the text.
std::string ExtractQuoted(std::string_view text, std::size_t& pos, char quote) {
  std::string result;
  ++pos;
  while (pos < text.size()) {
    if (text[pos] == quote) {
      if (pos + 1 < text.size() && text[pos + 1] == quote) {
        result += quote;
        pos += 2;
        continue;
      }
      ++pos;
      return result;
    }
    result += text[pos++];
  }
  return result;
}

}  // namespace

TStringList::TStringList(const TStringList& other)
    : FItems(other.FItems),
      FSorted(other.FSorted),
      FCaseSensitive(other.FCaseSensitive),
      FDuplicates(other.FDuplicates),
      FNameValueSeparator(other.FNameValueSeparator),
      FDelimiter(other.FDelimiter),
      FQuoteChar(other.FQuoteChar),
      FStrictDelimiter(other.FStrictDelimiter),
      FLineBreak(other.FLineBreak) {}

TStringList& TStringList::operator=(const TStringList& other) {
  if (this != &other) {
    FSorted = other.FSorted;
    FCaseSensitive = other.FCaseSensitive;
    FDuplicates = other.FDuplicates;
    FNameValueSeparator = other.FNameValueSeparator;
    FDelimiter = other.FDelimiter;
    FQuoteChar = other.FQuoteChar;
    FStrictDelimiter = other.FStrictDelimiter;
    FLineBreak = other.FLineBreak;
    DoChanging();
    FItems = other.FItems;
    DoChange();
  }
  return *this;
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TStringList::InsertItem(int index, const std::string& s, void* object) {
  DoChanging();
  FItems.insert(FItems.begin() + index, TItem{s, object});
  DoChange();
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const std::string& s, void* object) {
  int index = Count();
  if (FSorted) {
    if (Find(s, index)) {
      if (FDuplicates == dupIgnore) return index;
      if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
    }
  }
  InsertItem(index, s, object);
  return index;
}

void TStringList::AddStrings(const TStringList& strings) {
  BeginUpdate();
  try {
    // Copy first: strings may be this list.
    const std::vector<TItem> items = strings.FItems;
    for (const TItem& item : items) AddObject(item.FString, item.FObject);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const std::string& s, void* object) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted string list");
  if (index < 0 || index > Count())
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  InsertItem(index, s, object);
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  DoChanging();
  FItems.erase(FItems.begin() + index);
  DoChange();
}

void TStringList::Clear() {
  if (FItems.empty()) return;
  DoChanging();
  FItems.clear();
  DoChange();
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  DoChanging();
  std::swap(FItems[static_cast<std::size_t>(index1)], FItems[static_cast<std::size_t>(index2)]);
  DoChange();
}

void TStringList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  if (FSorted) throw EStringListError("Operation not allowed on sorted string list");
  DoChanging();
  TItem item = std::move(FItems[static_cast<std::size_t>(curIndex)]);
  FItems.erase(FItems.begin() + curIndex);
  FItems.insert(FItems.begin() + newIndex, std::move(item));
  DoChange();
}

void TStringList::Assign(const TStringList& source) {
  if (&source == this) return;
  BeginUpdate();
  FItems.clear();
  try {
    AddStrings(source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

const std::string& TStringList::Get(int index) const {
  CheckIndex(index);
  return FItems[static_cast<std::size_t>(index)].FString;
}

void TStringList::Put(int index, const std::string& s) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted string list");
  CheckIndex(index);
  DoChanging();
  FItems[static_cast<std::size_t>(index)].FString = s;
  DoChange();
}

void* TStringList::Objects(int index) const {
  CheckIndex(index);
  return FItems[static_cast<std::size_t>(index)].FObject;
}

void TStringList::PutObject(int index, void* object) {
  CheckIndex(index);
  DoChanging();
  FItems[static_cast<std::size_t>(index)].FObject = object;
  DoChange();
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
  return CompareBytes(a, b, FCaseSensitive);
}

int TStringList::IndexOf(const std::string& s) const {
  int index = -1;
  if (FSorted) return Find(s, index) ? index : -1;
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(FItems[static_cast<std::size_t>(i)].FString, s) == 0) return i;
  return -1;
}

int TStringList::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = FItems[static_cast<std::size_t>(i)].FString;
    const auto sep = s.find(FNameValueSeparator);
    if (sep != std::string::npos && CompareStrings(s.substr(0, sep), name) == 0) return i;
  }
  return -1;
}

int TStringList::IndexOfObject(const void* object) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<std::size_t>(i)].FObject == object) return i;
  return -1;
}

bool TStringList::Find(const std::string& s, int& index) const {
  int low = 0;
  int high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    const int c = CompareStrings(FItems[static_cast<std::size_t>(mid)].FString, s);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) found = true;  // keep looking left for the first equal item
    }
  }
  index = low;
  return found;
}

void TStringList::Sort() {
  CustomSort([](const TStringList& list, int a, int b) {
    return list.CompareStrings(list.FItems[static_cast<std::size_t>(a)].FString,
                               list.FItems[static_cast<std::size_t>(b)].FString);
  });
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
  if (Count() < 2) return;
  DoChanging();
  // Sort an index permutation so that the comparison sees the list as it
  // stands, then apply it.
  std::vector<int> order(FItems.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<TItem> sorted;
  sorted.reserve(FItems.size());
  for (const int i : order) sorted.push_back(std::move(FItems[static_cast<std::size_t>(i)]));
  FItems = std::move(sorted);
  DoChange();
}

void TStringList::SetSorted(bool value) {
  if (value == FSorted) return;
  if (value) Sort();
  FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (value == FCaseSensitive) return;
  FCaseSensitive = value;
  if (FSorted) Sort();
}

std::string TStringList::Names(int index) const {
  const std::string& s = Get(index);
  const auto sep = s.find(FNameValueSeparator);
  return sep == std::string::npos ? std::string() : s.substr(0, sep);
}

std::string TStringList::Values(const std::string& name) const {
  const int index = IndexOfName(name);
  return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStringList::SetValues(const std::string& name, const std::string& value) {
  const int index = IndexOfName(name);
  if (value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  const std::string item = name + FNameValueSeparator + value;
  if (index < 0) {
    Add(item);
  } else if (FSorted) {
    // The item's place may change with its text.
    Delete(index);
    Add(item);
  } else {
    Put(index, item);
  }
}

std::string TStringList::ValueFromIndex(int index) const {
  const std::string& s = Get(index);
  const auto sep = s.find(FNameValueSeparator);
  return sep == std::string::npos ? std::string() : s.substr(sep + 1);
}

void TStringList::SetValueFromIndex(int index, const std::string& value) {
  const std::string item = Names(index) + FNameValueSeparator + value;
  if (FSorted) {
    Delete(index);
    Add(item);
  } else {
    Put(index, item);
  }
}

std::string TStringList::Text() const {
  std::string result;
  for (const TItem& item : FItems) {
    result += item.FString;
    result += FLineBreak;
  }
  return result;
}

void TStringList::SetText(std::string_view text) {
  BeginUpdate();
  FItems.clear();
  try {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = start;
      while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
      Add(std::string(text.substr(start, end - start)));
      if (end < text.size()) {
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        end += crlf ? 2 : 1;
      }
      start = end;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStringList::DelimitedText() const {
  if (Count() == 1 && FItems[0].FString.empty()) return std::string(2, FQuoteChar);
  std::string result;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    const std::string& s = FItems[i].FString;
    const bool needsQuotes = std::any_of(s.begin(), s.end(), [&](char c) {
      return c == FQuoteChar || c == FDelimiter || (!FStrictDelimiter && IsBlank(c));
    });
    if (i > 0) result += FDelimiter;
    result += needsQuotes ? Quoted(s, FQuoteChar) : s;
  }
  return result;
}

void TStringList::SetDelimitedText(std::string_view text) {
  BeginUpdate();
  FItems.clear();
  try {
    const auto skipBlanks = [&](std::size_t& p) {
      if (!FStrictDelimiter)
        while (p < text.size() && IsBlank(text[p])) ++p;
    };
    std::size_t pos = 0;
    skipBlanks(pos);
    while (pos < text.size()) {
      if (text[pos] == FQuoteChar) {
        Add(ExtractQuoted(text, pos, FQuoteChar));
      } else {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != FDelimiter &&
               (FStrictDelimiter || !IsBlank(text[pos])))
          ++pos;
        Add(std::string(text.substr(start, pos - start)));
      }
      skipBlanks(pos);
      if (pos < text.size() && text[pos] == FDelimiter) {
        // A delimiter at the very end still separates an empty last item.
        if (pos + 1 == text.size()) Add(std::string());
        ++pos;
        skipBlanks(pos);
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStringList::CommaText() const {
  TStringList copy(*this);
  copy.FDelimiter = ',';
  copy.FQuoteChar = '"';
  copy.FStrictDelimiter = false;
  return copy.DelimitedText();
}

void TStringList::SetCommaText(std::string_view text) {
  const char delimiter = FDelimiter;
  const char quote = FQuoteChar;
  const bool strict = FStrictDelimiter;
  FDelimiter = ',';
  FQuoteChar = '"';
  FStrictDelimiter = false;
  try {
    SetDelimitedText(text);
  } catch (...) {
    FDelimiter = delimiter;
    FQuoteChar = quote;
    FStrictDelimiter = strict;
    throw;
  }
  FDelimiter = delimiter;
  FQuoteChar = quote;
  FStrictDelimiter = strict;
}

void TStringList::LoadFromFile(const std::string& fileName) { SetText(ReadFileToString(fileName)); }

void TStringList::SaveToFile(const std::string& fileName) const {
  WriteFileSafely(fileName, Text());
}

void TStringList::LoadFromStream(TStream& stream) {
  const int64 size = stream.Size() - stream.Position();
  std::string data(static_cast<std::size_t>(std::max<int64>(size, 0)), '\0');
  stream.ReadBuffer(data.data(), static_cast<int64>(data.size()));
  SetText(data);
}

void TStringList::SaveToStream(TStream& stream) const {
  const std::string text = Text();
  stream.WriteBuffer(text.data(), static_cast<int64>(text.size()));
}

void TStringList::BeginUpdate() {
  if (FUpdateCount++ == 0) {
    if (OnChanging) OnChanging(*this);
  }
}

void TStringList::EndUpdate() {
  if (--FUpdateCount == 0) {
    if (OnChange) OnChange(*this);
  }
}

void TStringList::DoChange() {
  if (FUpdateCount == 0 && OnChange) OnChange(*this);
}

void TStringList::DoChanging() {
  if (FUpdateCount == 0 && OnChanging) OnChanging(*this);
}
