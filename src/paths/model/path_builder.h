#pragma once

#include <vector>

#include "foundation/geometry/double_point.h"
#include "paths/model/path_operation.h"
#include "paths/model/path_ref.h"

namespace gvf {

// Makes a path from drawing calls, whose points are given horizontal first.
//
// No drawing call throws. A failure, such as a line before any move, leaves the builder failed: it
// ignores all further calls and has no path to give.
class GVPathBuilder {
 public:
  // Without `keepComponents`, Reset drops what has been drawn.
  explicit GVPathBuilder(bool keepComponents = false) : keepComponents_(keepComponents) {}

  void SetInitialFill(bool initialFill) { initialFill_ = initialFill; }
  // Both apply to the components that end from now on: at first even-odd and exclusive or.
  void SetNonZeroWinding(bool nonZeroWinding) { nonZeroWinding_ = nonZeroWinding; }
  void SetOperation(PathOperation operation) { operation_ = operation; }

  void MoveTo(double h, double v);
  void LineTo(double h, double v);
  // The end knot's outgoing handle mirrors its incoming one until the next segment sets it.
  void CurveTo(double control1H, double control1V, double control2H, double control2V, double endH,
               double endV, bool linked);
  // Curves whose first, or second, control point lies on its anchor.
  void CurveToFromCurrent(double control2H, double control2V, double endH, double endV,
                          bool linked);
  void CurveToEnd(double control1H, double control1V, double endH, double endV);

  // Closes and ends the sub-path. A last knot that lies on the first is merged into it.
  void ClosePath();
  void EndSubPath();
  void EndComponent();
  void Reset();

  // Whether a sub-path is in progress.
  bool HasKnots() const { return !knots_.empty(); }
  bool HasFailed() const { return failed_; }

  // Ends whatever is open. Fails an assertion when the builder has failed.
  GVPathRef GetPath();

 private:
  template <class Step>
  void Attempt(Step step);

  bool keepComponents_;
  bool initialFill_ = false;
  DoublePoint current_;
  std::vector<GVPathKnotRef> knots_;
  std::vector<GVSubPathRef> subPaths_;
  std::vector<GVPathComponentRef> components_;
  bool closed_ = false;
  bool nonZeroWinding_ = false;
  PathOperation operation_ = PathOperation::kExclusiveOr;
  bool failed_ = false;
};

}  // namespace gvf
