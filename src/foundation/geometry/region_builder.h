#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

#include "foundation/geometry/region.h"

namespace gvf {

// Makes a region from its rows, top to bottom: for each, BeginRow, any number of AddRun, EndRow.
// The result is canonical however the rows are told: empty runs, and whatever passes the bounds,
// leave no trace.
class VRegionBuilder {
 public:
  explicit VRegionBuilder(const GRect& bounds);

  void BeginRow();

  // Runs start at the left of the bounds and alternate outside, inside. After an odd number of
  // them the rest of the row is inside.
  void AddRun(int64_t length);

  // The row stands for `height` equal ones.
  void EndRow(int64_t height);

  VRegion GetRegion() const;

 private:
  static constexpr size_t kInlineWords = 100;
  static constexpr size_t kNoRecord = SIZE_MAX;

  size_t RunCount() const;
  bool RepeatsPreviousRecord() const;

  GRect bounds_;

  // Band records as in VRegion, but relative to `bounds_`. Small regions need no heap.
  uint32_t inlineWords_[kInlineWords];
  std::pmr::monotonic_buffer_resource memory_{inlineWords_, sizeof inlineWords_};
  std::pmr::vector<uint32_t> words_{&memory_};
  size_t previousRecord_ = kNoRecord;
  size_t currentRecord_ = 0;

  GRect insideBounds_;
  int64_t row_;
  int64_t column_ = 0;
  bool nextRunInside_ = false;

  // Of the current row: its last change of side, and the columns that hold its inside pixels.
  int64_t lastEdge_ = 0;
  GRect rowInside_;
};

}  // namespace gvf
