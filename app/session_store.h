#pragma once
// What a profile remembers between runs besides its settings: the recently
// opened documents and the documents open at exit. Kept in session.ini in
// the profile's folder, apart from settings.ini, which the profile store
// writes as a whole.

#include <string>
#include <vector>

class TVekSession {
 public:
  static constexpr int kMaxRecent = 10;

  // The addresses most recent first, at most kMaxRecent.
  const std::vector<std::string>& Recent() const { return FRecent; }
  // Puts url first (moving it when it is there already).
  void AddRecent(const std::string& url);
  void RemoveRecent(const std::string& url);
  // Removes the file addresses whose files are gone; others stay.
  void RemoveMissing();
  void ClearRecent() { FRecent.clear(); }
  // The documents to open at the next start, in tab order.
  const std::vector<std::string>& OpenDocuments() const { return FOpen; }
  void SetOpenDocuments(std::vector<std::string> urls) { FOpen = std::move(urls); }

  // A missing or unreadable file gives an empty session. Save raises
  // EStreamError when the file cannot be written.
  void Load(const std::string& fileName);
  void Save(const std::string& fileName) const;

 private:
  std::vector<std::string> FRecent;
  std::vector<std::string> FOpen;
};

// False for a file address whose file does not exist; true for every other
// address (a server is not asked).
bool VekAddressAvailable(const std::string& url);
