#include "color/binder/binder_error.h"

#include <new>
#include <utility>

#include "color/binder/binder_suites.h"

namespace gvf::QDX_NT_NMT {

using qdx::errorSuite;
using qdx::stringSuite;

CQDXError::CQDXError(const CQDXError& other) : std::exception(other), handle_(other.handle_) {
  if (handle_ && errorSuite.Ensure()) errorSuite[qdx::kAddRefError](handle_);
}

CQDXError& CQDXError::operator=(const CQDXError& other) {
  CQDXError copy(other);
  std::swap(handle_, copy.handle_);
  return *this;
}

CQDXError::~CQDXError() {
  if (handle_ && errorSuite.Ensure()) errorSuite[qdx::kReleaseError](handle_);
}

const char* CQDXError::what() const noexcept {
  constexpr const char* kNoMessage = "Invalid CQDXError";
  if (!handle_ || !errorSuite.Ensure() || !stringSuite.Ensure()) return kNoMessage;
  void* atom = errorSuite[qdx::kGetErrorMessage](handle_);
  if (!atom) return kNoMessage;

  // The atom's text dies with the atom.
  const char* message = kNoMessage;
  try {
    message = message_.assign(stringSuite[qdx::kGetCString](atom)).c_str();
  } catch (const std::bad_alloc&) {
  }
  stringSuite[qdx::kDeleteStringAtom](atom);
  return message;
}

}  // namespace gvf::QDX_NT_NMT
