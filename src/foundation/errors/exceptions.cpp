#include "foundation/errors/exceptions.h"

#include <new>
#include <typeinfo>

namespace gvf {

using Quellmark::StringKey;

namespace {

constexpr char kRuntimeErrorKey[] =
    "$$$/Quellmark/Error/UnknownError=an unknown error has occurred";
constexpr char kLogicErrorKey[] =
    "$$$/Err/Quellmark/UnknownLogicError=An unknown programming error occurred.";
constexpr char kNullPointerKey[] = "$$$/Err/Quellmark/NullPtr=A program error has occurred.";
constexpr char kAssertionKey[] = "$$$/Err/Quellmark/AssertionFailedMsg=an assertion has failed";
constexpr char kUnknownReasonKey[] = "$$$/Err/Quellmark/Unknown=An unknown error has occurred.";
constexpr char kDefaultOperationKey[] =
    "$$$/Oper/Quellmark/Exception/Default=Could not complete this operation.";
constexpr char kMemoryFullKey[] =
    "$$$/Err/Quellmark/MemFull=There was not enough memory available.";
constexpr char kBadCastKey[] = "$$$/Err/Quellmark/BadCast=A programming error has occurred.";
constexpr char kFullMessageKey[] = "$$$/Quellmark/ErrorTemplate=^0 ^1";

// Gives std::bad_alloc the same text under every runtime.
class BadAllocation : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "bad allocation"; }
};

StringKey KeyOrDefault(const StringKey& key, const char* defaultKeyText) {
  return key.IsEmpty() ? StringKey(defaultKeyText) : key;
}

[[noreturn]] void ThrowWithDetail(const StringKey& reason, const StringKey& detail) {
  Quellmark::OperationFailedException failure(reason);
  failure.SetOperationKeyIfEmpty(detail);
  throw failure;
}

}  // namespace

namespace Quellmark {

BaseException::~BaseException() = default;

StringException::StringException(SourcePosition position) : position_(position) {}

StringException::StringException(const StringKey& key, SourcePosition position)
    : key_(key), position_(position) {}

StringKey StringException::GetKey() const { return key_; }

RuntimeStringException::RuntimeStringException(SourcePosition position)
    : StringException(StringKey(kRuntimeErrorKey), position) {}

LogicStringException::LogicStringException(SourcePosition position)
    : StringException(StringKey(kLogicErrorKey), position) {}

NullPointerException::NullPointerException(SourcePosition position)
    : LogicStringException(StringKey(kNullPointerKey), position) {}

AssertionFailedException::AssertionFailedException(SourcePosition position)
    : LogicStringException(StringKey(kAssertionKey), position) {}

StringKey OperationFailedException::GetFullMessage() const {
  return JoinMessage(KeyOrDefault(operationKey_, kDefaultOperationKey),
                     KeyOrDefault(GetKey(), kUnknownReasonKey));
}

StringKey OperationFailedException::JoinMessage(const StringKey& operation,
                                                const StringKey& reason) const {
  StringKey message(kFullMessageKey, operation);
  message.SetParam(1, reason);
  return message;
}

void OperationFailedException::SetOperationKeyIfEmpty(const StringKey& operation) {
  if (operationKey_.IsEmpty()) operationKey_ = operation;
}

}  // namespace Quellmark

StringKey FullMessageOf(const Quellmark::OperationFailedException& failure) {
  return failure.GetFullMessage();
}

void ThrowOperationFailed(const char* keyText) { ThrowOperationFailedKey(StringKey(keyText)); }

void ThrowOperationFailedKey(const StringKey& key) {
  throw Quellmark::OperationFailedException(key);
}

void ThrowRuntime(const StringKey& key) { throw Quellmark::RuntimeStringException(key); }

void ThrowRuntimeText(const char* keyText) { ThrowRuntime(StringKey(keyText)); }

void ThrowLogic(const StringKey& key) { throw Quellmark::LogicStringException(key); }

void ThrowLogicText(const char* keyText) { ThrowLogic(StringKey(keyText)); }

void ThrowNullPointer() { ThrowNullPointerAt({}); }

void ThrowNullPointerAt(SourcePosition position) {
  throw Quellmark::NullPointerException(position);
}

void ThrowCancel() { throw CancelException(); }

void ThrowAssertionFailed(const char* condition) { ThrowAssertionFailedAt(condition, {}); }

void ThrowAssertionFailedAt(const char* condition, SourcePosition position) {
  throw Quellmark::AssertionFailedException(condition, position);
}

void ThrowFailure() { ThrowAssertionFailed(); }

void ThrowBadAlloc() { throw BadAllocation(); }

void ThrowBadAllocAt(SourcePosition) { ThrowBadAlloc(); }

void RethrowWithDetail(const Quellmark::BaseException& caught, const StringKey& detail) {
  if (dynamic_cast<const Quellmark::SilentException*>(&caught)) throw Quellmark::SilentException();
  if (const auto* keyed = dynamic_cast<const Quellmark::StringException*>(&caught)) {
    ThrowWithDetail(keyed->GetKey(), detail);
  }
  ThrowUnknownWithDetail(detail);
}

void RethrowStdWithDetail(const std::exception& caught, const StringKey& detail) {
  if (dynamic_cast<const std::bad_alloc*>(&caught)) {
    ThrowWithDetail(StringKey(kMemoryFullKey), detail);
  }
  if (dynamic_cast<const std::bad_cast*>(&caught)) ThrowWithDetail(StringKey(kBadCastKey), detail);
  ThrowUnknownWithDetail(detail);
}

void ThrowUnknownWithDetail(const StringKey& detail) {
  ThrowWithDetail(StringKey(kUnknownReasonKey), detail);
}

void RethrowCurrentWithDetail(const StringKey& detail) {
  try {
    throw;
  } catch (const Quellmark::BaseException& caught) {
    RethrowWithDetail(caught, detail);
  } catch (const std::exception& caught) {
    RethrowStdWithDetail(caught, detail);
  } catch (...) {
    ThrowUnknownWithDetail(detail);
  }
}

}  // namespace gvf
