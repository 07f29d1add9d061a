#include <gtest/gtest.h>

#include <cstdint>

#include "base/exception.h"
#include "base/string_list.h"
#include "xml/core/dom_exception.h"
#include "xml/core/iso639.h"
#include "xml/core/wide_string_list.h"

namespace {

template <class F>
std::string ConvertErrorOf(F f) {
  try {
    f();
  } catch (const EConvertError& e) {
    return e.what();
  }
  return "";
}

std::intptr_t Ordinal(void* object) { return reinterpret_cast<std::intptr_t>(object); }

TEST(Iso639, SymbolsAndNames) {
  TIso639Info info;
  EXPECT_EQ(static_cast<int>(iso639_en), 24);
  EXPECT_EQ(static_cast<int>(iso639_iw), 51);
  EXPECT_EQ(static_cast<int>(iso639_zu), 135);
  EXPECT_EQ(info.LanguageSymbol(iso639_en), u"en");
  EXPECT_EQ(info.LanguageSymbol(iso639_aa), u"aa");
  EXPECT_EQ(info.LanguageSymbol(iso639_zu), u"zu");
  EXPECT_EQ(info.LanguageName(iso639_te), u"Tegulu");
  EXPECT_EQ(info.LanguageName(iso639_bn), u"Bengali; Bangla");
  EXPECT_EQ(info.LanguageName(iso639_sh), u"Serbo-Croatian");
  EXPECT_EQ(info.LabelLanguage(), iso639_en);
  EXPECT_FALSE(info.ShowSymbolInName());
  EXPECT_EQ(info.SupportedLabelLanguages().count(), 1u);
}

TEST(Iso639, CodeOfLanguageName) {
  TIso639Info info;
  struct {
    std::u16string_view Name;
    TIso639LanguageCode Code;
  } found[] = {
      {u"Bengali; Bangla", iso639_bn},
      {u"Bangla", iso639_bn},
      {u"Bengali [bn]", iso639_bn},
      {u"Bengali", iso639_bn},
      {u"Lettish", iso639_lv},
      {u"Latvian", iso639_lv},
      {u"Afan", iso639_om},
      {u"Oromo [om]", iso639_om},
      {u"Pushto", iso639_ps},
      {u"English [en]", iso639_en},
      {u"English [xx]", iso639_en},
      {u"Afar", iso639_aa},
      {u"Zulu", iso639_zu},
      {u"Scots Gaelic", iso639_gd},
      {u"Bengali;anything", iso639_bn},
  };
  for (const auto& c : found) {
    EXPECT_EQ(info.CodeOfLanguageName(c.Name), c.Code) << std::string(c.Name.begin(), c.Name.end());
  }
  for (std::u16string_view bad :
       {u"english", u"English ", u"[en]", u"English[en]", u"", u"Bengali Bangla"}) {
    EXPECT_EQ(ConvertErrorOf([&] { info.CodeOfLanguageName(bad); }),
              "Invalid ISO 639 language name");
  }
  // Every name the table gives maps back to its code.
  for (int i = 0; i < kIso639LanguageCount; ++i) {
    auto code = static_cast<TIso639LanguageCode>(i);
    EXPECT_EQ(info.CodeOfLanguageName(info.LanguageName(code)), code);
    EXPECT_EQ(info.CodeOfLanguageSymbol(info.LanguageSymbol(code)), code);
  }
}

TEST(Iso639, CodeOfLanguageSymbol) {
  TIso639Info info;
  EXPECT_EQ(info.CodeOfLanguageSymbol(u"iw"), iso639_iw);
  EXPECT_EQ(info.CodeOfLanguageSymbol(u"mo"), iso639_mo);
  for (std::u16string_view bad : {u"he", u"EN", u"en ", u"", u"eng"}) {
    EXPECT_EQ(ConvertErrorOf([&] { info.CodeOfLanguageSymbol(bad); }),
              "Invalid ISO 639 language symbol");
  }
}

TEST(Iso639, CheckLabelLanguage) {
  TIso639Info info;
  EXPECT_NO_THROW(info.CheckLabelLanguage(iso639_en));
  EXPECT_THROW(info.CheckLabelLanguage(iso639_de), ENot_Supported_Err);
  EXPECT_THROW(info.CheckLabelLanguage(static_cast<TIso639LanguageCode>(136)), ENot_Supported_Err);
  try {
    info.CheckLabelLanguage(iso639_fr);
  } catch (const ENot_Supported_Err& e) {
    EXPECT_STREQ(e.what(), "Not supported error.");
  }
  EXPECT_EQ(info.LanguageSymbol(static_cast<TIso639LanguageCode>(200)), u"");
}

// A label language other than English and the symbol suffix, which no caller
// sets, still behave as the names promise.
class TIso639InfoFrench : public TIso639Info {
 public:
  explicit TIso639InfoFrench(bool showSymbol) {
    FShowSymbolInName = showSymbol;
    if (!showSymbol) FLabelLanguage = iso639_fr;
  }
};

TEST(Iso639, LabelLanguageAndSymbolSuffix) {
  TIso639InfoFrench withSymbol(true);
  EXPECT_EQ(withSymbol.LanguageName(iso639_en), u"English [en]");
  EXPECT_EQ(withSymbol.CodeOfLanguageName(withSymbol.LanguageName(iso639_bn)), iso639_bn);
  TIso639InfoFrench french(false);
  EXPECT_THROW(french.LanguageName(iso639_en), ENot_Supported_Err);
  EXPECT_THROW(french.CodeOfLanguageName(u"English"), ENot_Supported_Err);
  EXPECT_EQ(french.CodeOfLanguageSymbol(u"en"), iso639_en);
}

TEST(Iso639, AssignToLists) {
  TIso639Info info;
  TdomWideStringList wide;
  wide.Add(u"other");
  int changes = 0;
  wide.OnChange = [&](TdomWideStringList&) { ++changes; };
  info.AssignTo(wide);
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(wide.Count(), 136);
  EXPECT_EQ(wide.Get(0), u"Afar");
  EXPECT_EQ(Ordinal(wide.Objects(0)), 0);
  EXPECT_EQ(wide.Get(135), u"Zulu");
  EXPECT_EQ(Ordinal(wide.Objects(135)), 135);

  TdomWideStringList sorted;
  sorted.SetSorted(true);
  sorted.SetDuplicates(dupError);
  info.AssignTo(sorted);
  ASSERT_EQ(sorted.Count(), 136);
  EXPECT_EQ(sorted.Get(0), u"Abkhazian");
  EXPECT_EQ(Ordinal(sorted.Objects(0)), iso639_ab);

  TStringList narrow;
  narrow.Add("other");
  info.AssignTo(narrow);
  ASSERT_EQ(narrow.Count(), 136);
  EXPECT_EQ(narrow.Get(13), "Bengali; Bangla");
  EXPECT_EQ(Ordinal(narrow.Objects(13)), 13);
}

}  // namespace
