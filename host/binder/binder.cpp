/*
 * Keeps one process-wide directory of procedures and answers lookups in it. It is filled on first
 * use with the base procedures and the binder's suites; later registrations and withdrawals change
 * the same map. The base procedures let clients do this through the directory itself, and read the
 * counter that withdrawals raise.
 */
#include "host/binder/binder.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "host/binder/suites.h"

namespace gvf::host {
namespace {

// Keyed by interface, selector and procedure name.
using Directory = std::map<std::array<std::string, 3>, Procedure>;

int32_t unregisterCount = 0;

void RegisterProcAddress(const char* interface, const char* selector, const char* name,
                         Procedure procedure) {
  RegisterProcedure(interface, selector, name, procedure);
}
void UnregisterInterfaceByName(const char* interface) { UnregisterInterface(interface); }
void ReportError(void* /*error*/) {}
const int32_t* GetUnregisterCountAddr() { return &unregisterCount; }
// Nothing here is locked: the directory, the counter and the reference counts are plain data.
bool IsMultiThreaded() { return false; }

Directory MakeDirectory() {
  const std::pair<const char*, Procedure> baseProcedures[] = {
      {"QDXRegisterProcAddress", AsProcedure(RegisterProcAddress)},
      {"QDXReportError", AsProcedure(ReportError)},
      {"QDXUnregisterInterface", AsProcedure(UnregisterInterfaceByName)},
      {"QDXGetUnregisterCountAddr", AsProcedure(GetUnregisterCountAddr)},
      {"QDXIsMultiThreaded", AsProcedure(IsMultiThreaded)},
  };
  Directory directory;
  // A base procedure has its own name as selector too, so QDXReportError is found under QDX,
  // QDXReportError, QDXReportError.
  for (const auto& [name, procedure] : baseProcedures) directory[{"QDX", name, name}] = procedure;
  for (const auto& [interface, selector, name, procedure] : BinderSuiteProcedures()) {
    directory[{interface, selector, name}] = procedure;
  }
  return directory;
}

Directory& TheDirectory() {
  static Directory directory = MakeDirectory();
  return directory;
}

}  // namespace

Procedure LookUpProcedure(const char* interface, const char* selector, const char* name) {
  // None of the three names may be null, as each is made into a std::string.
  const auto found = TheDirectory().find({interface, selector, name});
  return found == TheDirectory().end() ? nullptr : found->second;
}

void RegisterProcedure(std::string_view interface, std::string_view selector, std::string_view name,
                       Procedure procedure) {
  TheDirectory()[{std::string(interface), std::string(selector), std::string(name)}] = procedure;
}

void UnregisterInterface(std::string_view interface) {
  std::erase_if(TheDirectory(), [&](const auto& entry) { return entry.first[0] == interface; });
  // Raised even when the interface had no entries.
  ++unregisterCount;
}

}  // namespace gvf::host
