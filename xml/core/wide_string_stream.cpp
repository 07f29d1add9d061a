#include "xml/core/wide_string_stream.h"

#include <algorithm>
#include <cstring>

#include "base/exception.h"

TdomWideStringStream::TdomWideStringStream(std::u16string_view text) {
  FSize = static_cast<int64>(text.size() * sizeof(char16_t));
  FData.resize(static_cast<std::size_t>(FSize));
  if (FSize > 0) std::memcpy(FData.data(), text.data(), static_cast<std::size_t>(FSize));
}

int64 TdomWideStringStream::Read(void* buffer, int64 count) {
  int64 n = std::min(count, FSize - FPosition);
  if (n <= 0) return 0;
  std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

int64 TdomWideStringStream::Write(const void* buffer, int64 count) {
  if (count <= 0) return 0;
  int64 end;
  if (__builtin_add_overflow(FPosition, count, &end)) throw EWriteError("Stream write error");
  if (end > FSize) SetSize(end + (end & 1));
  std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
  FPosition = end;
  return count;
}

int64 TdomWideStringStream::Seek(int64 offset, TSeekOrigin origin) {
  int64 position = FPosition;
  // Far offsets clamp like near ones instead of overflowing.
  bool overflow = false;
  switch (origin) {
    case soFromBeginning:
      position = offset;
      break;
    case soFromCurrent:
      overflow = __builtin_add_overflow(FPosition, offset, &position);
      if (overflow) position = offset < 0 ? 0 : FSize;
      break;
    case soFromEnd:
      overflow = __builtin_sub_overflow(FSize, offset, &position);
      if (overflow) position = offset < 0 ? FSize : 0;
      break;
  }
  FPosition = std::clamp<int64>(position, 0, FSize);
  return FPosition;
}

void TdomWideStringStream::SetSize(int64 n) {
  if (n < 0) throw EStreamError("Negative stream size invalid");
  if (n & 1) throw EStreamError("Odd size not valid for WideString");
  GrowFor(n);
  if (n > FSize) {
    std::fill(FData.begin() + FSize, FData.begin() + n, std::uint8_t{0});
  }
  FSize = n;
  if (FPosition > FSize) FPosition = FSize;
}

void TdomWideStringStream::SetCapacity(int64 n) {
  if (n < FSize) throw EStreamError("Capacity cannot be less than size");
  FData.resize(static_cast<std::size_t>(n));
  FData.shrink_to_fit();
}

void TdomWideStringStream::GrowFor(int64 newSize) {
  if (newSize <= Capacity()) return;
  int64 capacity = newSize + (newSize > 31 ? newSize / 4 : 8);
  FData.resize(static_cast<std::size_t>(capacity & ~int64{3}));
}

std::u16string TdomWideStringStream::DataString() const {
  std::u16string text(static_cast<std::size_t>(FSize / 2), u'\0');
  if (!text.empty()) std::memcpy(text.data(), FData.data(), text.size() * sizeof(char16_t));
  return text;
}
