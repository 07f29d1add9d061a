#include "unicode/cs_mib.h"

#include <algorithm>
#include <iterator>

#include "base/ascii_text.h"
#include "base/exception.h"
#include "unicode/charset_lookup.h"

namespace {

struct TCharsetEntry {
  int Mib;
  int FirstName;  // index into kCharsetNames
  int NameCount;
  int PreferredName;  // name number of the preferred MIME name, -1 for none
};

#include "unicode/charset_registry.inc"

const TCharsetEntry* EntryOf(int mib) {
  const auto* end = std::end(kCharsets);
  const auto* it = std::lower_bound(std::begin(kCharsets), end, mib,
                                    [](const TCharsetEntry& e, int m) { return e.Mib < m; });
  return it != end && it->Mib == mib ? it : nullptr;
}

const TCharsetEntry& ValidEntryOf(int mib) {
  const TCharsetEntry* entry = EntryOf(mib);
  if (entry == nullptr) throw Exception("Invalid MIB number");
  return *entry;
}

}  // namespace

bool SameCharsetName(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase(a, b);
}

int CharsetMibOfName(std::string_view name) {
  for (const TCharsetEntry& entry : kCharsets) {
    for (int i = 0; i < entry.NameCount; ++i) {
      if (SameCharsetName(kCharsetNames[entry.FirstName + i], name)) return entry.Mib;
    }
  }
  return 0;
}

int CharsetMibCount() { return static_cast<int>(std::size(kCharsets)); }

int CharsetMibAt(int index) { return kCharsets[index].Mib; }

// TCSMIB

void TCSMIB::SetEnum(int value) {
  if (!IsValidEnum(value)) {
    if (FIgnoreInvalidEnum) return;
    throw Exception("Invalid MIB number");
  }
  if (value == FEnum) return;
  bool allowChange = true;
  DoChanging(value, allowChange);
  if (!allowChange) return;
  FEnum = value;
  DoChange();
}

void TCSMIB::DoChange() {
  if (OnChange) OnChange(this);
}

void TCSMIB::DoChanging(int newEnum, bool& allowChange) {
  if (OnChanging) OnChanging(this, newEnum, allowChange);
}

std::string TCSMIB::GetPreferredMIMEName() {
  const TCharsetEntry& entry = ValidEntryOf(FEnum);
  if (entry.PreferredName < 0) return {};
  return kCharsetNames[entry.FirstName + entry.PreferredName];
}

std::string TCSMIB::AliasName(int index) {
  const TCharsetEntry& entry = ValidEntryOf(FEnum);
  if (index < 0 || index >= entry.NameCount) throw Exception("Invalid MIB number");
  return kCharsetNames[entry.FirstName + index];
}

int TCSMIB::AliasCount() { return ValidEntryOf(FEnum).NameCount; }

bool TCSMIB::IsValidEnum(int number) { return EntryOf(number) != nullptr; }

bool TCSMIB::SetToAlias(std::string_view name) {
  const int previous = FEnum;
  for (const TCharsetEntry& entry : kCharsets) {
    SetEnum(entry.Mib);
    const int count = AliasCount();
    for (int i = 0; i < count; ++i) {
      if (SameCharsetName(AliasName(i), name)) return true;
    }
  }
  SetEnum(previous);
  return false;
}
