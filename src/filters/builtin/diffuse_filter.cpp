/*
 * Describes the Diffuse filter and runs it one plane at a time. The mode word, read once when the
 * command is built, decides the route. The normal, darker and lighter modes prepare the noise,
 * whose neighbour codes come from FillNoiseTable, and then make one plane pass that takes the
 * selection with it. The anisotropic mode skips the noise, calls an engine of its own and mixes
 * the selection in afterwards.
 */
#include "filters/builtin/diffuse_filter.h"

#include <algorithm>
#include <limits>

#include "filters/builtin/builtin_filter_factories.h"
#include "filters/builtin/filter_parameters.h"
#include "pixels/engine/multiplane/multi_plane_filter.h"
#include "pixels/engine/runs/plane_filter_run.h"
#include "pixels/engine/runs/plane_pair.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/neighborhood/filter_kinds.h"

namespace gvf {
namespace {

// Both halves are 3, so the source is prepared by bleeding whether the transparency is kept or
// filtered; the post code works out as 1, which takes no matte out.
constexpr int32_t kDiffuseModeFlags = 0x30003;
constexpr int32_t kDiffuseSpread = 2048;
constexpr CRect kNeighbours(-1, -1, 1, 1);

const ActionKey kModeKey("mode");
const ActionKey kDiffuseModeType("diffuseMode");

DiffuseFilterMode DiffuseModeOf(ActionKey mode) {
  if (mode == kDiffuseDarkenOnlyKey) return DiffuseFilterMode::kDarkenOnly;
  if (mode == kDiffuseLightenOnlyKey) return DiffuseFilterMode::kLightenOnly;
  if (mode == kDiffuseAnisotropicKey) return DiffuseFilterMode::kAnisotropic;
  return DiffuseFilterMode::kNormal;
}

}  // namespace

TDiffuseFilter::TDiffuseFilter() : TBuiltInFilter("Diffuse", "Stylize", kDiffuseModeFlags) {
  SetKey("diffuse");
}

void TDiffuseFilter::PutDefaults(TActionDescriptor& descriptor) const {
  descriptor.PutEnumerated(kModeKey, kDiffuseModeType, kDiffuseNormalKey);
}

std::unique_ptr<TFilterCommand> TDiffuseFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<TDiffuseCommand>(record, *this, parameters);
}

TDiffuseCommand::TDiffuseCommand(const FilterRecord& record, const TFilter& filter,
                                 const TActionDescriptor& parameters)
    : TNoiseFilterCommand(record, filter, kDiffuseSpread, /*perChannel=*/false) {
  const DiffuseFilterMode mode = DiffuseModeOf(parameters.GetEnumerated(kModeKey));
  // ParametersChanged has to run while the old mode is still stored. A new command starts as
  // normal, so a normal descriptor makes no call here.
  if (mode != diffuseMode_) ParametersChanged();
  diffuseMode_ = mode;
}

// One neighbour code for each column; the filler counts in 16 bits, so long tables take turns.
void TDiffuseCommand::FillNoiseTable(TVMBuffer& buffer, int32_t count) {
  constexpr int32_t kLongestFill = std::numeric_limits<uint16_t>::max();
  uint8_t* codes = buffer.GetAddress();
  for (int32_t done = 0; done < count;) {
    // A count of 100000 is filled as 65535 codes and then 34465. Without the limit the cast to 16
    // bits would wrap: 65536 would ask for 0 codes.
    const int32_t part = std::min(count - done, kLongestFill);
    kFilterKernels.diffuseCodeFill(codes + done, static_cast<uint16_t>(part));
    done += part;
  }
}

void TDiffuseCommand::FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                                  const VRect& area, int16_t level, const PixelPlaneRef& selection,
                                  int16_t channel) {
  const EdgedPlaneRef edged{source, kEdgeReplicate};
  if (diffuseMode_ == DiffuseFilterMode::kAnisotropic) {
    RunAnisotropicDiffuse(edged, destination, area, kKindAnisotropicDiffuse, level, selection);
    // The engine takes only the selection's bounds from it: the weights are mixed in here, as the
    // other filters that work outside the plane pipeline do.
    if (selection) RunOnPlanePair(source, destination, selection, area);
    return;
  }
  int32_t kind = kKindDiffuse;
  if (diffuseMode_ == DiffuseFilterMode::kDarkenOnly) kind = kKindDiffuseDarken;
  if (diffuseMode_ == DiffuseFilterMode::kLightenOnly) kind = kKindDiffuseLighten;
  PrepareNoise(kind, channel, level);
  RunPlaneFilter(edged, destination, area, kind, kNeighbours, selection);
}

// Has to reach as far as kNeighbours, or the pass would look at source pixels that GetSourceRect
// never asked for.
void TDiffuseCommand::GetMargin(VRect& out, int16_t /*level*/) { out = VRect(-1, -1, 1, 1); }

std::unique_ptr<TFilter> NewDiffuseFilter() { return std::make_unique<TDiffuseFilter>(); }

}  // namespace gvf
