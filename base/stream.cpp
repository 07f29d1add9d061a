#include "base/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "base/file_utils.h"

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// One system call moves at most this much; callers loop for the rest.
constexpr int64 kMaxTransfer = int64{1} << 30;

// The new position of an in-memory stream after a seek.
int64 SeekTarget(int64 position, int64 size, int64 offset, TSeekOrigin origin) {
  int64 base = 0;
  switch (origin) {
    case soFromBeginning:
      base = 0;
      break;
    case soFromCurrent:
      base = position;
      break;
    case soFromEnd:
      base = size;
      break;
    default:
      throw EStreamError("Invalid seek origin");
  }
  if ((offset < 0 && base < std::numeric_limits<int64>::min() - offset) ||
      (offset > 0 && base > std::numeric_limits<int64>::max() - offset))
    throw EStreamError("Invalid stream position");
  const int64 target = base + offset;
  if (target < 0) throw EStreamError("Invalid stream position");
  return target;
}

// Memory streams are bounded by what a vector can hold; refuse sizes that
// cannot be represented instead of wrapping.
std::size_t CheckedMemorySize(int64 size) {
  if (size < 0) throw EStreamError("Negative stream size invalid");
  if (static_cast<std::uint64_t>(size) > std::numeric_limits<std::size_t>::max() / 2)
    throw EStreamError("Out of memory while expanding memory stream");
  return static_cast<std::size_t>(size);
}

// Memory and string streams keep their bytes in a contiguous buffer
// (std::vector<char> or std::string) and move through it the same way.
template <class Buffer>
int64 ReadFromBuffer(const Buffer& data, int64& position, void* buffer, int64 count) {
  const int64 size = static_cast<int64>(data.size());
  if (count <= 0 || position >= size) return 0;
  const int64 n = std::min(count, size - position);
  std::memcpy(buffer, data.data() + position, static_cast<std::size_t>(n));
  position += n;
  return n;
}

template <class Buffer>
int64 WriteToBuffer(Buffer& data, int64& position, const void* buffer, int64 count) {
  if (count <= 0) return 0;
  if (position > std::numeric_limits<int64>::max() - count) throw EWriteError("Stream write error");
  const std::size_t end = CheckedMemorySize(position + count);
  if (end > data.size()) data.resize(end);
  std::memcpy(data.data() + position, buffer, static_cast<std::size_t>(count));
  position += count;
  return count;
}

template <class Buffer>
void ResizeBuffer(Buffer& data, int64& position, int64 size) {
  data.resize(CheckedMemorySize(size));
  if (position > size) position = size;
}

}  // namespace

// TStream

int64 TStream::Position() { return Seek(0, soFromCurrent); }

void TStream::SetPosition(int64 position) { Seek(position, soFromBeginning); }

int64 TStream::Size() {
  const int64 position = Seek(0, soFromCurrent);
  const int64 size = Seek(0, soFromEnd);
  Seek(position, soFromBeginning);
  return size;
}

void TStream::SetSize(int64 /*size*/) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void* buffer, int64 count) {
  if (count < 0) throw EReadError("Stream read error");
  auto* p = static_cast<char*>(buffer);
  // A stream may deliver less than asked before its end; keep reading.
  while (count > 0) {
    const int64 n = Read(p, count);
    if (n <= 0) throw EReadError("Stream read error");
    p += n;
    count -= n;
  }
}

void TStream::WriteBuffer(const void* buffer, int64 count) {
  if (count < 0) throw EWriteError("Stream write error");
  const auto* p = static_cast<const char*>(buffer);
  while (count > 0) {
    const int64 n = Write(p, count);
    if (n <= 0) throw EWriteError("Stream write error");
    p += n;
    count -= n;
  }
}

int64 TStream::CopyFrom(TStream& source, int64 count) {
  if (count < 0) throw EReadError("Stream read error");
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  constexpr int64 kChunk = 64 * 1024;
  std::vector<char> buffer(static_cast<std::size_t>(std::min(count, kChunk)));
  const int64 total = count;
  while (count > 0) {
    const int64 n = std::min(count, kChunk);
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    count -= n;
  }
  return total;
}

// TFileStream

