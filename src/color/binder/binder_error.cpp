#include "color/binder/binder_error.h"

#include <new>
#include <utility>

#include "color/binder/binder_suites.h"

namespace gvf::QDX_NT_NMT {

using qdx::error_suite;
using qdx::string_suite;

CQDXError::CQDXError(const CQDXError& other) : std::exception(other), handle_(other.handle_) {
  if (handle_ && error_suite.Ensure()) error_suite[qdx::kAddRefError](handle_);
}

CQDXError& CQDXError::operator=(const CQDXError& other) {
  CQDXError copy(other);
  std::swap(handle_, copy.handle_);
  return *this;
}

CQDXError::~CQDXError() {
  if (handle_ && error_suite.Ensure()) error_suite[qdx::kReleaseError](handle_);
}

const char* CQDXError::what() const noexcept {
  constexpr const char* kNoMessage = "Invalid CQDXError";
  if (!handle_ || !error_suite.Ensure() || !string_suite.Ensure()) return kNoMessage;
  void* atom = error_suite[qdx::kGetErrorMessage](handle_);
  if (!atom) return kNoMessage;

  // The atom's text dies with the atom.
  const char* message = kNoMessage;
  try {
    message = message_.assign(string_suite[qdx::kGetCString](atom)).c_str();
  } catch (const std::bad_alloc&) {
  }
  string_suite[qdx::kDeleteStringAtom](atom);
  return message;
}

}  // namespace gvf::QDX_NT_NMT
