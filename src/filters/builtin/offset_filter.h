// Offset: the image moved by a whole number of pixels, the uncovered part filled with the
// background colour, with the edge pixels repeated, or with what was pushed out at the other side.

#pragma once

#include <array>
#include <cstdint>

#include "filters/builtin/filter_command.h"
#include "filters/builtin/filter_description.h"

namespace gvf {

enum class OffsetFill : int16_t { kBackground = 1, kRepeat = 2, kWrap = 3 };

// The range that the command brings "horizontal" and "vertical" into, and the words of "fill":
// any word but the first two wraps.
inline constexpr int32_t kOffsetDistanceLimit = 30000;
inline const ActionKey kOffsetBackgroundKey("background");
inline const ActionKey kOffsetRepeatKey("repeat");
inline const ActionKey kOffsetWrapKey("wrap");

class TOffsetFilterCommand : public TDumbBuiltInFilterCommand {
 public:
  // Reads "horizontal" and "vertical" (-30000..30000) and "fill".
  TOffsetFilterCommand(const FilterRecord& record, const TFilter& filter,
                       const TActionDescriptor& parameters);

  void SetOffset(VPoint offset, OffsetFill fill);
  VPoint GetOffset() const { return offset_; }
  OffsetFill GetFillMode() const { return fillMode_; }
  // The background colour's byte in each colour channel, 0 elsewhere.
  uint8_t GetFillByte(int32_t channel) const { return fillBytes_.at(static_cast<size_t>(channel)); }

  // Any pixel of the source may land in the area: the whole source.
  void GetSourceRect(VRect& out, int16_t& outLevel, const VRect& area, int16_t level) override;

 protected:
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;
  void GetMargin(VRect& out, int16_t /*level*/) override { out = VRect(); }

 private:
  void FillFromBackground(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                          const VRect& area, VPoint offset, uint8_t fill) const;
  void RepeatEdges(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   VPoint offset) const;
  void WrapAround(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                  VPoint offset) const;

  VPoint offset_;
  OffsetFill fillMode_ = OffsetFill::kBackground;
  std::array<uint8_t, PlaneSet::kSlotCount> fillBytes_{};
};

class TOffsetFilter : public TBuiltInFilter {
 public:
  TOffsetFilter();
  void PutDefaults(TActionDescriptor& descriptor) const override;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

}  // namespace gvf
