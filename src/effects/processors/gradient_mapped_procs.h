// Processors that colour an effect by its own ramp: glows, and strokes of the shape-burst type.

#pragma once

#include <cstdint>

#include "effects/processors/coverage_procs.h"
#include "effects/processors/gradient_tables.h"
#include "effects/processors/tile_array_proc.h"

namespace gvf::fx {

// What both kinds of processor answer from their tables.
template <class Base>
class GradientMapped : public Base {
 public:
  // The opposite of NeedsRamp: with one colour, the place on the ramp can't change the colour. It
  // may still change the opacity, which GetOpacityTable tells.
  bool UsesMaskOnly() const override { return tables_.IsSingleColor(); }
  // Points into this object, so it is good only while the processor lives.
  const WordTable* GetOpacityTable() const override { return tables_.GetOpacityTable(); }
  bool NeedsRamp() const override { return !tables_.IsSingleColor(); }

  // Rewrites the tables in place, so call it once and before any piece: a second call would
  // average the averages.
  void SmoothGradientTables(int32_t size) { tables_.SmoothGradientTables(size); }

 protected:
  // The tables come first so that callers can build them from a braced list. The rest reaches Base
  // as lvalues, which lets it bind non-const references such as the target array.
  template <class... Arguments>
  explicit GradientMapped(const GradientTables& tables, Arguments&&... forBase)
      : Base(forBase...), tables_(tables) {}

  const GradientTables& Tables() const { return tables_; }

 private:
  GradientTables tables_;
};

class ApplyGradientMappedFXProc : public GradientMapped<CFXProc> {
 public:
  ApplyGradientMappedFXProc(Teluvar::ImageTile& tile, Blending blending,
                            const Teluvar::Gradient& gradient, GradientTableOptions options,
                            LProgressScope& progress);

  void ProcessWithRamp(MaskPlane& mask, const FXPlane& ramp) override;
  void Process(MaskPlane& mask) override;

 private:
  Teluvar::ImageTile& tile_;
  Blending blending_;
  AreaProgress progress_;
};

class ExtractGradientMappedFXProc final : public GradientMapped<TileArrayFXProc> {
 public:
  ExtractGradientMappedFXProc(Teluvar::ImageTileArray& target, const Teluvar::Gradient& gradient,
                              GradientTableOptions options, LProgressScope& progress);

 private:
  // Replaces the base's empty version, which would leave the tile undefined.
  void ProcessTileWithRamp(Teluvar::ImageTile& tile, MaskPlane& mask, const FXPlane& ramp) override;
  void ProcessTile(Teluvar::ImageTile& tile, MaskPlane& mask) override;
};

// Keeps the stroke's coverage in `coverage`, as ExtractMaskFXProc does, and paints all of each
// piece. Its ramps have 8 bits.
class ShapeBurstStrokeFXProc final : public ApplyGradientMappedFXProc {
 public:
  ShapeBurstStrokeFXProc(MaskPlane& coverage, Teluvar::ImageTile& tile, Blending blending,
                         const Teluvar::Gradient& gradient, bool reverse, Fixed size,
                         LProgressScope& progress);

  void ProcessWithRamp(MaskPlane& mask, const FXPlane& ramp) override;
  void Process(MaskPlane& mask) override;
  void SetRect(const GRect& rect) override;
  // Sets aside the shortcut for a single colour. MapRamp then runs for such gradients too, which
  // is why the constructor forces colour tables.
  bool NeedsRamp() const override { return true; }

 private:
  ExtractMaskFXProc extractor_;
  // Set when the gradient isn't opaque. The constructor asks for an opacity table under the same
  // condition, so the table can be used without a null check.
  bool rampOpacity_;
};

}  // namespace gvf::fx
