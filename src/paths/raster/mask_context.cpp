/*
 * Keeps the process's masks in a fixed pool and converts between the caller's pixels and a mask's
 * own record. Opening claims a free entry and fills it in; closing finds that entry by its address
 * and frees it, so the reference that opening gave must be the one handed back. The bits
 * themselves stay in the caller's memory.
 */
#include "paths/raster/mask_context.h"

#include <algorithm>
#include <array>

#include "paths/raster/mask_geometry.h"

namespace gvf {
namespace {

struct PoolEntry {
  MaskContext mask;
  bool inUse = false;
};

constinit std::array<PoolEntry, 3> pool;

template <class Predicate>
PoolEntry& FindEntry(Predicate predicate) {
  const auto entry = std::find_if(pool.begin(), pool.end(), predicate);
  Require(entry != pool.end());
  return *entry;
}

}  // namespace

MaskContext& OpenMaskContext(const VRect& bitRect, const VRect& from, const VRect& to,
                             uint8_t* bits, intptr_t callerWord) {
  PoolEntry& entry = FindEntry([](const PoolEntry& candidate) { return !candidate.inUse; });
  BitMapRecord record;
  record.baseAddress = bits;
  // The record starts at (0, 0); the offset lives on in `origin`, which GetMaskBounds adds back.
  record.bounds = (bitRect - bitRect.TopLeft()).PinTo16Bit();
  // Rows take whole words: a width of 33 needs 2 words, so 8 bytes.
  record.rowBytes = static_cast<uint16_t>(sizeof(uint32_t) * WordsForBits(record.bounds.Width()));
  entry.mask = {bitRect.TopLeft(), callerWord, record, RectMapping(from, to),
                RectMapping(ToSubpixelRect(from), ToSubpixelRect(to))};
  entry.inUse = true;
  return entry.mask;
}

intptr_t CloseMaskContext(MaskContext& mask) {
  FindEntry([&](const PoolEntry& entry) { return &entry.mask == &mask; }).inUse = false;
  // A freed entry keeps its contents until it is opened again, so the word can still be read here.
  return mask.callerWord;
}

VRect GetMaskBounds(const MaskContext& mask) { return VRect(mask.record.bounds) + mask.origin; }

void GetMaskMappingRects(const MaskContext& mask, VRect& from, VRect& to) {
  mask.mapping.GetRects(from, to);
}

VRect ToRecordArea(const MaskContext& mask, const VRect& area) {
  const VRect inside = area & GetMaskBounds(mask);
  return inside.IsEmpty() ? VRect() : inside - mask.origin;
}

VRect MapRectToMaskPixels(const MaskContext& mask, const VRect& sourceRect) {
  return PixelsCovering(mask.subpixelMapping.MapRect(sourceRect, CornerRounding::kOutward));
}

void MaskAreaHook(const MaskContext& mask, const VRect& area, int32_t word) {
  MaskAreaHook2(mask, area, word, false);
}

void MaskAreaHook2(const MaskContext& mask, const VRect& area, int32_t word, bool flag) {
  BitmapRectHook(mask.record, (area - mask.origin).PinTo16Bit(), word, flag);
}

}  // namespace gvf
