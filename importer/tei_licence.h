#pragma once
// The licence a TEI file states in its header (teiHeader's availability),
// read from the header alone, so that the file's body is not parsed twice.

#include <cstdint>
#include <filesystem>
#include <string>

struct TTeiLicence {
  std::u16string Text;  // "Available under a Creative Commons ... (https://...)"; empty for none
  bool Free = false;    // a Creative Commons licence or the public domain
};

TTeiLicence ReadTeiLicence(const std::filesystem::path& file, std::uint64_t maxBytes);
