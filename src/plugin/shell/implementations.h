#pragma once

#include <span>

#include "host/sdk/plug_in.h"

namespace gvf {

// How the host builds one of the plug-in's objects.
struct ImplementationRecord {
  ImplementationID id;
  ImplementationRoutines routines;
  uint32_t reserved = 0;
};

// In the order in which they are registered.
std::span<const ImplementationRecord> ImplementationRecords();

}  // namespace gvf
