#include "importer/repository_importer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "importer/cts_metadata.h"
#include "importer/import_documents.h"
#include "importer/tei_edition.h"
#include "mapping/mapping_catalog.h"
#include "mapping/mapping_repository.h"
#include "unicode/codecs.h"
#include "xml/core/uri.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMetadata = "__cts__.xml";

// Folder names become file names and URN parts: letters, digits, "-", "_".
bool PlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

bool Inside(const fs::path& root, const fs::path& path) {
  auto r = root.begin(), p = path.begin();
  for (; r != root.end(); ++r, ++p)
    if (p == path.end() || *r != *p) return false;
  return true;
}

// A path of the corpus that may be read: it exists, and when it is (or
// passes through) a symbolic link, the link does not lead out of the corpus.
// False with a report line otherwise; missing paths give no line.
bool Readable(const fs::path& corpusRoot, const fs::path& path, std::vector<std::string>& problems,
              bool& missing) {
  std::error_code ec;
  missing = false;
  const fs::file_status link = fs::symlink_status(path, ec);
  if (ec || !fs::exists(link)) {
    missing = true;
    return false;
  }
  const fs::path real = fs::weakly_canonical(path, ec);
  if (ec || !Inside(corpusRoot, real)) {
    problems.push_back(path.string() + ": a symbolic link that leads out of the corpus; skipped");
    return false;
  }
  if (!fs::exists(real, ec)) {
    problems.push_back(path.string() + ": a symbolic link to nothing; skipped");
    return false;
  }
  return true;
}

// Readable for a path directly in a folder already found to lie inside the
// corpus: only its own last step can lead out, so only a link costs the
// resolution of the whole path (a system call for each of its steps).
bool ReadableIn(const fs::path& corpusRoot, const fs::path& path,
                std::vector<std::string>& problems, bool& missing) {
  std::error_code ec;
  missing = false;
  const fs::file_status link = fs::symlink_status(path, ec);
  if (ec || !fs::exists(link)) {
    missing = true;
    return false;
  }
  return !fs::is_symlink(link) || Readable(corpusRoot, path, problems, missing);
}

std::vector<fs::path> SortedEntries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::string Utf8(std::u16string_view s) {
  try {
    return WideToUTF8(s);
  } catch (const std::exception&) {
    return "?";
  }
}

std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

