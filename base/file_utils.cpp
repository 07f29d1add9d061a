#include "base/file_utils.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

std::vector<std::string> ListEntries(const std::string& directory, bool wantDirectories,
                                     std::string_view pattern) {
  std::vector<std::string> result;
  std::error_code ec;
  fs::directory_iterator it(directory, ec);
  if (ec) return result;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    const bool isDirectory = it->is_directory(typeError);
    const bool isFile = !isDirectory && it->is_regular_file(typeError);
    const std::string name = it->path().filename().string();
    if (wantDirectories ? isDirectory : (isFile && MatchesMask(name, pattern)))
      result.push_back(name);
  }
  std::sort(result.begin(), result.end());
  return result;
}

// The file a save must replace: a symbolic link is followed so that the link
// stays and its target gets the new contents.
std::string ResolveSaveTarget(const std::string& fileName) {
  std::string target = fileName;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(target, ec)) break;
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) break;
    target = link.is_absolute() ? link.string() : (fs::path(target).parent_path() / link).string();
  }
  return target;
}

}  // namespace

bool FileExists(const std::string& fileName) {
  std::error_code ec;
  return !fileName.empty() && fs::is_regular_file(fileName, ec);
}

bool DirectoryExists(const std::string& directory) {
  std::error_code ec;
  return !directory.empty() && fs::is_directory(directory, ec);
}

bool ForceDirectories(const std::string& directory) {
  if (directory.empty()) return false;
  std::error_code ec;
  fs::create_directories(ExcludeTrailingPathDelimiter(directory), ec);
  return DirectoryExists(directory);
}

bool CreateDir(const std::string& directory) {
  std::error_code ec;
  return !directory.empty() && fs::create_directory(ExcludeTrailingPathDelimiter(directory), ec);
}

bool RemoveDir(const std::string& directory) {
  return !directory.empty() && ::rmdir(directory.c_str()) == 0;
}

bool DeleteFile(const std::string& fileName) {
  return !fileName.empty() && ::unlink(fileName.c_str()) == 0;
}

bool RenameFile(const std::string& oldName, const std::string& newName) {
  if (oldName.empty() || newName.empty()) return false;
  const std::string from = ExcludeTrailingPathDelimiter(oldName);
  const std::string to = ExcludeTrailingPathDelimiter(newName);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace flag: check first, then rename.
  std::error_code ec;
  if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string ExtractFilePath(std::string_view fileName) {
  const auto slash = fileName.rfind(PathDelim);
  return slash == std::string_view::npos ? std::string()
                                         : std::string(fileName.substr(0, slash + 1));
}

std::string ExtractFileDir(std::string_view fileName) {
  const auto slash = fileName.rfind(PathDelim);
  if (slash == std::string_view::npos) return {};
  return std::string(fileName.substr(0, slash == 0 ? 1 : slash));
}

std::string ExtractFileName(std::string_view fileName) {
  const auto slash = fileName.rfind(PathDelim);
  return std::string(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  const auto slash = fileName.rfind(PathDelim);
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(fileName.substr(dot));
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension) {
  const std::size_t extLength = ExtractFileExt(fileName).size();
  std::string result(fileName.substr(0, fileName.size() - extLength));
  result += extension;
  return result;
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string result(path);
  if (result.empty() || result.back() != PathDelim) result += PathDelim;
  return result;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
  std::string result(path);
  while (result.size() > 1 && result.back() == PathDelim) result.pop_back();
  return result;
}

std::string ExpandFileName(std::string_view fileName) {
  if (fileName.empty()) return {};
  std::error_code ec;
  fs::path path(fileName);
  if (!path.is_absolute()) {
    const fs::path current = fs::current_path(ec);
    if (!ec) path = current / path;
  }
  std::string result = path.lexically_normal().string();
  // lexically_normal keeps a trailing '/' for "a/b/" and gives "a/b/" for
  // "a/b/."; keep the caller's trailing delimiter only where it had one.
  const bool trailing = fileName.back() == PathDelim;
  if (!trailing && result.size() > 1 && result.back() == PathDelim) result.pop_back();
  return result;
}

std::vector<std::string> ListSubdirectories(const std::string& directory) {
  return ListEntries(directory, true, "*");
}

std::vector<std::string> ListFiles(const std::string& directory, std::string_view pattern) {
  return ListEntries(directory, false, pattern);
}

bool MatchesMask(std::string_view fileName, std::string_view mask) {
  const std::string name(fileName);
  const std::string pattern(mask);
  return ::fnmatch(pattern.c_str(), name.c_str(), FNM_NOESCAPE) == 0;
}

std::string ExecutableFileName() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string ProgramDirectory() { return ExtractFilePath(ExecutableFileName()); }

std::string ReadFileToString(const std::string& fileName) {
  const int handle = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  const auto fail = [&](int error) {
    throw EFOpenError("Cannot open file \"" + fileName + "\". " + SystemReason(error));
  };
  if (fileName.empty()) fail(ENOENT);
  if (handle < 0) fail(errno);
  struct stat info {};
  if (::fstat(handle, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(handle);
    fail(error);
  }
  std::string data;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(handle, buffer, sizeof buffer);
    if (n > 0) {
      data.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int error = errno;
      ::close(handle);
      fail(error);
    }
  }
  ::close(handle);
  return data;
}

void WriteFileSafely(const std::string& fileName, std::string_view data) {
  if (fileName.empty()) throw EFCreateError("Cannot create file \"\". " + SystemReason(ENOENT));
  const std::string target = ResolveSaveTarget(fileName);
  // A hidden name beside the target; a long name is shortened so that the
  // suffix still fits into a file name.
  std::string temporary =
      ExtractFilePath(target) + "." + ExtractFileName(target).substr(0, 200) + ".XXXXXX";
  const int handle = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (handle < 0)
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + SystemReason(errno));

  const auto fail = [&](int error) {
    ::close(handle);
    ::unlink(temporary.c_str());
    throw EWriteError("Cannot write file \"" + fileName + "\". " + SystemReason(error));
  };
  // The new file keeps the permissions of the one it replaces; a new file
  // gets the usual ones, subject to the umask.
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) fail(EISDIR);
    ::fchmod(handle, info.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(handle, 0666 & ~mask);
  }
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(handle, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(handle) != 0) fail(errno);
  if (::close(handle) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw EWriteError("Cannot write file \"" + fileName + "\". " + SystemReason(error));
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw EWriteError("Cannot write file \"" + fileName + "\". " + SystemReason(error));
  }
  // Make the rename itself durable.
  const std::string directory = ExtractFileDir(target);
  const int dirHandle =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirHandle >= 0) {
    ::fsync(dirHandle);
    ::close(dirHandle);
  }
}
