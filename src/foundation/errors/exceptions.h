// The family of exceptions that failures travel as. It is separate from std::exception: a handler
// that must see every failure catches Quellmark::BaseException, std::exception and anything else.

#pragma once

#include <cstdint>
#include <exception>

#include "foundation/text/string_key.h"

namespace gvf {

// Where an exception was raised; for information only. `file` is static text.
struct SourcePosition {
  const char* file = nullptr;
  int32_t line = 0;
};

namespace Quellmark {

class BaseException {
 public:
  virtual ~BaseException();
};

// Ends the work without anything to tell the user.
class SilentException : public BaseException {};

// A failure with a key that gives its reason.
class StringException : public BaseException {
 public:
  explicit StringException(SourcePosition position = {});
  explicit StringException(const StringKey& key, SourcePosition position = {});

  virtual StringKey GetKey() const;
  void SetKey(const StringKey& key) { key_ = key; }

  // Never null: an unknown file reads "<NULL>".
  const char* GetFile() const { return position_.file ? position_.file : "<NULL>"; }
  void SetFile(const char* file) { position_.file = file; }
  int32_t GetLine() const { return position_.line; }
  void SetLine(int32_t line) { position_.line = line; }

 private:
  StringKey key_;
  SourcePosition position_;
};

// Bad input, a missing file, an exhausted resource.
class RuntimeStringException : public StringException {
 public:
  explicit RuntimeStringException(SourcePosition position = {});
  explicit RuntimeStringException(const StringKey& key, SourcePosition position = {})
      : StringException(key, position) {}
};

// A broken precondition.
class LogicStringException : public StringException {
 public:
  explicit LogicStringException(SourcePosition position = {});
  explicit LogicStringException(const StringKey& key, SourcePosition position = {})
      : StringException(key, position) {}
};

// A failed pointer check or an index out of range.
class NullPointerException : public LogicStringException {
 public:
  explicit NullPointerException(SourcePosition position = {});
  NullPointerException(const char* /*expression*/, SourcePosition position)
      : NullPointerException(position) {}
};

class AssertionFailedException : public LogicStringException {
 public:
  explicit AssertionFailedException(SourcePosition position = {});
  AssertionFailedException(const char* /*condition*/, SourcePosition position)
      : AssertionFailedException(position) {}
};

class UnknownException : public LogicStringException {
 public:
  using LogicStringException::LogicStringException;
};

// The usual failure that a user sees: besides the reason it can say which operation failed.
class OperationFailedException : public RuntimeStringException {
 public:
  using RuntimeStringException::RuntimeStringException;

  // The operation and the reason as one message, with a general text for either that is empty.
  virtual StringKey GetFullMessage() const;
  virtual StringKey JoinMessage(const StringKey& operation, const StringKey& reason) const;

  StringKey GetOperationKey() const { return operationKey_; }
  void SetOperationKeyIfEmpty(const StringKey& operation);

 private:
  StringKey operationKey_;
};

}  // namespace Quellmark

// The user asked to stop.
class CancelException : public Quellmark::SilentException {};

Quellmark::StringKey FullMessageOf(const Quellmark::OperationFailedException& failure);

// A `keyText` is a message key, "$$$/Path/Name=Default text".
[[noreturn]] void ThrowOperationFailed(const char* keyText);
[[noreturn]] void ThrowOperationFailedKey(const Quellmark::StringKey& key);
[[noreturn]] void ThrowRuntime(const Quellmark::StringKey& key);
[[noreturn]] void ThrowRuntimeText(const char* keyText);
[[noreturn]] void ThrowLogic(const Quellmark::StringKey& key);
[[noreturn]] void ThrowLogicText(const char* keyText);
[[noreturn]] void ThrowNullPointer();
[[noreturn]] void ThrowNullPointerAt(SourcePosition position);
[[noreturn]] void ThrowCancel();

// All throw AssertionFailedException with its one key; `condition` only documents the call.
[[noreturn]] void ThrowAssertionFailed(const char* condition = nullptr);
[[noreturn]] void ThrowAssertionFailedAt(const char* condition, SourcePosition position);
[[noreturn]] void ThrowFailure();

// Both throw a std::bad_alloc, which has no room for a position.
[[noreturn]] void ThrowBadAlloc();
[[noreturn]] void ThrowBadAllocAt(SourcePosition position);

// Checks a precondition in every build; throws AssertionFailedException.
constexpr void Require(bool condition) {
  if (!condition) [[unlikely]]
    ThrowAssertionFailed();
}

// Checks a pointer or a handle in every build; throws NullPointerException.
template <class Pointer>
constexpr void RequireNonNull(const Pointer& pointer) {
  if (!pointer) [[unlikely]]
    ThrowNullPointer();
}

// These turn a caught failure into an OperationFailedException whose operation is `detail`. Only
// the reason is carried over. A silent exception, a cancel too, becomes a plain SilentException.
[[noreturn]] void RethrowWithDetail(const Quellmark::BaseException& caught,
                                    const Quellmark::StringKey& detail);
[[noreturn]] void RethrowStdWithDetail(const std::exception& caught,
                                       const Quellmark::StringKey& detail);
[[noreturn]] void ThrowUnknownWithDetail(const Quellmark::StringKey& detail);

// For a `catch (...)` handler: whichever of the three above suits the exception being handled.
[[noreturn]] void RethrowCurrentWithDetail(const Quellmark::StringKey& detail);

}  // namespace gvf
