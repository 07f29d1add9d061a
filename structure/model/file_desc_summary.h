#pragma once
// What the read-only info view shows of a file description: for each text
// the variant in the display language, chosen by one rule (see
// vekChooseByLanguage).

#include <string>
#include <vector>

#include "xml/core/iso639.h"

class TdomElement;

struct TVekFileDescSummary {
  std::u16string FullTitle;
  std::u16string Label;
  std::u16string Author;
  std::u16string Status;
  std::u16string Availability;
  std::u16string SourceDesc;
  std::u16string AboutUrn;
  // One display-role uid per entry.
  std::vector<std::u16string> DisplayRoles;
};

// Among candidates in document order (each with its xml:lang, empty when
// absent), the index of the one to show for the wanted language code:
// the first in that language; failing that, the first without a language;
// failing that, the first. A candidate whose language is exactly "x-" is
// never chosen. -1 when nothing is.
int vekChooseByLanguage(const std::vector<std::u16string>& languages, std::u16string_view wanted);

// The summary of fileDesc (a vek:fileDesc element, else all empty).
TVekFileDescSummary vekSummarizeFileDesc(const TdomElement* fileDesc, TIso639LanguageCode language);
