/*
 * Runs a table of qualities through the settings lookup and the progressive scan count, and
 * compares the results with the expected numbers.
 */
#include "jpeg/format/jpeg_quality.h"

#include <gtest/gtest.h>

namespace gvf {
namespace {

TEST(JPEGQuality, MapsQualitiesAsTheWriterDoes) {
  struct Case {
    int quality;
    float scale;
    int32_t largest, mode;
    bool subsampled;
    int scans;
  };
  // Neighbouring rows pin a switch: 50 still subsamples, 51 does not. Quality 150 clamps, so its
  // row repeats the settings of 100.
  for (const Case& c : {Case{0, 2.40f, 95, 18, true, 3}, Case{19, 1.32f, 87, 18, true, 3},
                        Case{20, 1.30f, 87, 0, true, 3}, Case{23, 1.21f, 86, 0, true, 3},
                        Case{29, 1.03f, 86, 0, true, 3}, Case{30, 1.00f, 85, 0, true, 3},
                        Case{40, 0.76f, 85, 0, true, 4}, Case{50, 0.50f, 85, 0, true, 4},
                        Case{51, 0.49f, 85, 0, false, 4}, Case{60, 0.40f, 85, 0, false, 5},
                        Case{81, 0.1425f, 85, 0, false, 5}, Case{100, 0.025f, 85, 0, false, 5},
                        Case{150, 0.025f, 85, 0, false, 5}}) {
    const JPEGQualitySettings s = JPEGQualitySettingsFor(c.quality);
    // Compared without tolerance, so a calculation that rounds differently in the last bit fails.
    EXPECT_EQ(s.scale, c.scale) << c.quality;
    EXPECT_EQ(s.largestQuantiser, c.largest) << c.quality;
    EXPECT_EQ(s.tableMode, c.mode) << c.quality;
    EXPECT_EQ(s.subsampled, c.subsampled) << c.quality;
    // The header promises clamping for the settings alone, so 150 skips the scan count.
    if (c.quality <= 100) {
      EXPECT_EQ(JPEGProgressiveScanCount(c.quality), c.scans) << c.quality;
    }
  }
}

}  // namespace
}  // namespace gvf
