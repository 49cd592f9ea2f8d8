#pragma once

// Column tables of a scaling by a ratio of small whole numbers: a few leading columns held at the
// first sample, then indexes that climb by a step every period of columns while each place of the
// period keeps its phase, and sometimes a break after which the columns are random again.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/support/random.h"

namespace gvf {

struct SteppedColumnTable {
  std::vector<uint32_t> index;
  std::vector<uint8_t> phases;
  int32_t sourceCols = 1;  // every index lies below it
};

inline SteppedColumnTable MakeSteppedColumns(Random& random, int32_t cols) {
  const int32_t period = random.Int(1, 9);
  const int32_t step = random.Int(1, 5);
  const int32_t lead = random.Int(0, 5);
  const int32_t brk = random.OneIn(3) ? random.Int(0, std::max(cols - 1, 0)) : cols;
  std::vector<uint32_t> offsets(static_cast<size_t>(period));
  std::vector<uint8_t> places(static_cast<size_t>(period));
  for (int32_t r = 0; r < period; ++r) {
    offsets[r] = static_cast<uint32_t>(random.Int(0, step));
    places[r] = static_cast<uint8_t>(random.Int(0, 127));
  }
  std::sort(offsets.begin(), offsets.end());
  SteppedColumnTable table;
  table.sourceCols = step * (cols / period + 2) + 2;
  for (int32_t x = 0; x < cols; ++x) {
    const int32_t k = std::max(x - lead, 0);
    uint32_t index = static_cast<uint32_t>(step * (k / period)) + offsets[k % period];
    uint8_t phase = places[k % period];
    if (x < lead) index = 0, phase = 0;
    if (x >= brk) {
      index = static_cast<uint32_t>(random.Int(0, table.sourceCols - 1));
      phase = static_cast<uint8_t>(random.Int(0, 127));
    }
    table.index.push_back(index);
    table.phases.push_back(phase);
  }
  return table;
}

}  // namespace gvf
