#pragma once
// The steps of the start-up that need no window: reading the help
// configuration and choosing the profile to work in.

#include <functional>
#include <string>
#include <vector>

class TVekPreferences;

struct TVekHelpEntry {
  std::string FileName;  // full path of the page
  std::string Caption;
};

// Reads help.cfg in helpDirectory (ending with '/'): pairs of lines, page file
// name relative to the directory and menu caption. Raises EFOpenError for a
// missing or unreadable file and Exception for an odd number of lines.
std::vector<TVekHelpEntry> ReadHelpConfig(const std::string& helpDirectory);

// The entries of an autorun `mappings` value: split at semicolons and
// unquoted blanks, quotes removed ("" stands for one quote); entries that are
// blank after trimming are left out.
std::vector<std::string> SplitMappingList(const std::string& value);

// Makes one profile active from the global settings.ini in programDirectory
// (for an installed copy, the data folder that holds user/ and settings.ini)
// (ending with '/'), from the single profile, or through the profile manager.
// addMappingFile catalogs one mapping file by its file URL. Raises Exception
// with the message to show when no profile could be made active or a mapping
// file could not be installed.
void SelectStartProfile(TVekPreferences& preferences, const std::string& programDirectory,
                        const std::function<bool(const std::string& fileUrl)>& addMappingFile);
