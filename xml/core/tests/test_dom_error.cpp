// Error records: severities by code, the message layout and its texts in
// the seven languages.

#include <gtest/gtest.h>

#include <string>

#include "unicode/codecs.h"
#include "xml/core/dom_error.h"
#include "xml/core/dom_exception.h"

namespace {

std::string Utf8(const std::u16string& text) { return WideToUTF8(text); }

constexpr TIso639LanguageCode kSupported[] = {iso639_de, iso639_en, iso639_es, iso639_fr,
                                              iso639_it, iso639_nl, iso639_pt};

TEST(DomErrorTest, SeverityFollowsTheCode) {
  struct Case {
    int code;
    TdomSeverity severity;
  };
  const Case cases[] = {
      {0, SEVERITY_WARNING},      {1, SEVERITY_WARNING},  {4, SEVERITY_WARNING},
      {5, SEVERITY_ERROR},        {35, SEVERITY_ERROR},   {36, SEVERITY_FATAL_ERROR},
      {78, SEVERITY_FATAL_ERROR}, {79, SEVERITY_WARNING}, {255, SEVERITY_WARNING}};
  for (const Case& c : cases) {
    TdomError error(static_cast<std::uint8_t>(c.code), u"", nullptr);
    EXPECT_EQ(error.Severity(), c.severity) << "code " << c.code;
  }
}

TEST(DomErrorTest, MessageFormatsThePositionByItsRange) {
  struct Case {
    int startLine, startColumn, endLine, endColumn;
    const char* position;
  };
  const Case cases[] = {
      {3, 7, 3, 7, "in line 3, position 7"},
      {3, 2, 3, 9, "in line 3, between position 2 and 9"},
      {2, 5, 4, 1, "between line 2, position 5 and line 4, position 1"},
      {-1, -1, -1, -1, ""},
  };
  for (const Case& c : cases) {
    TdomError error(46, u"1a", c.startLine, c.startColumn, c.endLine, c.endColumn, 10, nullptr,
                    u"file.xml");
    EXPECT_EQ(Utf8(error.Message()), std::string("FATAL ERROR: in document file.xml ") +
                                         c.position + " -- Invalid element name: 1a");
  }
}

TEST(DomErrorTest, CopiesTheLocatorAndDefaultsWithoutOne) {
  TdomLocator locator(1, 2, 3, 4, 99, nullptr, u"a.xml");
  TdomError copied(11, u"x", &locator);
  EXPECT_EQ(copied.Location().StartLine(), 1);
  EXPECT_EQ(copied.Location().EndColumn(), 4);
  EXPECT_EQ(copied.Location().ByteNumber(), 99);
  EXPECT_EQ(copied.Location().Uri(), u"a.xml");
  EXPECT_EQ(copied.Language(), iso639_en);

  TdomError bare(60, u"", nullptr);
  EXPECT_EQ(bare.Location().EndLine(), 0);
  EXPECT_EQ(bare.Location().ByteNumber(), -1);
  EXPECT_EQ(bare.Location().RelatedNode(), nullptr);
  EXPECT_EQ(Utf8(bare.Message()),
            "FATAL ERROR: in document  in line 0, position 0 -- Root element not found.");
}

TEST(DomErrorTest, CodesWithoutTextUseTheFallback) {
  for (int code : {0, 79, 200, 255}) {
    TdomError error(static_cast<std::uint8_t>(code), u"", nullptr);
    EXPECT_EQ(Utf8(error.Message()),
              "WARNING: in document  in line 0, position 0 -- Invalid source-code.");
  }
  TdomError error(1, u"id", 2, 1, 2, 1, -1, nullptr, u"d.dtd");
  EXPECT_EQ(Utf8(error.Message()),
            "WARNING: in document d.dtd in line 2, position 1 -- Double attribute defintion: id");
}

TEST(DomErrorTest, MessagesInEachLanguage) {
  struct Case {
    TIso639LanguageCode language;
    const char* message;
  };
  const Case cases[] = {
      {iso639_en,
       "ERROR: in document f.xml in line 4, between position 1 and 6 -- "
       "Duplicate ID value: a1"},
      {iso639_de,
       "FEHLER: im Dokument f.xml in Zeile 4, zwischen Position 1 und 6 -- "
       "Doppelter ID-Wert: a1"},
      {iso639_fr,
       "ERREUR: dans le document f.xml à la ligne 4, entre la position 1 et 6 -- "
       "Valeur ID en double: a1"},
      {iso639_nl,
       "FOUT: in document f.xml in regel 4, tussen positie 1 en 6 -- "
       "Dubbele ID-waarde: a1"},
      {iso639_it,
       "ERRORE: nel documento f.xml nella linea 4, tra la posizione 1 e 6 -- "
       "Valore ID duplicato: a1"},
      {iso639_pt,
       "ERRO: no documento f.xml na linha 4, entre posição 1 e 6 -- "
       "Valor ID duplicado: a1"},
      {iso639_es,
       "ERROR: en el documento f.xml en la linea 4, entre las posiciones 1 y 6 -- "
       "Valor ID duplicado: a1"},
  };
  for (const Case& c : cases) {
    TdomError error(11, u"a1", 4, 1, 4, 6, -1, nullptr, u"f.xml");
    error.SetLanguage(c.language);
    EXPECT_EQ(Utf8(error.Message()), c.message);
  }
}

TEST(DomErrorTest, SeverityPrefixesAndPositionsPerLanguage) {
  TdomError warning(2, u"", 1, 1, 1, 1, -1, nullptr, u"u");
  TdomError fatal(43, u"", 1, 1, 2, 3, -1, nullptr, u"u");
  warning.SetLanguage(iso639_pt);
  fatal.SetLanguage(iso639_de);
  EXPECT_EQ(Utf8(warning.Message()),
            "ATENÇÃO: no documento u na linha 1, posição 1 -- Declaração de entidade duplicada.");
  EXPECT_EQ(Utf8(fatal.Message()),
            "KRITISCHER FEHLER: im Dokument u zwischen Zeile 1, Position 1 und Zeile 2, "
            "Position 3 -- Ungültiges Zeichen.");
  fatal.SetLanguage(iso639_es);
  EXPECT_EQ(Utf8(fatal.Message()),
            "ERROR FATAL: en el documento u entre la linea 1, posición 1 y la linea 2, "
            "posición 3 -- Carácter no válido.");
}

TEST(DomErrorTest, EveryLanguageHasATextForEveryCode) {
  for (TIso639LanguageCode language : kSupported) {
    for (int code = 0; code <= 78; ++code) {
      std::u16string text = ErrorCodeText(static_cast<std::uint8_t>(code), language);
      EXPECT_FALSE(text.empty()) << "language " << int(language) << " code " << code;
      if (language != iso639_en && code != ecDuplicateEnumerationToken &&
          code != ecDuplicateNotationToken && code != ecInvalidCharacter) {
        // Translated, not copied: only a few short texts may coincide.
        EXPECT_NE(text, ErrorCodeText(static_cast<std::uint8_t>(code), iso639_en))
            << "language " << int(language) << " code " << code;
      }
    }
  }
}

TEST(DomErrorTest, UnsupportedLanguageIsRefusedAndKeepsTheOld) {
  TdomError error(43, u"", nullptr);
  error.SetLanguage(iso639_fr);
  try {
    error.SetLanguage(iso639_ja);
    FAIL() << "no exception";
  } catch (const ENot_Supported_Err& e) {
    EXPECT_STREQ(e.what(), "Not supported error.");
  }
  EXPECT_EQ(error.Language(), iso639_fr);
  EXPECT_THROW(ErrorCodeText(43, iso639_ru), ENot_Supported_Err);
  EXPECT_TRUE(IsSupportedErrorLanguage(iso639_nl));
  EXPECT_FALSE(IsSupportedErrorLanguage(iso639_la));
}

}  // namespace
