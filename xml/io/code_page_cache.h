#pragma once
// Byte tables built once per code page from the single-byte codecs, so the
// sources decode and encode through an array lookup instead of a call (and
// an exception for every unmapped byte) per character.

#include <cstdint>

#include "unicode/encoding_type.h"

struct TdomByteDecodeTable {
  char16_t Unit[256];
  bool Defined[256];
};

// Bytes of the code units 0 to FF; -1 where the code page has no byte.
struct TdomLowEncodeTable {
  std::int16_t Byte[256];
};

// nullptr for members without a single-byte codec.
const TdomByteDecodeTable* ByteDecodeTableOf(TdomEncodingType encoding);
const TdomLowEncodeTable* LowEncodeTableOf(TdomEncodingType encoding);
