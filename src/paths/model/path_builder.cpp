/*
 * Gathers knots into a sub-path, sub-paths into a component and components into a path;
 * EndComponent and GetPath first end the level below theirs. The steps that build run through
 * Attempt, so the first exception turns all later ones into no-ops. Arguments come horizontal
 * first and are swapped here, since a DoublePoint takes the vertical first.
 */
#include "paths/model/path_builder.h"

#include <utility>

#include "foundation/errors/exceptions.h"
#include "paths/model/path.h"

namespace gvf {

using Quellmark::MakeRef;

template <class Step>
void GVPathBuilder::Attempt(Step step) {
  // A step that threw may have left its work half done, so no later step builds on it.
  if (failed_) return;
  try {
    step();
  } catch (...) {
    failed_ = true;
  }
}

void GVPathBuilder::MoveTo(double h, double v) {
  EndSubPath();
  Attempt([&] {
    current_ = {v, h};
    knots_.push_back(MakeRef<GVPathKnot>(current_));
  });
}

void GVPathBuilder::LineTo(double h, double v) { CurveToFromCurrent(h, v, h, v, false); }

void GVPathBuilder::CurveTo(double control1H, double control1V, double control2H, double control2V,
                            double endH, double endV, bool linked) {
  Attempt([&] {
    Require(HasKnots());
    GVPathKnot& last = *knots_.back();
    last.SetPoints(last.PrevControl(), last.Anchor(), {control1V, control1H});

    const DoublePoint arriving(control2V, control2H);
    current_ = {endV, endH};
    // With the anchor at 4 and the incoming handle at 3, the outgoing one lies at 2 * 4 - 3 = 5.
    knots_.push_back(MakeRef<GVPathKnot>(arriving, current_, 2 * current_ - arriving));
    knots_.back()->SetLinked(linked);
  });
}

void GVPathBuilder::CurveToFromCurrent(double control2H, double control2V, double endH, double endV,
                                       bool linked) {
  CurveTo(current_.h, current_.v, control2H, control2V, endH, endV, linked);
}

void GVPathBuilder::CurveToEnd(double control1H, double control1V, double endH, double endV) {
  CurveTo(control1H, control1V, endH, endV, endH, endV, false);
}

void GVPathBuilder::ClosePath() {
  Attempt([&] {
    Require(HasKnots());
    closed_ = true;
    GVPathKnot& first = *knots_.front();
    GVPathKnot& last = *knots_.back();
    // A lone knot is both first and last, so without the size check it would be merged away.
    if (knots_.size() > 1 && last.Anchor() == first.Anchor()) {
      first.SetPoints(last.PrevControl(), first.Anchor(), first.NextControl());
      first.SetLinked(last.IsLinked());
      knots_.pop_back();
    } else {
      // Drops the mirrored handle, which would bend the closing line.
      last.SetPoints(last.PrevControl(), last.Anchor(), last.Anchor());
    }
  });
  EndSubPath();
}

void GVPathBuilder::EndSubPath() {
  Attempt([&] {
    if (HasKnots()) subPaths_.push_back(MakeSubPathFromList(std::exchange(knots_, {}), closed_));
    closed_ = false;
  });
}

void GVPathBuilder::EndComponent() {
  EndSubPath();
  Attempt([&] {
    if (subPaths_.empty()) return;
    components_.push_back(
        MakeComponentFromList(std::exchange(subPaths_, {}), nonZeroWinding_, operation_, false));
  });
}

void GVPathBuilder::Reset() {
  EndComponent();
  if (!keepComponents_) components_.clear();
}

GVPathRef GVPathBuilder::GetPath() {
  EndComponent();
  Require(!failed_);
  // The components stay in the builder, so a later call gives them again, ahead of any newer ones.
  return MakePathFromComponents(UnicodeString(), initialFill_, components_);
}

}  // namespace gvf
