#pragma once
// Writing a structure document's text to a file: a save that never leaves
// a half-written or empty file where a good one stood. (The bytes of the
// output formats: structure/model/structure_documents.h.)

#include <string>

#include "structure/model/structure_documents.h"

// Writes bytes to fileName through a temporary file in the same folder that
// replaces the target only once it is complete. Empty bytes (a document
// that could not be serialized) are refused and touch nothing. On failure
// error says why, and the file that stood there is unchanged.
bool VekSaveFileBytes(const std::string& fileName, const std::string& bytes, std::string& error);