std::u16string FileUrl(const fs::path& path) {
  return Ascii(FilenameToFileUri(path.string(), fuPlainDriveLetters));
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Whether file holds exactly bytes: a file that stays as it is costs no
// write, rename or flush to disk.
bool Holds(const fs::path& file, std::string_view bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string text(bytes.size() + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<std::size_t>(in.gcount()) == bytes.size() &&
         std::string_view(text.data(), bytes.size()) == bytes;
}

// Written beside the target and renamed over it.
void ReplaceFile(const fs::path& file, std::string_view bytes) {
  if (Holds(file, bytes)) return;
  fs::path temporary = file;
  temporary += ".tmp";
  WriteFile(temporary, bytes);
  fs::rename(temporary, file);
}

// A folder inside the profile for one work's files until they are complete.
class TStaging {
 public:
  explicit TStaging(const fs::path& profile) {
    std::random_device random;
    for (int attempt = 0; attempt < 100 && FPath.empty(); ++attempt) {
      const fs::path candidate = profile / (std::string(".import-") += std::to_string(random()));
      std::error_code ec;
      if (fs::create_directory(candidate, ec)) FPath = candidate;
    }
    if (FPath.empty()) throw std::runtime_error("cannot make a folder in " + profile.string());
  }
  ~TStaging() {
    std::error_code ec;
    fs::remove_all(FPath, ec);
  }
  TStaging(const TStaging&) = delete;
  TStaging& operator=(const TStaging&) = delete;
  const fs::path& Path() const { return FPath; }

 private:
  fs::path FPath;
};

void RemoveQuietly(const fs::path& path) noexcept {
  try {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  } catch (...) {
  }
}

// Removes what a run replaced on a thread of its own: on a file system
// that discards freed blocks at once, removing files waits on the disk,
// and the next work's reading need not wait with it.
class TRemover {
 public:
  TRemover() = default;
  TRemover(const TRemover&) = delete;
  TRemover& operator=(const TRemover&) = delete;
  ~TRemover() { Finish(); }

  // Never throws: what cannot be handed over is removed here.
  void Remove(const fs::path& path) noexcept {
    try {
      {
        std::lock_guard<std::mutex> lock(FMutex);
        FQueue.push_back(path);
      }
      if (!FThread.joinable()) FThread = std::thread([this] { Loop(); });
      FWake.notify_one();
    } catch (...) {
      RemoveQuietly(path);
    }
  }

  // Returns once everything handed over is removed.
  void Finish() noexcept {
    if (FThread.joinable()) {
      {
        std::lock_guard<std::mutex> lock(FMutex);
        FFinish = true;
      }
      FWake.notify_one();
      FThread.join();
      FFinish = false;
    }
    for (; !FQueue.empty(); FQueue.pop_front())  // left when no thread could start
      RemoveQuietly(FQueue.front());
  }

 private:
  void Loop() noexcept {
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
      FWake.wait(lock, [this] { return FFinish || !FQueue.empty(); });
      if (FQueue.empty()) return;
      const fs::path path = std::move(FQueue.front());
      FQueue.pop_front();
      lock.unlock();
      RemoveQuietly(path);
      lock.lock();
    }
  }

  std::mutex FMutex;
  std::condition_variable FWake;
  std::deque<fs::path> FQueue;
  bool FFinish = false;
  std::thread FThread;
};

// One version as read, its pages already written.
struct TVersionRead {
  const TCtsVersion* Meta = nullptr;
  std::string File;
  std::u16string Urn;
  std::u16string Label;      // of its displays
  std::u16string RoleTitle;  // of its resources
  std::vector<TTeiCitationLevel> Levels;
  std::vector<TTeiPassage> Passages;
  TTeiLicence Licence;
};

std::u16string_view LastPart(std::u16string_view reference) {
  const std::size_t dot = reference.rfind(u'.');
  return dot == std::u16string_view::npos ? reference : reference.substr(dot + 1);
}

// LastPart(reference) == part, for a part without a dot, without looking
// for the dot.
bool LastPartIs(std::u16string_view reference, std::u16string_view part) {
  return reference.ends_with(part) &&
         (reference.size() == part.size() || reference[reference.size() - part.size() - 1] == u'.');
}

bool Number(std::u16string_view s, long& value) {
  if (s.empty() || s.size() > 9) return false;
  value = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  return true;
}

// The levels' parts of a reference, into parts.
void Parts(std::u16string_view reference, std::vector<std::u16string_view>& parts) {
  parts.clear();
  std::size_t from = 0;
  for (;;) {
    const std::size_t dot = reference.find(u'.', from);
    parts.push_back(reference.substr(from, dot - from));
    if (dot == std::u16string_view::npos) return;
    from = dot + 1;
  }
}

// The passage of version that answers the base's reference: the same
// reference where it has one; where it cites by other units at a level
// (other level names), the last unit there that starts at or before the
// passage; else the deepest passage that holds it. None when not even the
// outermost unit is there.
const TTeiPassage* Align(const std::vector<std::u16string_view>& parts,
                         const std::vector<TTeiCitationLevel>& baseLevels,
                         const TVersionRead& version) {
  const std::vector<TTeiPassage>* level = &version.Passages;
  const TTeiPassage* found = nullptr;
  for (std::size_t i = 0; i < parts.size() && !level->empty(); ++i) {
    const TTeiPassage* exact = nullptr;
    for (const TTeiPassage& p : *level)
      if (LastPartIs(p.Reference, parts[i])) {
        exact = &p;
        break;
      }
    if (exact) {
      found = exact;
      level = &exact->Children;
      continue;
    }
    const bool otherUnits = i >= baseLevels.size() || i >= version.Levels.size() ||
                            baseLevels[i].Name != version.Levels[i].Name;
    long wanted = 0;
    if (otherUnits && Number(parts[i], wanted)) {
      const TTeiPassage* before = nullptr;
      long best = -1;
      for (const TTeiPassage& p : *level) {
        long n = 0;
        if (Number(LastPart(p.Reference), n) && n <= wanted && n > best) {
          best = n;
          before = &p;
        }
      }
      if (before) found = before;
    }
    break;
  }
  return found;
}

// Calls visit(passage) for every passage in document order.
template <typename Visit>
void Walk(const std::vector<TTeiPassage>& roots, Visit visit) {
  std::vector<std::pair<const std::vector<TTeiPassage>*, std::size_t>> stack{{&roots, 0}};
  while (!stack.empty()) {
    auto& [list, next] = stack.back();
    if (next == list->size()) {
      stack.pop_back();
      continue;
    }
    const TTeiPassage& p = (*list)[next++];
    visit(p, stack.size() - 1);
    if (!p.Children.empty()) stack.push_back({&p.Children, 0});
  }
}

// Passages without a reference cannot be cited: they go, with what they
// hold. Answers how many went.
std::size_t PruneEmptyReferences(std::vector<TTeiPassage>& roots) {
  std::size_t removed = 0;
  std::vector<std::vector<TTeiPassage>*> lists{&roots};
  while (!lists.empty()) {
    std::vector<TTeiPassage>* list = lists.back();
    lists.pop_back();
    const auto empty = [](const TTeiPassage& p) { return p.Reference.empty(); };
    const auto end = std::remove_if(list->begin(), list->end(), empty);
    removed += static_cast<std::size_t>(list->end() - end);
    list->erase(end, list->end());
    for (TTeiPassage& p : *list)
      if (!p.Children.empty()) lists.push_back(&p.Children);
  }
  return removed;
}

std::u16string RoleTitle(const TCtsVersion& v) {
  const std::u16string language = CtsLanguageName(v.Language);
  if (language.empty()) return v.Translation ? u"Translation" : u"Edition";
  return language + (v.Translation ? u" translation" : u" edition");
}

struct TProfileFiles {
  fs::path Root;  // absolute, as URLs name it
  fs::path Structures, Texts;
  TVekProfileCatalogFiles Catalogs;
  TVekMappingCatalog Display, Info, Resolve;
  // The entries the catalogs held when the run began that lead into a
  // work's folder under texts/, by that folder's URL ("file:///.../texts/
  // KEY/"): what importing the work again replaces. Entries the run adds
  // are never replaced in it (each work is imported once), so finding a
  // work's old entries costs no walk over the catalogs.
  using TEntries = std::vector<std::pair<std::u16string, std::u16string>>;
  std::unordered_map<std::u16string, TEntries> OldDisplay, OldInfo, OldResolve;
};

class TImporter {
 public:
  TImporter(const TCtsImportOptions& options, TCtsImportResult& result)
      : FOptions(options), FResult(result) {}

  // The works, then the catalogs once: saving them after every work would
  // make a large repository cost the square of its size.
  void Run() {
    RunWorks();
    SaveCatalogs();
    FRemover.Finish();
  }

 private:
  void RunWorks();
  void SaveCatalogs();
  bool Cancelled() const { return FOptions.Cancelled && FOptions.Cancelled(); }
  void Problem(std::string line) { FResult.Problems.push_back(std::move(line)); }
  bool OpenProfile();
  void ImportWork(const TCtsWorkFolder& folder);
  void Commit(const TCtsWorkFolder& folder, const fs::path& staged, const TCtsWork& work,
              const std::vector<TVersionRead>& versions, const std::u16string& title);

  const TCtsImportOptions& FOptions;
  TCtsImportResult& FResult;
  fs::path FCorpusRoot;  // canonical
  TProfileFiles FProfile;
  std::map<std::string, TCtsTextGroup> FGroups;
  std::unique_ptr<TStaging> FStaging;
  TRemover FRemover;  // done before the staging folder goes
  bool FCatalogsChanged = false;
};

bool TImporter::OpenProfile() {
  std::error_code ec;
  FProfile.Root = fs::absolute(FOptions.ProfileDir, ec).lexically_normal();
  if (ec || (fs::create_directories(FProfile.Root, ec), ec) || !fs::is_directory(FProfile.Root)) {
    Problem(FOptions.ProfileDir.string() + ": cannot make the profile folder");
    return false;
  }
  const fs::path real = fs::canonical(FProfile.Root, ec);
  FProfile.Structures = FProfile.Root / "structures";
  FProfile.Texts = FProfile.Root / "texts";
  FProfile.Catalogs = VekProfileCatalogFiles(FProfile.Root.string());
  // Nothing is written outside the profile, also not through a link in it.
  for (const fs::path& folder :
       {FProfile.Structures, FProfile.Texts, fs::path(FProfile.Catalogs.Display).parent_path()}) {
    fs::create_directories(folder, ec);
    const fs::path target = fs::canonical(folder, ec);
    if (ec || !Inside(real, target) || !fs::is_directory(target)) {
      Problem(folder.string() + ": not a folder inside the profile; nothing imported");
      return false;
    }
  }
  const struct {
    const std::string& File;
    TVekMappingCatalog& Catalog;
  } catalogs[] = {{FProfile.Catalogs.Display, FProfile.Display},
                  {FProfile.Catalogs.Info, FProfile.Info},
                  {FProfile.Catalogs.Resolve, FProfile.Resolve}};
  for (const auto& c : catalogs) {
    if (!fs::exists(c.File, ec)) continue;
    if (!TVekMappingRepository::LoadCatalogFile(FileUrl(c.File), c.Catalog)) {
      Problem(c.File + ": the catalog cannot be read; nothing imported, so that it is not lost");
      return false;
    }
  }
  const std::u16string textsUrl = FileUrl(FProfile.Texts) + u"/";
  const struct {
    const TVekMappingCatalog& Catalog;
    std::unordered_map<std::u16string, TProfileFiles::TEntries>& Old;
  } loaded[] = {{FProfile.Display, FProfile.OldDisplay},
                {FProfile.Info, FProfile.OldInfo},
                {FProfile.Resolve, FProfile.OldResolve}};
  for (const auto& c : loaded)
    for (int i = 0; i < c.Catalog.SourceCount(); ++i)
      for (int j = 0; j < c.Catalog.TargetCount(i); ++j) {
        const std::u16string& target = c.Catalog.Target(i, j);
        if (!target.starts_with(textsUrl)) continue;
        const std::size_t slash = target.find(u'/', textsUrl.size());
        if (slash == std::u16string::npos) continue;
        c.Old[target.substr(0, slash + 1)].push_back({c.Catalog.Source(i), target});
      }
  ReplaceFile(FProfile.Texts / "tei.css", TeiPageStylesheet());
  return true;
}

void TImporter::RunWorks() {
  std::error_code ec;
  FCorpusRoot = fs::canonical(FOptions.CorpusDir, ec);
  if (ec || !fs::is_directory(FCorpusRoot / "data", ec)) {
    Problem(FOptions.CorpusDir.string() + ": not a repository (no data folder)");
    FResult.Failed = true;
    return;
  }
  const std::vector<TCtsWorkFolder> folders = CtsWorkFolders(FOptions.CorpusDir, &FResult.Problems);
  try {
    if (!OpenProfile()) {
      FResult.Failed = true;
      return;
    }
    FStaging = std::make_unique<TStaging>(FProfile.Root);
  } catch (const std::exception& e) {
    Problem(FOptions.ProfileDir.string() + ": " + e.what());
    FResult.Failed = true;
    return;
  }
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (Cancelled()) {
      FResult.Cancelled = true;
      return;
    }
    if (FOptions.OnWork)
      FOptions.OnWork(folders[i].TextGroup + "/" + folders[i].Work, static_cast<int>(i),
                      static_cast<int>(folders.size()));
    try {
      ImportWork(folders[i]);
    } catch (const std::exception& e) {
      Problem(folders[i].Folder.string() + ": cannot be imported: " + e.what());
      ++FResult.Skipped;
    }
    if (FResult.Cancelled) return;
  }
}