TFileStream::TFileStream(const std::string& fileName, std::uint16_t mode) : FFileName(fileName) {
  const bool create = (mode & 0xFF00) == fmCreate;
  int flags = O_CLOEXEC;
  if (create) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else {
    switch (mode & 0x0003) {
      case fmOpenWrite:
        flags |= O_WRONLY;
        break;
      case fmOpenReadWrite:
        flags |= O_RDWR;
        break;
      default:
        flags |= O_RDONLY;
        break;
    }
  }
  const auto fail = [&](int error) -> void {
    const std::string reason = SystemReason(error);
    if (create) throw EFCreateError("Cannot create file \"" + fileName + "\". " + reason);
    throw EFOpenError("Cannot open file \"" + fileName + "\". " + reason);
  };
  if (fileName.empty()) fail(ENOENT);
  FHandle = ::open(fileName.c_str(), flags, 0666);
  if (FHandle < 0) fail(errno);
  // A directory opens read-only on POSIX but is no file to stream.
  struct stat info {};
  if (::fstat(FHandle, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(FHandle);
    FHandle = -1;
    fail(error);
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

int64 TFileStream::Read(void* buffer, int64 count) {
  if (count <= 0) return 0;
  for (;;) {
    const ssize_t n =
        ::read(FHandle, buffer, static_cast<std::size_t>(std::min(count, kMaxTransfer)));
    if (n >= 0) return n;
    if (errno != EINTR)
      throw EReadError("Cannot read file \"" + FFileName + "\". " + SystemReason(errno));
  }
}

int64 TFileStream::Write(const void* buffer, int64 count) {
  if (count <= 0) return 0;
  for (;;) {
    const ssize_t n =
        ::write(FHandle, buffer, static_cast<std::size_t>(std::min(count, kMaxTransfer)));
    if (n >= 0) return n;
    if (errno != EINTR)
      throw EWriteError("Cannot write file \"" + FFileName + "\". " + SystemReason(errno));
  }
}

int64 TFileStream::Seek(int64 offset, TSeekOrigin origin) {
  int whence = SEEK_SET;
  switch (origin) {
    case soFromBeginning:
      whence = SEEK_SET;
      break;
    case soFromCurrent:
      whence = SEEK_CUR;
      break;
    case soFromEnd:
      whence = SEEK_END;
      break;
    default:
      throw EStreamError("Invalid seek origin");
  }
  const off_t result = ::lseek(FHandle, static_cast<off_t>(offset), whence);
  if (result < 0) throw EStreamError("Invalid stream position");
  return result;
}

void TFileStream::SetSize(int64 size) {
  if (size < 0) throw EStreamError("Negative stream size invalid");
  const int64 position = Position();
  if (::ftruncate(FHandle, static_cast<off_t>(size)) != 0)
    throw EWriteError("Cannot resize file \"" + FFileName + "\". " + SystemReason(errno));
  if (position > size) Seek(size, soFromBeginning);
}

void TFileStream::Flush() {
  if (::fsync(FHandle) != 0)
    throw EWriteError("Cannot write file \"" + FFileName + "\". " + SystemReason(errno));
}

// TMemoryStream

int64 TMemoryStream::Read(void* buffer, int64 count) {
  return ReadFromBuffer(FData, FPosition, buffer, count);
}

int64 TMemoryStream::Write(const void* buffer, int64 count) {
  return WriteToBuffer(FData, FPosition, buffer, count);
}

int64 TMemoryStream::Seek(int64 offset, TSeekOrigin origin) {
  FPosition = SeekTarget(FPosition, Size(), offset, origin);
  return FPosition;
}

void TMemoryStream::SetSize(int64 size) { ResizeBuffer(FData, FPosition, size); }

void TMemoryStream::Clear() {
  FData.clear();
  FData.shrink_to_fit();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  const int64 size = stream.Size();
  std::vector<char> data(CheckedMemorySize(size));
  stream.ReadBuffer(data.data(), size);
  FData = std::move(data);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& stream) const {
  stream.WriteBuffer(FData.data(), static_cast<int64>(FData.size()));
}

void TMemoryStream::SaveToFile(const std::string& fileName) const {
  WriteFileSafely(fileName, std::string_view(FData.data(), FData.size()));
}

// TByteViewStream

int64 TByteViewStream::Read(void* buffer, int64 count) {
  return ReadFromBuffer(FBytes, FPosition, buffer, count);
}

int64 TByteViewStream::Write(const void*, int64 count) {
  if (count <= 0) return 0;
  throw EWriteError("Stream write error");
}

int64 TByteViewStream::Seek(int64 offset, TSeekOrigin origin) {
  FPosition = SeekTarget(FPosition, Size(), offset, origin);
  return FPosition;
}

void TByteViewStream::SetSize(int64) { throw EWriteError("Stream write error"); }

// TStringStream

int64 TStringStream::Read(void* buffer, int64 count) {
  return ReadFromBuffer(FData, FPosition, buffer, count);
}

int64 TStringStream::Write(const void* buffer, int64 count) {
  return WriteToBuffer(FData, FPosition, buffer, count);
}

int64 TStringStream::Seek(int64 offset, TSeekOrigin origin) {
  FPosition = SeekTarget(FPosition, Size(), offset, origin);
  return FPosition;
}

void TStringStream::SetSize(int64 size) { ResizeBuffer(FData, FPosition, size); }

std::string TStringStream::ReadString(int64 count) {
  const int64 size = Size();
  if (count <= 0 || FPosition >= size) return {};
  const int64 n = std::min(count, size - FPosition);
  std::string result =
      FData.substr(static_cast<std::size_t>(FPosition), static_cast<std::size_t>(n));
  FPosition += n;
  return result;
}
