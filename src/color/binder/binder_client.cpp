#include "color/binder/binder_client.h"

#include "color/binder/binder_error.h"
#include "color/binder/binder_suites.h"
#include "color/binder/terminators.h"

namespace gvf {
namespace {

using QDX_NT_NMT::CQDXError;
using QDX_NT_NMT::LazyTerminate;
using QDX_NT_NMT::PurgeList;
using QDX_NT_NMT::TerminateList;

constexpr QDXProcedureName kBaseProcedures[] = {
    {"QDXRegisterProcAddress", "QDXRegisterProcAddress"},
    {"QDXReportError", "QDXReportError"},
    {"QDXUnregisterInterface", "QDXUnregisterInterface"},
    {"QDXGetUnregisterCountAddr", "QDXGetUnregisterCountAddr"},
    {"QDXIsMultiThreaded", "QDXIsMultiThreaded"},
};
constexpr QDXSlot<const int32_t*()> kGetUnregisterCountAddr{kBaseProcedures,
                                                            "QDXGetUnregisterCountAddr"};

// What the client keeps from the binder while it is started.
struct HeldObjects {
  ptrdiff_t offset_to_primary_instance = 0;
  // Fetched ahead of need: they must be at hand when no error object can be made any more.
  std::array<CQDXError, 2> core_errors;
};

HeldObjects& Held() {
  static HeldObjects held;
  return held;
}

bool Connect(QDXLookupEntry lookup) {
  qdx_connection.lookup = lookup;
  ++qdx_connection.serial;
  std::array<QDXProcedure, std::size(kBaseProcedures)> base{};
  if (!QDXLoadSuite(kBaseProcedures, "QDX", base)) return false;
  qdx_connection.unregister_count = kGetUnregisterCountAddr.In(base)();
  return qdx_connection.unregister_count != nullptr;
}

void Disconnect() {
  Held() = {};
  qdx_connection.lookup = nullptr;
  qdx_connection.unregister_count = nullptr;
}

bool SetUpContainers() {
  if (!qdx::container_suite.Ensure()) return false;
  Held().offset_to_primary_instance = qdx::container_suite[qdx::kGetOffsetToPrimaryInstance]();
  return true;
}

bool FetchCoreErrors() {
  if (!qdx::error_suite.Ensure()) return false;
  int32_t number = 0;
  for (CQDXError& error : Held().core_errors) {
    error = CQDXError(qdx::error_suite[qdx::kGetCoreError](number++));
  }
  return Held().core_errors[0].HasHandle();
}

void TerminateEach(std::span<LazyTerminate* const> list) {
  for (LazyTerminate* element : list) element->Terminate();
}

bool InitializeTerminators() {
  const auto list = TerminateList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]->Initialize()) {
      TerminateEach(list.first(i));
      return false;
    }
  }
  return true;
}

void Purge(void* /*context*/) { TerminateEach(PurgeList()); }

bool UsesCache() { return !PurgeList().empty() && qdx::cache_suite.Ensure(); }

}  // namespace

bool QDXClientStart(QDXLookupEntry lookup) {
  if (qdx_connection.lookup) return true;
  const bool started = Connect(lookup) && SetUpContainers() && FetchCoreErrors() &&
                       qdx::string_suite.Ensure() && qdx::memory_suite.Ensure() &&
                       InitializeTerminators();
  if (!started) {
    Disconnect();
    return false;
  }
  if (UsesCache()) qdx::cache_suite[qdx::kAddClientPurge](Purge, nullptr);
  return true;
}

void QDXClientStop() {
  if (!qdx_connection.lookup) return;
  if (UsesCache()) qdx::cache_suite[qdx::kRemoveClientPurge](Purge, nullptr);
  Purge(nullptr);
  TerminateEach(TerminateList());
  Disconnect();
}

}  // namespace gvf
