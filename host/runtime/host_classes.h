// The host's own classes and the implementations behind them.

#pragma once

#include "host/runtime/host_object.h"

namespace gvf::host {

// Tags, extra channels, duotone inks and a layer list.
inline constexpr HostClassID kImageAttributesClass = 0x176d;
// The progress and colour utilities.
inline constexpr HostClassID kUtilitiesClass = 0x1b700;

void RegisterHostClasses(ClassRegistry& registry);

}  // namespace gvf::host
