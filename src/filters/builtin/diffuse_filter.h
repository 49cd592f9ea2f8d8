// Diffuse: every pixel takes a neighbour's value, picked at random, or only a darker or a lighter
// one; or, anisotropic, the image is smoothed along its edges.

#pragma once

#include <cstdint>

#include "filters/builtin/noise_filters.h"

namespace gvf {

enum class DiffuseFilterMode : uint16_t {
  kNormal = 1,
  kDarkenOnly = 2,
  kLightenOnly = 3,
  kAnisotropic = 4,
};

// The words of "mode"; any other is normal.
inline const ActionKey kDiffuseNormalKey("normal");
inline const ActionKey kDiffuseDarkenOnlyKey("darkenOnly");
inline const ActionKey kDiffuseLightenOnlyKey("lightenOnly");
inline const ActionKey kDiffuseAnisotropicKey("anisotropic");

class TDiffuseFilter : public TBuiltInFilter {
 public:
  TDiffuseFilter();
  void PutDefaults(TActionDescriptor& descriptor) const override;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

// All channels pick the same neighbour, so that colours move as whole pixels.
class TDiffuseCommand : public TNoiseFilterCommand {
 public:
  // Reads "mode": "darkenOnly", "lightenOnly", "anisotropic", anything else normal.
  TDiffuseCommand(const FilterRecord& record, const TFilter& filter,
                  const TActionDescriptor& parameters);

  DiffuseFilterMode GetDiffuseMode() const { return diffuseMode_; }

 protected:
  void FillNoiseTable(TVMBuffer& buffer, int32_t count) override;
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;
  void GetMargin(VRect& out, int16_t level) override;

 private:
  DiffuseFilterMode diffuseMode_ = DiffuseFilterMode::kNormal;
};

}  // namespace gvf
