#pragma once
// Byte streams: the abstract stream every reader and writer works on, and
// the file, memory and 8-bit string streams behind it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"

using int64 = std::int64_t;

enum TSeekOrigin { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

class TStream {
 public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  // Transfer up to count bytes; answer how many moved (0 at the end of a
  // stream). A failure of the medium raises EReadError / EWriteError.
  virtual int64 Read(void* buffer, int64 count) = 0;
  virtual int64 Write(const void* buffer, int64 count) = 0;
  // Move the position and answer the new one. soFromEnd adds offset to the
  // size (a negative offset goes back from the end). A position before the
  // start raises EStreamError.
  virtual int64 Seek(int64 offset, TSeekOrigin origin) = 0;

  int64 Position();
  void SetPosition(int64 position);
  virtual int64 Size();
  // Truncate or extend the stream; the position is kept unless it would lie
  // beyond the new end.
  virtual void SetSize(int64 size);

  // Exactly count bytes or an error: EReadError "Stream read error",
  // EWriteError "Stream write error".
  void ReadBuffer(void* buffer, int64 count);
  void WriteBuffer(const void* buffer, int64 count);
  // Copy count bytes from source's current position; count 0 copies the
  // whole source from its start. Answers the bytes copied.
  int64 CopyFrom(TStream& source, int64 count);
};

// File open modes. fmCreate creates or truncates and opens for reading and
// writing; the share flags are accepted for callers that pass them and have
// no effect on this platform.
enum : std::uint16_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFF00,
};

class TFileStream : public TStream {
 public:
  // Raises EFCreateError "Cannot create file "<name>". <reason>" or
  // EFOpenError "Cannot open file "<name>". <reason>".
  TFileStream(const std::string& fileName, std::uint16_t mode);
  ~TFileStream() override;

  int64 Read(void* buffer, int64 count) override;
  int64 Write(const void* buffer, int64 count) override;
  int64 Seek(int64 offset, TSeekOrigin origin) override;
  void SetSize(int64 size) override;

  // Push written data to the disk (fsync); EWriteError on failure.
  void Flush();
  const std::string& FileName() const { return FFileName; }
  int Handle() const { return FHandle; }

 private:
  std::string FFileName;
  int FHandle = -1;
};

// A growable block of memory.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;

  int64 Read(void* buffer, int64 count) override;
  int64 Write(const void* buffer, int64 count) override;
  int64 Seek(int64 offset, TSeekOrigin origin) override;
  int64 Size() override { return static_cast<int64>(FData.size()); }
  void SetSize(int64 size) override;

  char* Memory() { return FData.data(); }
  const char* Memory() const { return FData.data(); }
  void Clear();
  // Replace the contents with the whole of another stream or file; the
  // position becomes 0.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::string& fileName);
  // Write the whole contents, whatever the position.
  void SaveToStream(TStream& stream) const;
  // Written through a temporary file renamed over the target, so a failed
  // save leaves the old file as it was.
  void SaveToFile(const std::string& fileName) const;

 private:
  std::vector<char> FData;
  int64 FPosition = 0;
};

// A read-only stream over bytes it borrows: reading text that is already in
// memory without a copy of it. The bytes must outlive the stream; writing
// or resizing raises EWriteError "Stream write error".
class TByteViewStream : public TStream {
 public:
  explicit TByteViewStream(std::string_view bytes) : FBytes(bytes) {}

  int64 Read(void* buffer, int64 count) override;
  int64 Write(const void* buffer, int64 count) override;
  int64 Seek(int64 offset, TSeekOrigin origin) override;
  int64 Size() override { return static_cast<int64>(FBytes.size()); }
  void SetSize(int64 size) override;

 private:
  std::string_view FBytes;
  int64 FPosition = 0;
};

// A stream over an 8-bit string.
class TStringStream : public TStream {
 public:
  explicit TStringStream(std::string data = {}) : FData(std::move(data)) {}

  int64 Read(void* buffer, int64 count) override;
  int64 Write(const void* buffer, int64 count) override;
  int64 Seek(int64 offset, TSeekOrigin origin) override;
  int64 Size() override { return static_cast<int64>(FData.size()); }
  void SetSize(int64 size) override;

  const std::string& DataString() const { return FData; }
  // Up to count bytes from the position on.
  std::string ReadString(int64 count);
  void WriteString(const std::string& s) { WriteBuffer(s.data(), static_cast<int64>(s.size())); }

 private:
  std::string FData;
  int64 FPosition = 0;
};
