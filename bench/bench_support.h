#pragma once
// What the structure benchmarks share: reading a generated document into a
// structure model or tree, and a stopwatch.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"

// A generated structure document through the standard read.
inline TdomReadResult ReadStructure(TDomImplementation& impl, const std::string& text) {
  TdomReadResult read = domStandardReadBytes(impl, text, u"file:///bench.xml");
  if (!read.Ok()) throw std::runtime_error("generated document is not valid");
  return read;
}

// Reads the text into a document of its own that the target (a model or a
// tree control) takes over, as opening a file does.
template <class Target>
void LoadStructure(Target& target, const std::string& text) {
  auto impl = std::make_unique<TDomImplementation>();
  TdomDocumentHandle document = ReadStructure(*impl, text).Document;
  if constexpr (requires { target.Model(); }) {
    target.Model().AdoptDocument({std::move(impl), std::move(document)});
  } else {
    target.AdoptDocument({std::move(impl), std::move(document)});
  }
}

class TStopwatch {
 public:
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
  }

 private:
  std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};
