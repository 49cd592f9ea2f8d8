/*
 * Samples a gradient into 256-entry tables, bytes for each colour channel and 8.8 words for
 * opacity, and maps ramps through the colour tables. Tables that the ramp or a single colour makes
 * needless are left out. Smoothing may then average the tables in place before they are used.
 */
#include "effects/processors/gradient_tables.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>

namespace gvf::fx {
namespace {

constexpr int32_t kEntries = 256;
constexpr int32_t kSmallestUnsmoothedSize = 128;

// Each entry becomes the mean of those from `reach` before it to `reach - 1` after it.
template <class Table>
void BoxAverage(Table& table, int32_t reach) {
  // Element i holds the sum of the first i entries, so a window costs one subtraction and writing
  // to the table can't disturb later windows.
  std::array<int32_t, kEntries + 1> sums = {};
  // The starting 0 makes the scan add in int. Even 256 entries of 65535 sum to 16776960, which
  // fits.
  std::inclusive_scan(table.begin(), table.end(), sums.begin() + 1, std::plus<>(), 0);
  for (int32_t i = 0; i < kEntries; ++i) {
    const int32_t first = std::max(i - reach, 0);
    const int32_t end = std::min(i + reach, kEntries);
    // Windows are cut at the ends and divided by what is left: with a reach of 5, entry 0 averages
    // 5 entries and entry 255 averages 6.
    table[i] = static_cast<typename Table::value_type>((sums[end] - sums[first]) / (end - first));
  }
}

}  // namespace

void ScaleOpacityTable(WordTable& table) {
  // 65535 becomes 65280, which is 255.0 in 8.8, while 65280 becomes 65026.
  for (uint16_t& entry : table) entry = static_cast<uint16_t>(entry * (256.0 / 257) + 0.5);
}

std::vector<ByteTable> SampleGradientColorTables(const Teluvar::Gradient& gradient,
                                                 const Teluvar::ColorSpace& space, bool reverse) {
  std::vector<ByteTable> tables(space.GetChannelCount());
  for (int channel = 0; channel < space.GetChannelCount(); ++channel) {
    WordTable samples;
    gradient.Get256Ramp(samples, !reverse, channel, &space);
    CopyHighBytes16({samples.data(), 0}, {tables[channel].data(), 0}, 1, kEntries);
  }
  return tables;
}

WordTable SampleGradientOpacityTable(const Teluvar::Gradient& gradient,
                                     const Teluvar::ColorSpace& space, bool reverse) {
  WordTable table;
  gradient.Get256Ramp(table, !reverse, Teluvar::Gradient::kOpacityChannel, &space);
  ScaleOpacityTable(table);
  return table;
}

GradientTables::GradientTables(const Teluvar::Gradient& gradient, const Teluvar::ColorSpace& space,
                               GradientTableOptions options)
    : gradient_(gradient), isSingleColor_(gradient.IsSingleColor()) {
  if (options.rampOpacity || !gradient.IsSimpleFade(options.reverse)) {
    opacity_ = SampleGradientOpacityTable(gradient, space, options.reverse);
  }
  if (options.forceTables || !isSingleColor_) {
    colors_ = SampleGradientColorTables(gradient, space, options.reverse);
  }
}

void GradientTables::SmoothGradientTables(int32_t size) {
  if (size >= kSmallestUnsmoothedSize) return;
  // The limit of 1 keeps size 0 from dividing by zero and gives it a reach of 256. Size 50 gives
  // 5.
  const int32_t reach = kEntries / std::max(size, 1);
  if (!isSingleColor_ && gradient_.HasManyColors()) {
    for (ByteTable& table : colors_) BoxAverage(table, reach);
  }
  if (opacity_ && gradient_.HasComplexTransparency()) BoxAverage(*opacity_, reach);
}

void GradientTables::MapRamp(const FXPlane& ramp, Teluvar::ImageTile& tile) const {
  tile.ApplyPlaneTables(colors_, ramp.samples, ramp.depth, ramp.rowBytes);
}

}  // namespace gvf::fx
