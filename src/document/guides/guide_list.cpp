/*
 * Keeps a document's guides in one sorted list that copies share, and works out from it where the
 * guides cut an image into cells. Each edit goes through MakeUnique, so other handles on the same
 * list do not see it, and edits that place a guide sort again, because the binary searches in
 * IndexOf and NextGuide need the order. The cell methods rest on NextGuide, which steps from one
 * edge of the image to the other.
 */
#include "document/guides/guide_list.h"

#include <algorithm>

#include "document/image/image.h"
#include "foundation/errors/exceptions.h"
#include "foundation/math/rounding.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

constexpr int32_t kResourceVersion = 1;

// A stored guide is its position in 1/32 pixel and a byte that is 0 for a vertical one.
constexpr int32_t kStepsPerPixel = 32;
constexpr int32_t kStoredGuideBytes = 5;
// ReadGuides skips an entry stored with this position, so the list can end up shorter than the
// stored count.
constexpr int32_t kUnplaced = INT32_MIN;

}  // namespace

GuideList::GuideList() : rep_(Quellmark::MakeRef<Rep>()) {}

int32_t GuideList::IndexOf(const Guide& guide) const {
  const auto [first, end] = std::equal_range(rep_->guides.begin(), rep_->guides.end(), guide);
  return first == end ? -1 : static_cast<int32_t>(end - rep_->guides.begin()) - 1;
}

Guide GuideList::GetGuide(int32_t index) const {
  Require(index >= 0 && index < GetCount());
  return rep_->guides[index];
}

void GuideList::RemoveGuide(int32_t index) {
  Require(index >= 0 && index < GetCount());
  std::vector<Guide>& guides = rep_.MakeUnique().guides;
  // Erasing keeps the rest in order, so no sort is needed here.
  guides.erase(guides.begin() + index);
}

void GuideList::ReplaceGuide(int32_t index, const Guide& guide) {
  if (index < 0 || index >= GetCount()) return;
  rep_.MakeUnique().guides[index] = guide;
  Sort();
}

void GuideList::AddGuide(const Guide& guide) {
  rep_.MakeUnique().guides.push_back(guide);
  Sort();
}

void GuideList::Sort() { std::ranges::sort(rep_.MakeUnique().guides); }

void GuideList::SetGridWords(GridWords words) {
  // Equal words return before MakeUnique, so copies go on sharing one list.
  if (words != GetGridWords()) rep_.MakeUnique().gridWords = words;
}

int32_t GuideList::NextGuide(int32_t after, int32_t limit, GuideOrientation orientation) const {
  // Orientation compares before position, so the search lands on the next guide of this
  // orientation or on one of a later orientation, which the check below turns into `limit`.
  // Duplicates at `after` are passed over.
  const auto next = std::ranges::upper_bound(rep_->guides, Guide{orientation, after});
  if (next == rep_->guides.end() || next->orientation != orientation) return limit;
  return std::min(next->position, limit);
}

std::vector<int32_t> GuideList::SizesBetween(int32_t start, int32_t end,
                                             GuideOrientation orientation) const {
  std::vector<int32_t> sizes;
  // The body runs once even when start equals end, so an empty side still gives one cell of size
  // 0.
  do {
    const int32_t next = NextGuide(start, end, orientation);
    sizes.push_back(next - start);
    start = next;
  } while (start < end);
  return sizes;
}

void GuideList::GetCellSizes(const CImage& image, std::vector<int32_t>& columnWidths,
                             std::vector<int32_t>& rowHeights) const {
  const GRect bounds = image.GetBounds();
  columnWidths = SizesBetween(bounds.left, bounds.right, GuideOrientation::kVertical);
  rowHeights = SizesBetween(bounds.top, bounds.bottom, GuideOrientation::kHorizontal);
}

void GuideList::CountCells(const CImage& image, int32_t& rows, int32_t& columns) const {
  std::vector<int32_t> widths;
  std::vector<int32_t> heights;
  GetCellSizes(image, widths, heights);
  rows = static_cast<int32_t>(heights.size());
  columns = static_cast<int32_t>(widths.size());
}

GRect GuideList::GetCell(const CImage& image, int32_t row, int32_t column) const {
  const auto narrow = [&](int32_t& start, int32_t& end, int32_t index, GuideOrientation across) {
    // An index past the last cell stops with start at the far edge, which leaves an empty side.
    for (; index > 0 && start < end; --index) start = NextGuide(start, end, across);
    end = NextGuide(start, end, across);
  };
  GRect cell = image.GetBounds();
  narrow(cell.left, cell.right, column, GuideOrientation::kVertical);
  narrow(cell.top, cell.bottom, row, GuideOrientation::kHorizontal);
  return cell;
}

void GuideList::ReadResource(SReadStream& stream) {
  if (stream.ReadInt32() != kResourceVersion) return;
  const GridWords words = {stream.ReadInt32(), stream.ReadInt32()};
  ReadGuides(stream);
  // Set only after ReadGuides has returned, so a read that throws leaves the old words in place
  // too.
  SetGridWords(words);
}

void GuideList::WriteResource(SWriteStream& stream) const {
  stream.WriteInt32(kResourceVersion);
  for (const int32_t word : GetGridWords()) stream.WriteInt32(word);
  WriteGuides(stream);
}

void GuideList::ReadGuides(SReadStream& stream) {
  const int32_t count = stream.ReadInt32();
  stream.RequireBytes(count, kStoredGuideBytes);

  std::vector<Guide> guides;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t position = stream.ReadInt32();
    const bool isHorizontal = stream.ReadBool();
    if (position == kUnplaced) continue;
    // Dividing as double keeps the fraction for rounding: 3216 / 32 is 100.5 and becomes 101.
    guides.push_back({isHorizontal ? GuideOrientation::kHorizontal : GuideOrientation::kVertical,
                      RoundToInt32(position / double{kStepsPerPixel})});
  }
  rep_.MakeUnique().guides = std::move(guides);
  Sort();
}

void GuideList::WriteGuides(SWriteStream& stream) const {
  stream.WriteInt32(GetCount());
  for (const Guide& guide : rep_->guides) {
    // Widened first, because a position above 67108863 times 32 no longer fits 32 bits.
    stream.WriteInt32(SaturateCast<int32_t>(int64_t{guide.position} * kStepsPerPixel));
    stream.WriteBool(guide.orientation != GuideOrientation::kVertical);
  }
}

}  // namespace gvf
