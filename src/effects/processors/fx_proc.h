// An effect is rendered in two halves. A pass works out where it covers the picture, piece by
// piece; a processor takes the pieces and paints or collects them.

#pragma once

#include <cstdint>

#include "effects/kernels/fx_plane.h"
#include "foundation/blend_mode.h"
#include "foundation/geometry/rect.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/tile/mask_plane.h"

namespace gvf::fx {

// A processor serves one pass, and whatever it is given by reference must outlive it. This one
// ignores its pieces.
class CFXProc {
 public:
  virtual ~CFXProc() = default;

  // The mask's bounds are the piece, and its pixels are the processor's to use up. The ramp, of 8
  // or 16 bits, starts at the same corner and says where each pixel lies across the effect.
  virtual void ProcessWithRamp(MaskPlane& /*mask*/, const FXPlane& /*ramp*/) {}
  virtual void Process(MaskPlane& /*mask*/) {}

  // Announces the area that the pieces will cover.
  virtual void SetRect(const GRect& rect) { rect_ = rect; }

  // Whether shadows and glows may leave out the ramp.
  virtual bool UsesMaskOnly() const { return true; }
  // What they are to send the ramp through to get the coverage, if anything.
  virtual const WordTable* GetOpacityTable() const { return nullptr; }
  virtual const void* GetAuxTable() const { return nullptr; }

  // Widens the rectangle that a gradient spans by this many pixels on every side.
  virtual void ExpandReference(double /*distance*/) {}
  // Whether a stroke must supply the ramp.
  virtual bool NeedsRamp() const { return false; }

  const GRect& GetRect() const { return rect_; }

 private:
  GRect rect_;
};

// How paint goes onto what is there.
struct Blending {
  BlendMode mode;
  uint8_t opacity;
};

// Reports the share of a processor's area that its pieces have covered.
class AreaProgress {
 public:
  explicit AreaProgress(LProgressScope& progress) : progress_(progress) {}

  void Add(const GRect& piece, const GRect& whole) {
    covered_ += static_cast<double>(piece.Area());
    if (!whole.IsEmpty()) progress_.SetProgress(covered_ / static_cast<double>(whole.Area()));
  }

 private:
  LProgressScope& progress_;
  double covered_ = 0;
};

// Gives the processor all of `rect` as one piece, fully covered.
void RunFXProcOverRect(CFXProc& processor, const GRect& rect, double referenceMargin);

}  // namespace gvf::fx
