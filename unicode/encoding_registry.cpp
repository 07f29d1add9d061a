#include "unicode/encoding_registry.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <utility>

#include "base/exception.h"
#include "unicode/charset_lookup.h"

namespace {

// Names outside the IANA registry, giving members 21 to 62 in order.
constexpr std::array<const char*, 42> kCodePageNames = {
    "NextStep",
    "cp10000_MacRoman",
    "cp10006_MacGreek",
    "cp10007_MacCyrillic",
    "cp10029_MacLatin2",
    "cp10079_MacIcelandic",
    "cp10081_MacTurkish",
    "IBM037",
    "IBM424",
    "IBM437",
    "cp437_DOSLatinUS",
    "IBM500",
    "cp737_DOSGreek",
    "cp775_DOSBaltRim",
    "IBM850",
    "cp850_DOSLatin1",
    "IBM852",
    "cp852_DOSLatin2",
    "IBM855",
    "cp855_DOSCyrillic",
    "cp856_Hebrew_PC",
    "IBM857",
    "cp857_DOSTurkish",
    "IBM860",
    "cp860_DOSPortuguese",
    "IBM861",
    "cp861_DOSIcelandic",
    "IBM862",
    "cp862_DOSHebrew",
    "IBM863",
    "cp863_DOSCanadaF",
    "IBM864",
    "cp864_DOSArabic",
    "IBM865",
    "cp865_DOSNordic",
    "IBM866",
    "cp866_DOSCyrillicRussian",
    "IBM869",
    "cp869_DOSGreek2",
    "cp874",
    "cp875_IBMGreek",
    "cp1006",
};
static_assert(etNextStep + kCodePageNames.size() - 1 == etCp1006);

// The registry entries the library can read and write.
constexpr std::pair<int, TdomEncodingType> kMibEncodings[] = {
    {3, etUS_ASCII},        {4, etIso_8859_1},         {5, etIso_8859_2},
    {6, etIso_8859_3},      {7, etIso_8859_4},         {8, etIso_8859_5},
    {9, etIso_8859_6},      {10, etIso_8859_7},        {11, etIso_8859_8},
    {12, etIso_8859_9},     {13, etIso_8859_10},       {15, etJIS_X0201},
    {106, etUTF_8},         {109, etIso_8859_13},      {110, etIso_8859_14},
    {111, etIso_8859_15},   {1000, etISO_10646_UCS_2}, {1013, etUTF_16BE},
    {1014, etUTF_16LE},     {1015, etUTF_16BE},        {2009, etIBM850},
    {2010, etIBM852},       {2011, etIBM437},          {2013, etIBM862},
    {2028, etIBM037},       {2043, etIBM424},          {2044, etIBM500},
    {2046, etIBM855},       {2047, etIBM857},          {2048, etIBM860},
    {2049, etIBM861},       {2050, etIBM863},          {2051, etIBM864},
    {2052, etIBM865},       {2054, etIBM869},          {2063, etIBM1026},
    {2084, etKOI8_R},       {2086, etIBM866},          {2250, etWindows_1250},
    {2251, etWindows_1251}, {2252, etWindows_1252},    {2253, etWindows_1253},
    {2254, etWindows_1254}, {2255, etWindows_1255},    {2256, etWindows_1256},
    {2257, etWindows_1257}, {2258, etWindows_1258},
};

// A locale character-set name reduced for comparison: upper case, without
// '-' and '_' ("ISO-8859-1" and "iso8859_1" meet as "ISO88591").
std::string CodesetKey(std::string_view codeset) {
  std::string key;
  for (char c : codeset) {
    if (c == '-' || c == '_') continue;
    key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return key;
}

bool KeyIn(const std::string& key, std::initializer_list<const char*> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// The character set of the user's locale, read from the environment so that
// the answer does not depend on whether the program called setlocale.
std::string LocaleCodeset() {
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return {};
  std::string codeset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return codeset;
}

}  // namespace

TdomEncodingType EncodingTypeOfName(std::string_view name) {
  for (std::size_t i = 0; i < kCodePageNames.size(); ++i) {
    if (SameCharsetName(kCodePageNames[i], name)) {
      return static_cast<TdomEncodingType>(etNextStep + i);
    }
  }
  const int mib = CharsetMibOfName(name);
  for (const auto& [number, encoding] : kMibEncodings) {
    if (number == mib) return encoding;
  }
  return etUnknown;
}

std::string_view CodePageName(TdomEncodingType encoding) {
  if (encoding < etNextStep || encoding > etCp1006) return {};
  return kCodePageNames[encoding - etNextStep];
}

std::string SystemEncodingNameOfCodeset(std::string_view codeset) {
  const std::string key = CodesetKey(codeset);
  // The C and POSIX locales report ASCII; 8-bit strings on this platform are
  // UTF-8 whatever the locale says, so they count as UTF-8 too.
  if (KeyIn(key, {"", "UTF8", "ANSIX3.41968", "ASCII", "USASCII", "646"})) return "UTF-8";
  if (KeyIn(key, {"CP874", "WINDOWS874", "TIS620"})) return "cp874";
  for (int page = 1250; page <= 1257; ++page) {
    const std::string number = std::to_string(page);
    if (key == "CP" + number || key == "WINDOWS" + number) return "windows-" + number;
  }
  // The multi-byte code pages of the system, which the library cannot write.
  if (KeyIn(key, {"CP932", "SHIFTJIS", "SJIS", "WINDOWS31J", "MSKANJI"})) return "cp932";
  if (KeyIn(key, {"CP936", "GBK", "GB2312", "EUCCN"})) return "cp936";
  if (KeyIn(key, {"CP949", "EUCKR", "UHC"})) return "cp949";
  if (KeyIn(key, {"CP950", "BIG5", "BIG5HKSCS"})) return "cp950";
  // Other single-byte character sets of a locale (ISO-8859-x, KOI8-R) are
  // named as the locale names them, when the library can read and write them.
  // Windows-1258 stays outside, as it is among the system code pages.
  const TdomEncodingType encoding = EncodingTypeOfName(codeset);
  if (IsSingleByteEncoding(encoding) && encoding != etWindows_1258) return std::string(codeset);
  throw EConvertError("Invalid encoding.");
}

std::string SystemEncodingName() { return SystemEncodingNameOfCodeset(LocaleCodeset()); }

TdomEncodingType SystemEncodingType() {
  const std::string name = SystemEncodingName();
  if (name == "cp932" || name == "cp936" || name == "cp949" || name == "cp950") {
    throw EConvertError("Not supported.");
  }
  return EncodingTypeOfName(name);
}
