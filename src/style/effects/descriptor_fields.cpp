/*
 * Moves colors, patterns and points between effect fields and descriptor items. Reader and Writer
 * mirror each other: a point becomes a nested descriptor with a horizontal and a vertical item,
 * and a Form decides how each coordinate is stored. Reading leaves a field alone when its item is
 * missing.
 */
#include "style/effects/descriptor_fields.h"

#include "streams/descriptors/point_descriptor.h"

namespace gvf::descriptor_fields {
namespace {

constexpr char kPatternKey[] = "_Ptrn";
constexpr char kPhaseKey[] = "phase";
constexpr char kOffsetKey[] = "_Ofst";

// A phase is stored as bare numbers and an offset as percentages, so the two need different
// getters.
constexpr Form<double> kPlainCoordinate{
    [](const double& number) { return TActionValue(number); },
    [](const TActionValue& value) { return value.GetDouble(); }};

constexpr Form<double> kPercentCoordinate{
    [](const double& percent) { return TActionValue(percent, kPercentUnit); }, GetUnitDoubleValue};

}  // namespace

bool Reader::Color(ActionKey key, SharedColor& color) const {
  const TActionValue value = descriptor_.GetValue(key);
  if (!value.IsEmpty()) color.FromDescriptor(value);
  return !value.IsEmpty();
}

void Reader::Pattern(Teluvar::GVPatternRef& pattern) const {
  const TActionValue value = descriptor_.GetValue(kPatternKey);
  if (!value.IsEmpty()) pattern = Teluvar::ReadPatternReference(value);
}

void Reader::Phase(DoublePoint& phase) const { Point(kPhaseKey, phase, kPlainCoordinate); }
void Reader::Offset(DoublePoint& offset) const { Point(kOffsetKey, offset, kPercentCoordinate); }

void Reader::Point(ActionKey key, DoublePoint& point, const Form<double>& coordinate) const {
  const TActionValue value = descriptor_.GetValue(key);
  // Missing coordinates are handled one by one too: a nested descriptor with only a horizontal
  // item changes h and keeps v.
  if (value.IsEmpty()) return;
  // The nested descriptor needs a name, because Reader keeps just a reference to it.
  const TActionDescriptor nested = value.GetDescriptor();
  Reader(nested).Item(kHorizontalKey, point.h, coordinate);
  Reader(nested).Item(kVerticalKey, point.v, coordinate);
}

void Writer::Color(ActionKey key, const SharedColor& color) const {
  descriptor_.PutValue(TActionValue(color.ToDescriptor()), key);
}

void Writer::Pattern(const Teluvar::GVPatternRef& pattern) const {
  // Either condition alone suppresses the item, and a later read then keeps the pattern its field
  // already has.
  if (pattern->GetID() == kNullGuid || pattern->IsEmpty()) return;
  descriptor_.PutValue(Teluvar::MakePatternReference(*pattern), kPatternKey);
}

void Writer::Phase(DoublePoint phase) const { Point(kPhaseKey, phase, kPlainCoordinate); }
void Writer::Offset(DoublePoint offset) const { Point(kOffsetKey, offset, kPercentCoordinate); }

void Writer::Point(ActionKey key, DoublePoint point, const Form<double>& coordinate) const {
  TActionDescriptor nested;
  Writer(nested).Item(kHorizontalKey, point.h, coordinate);
  Writer(nested).Item(kVerticalKey, point.v, coordinate);
  descriptor_.PutValue(TActionValue(nested), key);
}

}  // namespace gvf::descriptor_fields
