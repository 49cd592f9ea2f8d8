#pragma once

#include <string>

#include "host/runtime/placing.h"

namespace gvf::host {

// The attributes, layers and comps of an open placing whose layers were fetched, as a JSON object.
std::string InfoReport(const Placing& placing);

}  // namespace gvf::host
