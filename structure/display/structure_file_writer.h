#pragma once
// Writing a structure document's text to a file: the bytes of the chosen
// output format, and a save that never leaves a half-written or empty file
// where a good one stood.

#include <string>

#include "unicode/encoding_type.h"

// The UTF-16 text (as the serializer gives it, with or without a leading
// U+FEFF) as big-endian UTF-16 with a byte order mark, its XML declaration
// naming the encoding "UTF-16" so that the bytes and the declaration agree.
std::string VekUtf16BEBytes(std::u16string text);

// Writes bytes to fileName through a temporary file in the same folder that
// replaces the target only once it is complete. Empty bytes (a document
// that could not be serialized) are refused and touch nothing. On failure
// error says why, and the file that stood there is unchanged.
bool VekSaveFileBytes(const std::string& fileName, const std::string& bytes, std::string& error);
