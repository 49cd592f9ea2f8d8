// The stand-in for the host's colour engine: a thin layer over Little CMS 2 that plug-ins reach by
// name through the binder.

#pragma once

#include <cstddef>

namespace gvf::host {

inline constexpr char kColorEngineInterface[] = "HKWInterface2";

// Publishes the engine's procedures in the binder. Calling it again restores any that were replaced
// or withdrawn.
void RegisterColorEngine();

// Profiles, transforms, strings and lists that clients have not released yet.
size_t CountLiveEngineObjects();

}  // namespace gvf::host
