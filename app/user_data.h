#pragma once
// Where the scholar's profiles and the global settings.ini live. A copy run
// from a folder it may write (the build tree) keeps them in its program
// directory; an installed copy keeps them in the user's data folder, seeded
// from the profiles and settings the installation ships.

#include <string>

// The marker an installation puts into its program directory: even a user
// who could write there (root) keeps their data in the data folder, so that
// removing the package leaves nothing of theirs behind and takes nothing.
inline constexpr const char* kVekInstalledMarker = "installed";

// True when programDirectory is an installed copy: it carries the marker or
// this process cannot write to it.
bool IsInstalledProgramDirectory(const std::string& programDirectory);

// The folder (ending with '/') that holds user/ and settings.ini. For an
// installed copy that is userDataDirectory, created when missing and seeded
// with the shipped profiles and settings.ini that are not there yet; for
// others the program directory. Raises EFCreateError when the data folder
// cannot be made.
std::string VekUserDataDirectory(const std::string& programDirectory,
                                 const std::string& userDataDirectory);
