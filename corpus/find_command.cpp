#include <ostream>
#include <string>

#include "corpus/corpus_commands.h"
#include "structure/search/document_items.h"
#include "unicode/codecs.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/standard_read.h"

// vekcorpus find STRUCTURE_FILE... -- QUERY and vekcorpus cites URN
// STRUCTURE_FILE...: one line per matching item, "FILE: caption path:
// where", with the places it matched in.

namespace {

// Command-line arguments are UTF-8; a malformed byte becomes U+FFFD.
std::u16string Utf8ToWide(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size() + (extra == 0);
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(extra) + 1;
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// Searches every file; answers 0 when some item matched, 1 when none did or
// when a file could not be read (its complaint goes to err).
int SearchFiles(const char* command, const std::vector<std::string>& files,
                const TVekSearchQuery& query, std::ostream& out, std::ostream& err) {
  bool matched = false, failed = false;
  for (const std::string& file : files) {
    TDomImplementation impl;
    TdomReadResult read = domStandardReadFile(impl, file);
    if (!read.Ok()) {
      failed = true;
      err << "vekcorpus " << command << ": " << file << ": ";
      if (!read.ReadFailure.empty()) {
        err << read.ReadFailure << "\n";
      } else {
        err << "not a valid structure document\n";
        for (const TdomError& e : read.Errors) err << "  " << WideToUTF8(e.Message()) << "\n";
      }
      continue;
    }
    const TVekDocumentItems items(*read.Document);
    for (const TVekItemMatch& match : items.Find(query)) {
      matched = true;
      std::u16string where;
      for (const TVekMatchPlace& place : match.Places) {
        if (!where.empty()) where += u", ";
        where += VekMatchPlaceName(items.Item(match.Item).Item, place);
      }
      out << file << ": " << WideToUTF8(items.CaptionPath(match.Item)) << ": " << WideToUTF8(where)
          << "\n";
    }
  }
  return matched && !failed ? 0 : 1;
}

}  // namespace

int FindCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  std::size_t i = 0;
  for (; i < args.size() && args[i] != "--"; ++i) files.push_back(args[i]);
  std::string text;
  for (std::size_t k = i + 1; k < args.size(); ++k) text += (text.empty() ? "" : " ") + args[k];
  const TVekSearchQuery query(smText, Utf8ToWide(text));
  if (files.empty() || i == args.size() || query.Empty()) {
    err << "usage: vekcorpus find STRUCTURE_FILE... -- QUERY\n";
    return 2;
  }
  return SearchFiles("find", files, query, out, err);
}

int CitesCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err) {
  const TVekSearchQuery query(smCites, args.empty() ? std::u16string() : Utf8ToWide(args[0]));
  if (args.size() < 2 || query.Empty()) {
    err << "usage: vekcorpus cites URN STRUCTURE_FILE...\n";
    return 2;
  }
  return SearchFiles("cites", std::vector<std::string>(args.begin() + 1, args.end()), query, out,
                     err);
}
