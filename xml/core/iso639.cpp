#include "xml/core/iso639.h"

#include <cstdint>

#include "base/exception.h"
#include "base/string_list.h"
#include "unicode/codecs.h"
#include "xml/core/dom_exception.h"
#include "xml/core/wide_string_list.h"

namespace {

struct TLanguageRow {
  std::u16string_view Symbol;
  std::u16string_view Name;  // two alternatives are separated by "; "
};

constexpr TLanguageRow kLanguages[kIso639LanguageCount] = {
    {u"aa", u"Afar"},
    {u"ab", u"Abkhazian"},
    {u"af", u"Afrikaans"},
    {u"am", u"Amharic"},
    {u"ar", u"Arabic"},
    {u"as", u"Assamese"},
    {u"ay", u"Aymara"},
    {u"az", u"Azerbaijani"},
    {u"ba", u"Bashkir"},
    {u"be", u"Byelorussian"},
    {u"bg", u"Bulgarian"},
    {u"bh", u"Bihari"},
    {u"bi", u"Bislama"},
    {u"bn", u"Bengali; Bangla"},
    {u"bo", u"Tibetan"},
    {u"br", u"Breton"},
    {u"ca", u"Catalan"},
    {u"co", u"Corsican"},
    {u"cs", u"Czech"},
    {u"cy", u"Welsh"},
    {u"da", u"Danish"},
    {u"de", u"German"},
    {u"dz", u"Bhutani"},
    {u"el", u"Greek"},
    {u"en", u"English"},
    {u"eo", u"Esperanto"},
    {u"es", u"Spanish"},
    {u"et", u"Estonian"},
    {u"eu", u"Basque"},
    {u"fa", u"Persian"},
    {u"fi", u"Finnish"},
    {u"fj", u"Fiji"},
    {u"fo", u"Faeroese"},
    {u"fr", u"French"},
    {u"fy", u"Frisian"},
    {u"ga", u"Irish"},
    {u"gd", u"Scots Gaelic"},
    {u"gl", u"Galician"},
    {u"gn", u"Guarani"},
    {u"gu", u"Gujarati"},
    {u"ha", u"Hausa"},
    {u"hi", u"Hindi"},
    {u"hr", u"Croatian"},
    {u"hu", u"Hungarian"},
    {u"hy", u"Armenian"},
    {u"ia", u"Interlingua"},
    {u"ie", u"Interlingue"},
    {u"ik", u"Inupiak"},
    {u"in", u"Indonesian"},
    {u"is", u"Icelandic"},
    {u"it", u"Italian"},
    {u"iw", u"Hebrew"},
    {u"ja", u"Japanese"},
    {u"ji", u"Yiddish"},
    {u"jw", u"Javanese"},
    {u"ka", u"Georgian"},
    {u"kk", u"Kazakh"},
    {u"kl", u"Greenlandic"},
    {u"km", u"Cambodian"},
    {u"kn", u"Kannada"},
    {u"ko", u"Korean"},
    {u"ks", u"Kashmiri"},
    {u"ku", u"Kurdish"},
    {u"ky", u"Kirghiz"},
    {u"la", u"Latin"},
    {u"ln", u"Lingala"},
    {u"lo", u"Laothian"},
    {u"lt", u"Lithuanian"},
    {u"lv", u"Latvian; Lettish"},
    {u"mg", u"Malagasy"},
    {u"mi", u"Maori"},
    {u"mk", u"Macedonian"},
    {u"ml", u"Malayalam"},
    {u"mn", u"Mongolian"},
    {u"mo", u"Moldavian"},
    {u"mr", u"Marathi"},
    {u"ms", u"Malay"},
    {u"mt", u"Maltese"},
    {u"my", u"Burmese"},
    {u"na", u"Nauru"},
    {u"ne", u"Nepali"},
    {u"nl", u"Dutch"},
    {u"no", u"Norwegian"},
    {u"oc", u"Occitan"},
    {u"om", u"Afan; Oromo"},
    {u"or", u"Oriya"},
    {u"pa", u"Punjabi"},
    {u"pl", u"Polish"},
    {u"ps", u"Pashto; Pushto"},
    {u"pt", u"Portuguese"},
    {u"qu", u"Quechua"},
    {u"rm", u"Rhaeto-Romance"},
    {u"rn", u"Kirundi"},
    {u"ro", u"Romanian"},
    {u"ru", u"Russian"},
    {u"rw", u"Kinyarwanda"},
    {u"sa", u"Sanskrit"},
    {u"sd", u"Sindhi"},
    {u"sg", u"Sangro"},
    {u"sh", u"Serbo-Croatian"},
    {u"si", u"Singhalese"},
    {u"sk", u"Slovak"},
    {u"sl", u"Slovenian"},
    {u"sm", u"Samoan"},
    {u"sn", u"Shona"},
    {u"so", u"Somali"},
    {u"sq", u"Albanian"},
    {u"sr", u"Serbian"},
    {u"ss", u"Siswati"},
    {u"st", u"Sesotho"},
    {u"su", u"Sundanese"},
    {u"sv", u"Swedish"},
    {u"sw", u"Swahili"},
    {u"ta", u"Tamil"},
    {u"te", u"Tegulu"},
    {u"tg", u"Tajik"},
    {u"th", u"Thai"},
    {u"ti", u"Tigrinya"},
    {u"tk", u"Turkmen"},
    {u"tl", u"Tagalog"},
    {u"tn", u"Setswana"},
    {u"to", u"Tonga"},
    {u"tr", u"Turkish"},
    {u"ts", u"Tsonga"},
    {u"tt", u"Tatar"},
    {u"tw", u"Twi"},
    {u"uk", u"Ukrainian"},
    {u"ur", u"Urdu"},
    {u"uz", u"Uzbek"},
    {u"vi", u"Vietnamese"},
    {u"vo", u"Volapuk"},
    {u"wo", u"Wolof"},
    {u"xh", u"Xhosa"},
    {u"yo", u"Yoruba"},
    {u"zh", u"Chinese"},
    {u"zu", u"Zulu"},
};

bool IsValidCode(TIso639LanguageCode code) { return code < kIso639LanguageCount; }

// Whole name, or either alternative of a two-name row.
bool NameMatches(std::u16string_view rowName, std::u16string_view name) {
  if (rowName == name) return true;
  std::size_t separator = rowName.find(u"; ");
  if (separator == std::u16string_view::npos) return false;
  return rowName.substr(0, separator) == name || rowName.substr(separator + 2) == name;
}

}  // namespace

