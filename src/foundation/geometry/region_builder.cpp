/*
 * Encodes rows as records of a height, a run count and the run lengths, one after another in a
 * single word buffer. BeginRow opens a record, AddRun extends it, and EndRow keeps it, drops it or
 * folds it into the one before. Meanwhile the bounds of the inside pixels are gathered, and
 * GetRegion uses them to cut away empty margins without changing the builder.
 */
#include "foundation/geometry/region_builder.h"

#include <algorithm>
#include <numeric>

namespace gvf {
namespace {

constexpr size_t kHeaderWords = 2;  // Height and run count.

// Appends a record whose runs counted from `margin` columns further left than the region's bounds.
void AppendTrimmedRecord(uint32_t height, std::span<const uint32_t> runs, uint32_t margin,
                         int64_t width, std::vector<uint32_t>& spans) {
  // The sum of the runs is the last change of side. If that is the region's right edge, the
  // closing run is implied and is dropped: runs 3 and 4 with margin 3 and width 4 add up to 7, so
  // just the 3 stays, and it is stored as 0.
  const bool reachesRight = std::accumulate(runs.begin(), runs.end(), int64_t{0}) == margin + width;
  if (reachesRight) runs = runs.first(runs.size() - 1);
  spans.push_back(height);
  spans.push_back(static_cast<uint32_t>(runs.size()));
  if (runs.empty()) return;
  spans.push_back(runs.front() - margin);
  spans.insert(spans.end(), runs.begin() + 1, runs.end());
}

}  // namespace

VRegionBuilder::VRegionBuilder(const GRect& bounds) : bounds_(bounds), row_(bounds.top) {
  words_.reserve(kInlineWords);
}

void VRegionBuilder::BeginRow() {
  currentRecord_ = words_.size();
  words_.resize(currentRecord_ + kHeaderWords);
  column_ = lastEdge_ = bounds_.left;
  nextRunInside_ = false;
  rowInside_ = {};
}

void VRegionBuilder::AddRun(int64_t length) {
  // Even an empty run flips the side, so runs of 0 and 5 make a row that starts inside.
  const bool inside = std::exchange(nextRunInside_, !nextRunInside_);
  length = std::min(length, bounds_.right - column_);
  if (length <= 0) return;

  // A run is written only when the next one begins, since the last one is implied.
  const bool wasInside = RunCount() % 2 == 1;
  if (inside != wasInside) {
    words_.push_back(static_cast<uint32_t>(column_ - lastEdge_));
    lastEdge_ = column_;
  }
  if (inside) rowInside_.UnionWith(GRect::FromEdges(column_, 0, column_ + length, 1));
  column_ += length;
}

void VRegionBuilder::EndRow(int64_t height) {
  AddRun(bounds_.right - column_);
  height = std::min(height, bounds_.bottom - row_);
  if (height <= 0) {
    // A row wholly below the bounds takes its record with it, so the previous record stays the
    // last one in the buffer.
    words_.resize(currentRecord_);
    return;
  }
  insideBounds_.UnionWith(GRect::FromEdges(rowInside_.left, row_, rowInside_.right, row_ + height));
  row_ += height;

  words_[currentRecord_ + 1] = static_cast<uint32_t>(RunCount());
  if (RepeatsPreviousRecord()) {
    words_.resize(currentRecord_);
  } else {
    previousRecord_ = currentRecord_;
  }
  // A new record still has the height 0 that BeginRow gave it, so this sum serves new and repeated
  // rows alike.
  words_[previousRecord_] += static_cast<uint32_t>(height);
}

VRegion VRegionBuilder::GetRegion() const {
  if (insideBounds_.IsEmpty()) return {};
  const auto margin = static_cast<uint32_t>(int64_t{insideBounds_.left} - bounds_.left);
  const int64_t width = int64_t{insideBounds_.right} - insideBounds_.left;

  std::vector<uint32_t> spans;
  std::span<const uint32_t> records = words_;
  for (int64_t row = bounds_.top; row < insideBounds_.bottom;) {
    const uint32_t height = records[0];
    const auto runs = records.subspan(kHeaderWords, records[1]);
    const bool onlyBand = row == insideBounds_.top && row + height == insideBounds_.bottom;
    // A single band with one inside run is a plain rectangle, which needs no spans.
    if (onlyBand && runs.size() <= 2) return insideBounds_;
    if (row >= insideBounds_.top) AppendTrimmedRecord(height, runs, margin, width, spans);
    row += height;
    records = records.subspan(kHeaderWords + runs.size());
  }
  return {insideBounds_, std::make_shared<const std::vector<uint32_t>>(std::move(spans))};
}

size_t VRegionBuilder::RunCount() const { return words_.size() - currentRecord_ - kHeaderWords; }

bool VRegionBuilder::RepeatsPreviousRecord() const {
  if (previousRecord_ == kNoRecord) return false;
  const uint32_t* words = words_.data();
  // The comparison starts at the run count, because heights may differ between bands that are
  // otherwise equal.
  return std::equal(words + previousRecord_ + 1, words + currentRecord_, words + currentRecord_ + 1,
                    words + words_.size());
}

}  // namespace gvf