void TImporter::ImportWork(const TCtsWorkFolder& folder) {
  // The TEI files of the folder, each to be claimed by a version.
  std::set<std::string> files;
  for (const fs::path& entry : SortedEntries(folder.Folder)) {
    const std::string name = entry.filename().string();
    if (name != kMetadata && entry.extension() == ".xml") files.insert(name);
  }
  const fs::path metadata = folder.Folder / kMetadata;
  bool missing = false;
  TCtsWork work;
  if (!ReadableIn(FCorpusRoot, metadata, FResult.Problems, missing) ||
      !ReadCtsWork(metadata, FOptions.MaxFileBytes, work, FResult.Problems)) {
    if (missing) {
      for (const std::string& file : files)
        Problem((folder.Folder / file).string() + ": the work has no metadata (" + kMetadata +
                "); skipped");
      if (files.empty()) Problem(folder.Folder.string() + ": the work has no metadata; skipped");
    } else if (!FResult.Problems.empty()) {
      FResult.Problems.back() += "; the work is skipped";
    }
    FResult.Skipped += std::max<int>(1, static_cast<int>(files.size()));
    return;
  }
  const fs::path structure = FProfile.Structures / folder.StructureName;
  std::error_code ec;
  if (!FOptions.Replace && fs::exists(fs::symlink_status(structure, ec))) {
    Problem(structure.string() + ": exists; not replaced (the work " + Utf8(work.Urn) + ")");
    ++FResult.Skipped;
    return;
  }

  // The author, from the text group's metadata, read once per group.
  auto group = FGroups.find(folder.TextGroup);
  if (group == FGroups.end()) {
    TCtsTextGroup read;
    const fs::path file = folder.Folder.parent_path() / kMetadata;
    std::vector<std::string> problems;
    if (!ReadableIn(FCorpusRoot, file, problems, missing) ||
        !ReadCtsTextGroup(file, FOptions.MaxFileBytes, read, problems))
      problems.push_back(file.string() + ": no text group metadata; the structures name no author");
    for (std::string& line : problems) Problem(std::move(line));
    group = FGroups.emplace(folder.TextGroup, std::move(read)).first;
  }

  // The work's own corner of the run's staging folder, gone when the work
  // is done: moved into place, or removed with what it holds.
  const fs::path workStage = FStaging->Path() / (folder.TextGroup + "." + folder.Work);
  struct TRemove {
    fs::path Path;
    TRemover& Remover;
    ~TRemove() {
      std::error_code ignored;
      for (const char* suffix : {"", ".xml", ".old", ".old.xml"}) {
        fs::path path = Path;
        path += suffix;
        if (!fs::exists(fs::symlink_status(path, ignored))) continue;
        Remover.Remove(path);
      }
    }
  } cleanup{workStage, FRemover};
  const fs::path& staged = workStage;
  fs::create_directory(staged);

  std::vector<TVersionRead> versions;
  std::set<std::string> ids;
  for (const TCtsVersion& meta : work.Versions) {
    if (Cancelled()) {
      FResult.Cancelled = true;
      return;
    }
    const std::string name = folder.TextGroup + "." + folder.Work + "." + meta.Id + ".xml";
    const fs::path file = folder.Folder / name;
    if (!ids.insert(meta.Id).second) {
      Problem(metadata.string() + ": " + Utf8(meta.Urn) + " is listed twice; skipped");
      continue;
    }
    files.erase(name);
    if (!ReadableIn(FCorpusRoot, file, FResult.Problems, missing)) {
      if (missing) Problem(file.string() + ": listed in " + kMetadata + " but missing; skipped");
      ++FResult.Skipped;
      continue;
    }
    TTeiReadOptions read;
    read.PagePrefix = folder.TextGroup + "." + folder.Work + "." + meta.Id;
    read.StylesheetHref = "../tei.css";
    read.MaxFileBytes = FOptions.MaxFileBytes;
    read.Cancelled = FOptions.Cancelled;
    TTeiEdition edition =
        FOptions.ReadEdition ? FOptions.ReadEdition(file, read) : ReadTeiEdition(file, read);
    for (std::string& line : edition.Problems) Problem(std::move(line));
    if (Cancelled()) {
      FResult.Cancelled = true;
      return;
    }
    if (!edition.Usable) {
      if (edition.Problems.empty()) Problem(file.string() + ": cannot be imported; skipped");
      ++FResult.Skipped;
      continue;
    }
    if (const std::size_t empty = PruneEmptyReferences(edition.Passages))
      Problem(file.string() + ": " + std::to_string(empty) +
              " passages without a reference; left out");
    if (edition.Passages.empty()) {
      Problem(file.string() + ": no citable passage; skipped");
      ++FResult.Skipped;
      continue;
    }
    for (TTeiPage& page : edition.Pages) {
      const std::string& pageName = page.FileName;
      if (pageName.empty() || pageName.find('/') != std::string::npos || pageName[0] == '.')
        throw std::runtime_error("the page name " + pageName + " is not a plain file name");
      WriteFile(staged / pageName, page.Html);
      std::string().swap(page.Html);
    }
    TVersionRead v;
    v.Meta = &meta;
    v.File = file.string();
    v.Urn = meta.Urn;
    v.Label = CtsPreferredText(meta.Labels, meta.Language);
    if (v.Label.empty()) v.Label = Ascii(meta.Id);
    v.RoleTitle = RoleTitle(meta);
    v.Levels = std::move(edition.Levels);
    v.Passages = std::move(edition.Passages);
    v.Licence = std::move(edition.Licence);
    versions.push_back(std::move(v));
  }
  for (const std::string& file : files) {
    Problem((folder.Folder / file).string() + ": not listed in " + kMetadata + "; skipped");
    ++FResult.Skipped;
  }
  if (versions.empty()) {
    Problem(folder.Folder.string() + ": no edition or translation can be imported; work skipped");
    ++FResult.Skipped;
    return;
  }
  // Editions come first; the first one read gives the items. Labels two
  // versions share are told apart by the version's identifier.
  std::map<std::u16string, int> labelCount;
  for (const TVersionRead& v : versions) ++labelCount[v.Label];
  for (TVersionRead& v : versions)
    if (labelCount[v.Label] > 1) {
      v.Label += u" (";
      v.Label += Ascii(v.Meta->Id);
      v.Label += u")";
    }

  const std::u16string author = CtsPreferredText(group->second.Names);
  const std::u16string workTitle = CtsPreferredText(work.Titles);
  std::u16string title = workTitle.empty() ? work.Urn : workTitle;
  if (!author.empty()) title = author + u", " + title;

  Commit(folder, workStage, work, versions, title);
  if (FResult.Cancelled) return;
  FResult.Imported.push_back(structure);
}

