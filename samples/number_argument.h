// The samples read the numbers of their command lines as gvf-place does, by the same names.

#pragma once

#include "host/cli/number_argument.h"

namespace gvf::sample {

using host::kAnyNumber;
using host::NumberError;
using host::NumberRange;
using host::ParseNumber;
using host::RequireInRange;

}  // namespace gvf::sample
