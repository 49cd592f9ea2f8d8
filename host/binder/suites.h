// The suites that the binder itself provides: errors, string atoms, memory and containers.

#pragma once

#include <vector>

#include "host/binder/binder.h"

namespace gvf::host {

struct ExportedProcedure {
  const char* interface;
  const char* selector;
  const char* name;
  Procedure procedure;
};

std::vector<ExportedProcedure> BinderSuiteProcedures();

}  // namespace gvf::host