TIso639Info::TIso639Info() { FSupportedLabelLanguages.set(iso639_en); }

void TIso639Info::CheckLabelLanguage(TIso639LanguageCode code) const {
  if (!IsValidCode(code) || !FSupportedLabelLanguages.test(code)) throw ENot_Supported_Err();
}

std::u16string TIso639Info::LanguageName(TIso639LanguageCode code) const {
  if (FLabelLanguage != iso639_en || !IsValidCode(code)) throw ENot_Supported_Err();
  std::u16string name(kLanguages[code].Name);
  if (FShowSymbolInName) {
    name += u" [";
    name += kLanguages[code].Symbol;
    name += u"]";
  }
  return name;
}

std::u16string TIso639Info::LanguageSymbol(TIso639LanguageCode code) const {
  if (!IsValidCode(code)) return {};
  return std::u16string(kLanguages[code].Symbol);
}

TIso639LanguageCode TIso639Info::CodeOfLanguageName(std::u16string_view name) const {
  if (FLabelLanguage != iso639_en) throw ENot_Supported_Err();
  std::size_t semicolon = name.find(u';');
  if (semicolon != std::u16string_view::npos) {
    name = name.substr(0, semicolon);
  } else {
    std::size_t bracket = name.find(u'[');
    if (bracket != std::u16string_view::npos && bracket > 0 && name[bracket - 1] == u' ') {
      name = name.substr(0, bracket - 1);
    }
  }
  for (int i = 0; i < kIso639LanguageCount; ++i) {
    if (NameMatches(kLanguages[i].Name, name)) return static_cast<TIso639LanguageCode>(i);
  }
  throw EConvertError("Invalid ISO 639 language name");
}

TIso639LanguageCode TIso639Info::CodeOfLanguageSymbol(std::u16string_view symbol) const {
  for (int i = 0; i < kIso639LanguageCount; ++i) {
    if (kLanguages[i].Symbol == symbol) return static_cast<TIso639LanguageCode>(i);
  }
  throw EConvertError("Invalid ISO 639 language symbol");
}

void TIso639Info::AssignTo(TdomWideStringList& destination) const {
  destination.BeginUpdate();
  try {
    destination.Clear();
    for (int i = 0; i < kIso639LanguageCount; ++i) {
      destination.AddObject(LanguageName(static_cast<TIso639LanguageCode>(i)),
                            reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
    }
  } catch (...) {
    destination.EndUpdate();
    throw;
  }
  destination.EndUpdate();
}

void TIso639Info::AssignTo(TStringList& destination) const {
  destination.BeginUpdate();
  try {
    destination.Clear();
    for (int i = 0; i < kIso639LanguageCount; ++i) {
      destination.AddObject(WideToASCII(LanguageName(static_cast<TIso639LanguageCode>(i))),
                            reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
    }
  } catch (...) {
    destination.EndUpdate();
    throw;
  }
  destination.EndUpdate();
}
