#pragma once
// Streams that convert what is written through them on its way to a target
// stream. The UTF-8 stream turns the bytes of a wide string into UTF-8.

#include <cstdint>

#include "base/exception.h"
#include "base/stream.h"

class EConversionStream : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class TConversionStream : public TStream {
 public:
  // Raises EConversionStream "Must have a target stream" for a null target.
  // The target is borrowed and stays open after this stream is gone.
  explicit TConversionStream(TStream* target);
  ~TConversionStream() override;

  // Passes the target's bytes through unchanged.
  int64 Read(void* buffer, int64 count) override;
  // Converts and hands the result to the target at once; answers count, or
  // the negated number of bytes the target took when it took fewer.
  int64 Write(const void* buffer, int64 count) override;
  // A conversion stream has no position: always 0, nothing moves.
  int64 Seek(int64 offset, TSeekOrigin origin) override;

  TStream* TargetStream() const { return FTargetStream; }
  // Bytes produced by the last conversion.
  int64 ConvertedCount() const { return FConvertedCount; }
  const std::uint8_t* ConversionBuffer() const { return FConversionBuffer; }
  int64 ConversionBufferSize() const { return FConversionBufferSize; }

 protected:
  virtual int64 ConvertIncoming(void* buffer, int64 count);
  // Leaves the converted bytes at the start of the conversion buffer and
  // answers their number.
  virtual int64 ConvertOutgoing(const void* buffer, int64 count);
  // Exactly size bytes, keeping the contents.
  virtual void ResizeConversionBuffer(int64 size);

  // Grows the buffer, by at least a quarter and at least 8 bytes, so that it
  // holds the byte at index.
  void EnsureConversionIndex(int64 index) {
    if (index >= FConversionBufferSize) GrowConversionBuffer(index);
  }
  std::uint8_t* MutableConversionBuffer() { return FConversionBuffer; }

 private:
  void GrowConversionBuffer(int64 index);

  TStream* FTargetStream;
  int64 FConvertedCount = 0;
  std::uint8_t* FConversionBuffer = nullptr;
  int64 FConversionBufferSize = 0;
};

// What is written is UTF-16 code units in the machine's byte order; what
// reaches the target is UTF-8. A leading FEFF is dropped.
class TUTF16BEToUTF8Stream : public TConversionStream {
 public:
  using TConversionStream::TConversionStream;

  // Writes the UTF-8 form of codePoint at position of the conversion buffer
  // (growing it) and advances position. Takes the five- and six-byte forms of
  // the original UTF-8 scheme for values above 1FFFFF.
  void CodePointToUTF8(std::uint32_t codePoint, int64& position);

 protected:
  // Raises EConversionStream "Odd size not valid for WideString" for an odd
  // count, EConvertError for an unpaired surrogate.
  int64 ConvertOutgoing(const void* buffer, int64 count) override;
};
