#include "app/session_store.h"

#include <algorithm>
#include <filesystem>

#include "base/exception.h"
#include "base/ini_file.h"
#include "xml/core/uri.h"

namespace {

constexpr const char* kRecent = "RecentFiles";
constexpr const char* kOpen = "OpenDocuments";

std::vector<std::string> ReadList(const TMemIniFile& ini, const char* section, int limit) {
  std::vector<std::string> list;
  for (int i = 0; i < limit; ++i) {
    const std::string url = ini.ReadString(section, "file" + std::to_string(i + 1), "");
    if (url.empty()) break;
    if (std::find(list.begin(), list.end(), url) == list.end()) list.push_back(url);
  }
  return list;
}

void WriteList(TMemIniFile& ini, const char* section, const std::vector<std::string>& list) {
  ini.EraseSection(section);
  for (std::size_t i = 0; i < list.size(); ++i) {
    ini.WriteString(section, "file" + std::to_string(i + 1), list[i]);
  }
}

}  // namespace

void TVekSession::AddRecent(const std::string& url) {
  if (url.empty()) return;
  RemoveRecent(url);
  FRecent.insert(FRecent.begin(), url);
  if (FRecent.size() > static_cast<std::size_t>(kMaxRecent)) FRecent.resize(kMaxRecent);
}

void TVekSession::RemoveRecent(const std::string& url) {
  FRecent.erase(std::remove(FRecent.begin(), FRecent.end(), url), FRecent.end());
}

void TVekSession::RemoveMissing() {
  FRecent.erase(std::remove_if(FRecent.begin(), FRecent.end(),
                               [](const std::string& url) { return !VekAddressAvailable(url); }),
                FRecent.end());
}

void TVekSession::Load(const std::string& fileName) {
  FRecent.clear();
  FOpen.clear();
  try {
    const TMemIniFile ini(fileName);
    FRecent = ReadList(ini, kRecent, kMaxRecent);
    // A session is as long as the user made it; the bound only guards
    // against a damaged file.
    FOpen = ReadList(ini, kOpen, 1000);
  } catch (const Exception&) {
    // An unreadable session is an empty one; the next save replaces it.
  }
}

void TVekSession::Save(const std::string& fileName) const {
  TMemIniFile ini;
  ini.Rename(fileName, false);
  WriteList(ini, kRecent, FRecent);
  WriteList(ini, kOpen, FOpen);
  ini.UpdateFile();
}

bool VekAddressAvailable(const std::string& url) {
  TUriStrAnalyzer analyzer;
  if (!analyzer.Analyze(url) || analyzer.Scheme() != "file") return true;
  std::string fileName, authority, fragment, query;
  if (!FileUriToFilename(url, fileName, authority, fragment, query)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(fileName, ec);
}
