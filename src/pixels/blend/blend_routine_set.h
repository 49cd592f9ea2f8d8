#pragma once

#include <array>
#include <cstdint>

#include "foundation/blend_mode.h"
#include "pixels/blend/blend_loop_params.h"

namespace gvf {

// How each 8-bit colour plane of a tile is blended in one mode. The tile's colour space may change
// any entry before the set is used.
struct BlendRoutineSet {
  static constexpr int32_t kMaxPlanes = 4;
  static constexpr uint16_t kNoNeutralValue = 0xFFFF;

  // Null for a plane that is left alone.
  std::array<BlockLoop, kMaxPlanes> drivers = {};
  // The source value that leaves the plane as it is.
  std::array<uint16_t, kMaxPlanes> neutralValues = {kNoNeutralValue, kNoNeutralValue,
                                                    kNoNeutralValue, kNoNeutralValue};
  // Set by a colour space that blends this mode across its planes itself.
  bool blendedBySpace = false;
  // Whether the source then has to show where the destination is transparent.
  bool usesTransparency = false;
};

// Gives the first `planeCount` planes the mode's driver and neutral value. The modes that cannot be
// blended plane by plane get the normal driver; pass-through and unknown modes get none.
BlendRoutineSet BuildBlendRoutineSet(BlendMode mode, int32_t planeCount);

}  // namespace gvf
