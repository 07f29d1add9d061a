#pragma once
// A byte stream over a UTF-16 buffer: the parser reads wide strings through
// it, and the serializer writes wide strings into it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"

class TdomWideStringStream : public TStream {
 public:
  // The content is the UTF-16 bytes of text (machine order); position 0.
  explicit TdomWideStringStream(std::u16string_view text = {});

  // Up to the bytes left; returns the number read.
  int64 Read(void* buffer, int64 count) override;
  // Grows the size to cover position + count, rounded up to an even number
  // of bytes; returns count.
  int64 Write(const void* buffer, int64 count) override;
  // soFromEnd counts backwards from the end (position = size - offset). The
  // result is clamped to 0 and the size.
  int64 Seek(int64 offset, TSeekOrigin origin) override;
  int64 Size() override { return FSize; }
  // Odd or negative sizes raise EStreamError.
  void SetSize(int64 n) override;
  // Below the size raises EStreamError "Capacity cannot be less than size".
  void SetCapacity(int64 n);
  int64 Capacity() const { return static_cast<int64>(FData.size()); }

  // The content as size/2 code units.
  std::u16string DataString() const;

 private:
  void GrowFor(int64 newSize);

  std::vector<std::uint8_t> FData;  // its size is the capacity
  int64 FSize = 0;
  int64 FPosition = 0;
};
