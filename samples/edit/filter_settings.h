// The built-in filters as gvf-edit names them: a filter by its name or its event key, and its
// parameters as text, "radius=4.5px,amount=50%,mode=anisotropic,matrix=0/0/-1/...".

#pragma once

#include <string>
#include <string_view>

#include "filters/builtin/filter_registry.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf::edit {

// Throws EditError when no filter is registered under that name or key.
Teluvar::Filter& FindRegisteredFilter(std::string_view nameOrKey);

// The defaults with the given items replacing theirs. A number may carry its unit ("px", "%",
// "deg"), an enumeration is its key word, a list is numbers joined by '/', a flag true or false.
// Throws EditError for an item that does not fit.
TActionDescriptor ParseFilterSettings(const TActionDescriptor& defaults, std::string_view items);

// The items in the form that ParseFilterSettings reads.
std::string DescribeFilterSettings(const TActionDescriptor& settings);

// Every registered filter, one a line: its name, its key and its default parameters.
std::string ListFilters();

}  // namespace gvf::edit
