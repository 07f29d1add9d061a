#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "importer/tei_licence.h"

// One citable passage of an edition, with the passages it contains (depth = number of citation
// levels, a handful).
struct TTeiPassage {
  // The whole reference, levels joined by ".": u"1.1.1".
  std::u16string Reference;
  // The passage's head, else its first words ("Gallia est omnis divisa in partes tres…"),
  // whitespace collapsed, at most about 60 characters; empty when it has no text.
  std::u16string Heading;
  // Bare file name of the page that holds the passage.
  std::string PageFile;
  // The id of the passage's element in that page: safe in HTML and in a URI fragment.
  std::string Anchor;
  std::vector<TTeiPassage> Children;
};

struct TTeiCitationLevel {
  std::u16string Name;  // the cRefPattern's n (or refState unit): u"book", u"chapter", u"section"
};

struct TTeiPage {
  std::string FileName;  // PagePrefix + "." + a safe form of the unit + ".html"
  std::u16string Unit;   // the top-level reference the page holds
  std::string Html;      // the whole page, UTF-8
};

struct TTeiReadOptions {
  std::string PagePrefix;                  // e.g. "phi0448.phi001.perseus-lat2"
  std::string StylesheetHref = "tei.css";  // what each page links as its one stylesheet
  // Larger files are refused with a problem line.
  std::uint64_t MaxFileBytes = 256ull * 1024 * 1024;
  // Polled between steps; true stops the read (Usable false).
  std::function<bool()> Cancelled;
};

struct TTeiEdition {
  // False: nothing to import (unreadable, not well-formed, too large, no citation scheme,
  // cancelled).
  bool Usable = false;
  // One report line each: "FILE:LINE:COLUMN: message" or "FILE: message".
  std::vector<std::string> Problems;
  // xml:lang of the text (of tei:text, else of the body's edition or translation div, else of
  // the root).
  std::u16string Language;
  std::vector<TTeiCitationLevel> Levels;  // outermost first
  std::vector<TTeiPassage> Passages;      // top-level passages in document order
  std::vector<TTeiPage> Pages;            // one per top-level passage
  TTeiLicence Licence;                    // from the header of the same read
};

// Reads one TEI edition or translation with the namespace-aware well-formed read, finds its
// citation scheme and tree, and renders its pages. Never throws for problems in the file.
TTeiEdition ReadTeiEdition(const std::filesystem::path& file, const TTeiReadOptions& options);

// The stylesheet every page links (written once per profile by the importer).
std::string TeiPageStylesheet();
