#pragma once

// What a file states of its resolution, as a test expects it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "format/resources/resolution_info.h"

namespace gvf {

// Dots per inch across and down, and the unit that the editor shows them in.
struct StatedResolution {
  double across, down;
  uint16_t units;
};

// That `resolution` is `stated`, each way to the nearest 16.16 value, or none where `stated` is.
inline void ExpectStated(const std::optional<ResolutionInfo>& resolution,
                         const std::optional<StatedResolution>& stated) {
  ASSERT_EQ(resolution.has_value(), stated.has_value());
  if (!resolution) return;
  EXPECT_NEAR(resolution->horizontal, stated->across * 65536, 0.5);
  EXPECT_NEAR(resolution->vertical, stated->down * 65536, 0.5);
  for (const uint16_t unit : {resolution->horizontalUnit, resolution->widthUnit,
                              resolution->verticalUnit, resolution->heightUnit})
    EXPECT_EQ(unit, stated->units);
}

}  // namespace gvf
