/*
 * Runs the byte blend loops on randomly filled planes and hands the resulting bytes to
 * ExpectTwinsAgree. Each scenario builds a BlendPlanes from the generator it is given, calls one
 * or two loops and returns the planes they may have changed. Where two loops share a scenario,
 * their order decides which samples the second one sees.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pixels/blend/blend_loop_table.h"
#include "tests/support/pixel_tables.h"
#include "tests/support/vector_twins.h"

namespace gvf {
namespace {

// Source, destination and mask planes of one size, each with its own alignment and row step.
struct BlendPlanes {
  // The destination and the mask take their size from the source, so src must stay declared before
  // them: members are initialized in the order of declaration.
  explicit BlendPlanes(Random& random)
      : src(random),
        dst(random, src.rows, src.cols),
        mask(random, src.rows, src.cols, TwinFill::kMask) {}

  // A loop that blends one colour into the destination under the mask.
  template <class Loop>
  void BlendColor(Loop loop, uint8_t color) const {
    loop(color, dst.first, mask.first, src.rows, src.cols, dst.rowBytes, mask.rowBytes);
  }

  // The mask is included because some scenarios also blend into it. The source is left out, so a
  // scenario that writes there must append it.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes = dst.Bytes();
    AppendAll(bytes, mask.Bytes());
    return bytes;
  }

  TwinPlane<uint8_t> src;
  TwinPlane<uint8_t> dst;
  TwinPlane<uint8_t> mask;
};

TEST_F(VectorTwins, BlendLoopsAgreeWithTheBaseline) {
  StartPixelTables();
  const struct {
    const char* name;
    MaskedLoop<uint8_t> loop;
  } kMaskedLoops[] = {
      {"blendNormalMasked8", kBlendLoops.blendNormalMasked8},
      {"blendMultiplyMasked8", kBlendLoops.blendMultiplyMasked8},
      {"blendOverlayMasked8", kBlendLoops.blendOverlayMasked8},
      {"blendSoftLightMasked8", kBlendLoops.blendSoftLightMasked8},
  };
  for (const auto& masked : kMaskedLoops) {
    // The planes come entirely from the generator passed in, so generators in the same state yield
    // the same input.
    ExpectTwinsAgree(masked.name, [loop = masked.loop](Random& random) {
      BlendPlanes planes(random);
      loop(planes.src.first, planes.dst.first, planes.mask.first, planes.src.rows, planes.src.cols,
           planes.src.rowBytes, planes.dst.rowBytes, planes.mask.rowBytes);
      return planes.Bytes();
    });
  }
  ExpectTwinsAgree("multiplyPlanes8, screenPlanes8", [](Random& random) {
    BlendPlanes planes(random);
    kBlendLoops.multiplyPlanes8(planes.src.first, planes.dst.first, planes.src.rows,
                                planes.src.cols, planes.src.rowBytes, planes.dst.rowBytes);
    // Here the mask plane serves as a second source, and the screen works on the destination that
    // the multiply has just left.
    kBlendLoops.screenPlanes8(planes.mask.first, planes.dst.first, planes.src.rows, planes.src.cols,
                              planes.mask.rowBytes, planes.dst.rowBytes);
    return planes.Bytes();
  });
  ExpectTwinsAgree("blendNormalColorMasked8, blendNormalOpacity8", [](Random& random) {
    BlendPlanes planes(random);
    planes.BlendColor(kBlendLoops.blendNormalColorMasked8, random.Byte());
    // The mask becomes the destination only after the colour blend has read it as weights. Each
    // loop thus leaves its result in a plane of its own, and Bytes returns both.
    kBlendLoops.blendNormalOpacity8(planes.src.first, planes.mask.first, planes.src.rows,
                                    planes.src.cols, planes.src.rowBytes, planes.mask.rowBytes,
                                    random.Byte());
    return planes.Bytes();
  });
  ExpectTwinsAgree("blendDarkenColorMasked8, uniteCoverage8", [](Random& random) {
    BlendPlanes planes(random);
    planes.BlendColor(kBlendLoops.blendDarkenColorMasked8, random.Byte());
    // The source plane is the one written here, and the mask is the input.
    kBlendLoops.uniteCoverage8(planes.mask.first, planes.src.first, planes.src.rows,
                               planes.src.cols, planes.mask.rowBytes, planes.src.rowBytes);
    std::vector<uint8_t> bytes = planes.Bytes();
    // Without this the result of uniteCoverage8 would go uncompared, as Bytes does not cover the
    // source.
    AppendAll(bytes, planes.src.Bytes());
    return bytes;
  });
}

}  // namespace
}  // namespace gvf
