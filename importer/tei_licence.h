#pragma once
// The licence a TEI file states in its header (teiHeader's availability).

#include <cstdint>
#include <filesystem>
#include <string>

struct TTeiLicence {
  std::u16string Text;  // "Available under a Creative Commons ... (https://...)"; empty for none
  bool Free = false;    // a Creative Commons licence or the public domain
};

class TdomElement;

// Of a document already read: its root element, TEI or not.
TTeiLicence TeiLicenceOf(const TdomElement* root);

// Read from the file's header alone, for a caller that has no read of it.
TTeiLicence ReadTeiLicence(const std::filesystem::path& file, std::uint64_t maxBytes);
