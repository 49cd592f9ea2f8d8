#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pixels/routines/environment/noise.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/startup.h"

namespace gvf {

// Does for the pixel routines what a core start does, which also rewinds the noise cursor. There is
// nothing to undo.
inline void StartPixelTables() {
  SInitBottlenecks().Initialize();
  CInitBlendUtils().Initialize();
}

// Dithered work of `samples` samples that no picture under test takes part in, as the process may
// have done before, with the noise cursor moved on by as much.
inline void DitherElsewhere(uint32_t samples) {
  std::vector<uint8_t> row(samples);
  const std::vector<uint16_t> ramp(kGradientRampSize, 100 * 256 + 128);
  kPixelRoutines.linearGradient8(row.data(), 0, 0, 0, 9, 1, static_cast<int32_t>(samples), 0,
                                 ramp.data(), true, {});
  SetNoiseCursor(GetNoiseTableBase() + samples % GetNoiseTableLength());
}

class PixelTablesTest : public ::testing::Test {
 protected:
  PixelTablesTest() { StartPixelTables(); }
};

}  // namespace gvf
