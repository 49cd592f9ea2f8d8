#pragma once

#include <cstdint>
#include <exception>
#include <utility>

namespace gvf::planar {

enum class FailureCode : int32_t {
  kBrokenCondition = 2,  // A precondition, or an inconsistency within the library.
  kExhausted = 3,        // Memory, or the allocation limit.
};

// The one way in which the planar-map library fails; it has no error returns.
class Failure : public std::exception {
 public:
  Failure(FailureCode code, const char* message) : code_(code), message_(message) {}

  FailureCode Code() const { return code_; }

  // Names the function and the condition: ("kpminc", m->mod == kpmranmod)
  const char* what() const noexcept override { return message_; }

 private:
  FailureCode code_;
  const char* message_;
};

// Throws a Failure. `message` must be static.
[[noreturn]] void abort1(FailureCode code, const char* message);

// The message of a failure. Clients may match on these texts, so they are spelt out at each use and
// do not follow the names in the code.
#define KPM_MESSAGE(function, condition) "(\"" function "\", " condition ")"

#define KPM_FAIL(function, condition)                                 \
  ::gvf::planar::abort1(::gvf::planar::FailureCode::kBrokenCondition, \
                        KPM_MESSAGE(function, condition))

#define KPM_REQUIRE(test, function, condition) ((test) ? void() : KPM_FAIL(function, condition))

// `pointer`, which must not be null.
#define KPM_GIVEN(pointer, function, name) (KPM_REQUIRE(pointer, function, name), pointer)

// Holds back the first failure of a series of calls and skips the calls after it, so that a
// traversal can finish its marking before it passes the failure on.
class DeferredFailure {
 public:
  template <class Callback, class... Arguments>
  void Call(const Callback& callback, Arguments... arguments) {
    if (failure_ || !callback) return;
    try {
      callback(arguments...);
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  void Raise() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::exception_ptr failure_;
};

// Runs an action, which must not fail, at the end of its scope unless it is dismissed first.
template <class Action>
class Cleanup {
 public:
  explicit Cleanup(Action action) : action_(std::move(action)) {}
  Cleanup(const Cleanup&) = delete;
  Cleanup& operator=(const Cleanup&) = delete;
  ~Cleanup() {
    if (isDue_) action_();
  }

  void Dismiss() { isDue_ = false; }

 private:
  Action action_;
  bool isDue_ = true;
};

}  // namespace gvf::planar
