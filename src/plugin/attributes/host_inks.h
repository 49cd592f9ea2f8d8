// A duotone document's inks in the form that the host takes them.

#pragma once

#include <optional>
#include <vector>

#include "format/resources/alt_colors.h"
#include "host/sdk/image_attributes.h"
#include "plugin/attributes/host_colors.h"
#include "plugin/inks/duotone_info.h"

namespace gvf {

// Each ink with its name, its colour in the host's models and, for each gray sample, how much of
// it is printed. A colour that only a colour book resolves is looked up by the ink's name in
// `books`, when given, else taken from the file's `alternates` at the ink's place.
std::vector<HostInk> HostInksOf(const DuotoneInfo& inks,
                                const std::optional<DuotoneAltColors>& alternates,
                                BookColorFinder books = FindHostBookColor);

}  // namespace gvf
