#include <algorithm>
#include <ostream>
#include <string>

#include "corpus/corpus_commands.h"
#include "corpus/corpus_output.h"
#include "structure/search/document_items.h"
#include "unicode/codecs.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"

// vekcorpus find STRUCTURE_FILE... -- QUERY and vekcorpus cites URN
// STRUCTURE_FILE...: one line per matching item, "FILE: caption path:
// where", with the places it matched in.

namespace {

// How many captions a match's path shows, nearest first; deeper paths begin
// with an ellipsis, so a line costs the same however deep the item lies.
constexpr std::size_t kPathLevels = 3;

std::u16string BoundedCaptionPath(const TVekDocumentItems& items, std::size_t index) {
  std::vector<std::u16string> captions;
  long i = static_cast<long>(index);
  for (; i >= 0 && captions.size() < kPathLevels; i = items.Parent(static_cast<std::size_t>(i)))
    captions.push_back(items.Caption(static_cast<std::size_t>(i)));
  std::vector<const std::u16string*> topDown;
  for (auto it = captions.rbegin(); it != captions.rend(); ++it) topDown.push_back(&*it);
  const std::u16string path = VekJoinCaptionPath(topDown, u" > ");
  return i >= 0 ? u"\u2026 > " + path : path;
}

// Searches every file; answers 0 when some item matched, 1 when none did or
// when a file could not be read (its complaint goes to err). Each item's
// texts are read, matched and dropped in turn; a file's lines are written
// as they are found.
int SearchFiles(const char* command, const std::vector<std::string>& files,
                const TVekSearchQuery& query, std::ostream& out, std::ostream& err) {
  bool matched = false, failed = false;
  TCorpusWriter writer(out);
  for (const std::string& file : files) {
    TDomImplementation impl;
    TdomReadResult read = domStandardReadFile(impl, file);
    if (!read.Ok()) {
      failed = true;
      writer.Flush();
      PrintUnusableFile(err, command, file, read);
      continue;
    }
    const TVekDocumentItems items(*read.Document);
    items.Find(query, [&](const TVekItemMatch& match, const TVekSearchItem& content) {
      matched = true;
      std::u16string where;
      for (const TVekMatchPlace& place : match.Places) {
        if (!where.empty()) where += u", ";
        where += VekMatchPlaceName(content, place);
      }
      writer << file << ": " << WideToUTF8(BoundedCaptionPath(items, match.Item)) << ": "
             << WideToUTF8(where) << '\n';
    });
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
  const TVekSearchQuery query(smText, UTF8ToWide(text));
  if (files.empty() || i == args.size() || query.Empty()) {
    err << "usage: vekcorpus find STRUCTURE_FILE... -- QUERY\n";
    return 2;
  }
  return SearchFiles("find", files, query, out, err);
}

int CitesCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err) {
  const TVekSearchQuery query(smCites, args.empty() ? std::u16string() : UTF8ToWide(args[0]));
  if (args.size() < 2 || query.Empty()) {
    err << "usage: vekcorpus cites URN STRUCTURE_FILE...\n";
    return 2;
  }
  return SearchFiles("cites", std::vector<std::string>(args.begin() + 1, args.end()), query, out,
                     err);
}
