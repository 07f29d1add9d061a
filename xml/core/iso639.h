#pragma once
// The two-letter ISO 639 language codes the workbench knows, with their
// English names.

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

class TdomWideStringList;
class TStringList;

// Ordinals are stable (0 to 135); the default language everywhere is iso639_en.
enum TIso639LanguageCode : std::uint8_t {
  iso639_aa,
  iso639_ab,
  iso639_af,
  iso639_am,
  iso639_ar,
  iso639_as,
  iso639_ay,
  iso639_az,
  iso639_ba,
  iso639_be,
  iso639_bg,
  iso639_bh,
  iso639_bi,
  iso639_bn,
  iso639_bo,
  iso639_br,
  iso639_ca,
  iso639_co,
  iso639_cs,
  iso639_cy,
  iso639_da,
  iso639_de,
  iso639_dz,
  iso639_el,
  iso639_en,
  iso639_eo,
  iso639_es,
  iso639_et,
  iso639_eu,
  iso639_fa,
  iso639_fi,
  iso639_fj,
  iso639_fo,
  iso639_fr,
  iso639_fy,
  iso639_ga,
  iso639_gd,
  iso639_gl,
  iso639_gn,
  iso639_gu,
  iso639_ha,
  iso639_hi,
  iso639_hr,
  iso639_hu,
  iso639_hy,
  iso639_ia,
  iso639_ie,
  iso639_ik,
  iso639_in,
  iso639_is,
  iso639_it,
  iso639_iw,
  iso639_ja,
  iso639_ji,
  iso639_jw,
  iso639_ka,
  iso639_kk,
  iso639_kl,
  iso639_km,
  iso639_kn,
  iso639_ko,
  iso639_ks,
  iso639_ku,
  iso639_ky,
  iso639_la,
  iso639_ln,
  iso639_lo,
  iso639_lt,
  iso639_lv,
  iso639_mg,
  iso639_mi,
  iso639_mk,
  iso639_ml,
  iso639_mn,
  iso639_mo,
  iso639_mr,
  iso639_ms,
  iso639_mt,
  iso639_my,
  iso639_na,
  iso639_ne,
  iso639_nl,
  iso639_no,
  iso639_oc,
  iso639_om,
  iso639_or,
  iso639_pa,
  iso639_pl,
  iso639_ps,
  iso639_pt,
  iso639_qu,
  iso639_rm,
  iso639_rn,
  iso639_ro,
  iso639_ru,
  iso639_rw,
  iso639_sa,
  iso639_sd,
  iso639_sg,
  iso639_sh,
  iso639_si,
  iso639_sk,
  iso639_sl,
  iso639_sm,
  iso639_sn,
  iso639_so,
  iso639_sq,
  iso639_sr,
  iso639_ss,
  iso639_st,
  iso639_su,
  iso639_sv,
  iso639_sw,
  iso639_ta,
  iso639_te,
  iso639_tg,
  iso639_th,
  iso639_ti,
  iso639_tk,
  iso639_tl,
  iso639_tn,
  iso639_to,
  iso639_tr,
  iso639_ts,
  iso639_tt,
  iso639_tw,
  iso639_uk,
  iso639_ur,
  iso639_uz,
  iso639_vi,
  iso639_vo,
  iso639_wo,
  iso639_xh,
  iso639_yo,
  iso639_zh,
  iso639_zu,
};

inline constexpr int kIso639LanguageCount = 136;

// Maps between a code, its symbol ("en") and its English name ("English").
class TIso639Info {
 public:
  using TLanguageSet = std::bitset<kIso639LanguageCount>;

  TIso639Info();
  virtual ~TIso639Info() = default;

  const TLanguageSet& SupportedLabelLanguages() const { return FSupportedLabelLanguages; }
  TIso639LanguageCode LabelLanguage() const { return FLabelLanguage; }
  bool ShowSymbolInName() const { return FShowSymbolInName; }

  // Raises ENot_Supported_Err unless code is a supported label language.
  virtual void CheckLabelLanguage(TIso639LanguageCode code) const;
  // "Bengali; Bangla"; with ShowSymbolInName "English [en]".
  virtual std::u16string LanguageName(TIso639LanguageCode code) const;
  virtual std::u16string LanguageSymbol(TIso639LanguageCode code) const;
  // Accepts every output of LanguageName and either alternative of a
  // two-name row; EConvertError "Invalid ISO 639 language name" otherwise.
  virtual TIso639LanguageCode CodeOfLanguageName(std::u16string_view name) const;
  // Exact and case-sensitive; EConvertError "Invalid ISO 639 language symbol".
  virtual TIso639LanguageCode CodeOfLanguageSymbol(std::u16string_view symbol) const;

  // Clears destination and fills it with all 136 names, each with its
  // ordinal as object, inside one update bracket.
  void AssignTo(TdomWideStringList& destination) const;
  // The same with the names in US-ASCII.
  void AssignTo(TStringList& destination) const;

 protected:
  TLanguageSet FSupportedLabelLanguages;
  TIso639LanguageCode FLabelLanguage = iso639_en;
  bool FShowSymbolInName = false;
};
