// The filters of the core as gvf-edit applies and lists them.

#pragma once

#include <string>
#include <string_view>

#include "samples/edit/edit_session.h"

namespace gvf::edit {

// "NAME[:KEY=VALUE,...]": the registered filter of that name or event key, with its default
// parameters, those given replaced, applied to the --layer layer within the selection, its
// transparency with its colours unless that is locked. A number may carry the unit that the
// parameter is in (4.5px, 50%, 30deg), an enumeration is its key word, a list is values joined by
// '/'. A value outside what the parameter takes is refused with an EditError or a NumberError that
// names it and what would be taken.
void ApplyFilter(EditSession& session, std::string_view argument);

// Every registered filter with its key, category-free name and parameters, as JSON: each with its
// default and the range, unit or key words that gvf-edit lets it take.
std::string DescribeFilters();

}  // namespace gvf::edit
