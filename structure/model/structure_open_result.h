#pragma once
// What opening a structure document gave, as data up to the user: the kind
// the status line names, one line that says why (the first record, the
// HTTP status, the root of a document of another vocabulary) and every
// record of the read, for the problems list. No Qt: the display and the
// command-line tool read documents through the same calls.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/core/dom_error.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"

class TdomDocument;

enum TStructureDisplayError {
  sdInvalidURISchemeError,
  sdInvalidURLError,
  sdLoadingCanceledError,
  sdNetworkError,
  sdProcessingError,
  sdTimeOutError,
};

struct TVekOpenResult {
  bool Ok = false;
  // Meaningful when not Ok.
  TStructureDisplayError Kind = sdProcessingError;
  // The file name or address the records speak of.
  std::string Source;
  // "FILE:LINE:COLUMN: message" of the first record, the HTTP status, or
  // another reason; empty when the kind says all there is.
  std::string Detail;
  // Every record of the read, warnings included.
  std::vector<TdomError> Records;

  explicit operator bool() const { return Ok; }
  // The lines of the problems list: the detail when no record gives it,
  // then one line per record.
  std::vector<std::string> ProblemLines() const;

  static TVekOpenResult Success();
  static TVekOpenResult Failure(TStructureDisplayError kind, std::string source,
                                std::string detail = {});
};

// Empty for a structure document; otherwise "not a structure document: its
// root element is NAME in namespace URI".
std::string VekNotStructureReason(const TdomDocument& document);

// A document together with the implementation that made it, so that the
// two change hands as one: the document is freed first, then its
// implementation. A document belongs to one thread.
struct TVekOwnedDocument {
  std::unique_ptr<TDomImplementation> Impl;
  TdomDocumentHandle Document;

  explicit operator bool() const { return Impl && Document; }
};

// A structure document read as the workbench reads it: the standard read,
// then the check of the root. Document is set exactly when Result is Ok.
struct TVekStructureRead {
  TdomDocumentHandle Document;
  TVekOpenResult Result;
};

// How far a read on another thread has come, and the request to stop it.
// The reader writes, any thread reads; the read notices Stop at its next
// block of input and gives no document.
class TVekReadProgress {
 public:
  // Bytes of the input taken so far, and of the whole (-1: not known).
  std::int64_t Done() const { return FDone.load(std::memory_order_relaxed); }
  std::int64_t Total() const { return FTotal.load(std::memory_order_relaxed); }
  void SetTotal(std::int64_t total) { FTotal.store(total, std::memory_order_relaxed); }
  void Add(std::int64_t bytes) { FDone.fetch_add(bytes, std::memory_order_relaxed); }
  void Stop() { FStopped.store(true, std::memory_order_relaxed); }
  bool Stopped() const { return FStopped.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::int64_t> FDone{0};
  std::atomic<std::int64_t> FTotal{-1};
  std::atomic<bool> FStopped{false};
};

// source names the file in the records' lines (a file name or an address).
// With progress, the input is counted into it as it is read, and a stop
// ends the read (the result is then a failure of no importance: the caller
// asked for the stop and reports it).
TVekStructureRead VekReadStructureFile(TDomImplementation& impl, const std::string& fileName,
                                       const std::string& source,
                                       TVekReadProgress* progress = nullptr);
TVekStructureRead VekReadStructureBytes(TDomImplementation& impl, std::string_view bytes,
                                        const std::u16string& uri, const std::string& source,
                                        TVekReadProgress* progress = nullptr);
// The result of a standard read that gave no document.
TVekOpenResult VekReadFailure(const TdomReadResult& read, const std::string& source);