// staged: the work's folder as it goes into texts/; its structure and the
// old folder it replaces stand beside it with the suffixes ".xml" and ".old".
void TImporter::Commit(const TCtsWorkFolder& folder, const fs::path& staged, const TCtsWork& work,
                       const std::vector<TVersionRead>& versions, const std::u16string& title) {
  const std::string key = folder.TextGroup + "." + folder.Work;
  fs::path stagedStructure = staged, aside = staged;
  stagedStructure += ".xml";
  aside += ".old";
  const fs::path finalFolder = FProfile.Texts / key;
  const std::u16string mappingId = work.Urn + u".";
  const TVersionRead& base = versions.front();

  // The resolve map: every passage of the base, to each version's display.
  std::size_t passages = 0;
  Walk(base.Passages, [&](const TTeiPassage&, std::size_t) { ++passages; });
  TImportMappingWriter resolve(u"resolveMap", title, work.Urn + u":", mappingId,
                               passages * (60 + 90 * versions.size()));
  std::vector<std::size_t> unaligned(versions.size(), 0);
  std::vector<std::u16string> firstUnaligned(versions.size());
  std::unordered_set<std::u16string_view> seen;
  seen.reserve(passages);
  std::vector<std::u16string_view> parts;
  Walk(base.Passages, [&](const TTeiPassage& p, std::size_t) {
    if (!seen.insert(p.Reference).second) {
      Problem(base.File + ": the reference " + Utf8(p.Reference) +
              " stands twice; only its first passage is linked");
      return;
    }
    resolve.Seq({work.Urn, u":", p.Reference});
    Parts(p.Reference, parts);
    for (std::size_t i = 0; i < versions.size(); ++i) {
      const TTeiPassage* at = i == 0 ? &p : Align(parts, base.Levels, versions[i]);
      if (!at) {
        if (unaligned[i]++ == 0) firstUnaligned[i] = p.Reference;
        continue;
      }
      resolve.Item({versions[i].Urn, u":", at->Reference});
    }
    resolve.EndSeq();
  });
  for (std::size_t i = 1; i < versions.size(); ++i)
    if (unaligned[i])
      Problem(versions[i].File + ": " + std::to_string(unaligned[i]) +
              " passages of the edition cannot be aligned with it (the first: " +
              Utf8(firstUnaligned[i]) + ")");
  const std::string resolveXml = resolve.Xml();

  // Per version a display map; one info file labels every display.
  TImportInfoWriter info(title, mappingId, u"", passages * 80 * versions.size());
  for (const TVersionRead& v : versions) {
    TImportMappingWriter display(u"displayMap", v.RoleTitle, v.Urn + u":", v.Urn, passages * 170);
    std::unordered_set<std::u16string_view> refs;
    refs.reserve(passages);
    const std::string* pageFile = nullptr;
    std::u16string page, href;  // the page's part of the address, made once per page
    Walk(v.Passages, [&](const TTeiPassage& p, std::size_t) {
      if (!refs.insert(p.Reference).second) return;
      if (!pageFile || *pageFile != p.PageFile) {
        pageFile = &p.PageFile;
        page.clear();
        ImportUriPart(p.PageFile, page);
      }
      href.clear();
      if (!p.Anchor.empty()) {
        href += u'#';
        ImportUriPart(p.Anchor, href);
      }
      display.Seq({v.Urn, u":", p.Reference});
      display.Item({page, href});
      display.EndSeq();
      info.Item({v.Urn, u":", p.Reference}, {v.Label, u" ", p.Reference});
    });
    WriteFile(staged / ("display-" + v.Meta->Id + ".xml"), display.Xml());
  }
  WriteFile(staged / "resolve.xml", resolveXml);
  WriteFile(staged / "info.xml", info.Xml());

  TImportStructure s;
  s.Titles = work.Titles;
  s.Label = title;
  s.Author = CtsPreferredText(FGroups[folder.TextGroup].Names);
  s.Licence = base.Licence.Text;
  s.Free = base.Licence.Free;
  for (const TVersionRead& v : versions)
    for (const TCtsText& d : v.Meta->Descriptions) s.Sources.push_back(d);
  s.WorkUrn = work.Urn;
  s.MappingId = mappingId;
  s.Levels = base.Levels;
  s.Passages = &base.Passages;
  WriteFile(stagedStructure, ImportStructureXml(s));

  if (Cancelled()) {
    FResult.Cancelled = true;
    return;
  }
  // Into place: the old folder aside, the new one in, the structure over
  // the old one; the catalogs follow when the run ends.
  std::error_code ec;
  const bool hadOld = fs::exists(fs::symlink_status(finalFolder, ec));
  // The old structure goes aside too: renamed over, the file system would
  // write the new one out to disk there and then.
  const fs::path structure = FProfile.Structures / folder.StructureName;
  fs::path oldStructure = aside;
  oldStructure += ".xml";
  const fs::file_status structureStatus = fs::symlink_status(structure, ec);
  const bool structureAside =
      fs::is_regular_file(structureStatus) || fs::is_symlink(structureStatus);
  if (hadOld) fs::rename(finalFolder, aside);
  try {
    fs::rename(staged, finalFolder);
    if (structureAside) fs::rename(structure, oldStructure);
    fs::rename(stagedStructure, structure);
  } catch (...) {
    fs::remove_all(finalFolder, ec);
    if (hadOld) fs::rename(aside, finalFolder, ec);
    if (structureAside && !fs::exists(fs::symlink_status(structure, ec)))
      fs::rename(oldStructure, structure, ec);
    throw;
  }

  // In the catalogs, this work's old entries out and its new ones in.
  const std::u16string folderUrl = FileUrl(finalFolder) + u"/";
  const struct {
    TVekMappingCatalog& Catalog;
    std::unordered_map<std::u16string, TProfileFiles::TEntries>& Old;
  } catalogs[] = {{FProfile.Display, FProfile.OldDisplay},
                  {FProfile.Info, FProfile.OldInfo},
                  {FProfile.Resolve, FProfile.OldResolve}};
  for (const auto& c : catalogs) {
    const auto old = c.Old.find(folderUrl);
    if (old == c.Old.end()) continue;
    for (const auto& [source, target] : old->second) c.Catalog.DeleteTargetOf(source, target);
    c.Old.erase(old);
  }
  for (const TVersionRead& v : versions)
    FProfile.Display.AddEntry(v.Urn, v.Urn + u":",
                              folderUrl + u"display-" + Ascii(v.Meta->Id) + u".xml", v.RoleTitle);
  FProfile.Resolve.AddEntry(mappingId, work.Urn + u":", folderUrl + u"resolve.xml", title);
  FProfile.Info.AddEntry(u"", mappingId, folderUrl + u"info.xml", title);

  FCatalogsChanged = true;
}

