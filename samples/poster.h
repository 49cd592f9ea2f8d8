// The demo's document: a poster of a mountain lake, with one comp for day and one for night.
// Nothing in it is dithered, so its pixels are the same in whatever pieces they are computed.

#pragma once

#include <cstdint>
#include <vector>

namespace gvf::sample {

inline constexpr int32_t kDayComp = 1;  // The file is saved with this one.
inline constexpr int32_t kNightComp = 2;

// The bytes of the layered file, which has 900 by 600 pixels at scale 1. Starts and stops the core.
std::vector<uint8_t> MakePosterFile(double scale = 1);

}  // namespace gvf::sample
