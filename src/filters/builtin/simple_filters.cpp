/*
 * Turns the description of a fixed-kernel filter into a command that runs one kernel over each
 * plane it is handed. A description carries the kernel kind and the radius; its NewCommand makes a
 * command that copies the kind and derives its margin from the radius. The mapped descriptions
 * also have BuildMap fill a table, which the command keeps and registers in the shared
 * kFilterKernels just before each plane is run.
 */
#include "filters/builtin/simple_filters.h"

#include "filters/builtin/builtin_filter_factories.h"
#include "pixels/engine/runs/plane_filter_run.h"
#include "pixels/neighborhood/filter_kernel_table.h"

namespace gvf {
namespace {

// Edge strengths up to this count as flat.
constexpr int32_t kFlatEdge = 64;
// 255 - 64 = 191 steps, so that the top strength comes out exactly: 255 * 191 / 191 = 255.
constexpr int32_t kEdgeSpan = 255 - kFlatEdge;

// 0 over the flat strengths, then rising to 255.
uint8_t EdgeRamp(int32_t strength) {
  // Multiplies before dividing, so that the integer division keeps the slope: 65 gives 255 * 1 /
  // 191 = 1, and 160 gives 255 * 96 / 191 = 128. Strengths have to stay within 255, since 256
  // would give 256 and wrap to 0 in the cast.
  return strength <= kFlatEdge ? 0 : static_cast<uint8_t>(255 * (strength - kFlatEdge) / kEdgeSpan);
}

constexpr int32_t kMappedModeFlags = 0x30003;
constexpr int32_t kFindEdgesModeFlags = 0x3D0000;

}  // namespace

// --- Descriptions

TSimpleBuiltInFilter::TSimpleBuiltInFilter(const UnicodeString& category, const UnicodeString& name,
                                           int32_t kernelKind, ActionKey key, int32_t radius,
                                           int32_t modeFlags)
    : TBuiltInFilter(name, category, modeFlags), kernelKind_(kernelKind), radius_(radius) {
  SetKey(key);
}

std::unique_ptr<TFilterCommand> TSimpleBuiltInFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& /*parameters*/) const {
  return std::make_unique<TSimpleBuiltInFilterCommand>(record, *this);
}

std::unique_ptr<TFilterCommand> TMappedBuiltInFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& /*parameters*/) const {
  // Starts out uninitialized, so every BuildMap has to set all 256 entries.
  LookupTable8 map;
  BuildMap(map);
  return std::make_unique<TMappedBuiltInFilterCommand>(record, *this, map);
}

TFindEdgesFilter::TFindEdgesFilter()
    : TMappedBuiltInFilter("Stylize", "Find Edges", kKindFindEdges, "findEdges", 1,
                           kFindEdgesModeFlags) {
  SetLabColorFlag(false);
}

void TFindEdgesFilter::BuildMap(LookupTable8& map) const {
  // Strength 0 becomes 255 and strength 255 becomes 0.
  for (int32_t i = 0; i < 256; ++i) map[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
}

TDespeckleFilter::TDespeckleFilter()
    : TMappedBuiltInFilter("Noise", "Despeckle", kKindEdgeMaskedBlur, "despeckle", 1,
                           kMappedModeFlags) {}

void TDespeckleFilter::BuildMap(LookupTable8& map) const {
  for (int32_t i = 0; i < 256; ++i) map[static_cast<size_t>(i)] = EdgeRamp(i);
}

TSharpenEdgesFilter::TSharpenEdgesFilter()
    : TMappedBuiltInFilter("Sharpen", "Sharpen Edges", kKindEdgeMaskedSharpen, "sharpenEdges", 1,
                           kMappedModeFlags) {}

void TSharpenEdgesFilter::BuildMap(LookupTable8& map) const {
  // The difference stays within 0 to 255, so narrowing it to a byte loses nothing: strengths up to
  // 64 give 255, 160 gives 127 and 255 gives 0.
  for (int32_t i = 0; i < 256; ++i) map[static_cast<size_t>(i)] = 255 - EdgeRamp(i);
}

// --- Commands

TSimpleBuiltInFilterCommand::TSimpleBuiltInFilterCommand(const FilterRecord& record,
                                                         const TSimpleBuiltInFilter& filter)
    : TDumbBuiltInFilterCommand(record, filter), kernelKind_(filter.GetKernelKind()) {
  // The rectangle is built from 16-bit coordinates, so the radius has to fit in them. Radius 1
  // gives a margin from -1 to 1 both ways.
  const auto r = static_cast<int16_t>(filter.GetRadius());
  margin_ = CRect(static_cast<int16_t>(-r), static_cast<int16_t>(-r), r, r);
}

void TSimpleBuiltInFilterCommand::FilterPlane(const PixelPlaneRef& source,
                                              const PixelPlaneRef& destination, const VRect& area,
                                              int16_t /*level*/, const PixelPlaneRef& selection,
                                              int16_t /*channel*/) {
  // The kernel runs with the same margin that GetMargin reports; both have to keep coming from
  // margin_, or the kernel would reach for other pixels than were announced.
  RunPlaneFilter({source, kEdgeReplicate}, destination, area, kernelKind_, margin_, selection);
}

void TSimpleBuiltInFilterCommand::GetMargin(VRect& out, int16_t /*level*/) {
  out = VRect(margin_.top, margin_.left, margin_.bottom, margin_.right);
}

// Keeps a copy of the map, because FilterPlane hands out its address and the table built in
// NewCommand is gone once that returns.
TMappedBuiltInFilterCommand::TMappedBuiltInFilterCommand(const FilterRecord& record,
                                                         const TMappedBuiltInFilter& filter,
                                                         const LookupTable8& map)
    : TSimpleBuiltInFilterCommand(record, filter), map_(map) {}

void TMappedBuiltInFilterCommand::FilterPlane(const PixelPlaneRef& source,
                                              const PixelPlaneRef& destination, const VRect& area,
                                              int16_t level, const PixelPlaneRef& selection,
                                              int16_t channel) {
  // Set again for each plane, because the table is shared and another command of the same kind may
  // have put its own map there. The address points into this command, so it is good only while the
  // command lives. The parameters must be in place before the base class runs the kernel.
  kFilterKernels.setKernelParameters(static_cast<uint8_t>(GetKernelKind()),
                                     reinterpret_cast<intptr_t>(map_.data()), 0, 0);
  TSimpleBuiltInFilterCommand::FilterPlane(source, destination, area, level, selection, channel);
}

// --- Factories

std::unique_ptr<TFilter> MakeSimpleBuiltInFilter(const UnicodeString& category,
                                                 const UnicodeString& name, int32_t kernelKind,
                                                 ActionKey key, int32_t radius, int32_t modeFlags) {
  return std::make_unique<TSimpleBuiltInFilter>(category, name, kernelKind, key, radius, modeFlags);
}

std::unique_ptr<TFilter> NewFindEdgesFilter() { return std::make_unique<TFindEdgesFilter>(); }
std::unique_ptr<TFilter> NewDespeckleFilter() { return std::make_unique<TDespeckleFilter>(); }
std::unique_ptr<TFilter> NewSharpenEdgesFilter() { return std::make_unique<TSharpenEdgesFilter>(); }

}  // namespace gvf
