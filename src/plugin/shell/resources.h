#pragma once

#include "host/sdk/plug_in_resources.h"

namespace gvf {

// The keys of the string tables that the plug-in itself has the host translate. In the first two
// "^1" stands for the name.
inline constexpr std::string_view kRepeatedSpotKey = "Multiple spots with same name";
inline constexpr std::string_view kRepeatedDuotoneInkKey = "Multiple duotone spots with same name";
inline constexpr std::string_view kTransparencyKey = "Transparency";

// The plug-in's classes, error table and string tables.
const PlugInResources& FilterResources();

}  // namespace gvf
