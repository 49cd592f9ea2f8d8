// The colour-mode data of a duotone document: a version and a count of inks, then room for the
// most inks that there can be, each with its colour, name and curve, and for the colours of their
// overprints.

#pragma once

#include <cstdint>

namespace gvf {

class VMBuffer;

inline constexpr int32_t kMaxDuotoneInks = 4;

// In bytes, with or without the version.
constexpr uint32_t DuotoneDataSize(bool withVersion) { return withVersion ? 524 : 522; }

constexpr bool IsDuotoneInkCount(int32_t count) { return count >= 0 && count <= kMaxDuotoneInks; }

// Whether the inks can be read from data that begins with the version: all their bytes are there,
// and the count is one that there can be.
bool HoldsDuotoneInks(const VMBuffer& colorModeData);

}  // namespace gvf
