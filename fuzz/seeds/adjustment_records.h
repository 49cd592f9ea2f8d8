#pragma once

#include <map>
#include <string>

#include "tests/support/gvf_builder.h"

namespace gvf::fuzz {

// The block of every kind of adjustment layer, in each of its forms.
std::map<std::string, fixture::Block> AdjustmentRecords();

}  // namespace gvf::fuzz
