#include "unicode/text_fold.h"

#include <algorithm>

#include "unicode/unicode_fold_table.h"

namespace {

constexpr char32_t kBlockMask = (1u << VEK_FOLD_BLOCK_BITS) - 1;

const TVekFoldEntry& EntryOf(char32_t cp) {
  const std::uint16_t block = VekFoldStage1[cp >> VEK_FOLD_BLOCK_BITS];
  return VekFoldEntries[VekFoldStage2[(static_cast<std::size_t>(block) << VEK_FOLD_BLOCK_BITS) +
                                      (cp & kBlockMask)]];
}

// One loop for both forms; Record is told the source offset of every unit
// appended.
template <typename Record>
void Fold(std::u16string_view text, std::u16string& out, Record record) {
  out.clear();
  out.reserve(text.size());
  auto append = [&](char16_t unit, std::size_t origin) {
    if (unit == u' ') {
      if (!out.empty() && out.back() == u' ') return;  // runs of space collapse
    }
    out.push_back(unit);
    record(origin);
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    char32_t cp = text[i++];
    if (cp < 0x80) {  // ASCII without the table
      if (cp >= u'A' && cp <= u'Z')
        cp += 0x20;
      else if (cp == u'\t' || cp == u'\n' || cp == u'\r' || cp == 0x0B || cp == 0x0C)
        cp = u' ';
      append(static_cast<char16_t>(cp), start);
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i++] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      append(static_cast<char16_t>(cp), start);  // an unpaired surrogate stays as it is
      continue;
    }
    const TVekFoldEntry& entry = EntryOf(cp);
    if (&entry == &VekFoldEntries[0]) {
      for (std::size_t k = start; k < i; ++k) append(text[k], start);
      continue;
    }
    for (std::size_t k = 0; k < entry.Length; ++k) append(VekFoldPool[entry.Offset + k], start);
  }
}

}  // namespace

std::u16string VekFoldText(std::u16string_view text) {
  std::u16string out;
  Fold(text, out, [](std::size_t) {});
  return out;
}

void VekFoldTextInto(std::u16string_view text, std::u16string& out) {
  Fold(text, out, [](std::size_t) {});
}

std::u16string VekFoldText(std::u16string_view text, std::vector<std::uint32_t>& origins) {
  origins.clear();
  std::u16string out;
  Fold(text, out,
       [&](std::size_t origin) { origins.push_back(static_cast<std::uint32_t>(origin)); });
  origins.push_back(static_cast<std::uint32_t>(text.size()));
  return out;
}

TVekTextQuery::TVekTextQuery(std::u16string_view query) : FFolded(VekFoldText(query)) {
  const std::size_t first = FFolded.find_first_not_of(u' ');
  if (first == std::u16string::npos) {
    FFolded.clear();
    return;
  }
  FFolded = FFolded.substr(first, FFolded.find_last_not_of(u' ') - first + 1);
  FSignature.Add(FFolded);
  FLatinOnly = !VekHasGreek(FFolded) && std::any_of(FFolded.begin(), FFolded.end(), [](char16_t c) {
    return c >= u'a' && c <= u'z';
  });
}

namespace {

bool IsGreekLetter(char16_t c) {
  return (c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF);
}

// The Latin letters of the folded Greek letters α to ω; υ and γ depend on
// their neighbours.
const char* const kGreekToLatin[] = {
    "a", "b", "g", "d", "e", "z", "e",  "th", "i",  "k", "l", "m", "n", "x", "o",  // α .. ο
    "p", "r", "s", "s", "t", "y", "ph", "ch", "ps", "o",                           // π .. ω
};

}  // namespace

bool VekHasGreek(std::u16string_view folded) {
  return std::any_of(folded.begin(), folded.end(), IsGreekLetter);
}

std::u16string VekTransliterateFolded(std::u16string_view folded,
                                      std::vector<std::uint32_t>* origins) {
  std::u16string out;
  out.reserve(folded.size() + folded.size() / 4);
  if (origins) origins->clear();
  auto emit = [&](const char* latin, std::size_t origin) {
    for (; *latin; ++latin) {
      out.push_back(static_cast<char16_t>(*latin));
      if (origins) origins->push_back(static_cast<std::uint32_t>(origin));
    }
  };
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const char16_t c = folded[i];
    if (c >= 0x03B1 && c <= 0x03C9) {
      const char16_t next = i + 1 < folded.size() ? folded[i + 1] : 0;
      const char16_t previous = i > 0 ? folded[i - 1] : 0;
      if (c == 0x03B3 && (next == 0x03B3 || next == 0x03BA || next == 0x03BE || next == 0x03C7)) {
        emit("n", i);  // γγ, γκ, γξ, γχ
      } else if (c == 0x03C5 && (previous == 0x03B1 || previous == 0x03B5 || previous == 0x03B7 ||
                                 previous == 0x03BF || previous == 0x03C9)) {
        emit("u", i);  // αυ, ευ, ηυ, ου, ωυ
      } else {
        emit(kGreekToLatin[c - 0x03B1], i);
      }
      continue;
    }
    if (c == 0x03F2) {  // lunate sigma
      emit("s", i);
      continue;
    }
    out.push_back(c);
    if (origins) origins->push_back(static_cast<std::uint32_t>(i));
  }
  if (origins) origins->push_back(static_cast<std::uint32_t>(folded.size()));
  return out;
}

void TVekTextSignature::Add(std::u16string_view folded) {
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const std::uint32_t a = folded[i];
    Units |= std::uint64_t{1} << ((a * 0x9E3779B1u) >> 26);
    if (i + 1 < folded.size()) {
      const std::uint32_t pair = ((a << 16) | folded[i + 1]) * 0x9E3779B1u;
      const std::uint32_t bit = pair >> 24;  // 0 .. 255
      Pairs[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
  }
}

bool TVekTextQuery::Matches(std::u16string_view text) const {
  const std::u16string folded = VekFoldText(text);
  if (MatchesFolded(folded)) return true;
  return FLatinOnly && VekHasGreek(folded) && MatchesFolded(VekTransliterateFolded(folded));
}

std::size_t TVekTextQuery::FindIn(std::u16string_view folded, std::size_t from) const {
  if (FFolded.empty()) return std::u16string_view::npos;
  return folded.find(FFolded, from);
}
