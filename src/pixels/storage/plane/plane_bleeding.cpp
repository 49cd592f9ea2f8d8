/*
 * Gives the pixels that a mask leaves out the colours of pixels it covers. The bounds of the mask
 * come first, then a sweep along the rows from source to destination, then one down the columns
 * within the destination, and last the edges are extended. The mask is shared between the sweeps:
 * the first leaves its strengths there and the second starts from them, so their order matters.
 * ThresholdPlane takes the same path with a copy of its mask turned into 0 and 255.
 */
#include "pixels/storage/plane/plane_bleeding.h"

#include <algorithm>
#include <array>

#include "foundation/errors/support_codes.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/kernels/strength_propagation.h"
#include "pixels/storage/buffer/band_iterators.h"
#include "pixels/storage/buffer/budgeted_allocation.h"
#include "pixels/storage/plane/edge_extension.h"
#include "pixels/storage/plane/plane_masking.h"
#include "pixels/storage/plane/plane_set.h"

namespace gvf {
namespace {

// The colour channels that bleed; the last slot is left alone.
constexpr int32_t kBleedingSlots = PlaneSet::kSlotCount - 1;

// The progress of each stage, of what remains.
constexpr double kBoundsShare = 0.1;
// Of the whole, the bounds take 0.1, the rows 0.5 of the remaining 0.9, which is 0.45, and the
// columns 0.9 of the 0.45 then left, about 0.405. About 0.045 stays for the edges.
constexpr double kRowsShareBeforeColumns = 0.5;
constexpr double kColumnsShare = 0.9;

// Slots that hold a plane in both sets, and not the same one.
ChannelBitSet BleedingSlots(const PlaneSet& source, const PlaneSet& destination) {
  ChannelBitSet slots;
  for (int32_t slot = 0; slot < kBleedingSlots; ++slot) {
    if (source[slot] && destination[slot] && source[slot] != destination[slot]) slots.Add(slot);
  }
  return slots;
}

// The band size of the mask and every plane involved, whichever is smallest.
int32_t SmallestBand(const PixelPlane& mask, const PlaneSet& source, const PlaneSet& destination,
                     ChannelBitSet slots, bool columns) {
  const auto band = [columns](const PixelPlane& plane) {
    return columns ? plane.GetBandWidth() : plane.GetBandHeight();
  };
  int32_t smallest = band(mask);
  for (int32_t slot = 0; slot < kBleedingSlots; ++slot) {
    if (slots.Contains(slot)) {
      smallest = std::min({smallest, band(*source[slot]), band(*destination[slot])});
    }
  }
  return smallest;
}

// Both ways along every row of the band, or down and up every column.
void SweepBand(TAreaBuffer& strengths, TAreaBuffer& colors, const PlaneBand& band, bool columns) {
  // The raw addresses below point into the two buffers, so both locks are held until the last pass
  // is done.
  const TVMBuffer::StLock strengthsLock(strengths.Buffer());
  const TVMBuffer::StLock colorsLock(colors.Buffer());
  const VRect& rect = band.rect;
  uint8_t* strength = strengths.PixelAddress(rect.top, rect.left);
  uint8_t* color = colors.PixelAddress(rect.top, rect.left);
  // One stride serves both buffers, so they must be laid out alike. Sweep allocates them as a pair
  // and gives them the same rectangle.
  const ptrdiff_t rowBytes = strengths.GetRowBytes();
  if (columns) {
    // The way back starts at the last line with a negative step and builds on what the first pass
    // left. For 100 rows of 512 bytes, `last` is 99 * 512 = 50688 and the step is -512.
    const ptrdiff_t last = (band.height - 1) * rowBytes;
    kernels::PropagateStrength8(strength, color, band.width, band.height, 1, rowBytes);
    kernels::PropagateStrength8(strength + last, color + last, band.width, band.height, 1,
                                -rowBytes);
  } else {
    const ptrdiff_t last = band.width - 1;
    kernels::PropagateStrength8(strength, color, band.height, band.width, rowBytes, 1);
    kernels::PropagateStrength8(strength + last, color + last, band.height, band.width, rowBytes,
                                -1);
  }
}

// Sweeps `rect` in bands, each slot from its plane in `from` into its plane in `to`. Each slot
// starts from the mask's strengths of the band, which take the sweep's when the band is done.
void Sweep(PixelPlane& mask, const PlaneSet& from, const PlaneSet& to, ChannelBitSet slots,
           const VRect& rect, bool columns) {
  RCRef<TAreaBuffer> strengths, colors;
  int32_t lines = 0;
  if (columns) {
    AllocateColumnsBufferPair(rect.Height(), rect.Height(), 8, lines, strengths, colors);
  } else {
    AllocateRowsBufferPair(rect.Width(), rect.Width(), 8, lines, strengths, colors);
  }
  // A band must suit the buffers and every plane. With 200 lines from the allocation and a
  // smallest plane band of 128, the walk is given 128.
  lines = std::min(lines, SmallestBand(mask, from, to, slots, columns));

  const auto walk = [&](auto bands) {
    for (PlaneBand band; bands.Next(band);) {
      strengths->SetRect(band.rect);
      colors->SetRect(band.rect);
      int32_t done = 0;
      for (int32_t slot = 0; slot < kBleedingSlots; ++slot) {
        if (!slots.Contains(slot)) continue;
        PushProgressStep(1, done, slots.Count());
        // SweepBand changes the strengths in place, so they are read again for each slot. A second
        // slot that began with swept strengths would treat its own unfilled pixels as set.
        strengths->ReadFromPlane(mask, 1, 0, kAreaEdgeLeave, 1, false, false);
        colors->ReadFromPlane(*from[slot], 1, 0, kAreaEdgeLeave, 1, false, false);
        SweepBand(*strengths, *colors, band, columns);
        colors->WriteToPlane(*to[slot], 1, 0, 1, false, false);
        PopProgressRange();
      }
      // What the last slot's sweep left is written here, so `slots` must not be empty: without a
      // slot the buffer was not read from the mask at all.
      strengths->WriteToPlane(mask, 1, 0, 1, false, false);
    }
  };
  if (columns) {
    walk(ColumnBandIterator(mask, rect, lines));
  } else {
    walk(RowBandIterator(mask, rect, lines));
  }
}

// Calls `step(slot)` for the slots, each in an equal share of the progress.
template <class Step>
void ForEachSlotInShares(ChannelBitSet slots, Step step) {
  int32_t done = 0;
  for (int32_t slot = 0; slot < kBleedingSlots; ++slot) {
    if (!slots.Contains(slot)) continue;
    PushProgressStep(1, done, slots.Count());
    step(slot);
    PopProgressRange();
  }
}

}  // namespace

void BleedColorsIntoMask(PixelPlane& mask, const PlaneSet& source, const PlaneSet& destination,
                         const VRect& rect, int16_t supportCode) {
  if (!source.FirstPlane() || !destination.FirstPlane()) return;
  PushProgressRange(kBoundsShare);
  const VRect covered = mask.GetNonZeroBounds();
  PopProgressRange();
  const VRect working = source.GetBounds() & destination.GetBounds() & covered & rect;
  // The area is checked before the slots, so an empty one throws even when no channel would bleed.
  if (working.IsEmpty()) ThrowSupportError(supportCode);

  const ChannelBitSet slots = BleedingSlots(source, destination);
  if (slots.IsEmpty()) return;
  const bool wide = working.Width() >= 2;
  const bool high = working.Height() >= 2;

  PushProgressRange(high ? kRowsShareBeforeColumns : 1.0);
  // A single column has no neighbours along the rows. The plain copy still brings the source's
  // colours into the destination, where the column sweep expects them.
  if (wide) {
    Sweep(mask, source, destination, slots, working, /*columns=*/false);
  } else {
    ForEachSlotInShares(
        slots, [&](int32_t slot) { destination[slot]->CopyRectFrom(*source[slot], working); });
  }
  PopProgressRange();

  if (high) {
    PushProgressRange(kColumnsShare);
    // The destination now holds the colours of the first stage, and the mask its strengths.
    // Reading the source again would lose what the rows carried.
    Sweep(mask, destination, destination, slots, working, /*columns=*/true);
    PopProgressRange();
  }

  ForEachSlotInShares(slots, [&](int32_t slot) {
    PixelPlane& plane = *destination[slot];
    ExtendEdges(plane, working, plane.GetBounds());
  });
}

void ThresholdPlane(const PlaneSet& source, const PlaneSet& destination, const PixelPlaneRef& mask,
                    uint8_t level) {
  // Slot 0 alone gives the rectangle, so a destination that holds only other channels is left as
  // it is.
  if (!mask || !destination[0]) return;
  const VRect rect = destination[0]->GetBounds() & mask->GetBounds();
  if (rect.IsEmpty()) return;

  PushProgressRange(0.2);
  // The table and the sweeps both write to their mask, so they get this copy and the caller's mask
  // keeps its values.
  const PixelPlaneRef marks = MakeBlankPlane(rect);
  marks->CopyRectFromPlane(*mask, mask->GetBounds());
  PopProgressRange();

  std::array<uint8_t, 256> table;
  // With level 128, 127 becomes 0 and 128 becomes 255. Level 0 makes every entry 255, so every
  // pixel counts.
  for (int32_t value = 0; value < 256; ++value) table[value] = value < level ? 0 : 255;
  MapPlaneThroughTablePieces(*marks, table);
  BleedColorsIntoMask(*marks, source, destination, rect, kSupportNoError);
}

}  // namespace gvf
