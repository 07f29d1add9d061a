#pragma once
// File-system helpers over std::filesystem. Paths use '/'. The predicates
// and operations answer false on failure and never raise, except where said.

#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"

inline constexpr char PathDelim = '/';

bool FileExists(const std::string& fileName);        // a regular file (or a link to one)
bool DirectoryExists(const std::string& directory);  // a directory (or a link to one)
// Creates the directory and every missing parent; true when it exists after.
bool ForceDirectories(const std::string& directory);
// Creates one directory; false when it exists already or its parent is missing.
bool CreateDir(const std::string& directory);
// Removes an empty directory only.
bool RemoveDir(const std::string& directory);
// Removes a file, never a directory.
bool DeleteFile(const std::string& fileName);
// Renames a file or directory; refuses to replace an existing target.
bool RenameFile(const std::string& oldName, const std::string& newName);

// "/a/b/c.txt": path "/a/b/", name "c.txt", ext ".txt", dir "/a/b".
std::string ExtractFilePath(std::string_view fileName);
std::string ExtractFileDir(std::string_view fileName);
std::string ExtractFileName(std::string_view fileName);
std::string ExtractFileExt(std::string_view fileName);
// Replaces (or appends, or with an empty extension removes) the extension.
std::string ChangeFileExt(std::string_view fileName, std::string_view extension);
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);
// Absolute, with "." and ".." resolved lexically against the current directory.
std::string ExpandFileName(std::string_view fileName);

// Names (without path) of the entries lying directly in directory, sorted
// byte-wise; "." and ".." never appear. A missing directory lists nothing.
std::vector<std::string> ListSubdirectories(const std::string& directory);
// Regular files whose names match pattern ('*' and '?' wildcards, "*" for all).
std::vector<std::string> ListFiles(const std::string& directory, std::string_view pattern = "*");
bool MatchesMask(std::string_view fileName, std::string_view mask);

// The running executable and its folder (with a trailing '/').
std::string ExecutableFileName();
std::string ProgramDirectory();

// Whole-file reading: EFOpenError when the file cannot be opened or read.
std::string ReadFileToString(const std::string& fileName);
// Replaces fileName with data safely: the bytes go to a temporary file in
// the same directory, are flushed to disk and renamed over the target, so
// the target holds either its old or its new contents, never a part.
// EFCreateError when the temporary file cannot be created, EWriteError
// when writing, flushing or renaming fails; the temporary file is removed.
void WriteFileSafely(const std::string& fileName, std::string_view data);
