#pragma once

#include <exception>
#include <string>

namespace gvf::QDX_NT_NMT {

// A counted reference on one of the binder's error objects, or on none. It may be copied and
// destroyed while the client is not started; the binder is then left alone.
class CQDXError : public std::exception {
 public:
  CQDXError() = default;
  // Takes over the caller's reference.
  explicit CQDXError(void* handle) : handle_(handle) {}
  CQDXError(const CQDXError& other);
  CQDXError& operator=(const CQDXError& other);
  ~CQDXError() override;

  bool HasHandle() const { return handle_ != nullptr; }

  // Valid until the next call, or until this object is destroyed.
  const char* what() const noexcept override;

 private:
  void* handle_ = nullptr;
  mutable std::string message_;
};

}  // namespace gvf::QDX_NT_NMT
