#pragma once

#include <cstdint>

#include "paths/shapes/shape.h"

namespace gvf {

struct CrossingTable;
struct MaskContext;

// A shape that is filled by scan conversion. With anti-aliasing a pixel's coverage is the share of
// its 17 by 5 subsamples that lie inside. A derived class supplies the outline.
class GVPolygon : public GVShape {
 public:
  // The rule for crossings that AddCrossings leaves unresolved. False is the even-odd rule.
  bool IsNonZeroWinding() const { return nonZeroWinding_; }
  void SetWindingRule(bool nonZeroWinding) { nonZeroWinding_ = nonZeroWinding; }

  // A row that thousands of edges cross is drawn without anti-aliasing.
  void RenderBand(uint8_t* band, const VRect& bandRect, ptrdiff_t rowBytes,
                  const RectMapping& mapping, const VRect& shapeBounds,
                  bool antiAlias) const override;

  // Fills `area` of the channel on a grid of the caller's choice, which has at most 255 subsamples
  // to a pixel. `coverageTable` takes a pixel's count of covered ones to its value. An area that
  // the outline does not reach is left alone. Throws OperationFailedException when not even one row
  // of crossings fits a scratch block.
  void RenderIntoDirect(TiledChannel& channel, const VRect& area, CPoint subsamples,
                        const uint8_t* coverageTable) const;

  // How often outlines have been scanned into crossing tables on this thread: the measure of the
  // rasteriser's work that does not depend on the machine.
  static int64_t GetScanCount();

  // Draws the outline, one pixel wide, into a 1-bit mask.
  void RenderBitMap(MaskContext& mask, const VRect& area, int32_t mode) const;

  // --- The outline

  // No fewer than the crossings that one subsample row between these rows of the shape can get, and
  // two more for an inverted shape. 0 means that there is nothing to draw.
  virtual int32_t CountCrossings(int32_t top, int32_t bottom) const = 0;

  // RenderBitMap's work, with the work buffer installed and `area` inside the mask.
  virtual void RenderBitMapArea(MaskContext& mask, const VRect& area, int32_t mode) const = 0;

  // Adds every edge that can reach the rows of `sourceArea`, in the shape's coordinates. An
  // inverted shape fills the table first.
  virtual void AddCrossings(CrossingTable& table, const VRect& sourceArea) const = 0;

 private:
  bool nonZeroWinding_ = true;
};

}  // namespace gvf
