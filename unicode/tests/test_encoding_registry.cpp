#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "base/exception.h"
#include "unicode/charset_lookup.h"
#include "unicode/encoding_registry.h"

namespace {

struct NameCase {
  const char* name;
  TdomEncodingType expected;
};

TEST(EncodingTypeOfName, ResolvesNamesAliasesAndCase) {
  const NameCase cases[] = {
      {"UTF-8", etUTF_8},
      {"utf-8", etUTF_8},
      {"uTf-8", etUTF_8},
      {"UTF-16", etUTF_16BE},
      {"UTF-16BE", etUTF_16BE},
      {"UTF-16LE", etUTF_16LE},
      {"ISO-10646-UCS-2", etISO_10646_UCS_2},
      {"csUnicode", etISO_10646_UCS_2},
      {"US-ASCII", etUS_ASCII},
      {"ansi_x3.4-1968", etUS_ASCII},
      {"cp367", etUS_ASCII},
      {"latin1", etIso_8859_1},
      {"L1", etIso_8859_1},
      {"IBM819", etIso_8859_1},
      {"CP819", etIso_8859_1},
      {"ISO_8859-7:1987", etIso_8859_7},
      {"ELOT_928", etIso_8859_7},
      {"latin6", etIso_8859_10},
      {"ISO-8859-13", etIso_8859_13},
      {"iso-celtic", etIso_8859_14},
      {"ISO-8859-15", etIso_8859_15},
      {"iso_8859-15", etIso_8859_15},
      {"X0201", etJIS_X0201},
      {"csKOI8R", etKOI8_R},
      {"IBM437", etIBM437},
      {"cp437", etIBM437},
      {"437", etIBM437},
      {"cp437_DOSLatinUS", etDOS_437},
      {"CP437_doslatinus", etDOS_437},
      {"NextStep", etNextStep},
      {"cp10081_MacTurkish", etCp10081_MacTurkish},
      {"ebcdic-cp-nl", etIBM037},
      {"ebcdic-cp-he", etIBM424},
      {"cp-is", etIBM861},
      {"cp864_DOSArabic", etDOS_864},
      {"cp874", etCp874},
      {"cp875_IBMGreek", etCp875},
      {"cp1006", etCp1006},
      {"CP1026", etIBM1026},
      {"csIBM866", etIBM866},
      {"Windows-1250", etWindows_1250},
      {"windows-1258", etWindows_1258},
      // In the registry, but not a character set the library reads or writes.
      {"Shift_JIS", etUnknown},
      {"ISO-8859-16", etUnknown},
      {"KOI8-U", etUnknown},
      {"IBM775", etUnknown},
      {"TIS-620", etUnknown},
      // Not in the registry at all.
      {"cp932", etUnknown},
      {"cp1252", etUnknown},
      {"UTF8", etUnknown},
      {"", etUnknown},
      {"UTF-8 ", etUnknown},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(EncodingTypeOfName(c.name), c.expected) << c.name;
  }
}

TEST(CharsetRegistry, CoversTheMibRangesWithUniqueNames) {
  std::vector<int> expected;
  for (auto [low, high] : {std::pair{3, 106}, {109, 112}, {1000, 1015}, {2000, 2101}, {2250, 2259}})
    for (int mib = low; mib <= high; ++mib) expected.push_back(mib);
  ASSERT_EQ(CharsetMibCount(), 236);
  std::set<std::string> names;
  int total = 0;
  TCSMIB mib;
  for (int i = 0; i < CharsetMibCount(); ++i) {
    EXPECT_EQ(CharsetMibAt(i), expected[i]);
    mib.SetEnum(CharsetMibAt(i));
    ASSERT_GE(mib.AliasCount(), 1);
    ASSERT_LE(mib.AliasCount(), 11);
    for (int n = 0; n < mib.AliasCount(); ++n) {
      std::string lower;
      for (char c : mib.AliasName(n)) lower += static_cast<char>(std::tolower(c));
      EXPECT_TRUE(names.insert(lower).second) << mib.AliasName(n);
      // Every name leads back to its own entry.
      EXPECT_EQ(CharsetMibOfName(mib.AliasName(n)), mib.Enum());
      ++total;
    }
  }
  EXPECT_EQ(static_cast<int>(names.size()), total);
}

TEST(TCSMIB, NamesAndPreferredMimeNames) {
  TCSMIB mib;
  EXPECT_EQ(mib.Enum(), 3);
  EXPECT_FALSE(mib.IgnoreInvalidEnum());
  EXPECT_EQ(mib.AliasCount(), 11);
  EXPECT_EQ(mib.AliasName(0), "ANSI_X3.4-1968");
  EXPECT_EQ(mib.AliasName(10), "csASCII");
  EXPECT_THROW(mib.AliasName(11), Exception);
  EXPECT_THROW(mib.AliasName(-1), Exception);

  const std::pair<int, const char*> preferred[] = {
      {3, "US-ASCII"},      {4, "ISO-8859-1"}, {12, "ISO-8859-9"}, {13, "ISO_8859-10"},
      {17, "Shift_JIS"},    {18, "EUC-JP"},    {38, "EUC-KR"},     {82, "ISO-8859-6-I"},
      {85, "ISO-8859-8-I"}, {2084, "KOI8-R"},  {2026, "Big5"},     {106, ""},
      {2252, ""},           {1015, ""},
  };
  for (auto [number, name] : preferred) {
    mib.SetEnum(number);
    EXPECT_EQ(mib.GetPreferredMIMEName(), name) << number;
  }
}

TEST(TCSMIB, InvalidNumbersAndChangeEvents) {
  TCSMIB mib;
  std::vector<int> changing;
  int changes = 0;
  mib.OnChanging = [&](TCSMIB*, int newEnum, bool&) { changing.push_back(newEnum); };
  mib.OnChange = [&](TCSMIB*) { ++changes; };

  try {
    mib.SetEnum(107);
    FAIL() << "107 accepted";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid MIB number");
  }
  mib.SetIgnoreInvalidEnum(true);
  mib.SetEnum(107);
  mib.SetEnum(2260);
  EXPECT_EQ(mib.Enum(), 3);

  mib.SetEnum(3);  // the same number again does nothing
  EXPECT_TRUE(changing.empty());
  EXPECT_EQ(changes, 0);

  mib.SetEnum(106);
  EXPECT_EQ(mib.Enum(), 106);
  EXPECT_EQ(changing, std::vector<int>{106});
  EXPECT_EQ(changes, 1);

  mib.OnChanging = [](TCSMIB*, int, bool& allow) { allow = false; };
  mib.SetEnum(4);
  EXPECT_EQ(mib.Enum(), 106);
  EXPECT_EQ(changes, 1);
}

TEST(TCSMIB, SetToAliasWalksTheRegistry) {
  TCSMIB mib;
  mib.SetEnum(2252);
  int changes = 0;
  mib.OnChange = [&](TCSMIB*) { ++changes; };

  EXPECT_TRUE(mib.SetToAlias("LATIN2"));
  EXPECT_EQ(mib.Enum(), 5);
  EXPECT_EQ(changes, 3);  // to 3, 4 and 5

  changes = 0;
  EXPECT_FALSE(mib.SetToAlias("no-such-charset"));
  EXPECT_EQ(mib.Enum(), 5);
  EXPECT_EQ(changes, 237);  // every entry in turn, then back to 5
}

TEST(SystemEncoding, NamesTheLocaleCharacterSet) {
  const std::pair<const char*, const char*> cases[] = {
      {"UTF-8", "UTF-8"},
      {"utf8", "UTF-8"},
      {"ANSI_X3.4-1968", "UTF-8"},  // the C locale
      {"", "UTF-8"},
      {"CP1251", "windows-1251"},
      {"CP1250", "windows-1250"},
      {"CP1257", "windows-1257"},
      {"TIS-620", "cp874"},
      {"ISO-8859-1", "ISO-8859-1"},
      {"ISO-8859-15", "ISO-8859-15"},
      {"KOI8-R", "KOI8-R"},
      {"SHIFT_JIS", "cp932"},
      {"GBK", "cp936"},
      {"GB2312", "cp936"},
      {"EUC-KR", "cp949"},
      {"BIG5", "cp950"},
  };
  for (auto [codeset, name] : cases) {
    EXPECT_EQ(SystemEncodingNameOfCodeset(codeset), name) << codeset;
  }
  for (const char* codeset : {"CP1258", "EUC-JP", "GB18030", "KOI8-U", "ISO-8859-16"}) {
    try {
      SystemEncodingNameOfCodeset(codeset);
      ADD_FAILURE() << codeset << " accepted";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Invalid encoding.") << codeset;
    }
  }
  // The multi-byte names are not in the registry: nobody can write them.
  EXPECT_EQ(EncodingTypeOfName("cp936"), etUnknown);
  EXPECT_EQ(EncodingTypeOfName(SystemEncodingNameOfCodeset("CP1253")), etWindows_1253);
}

TEST(SystemEncoding, FollowsTheEnvironmentLocale) {
  const char* saved = std::getenv("LC_ALL");
  const std::string previous = saved ? saved : "";
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(SystemEncodingName(), "UTF-8");
  EXPECT_EQ(SystemEncodingType(), etUTF_8);
  if (saved) {
    setenv("LC_ALL", previous.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
