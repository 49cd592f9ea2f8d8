/*
 * Drives a processor without a pass, in the order a pass keeps: reference, area, then piece.
 */
#include "effects/processors/fx_proc.h"

namespace gvf::fx {

void RunFXProcOverRect(CFXProc& processor, const GRect& rect, double referenceMargin) {
  processor.ExpandReference(referenceMargin);
  processor.SetRect(rect);
  StScratchMaskPlane mask(rect);
  mask.SetConstant(kFull8);
  processor.Process(mask);
}

}  // namespace gvf::fx
