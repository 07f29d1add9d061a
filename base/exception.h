#pragma once
// The error classes every layer shares. All of them carry one message and
// derive from Exception, so a caller at the top can catch and show any of them.

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  const char* what() const noexcept override { return FMessage.c_str(); }
  const std::string& Message() const noexcept { return FMessage; }

 private:
  std::string FMessage;
};

// A value could not be converted (a code point outside a character set, a
// malformed number, an invalid URI).
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A precondition of an operation does not hold: a missing component
// reference, no active profile, an index out of range.
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// A file stream could not open or create its file.
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EStringListError : public Exception {
 public:
  using Exception::Exception;
};
