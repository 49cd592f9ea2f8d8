#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <vector>

#include "foundation/geometry/rect.h"
#include "foundation/memory/auto_ref.h"

namespace gvf {

class CImage;
class SReadStream;
class SWriteStream;

enum class GuideOrientation : int32_t { kHorizontal = 0, kVertical = 1, kNone = 2 };

// A line across the document: at a row when it is horizontal, at a column when it is vertical.
struct Guide {
  GuideOrientation orientation = GuideOrientation::kNone;
  int32_t position = -1;

  auto operator<=>(const Guide&) const = default;
};

// The layout guides of a document, always sorted: horizontal before vertical, then by position.
// Copies share until one is changed.
class GuideList {
 public:
  // Kept for the guides resource; nothing here interprets them.
  using GridWords = std::array<int32_t, 2>;

  GuideList();

  // There are no moves, so a handle is never without a list.
  GuideList(const GuideList&) = default;
  GuideList& operator=(const GuideList&) = default;

  bool operator==(const GuideList& other) const { return *rep_ == *other.rep_; }

  int32_t GetCount() const { return static_cast<int32_t>(rep_->guides.size()); }

  // The index of the last equal guide, or -1.
  int32_t IndexOf(const Guide& guide) const;

  // These two throw the assertion exception for an index out of range.
  Guide GetGuide(int32_t index) const;
  void RemoveGuide(int32_t index);

  // Does nothing for an index out of range.
  void ReplaceGuide(int32_t index, const Guide& guide);
  void AddGuide(const Guide& guide);

  GridWords GetGridWords() const { return rep_->gridWords; }
  void SetGridWords(GridWords words);

  // The first position of that orientation beyond `after`, but no more than `limit`.
  int32_t NextGuide(int32_t after, int32_t limit, GuideOrientation orientation) const;

  // --- The cells that the guides cut a document into. There is always at least one.

  void CountCells(const CImage& image, int32_t& rows, int32_t& columns) const;
  GRect GetCell(const CImage& image, int32_t row, int32_t column) const;
  void GetCellSizes(const CImage& image, std::vector<int32_t>& columnWidths,
                    std::vector<int32_t>& rowHeights) const;

  // --- The guides resource, and the list of guides within it. A resource of an unknown version, or
  // a read that fails, leaves the list as it was.

  void ReadResource(SReadStream& stream);
  void WriteResource(SWriteStream& stream) const;
  void ReadGuides(SReadStream& stream);
  void WriteGuides(SWriteStream& stream) const;

 private:
  struct Rep {
    std::vector<Guide> guides;
    GridWords gridWords{};

    bool operator==(const Rep&) const = default;
  };

  void Sort();
  std::vector<int32_t> SizesBetween(int32_t start, int32_t end, GuideOrientation orientation) const;

  Quellmark::auto_ref<Rep> rep_;
};

}  // namespace gvf
