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
  ptrdiff_t offsetToPrimaryInstance = 0;
  // Fetched ahead of need: they must be at hand when no error object can be made any more.
  std::array<CQDXError, 2> coreErrors;
};

HeldObjects& Held() {
  static HeldObjects held;
  return held;
}

bool Connect(QDXLookupEntry lookup) {
  qdxConnection.lookup = lookup;
  ++qdxConnection.serial;
  std::array<QDXProcedure, std::size(kBaseProcedures)> base{};
  if (!QDXLoadSuite(kBaseProcedures, "QDX", base)) return false;
  qdxConnection.unregisterCount = kGetUnregisterCountAddr.In(base)();
  return qdxConnection.unregisterCount != nullptr;
}

void Disconnect() {
  Held() = {};
  qdxConnection.lookup = nullptr;
  qdxConnection.unregisterCount = nullptr;
}

bool SetUpContainers() {
  if (!qdx::containerSuite.Ensure()) return false;
  Held().offsetToPrimaryInstance = qdx::containerSuite[qdx::kGetOffsetToPrimaryInstance]();
  return true;
}

bool FetchCoreErrors() {
  if (!qdx::errorSuite.Ensure()) return false;
  int32_t number = 0;
  for (CQDXError& error : Held().coreErrors) {
    error = CQDXError(qdx::errorSuite[qdx::kGetCoreError](number++));
  }
  return Held().coreErrors[0].HasHandle();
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

bool UsesCache() { return !PurgeList().empty() && qdx::cacheSuite.Ensure(); }

}  // namespace

bool QDXClientStart(QDXLookupEntry lookup) {
  if (qdxConnection.lookup) return true;
  const bool started = Connect(lookup) && SetUpContainers() && FetchCoreErrors() &&
                       qdx::stringSuite.Ensure() && qdx::memorySuite.Ensure() &&
                       InitializeTerminators();
  if (!started) {
    Disconnect();
    return false;
  }
  if (UsesCache()) qdx::cacheSuite[qdx::kAddClientPurge](Purge, nullptr);
  return true;
}

void QDXClientStop() {
  if (!qdxConnection.lookup) return;
  if (UsesCache()) qdx::cacheSuite[qdx::kRemoveClientPurge](Purge, nullptr);
  Purge(nullptr);
  TerminateEach(TerminateList());
  Disconnect();
}

}  // namespace gvf