void TImporter::SaveCatalogs() {
  if (!FCatalogsChanged) return;
  try {
    const struct {
      const std::string& File;
      const TVekMappingCatalog& Catalog;
    } catalogs[] = {{FProfile.Catalogs.Display, FProfile.Display},
                    {FProfile.Catalogs.Info, FProfile.Info},
                    {FProfile.Catalogs.Resolve, FProfile.Resolve}};
    // A catalog the run leaves as it was (the same works imported again)
    // is not written again.
    for (const auto& c : catalogs)
      if (!Holds(c.File, c.Catalog.SaveToUtf8String()))
        TVekMappingRepository::SaveCatalog(c.File, c.Catalog);
  } catch (const std::exception& e) {
    Problem(FProfile.Root.string() + ": the catalogs cannot be written: " + e.what());
    FResult.Failed = true;
  }
}

}  // namespace

std::vector<TCtsWorkFolder> CtsWorkFolders(const fs::path& corpusDir,
                                           std::vector<std::string>* problems) {
  std::vector<TCtsWorkFolder> folders;
  std::vector<std::string> ignored;
  std::vector<std::string>& report = problems ? *problems : ignored;
  std::error_code ec;
  const fs::path root = fs::canonical(corpusDir, ec);
  if (ec) return folders;
  bool missing = false;
  for (const fs::path& group : SortedEntries(corpusDir / "data")) {
    const std::string groupName = group.filename().string();
    if (groupName.starts_with('.') || !fs::is_directory(group, ec)) continue;
    if (!Readable(root, group, report, missing)) continue;
    if (!PlainName(groupName)) {
      report.push_back(group.string() + ": a folder name that cannot name a structure; skipped");
      continue;
    }
    for (const fs::path& work : SortedEntries(group)) {
      const std::string workName = work.filename().string();
      if (workName.starts_with('.') || !fs::is_directory(work, ec)) continue;
      if (!ReadableIn(root, work, report, missing)) continue;
      if (!PlainName(workName)) {
        report.push_back(work.string() + ": a folder name that cannot name a structure; skipped");
        continue;
      }
      folders.push_back({groupName, workName, work, groupName + "." + workName + ".xml"});
    }
  }
  return folders;
}

std::vector<fs::path> CtsExistingStructures(const fs::path& corpusDir, const fs::path& profileDir) {
  std::vector<fs::path> existing;
  std::error_code ec;
  for (const TCtsWorkFolder& folder : CtsWorkFolders(corpusDir)) {
    const fs::path file = profileDir / "structures" / folder.StructureName;
    if (fs::exists(fs::symlink_status(file, ec)) && fs::exists(folder.Folder / kMetadata, ec))
      existing.push_back(file);
  }
  return existing;
}

TCtsImportResult ImportCtsRepository(const TCtsImportOptions& options) {
  TCtsImportResult result;
  TImporter(options, result).Run();
  return result;
}
