// Filter and transform parameters in the targets' own encoding: a choice, then numbers.

#include <bit>
#include <limits>
#include <string>

#include "fuzz/seeds/seeds.h"
#include "tests/support/byte_builder.h"

namespace gvf::fuzz {
namespace {

// As many as the core registers.
constexpr int32_t kFilterCount = 24;

// The order of the targets' choices.
enum FilterEdit : uint8_t { kInteger, kReal, kUnitReal, kBoolean, kEnumerated, kList, kErase };
// The enumerators below are written into the seeds as single bytes, so their positions are part of
// the encoding: kMatrix goes out as 4. A name inserted or moved changes the seeds without a
// compile error.
enum SharedKey : uint8_t { kRadius, kAmount, kThreshold, kAngle, kMatrix };
enum Mode : uint8_t { kRGB, kGray, kCMYK, kLab };
enum Operation : uint8_t {
  kResize,
  kRotate,
  kQuarterTurn,
  kFlip,
  kCrop,
  kCanvasSize,
  kTrim,
  kTransform
};
enum Transform : uint8_t { kRotation, kScaling, kFlipping, kDistortion, kFreeTransform };

// Writes the bit pattern and not a converted number, so a NaN or a negative value arrives exactly
// as given. Returns the builder it was passed, so that a chain can go on after it.
ByteBuilder& Real(ByteBuilder& bytes, double value) {
  return bytes.U64(std::bit_cast<uint64_t>(value));
}

// The picture's mode, its transparency, which is also filtered, a selection, and the full area.
ByteBuilder& Picture(ByteBuilder& bytes, Mode mode, bool selection) {
  // The selection's two bytes are there only when the flag before them is 1. RGB without a
  // selection gives 0 1 1 0 0, and gray with one gives 1 1 1 1 4 128 0.
  bytes.U8(mode).U8(1).U8(1).U8(selection ? 1 : 0);
  if (selection) bytes.U8(4).U8(128);
  return bytes.U8(0);
}

void AddFilterSeeds(Seeds& seeds) {
  for (int32_t filter = 0; filter < kFilterCount; ++filter) {
    const std::string name = "filter-" + std::to_string(filter);
    ByteBuilder defaults;
    // The second byte counts the parameter edits that come before the picture; 0 leaves the filter
    // with its defaults.
    defaults.U8(filter).U8(0);
    seeds[name + "-defaults"] = Picture(defaults, kRGB, false).Bytes();
    ByteBuilder selected;
    selected.U8(filter).U8(0);
    seeds[name + "-gray-selected"] = Picture(selected, kGray, true).Bytes();
    // A large radius in percent, a NaN amount and a short matrix, on CMYK.
    ByteBuilder hostile;
    // Three edits follow, each a key, a kind and its value; the count must change with them, or
    // the picture's bytes would be read as an edit.
    hostile.U8(filter).U8(3);
    Real(hostile.U8(kRadius).U8(kUnitReal).U8(1), 250);
    Real(hostile.U8(kAmount).U8(kReal), std::numeric_limits<double>::quiet_NaN());
    // A list states its own length, here three 32-bit values. 0xFFFFFFFF is -1 when read as
    // signed.
    hostile.U8(kMatrix).U8(kList).U8(3).U32(1).U32(0xFFFFFFFF).U32(30000);
    seeds[name + "-hostile"] = Picture(hostile, kCMYK, true).Bytes();
  }
}

// Negative coordinates wrap to their two's complement form, so a left edge of -2 is stored as
// 0xFFFFFFFE.
ByteBuilder& Rect(ByteBuilder& bytes, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return bytes.U32(static_cast<uint32_t>(left))
      .U32(static_cast<uint32_t>(top))
      .U32(static_cast<uint32_t>(right))
      .U32(static_cast<uint32_t>(bottom));
}

// The first byte of each seed is one less than the number of operations in it: 0 before a single
// resize, 1 before two crops, 3 before two quarter turns and two flips. An operation is a choice
// byte and then its own operands, and kTransform takes a second choice byte for the kind of
// transform.
void AddTransformSeeds(Seeds& seeds) {
  // The interpolation is an index into nearest, bilinear, bicubic and the others.
  for (const uint8_t interpolation : {0, 1, 2, 3}) {
    const std::string kind = std::to_string(interpolation);
    seeds["resize-" + kind] =
        ByteBuilder().U8(0).U8(kResize).U32(37).U32(9).U8(interpolation).Bytes();
    ByteBuilder rotate;
    Real(rotate.U8(0).U8(kRotate), 33.5).U8(interpolation);
    seeds["rotate-" + kind] = rotate.Bytes();
    ByteBuilder turned;
    Real(turned.U8(0).U8(kTransform).U8(kRotation), -71).U8(interpolation).U8(7).U8(1);
    seeds["turn-layer-" + kind] = turned.Bytes();
    ByteBuilder scaled;
    Rect(scaled.U8(0).U8(kTransform).U8(kScaling), 2, 3, 40, 9).U8(interpolation).U8(0).U8(0);
    seeds["scale-layer-" + kind] = scaled.Bytes();
  }
  seeds["quarter-turns"] = ByteBuilder()
                               .U8(3)
                               .U8(kQuarterTurn)
                               .U8(1)
                               .U8(2)
                               .U8(kQuarterTurn)
                               .U8(3)
                               .U8(0)
                               .U8(kFlip)
                               .U8(1)
                               .U8(kFlip)
                               .U8(0)
                               .Bytes();
  ByteBuilder crop;
  // This chain ends with the choice byte of the second crop, whose rectangle the next line
  // supplies. The first rectangle starts left of the origin.
  Rect(crop.U8(1).U8(kCrop), -2, 3, 20, 30).U8(1).U8(kCrop);
  Rect(crop, 1, 1, 5, 4).U8(0);
  seeds["crops"] = crop.Bytes();
  // A canvas size with four 32-bit values and three bytes, then a trim with three bytes. The -5 is
  // stored as 0xFFFFFFFB.
  seeds["canvas-size"] = ByteBuilder()
                             .U8(1)
                             .U8(kCanvasSize)
                             .U32(40)
                             .U32(7)
                             .U32(static_cast<uint32_t>(-5))
                             .U32(2)
                             .U8(10)
                             .U8(200)
                             .U8(30)
                             .U8(kTrim)
                             .U8(15)
                             .U8(1)
                             .U8(1)
                             .Bytes();
  seeds["flip-layer"] = ByteBuilder().U8(0).U8(kTransform).U8(kFlipping).U8(1).U8(1).U8(2).Bytes();
  ByteBuilder distort;
  distort.U8(0).U8(kTransform).U8(kDistortion);
  // Taken in pairs, these are the corners (0, 0), (1, 20), (18, 22) and (15, -3), an uneven
  // quadrilateral that is no mere scaling or rotation.
  for (const double coordinate : {0.0, 0.0, 1.0, 20.0, 18.0, 22.0, 15.0, -3.0})
    Real(distort, coordinate);
  distort.U32(1).U8(2).U8(0).U8(1);
  seeds["distort-layer"] = distort.Bytes();
  ByteBuilder skewed;
  skewed.U8(0).U8(kTransform).U8(kFreeTransform);
  for (const double value : {1.5, 0.75, 10.0, 20.0, -5.0}) Real(skewed, value);
  skewed.U8(1).U8(0).U8(0);
  seeds["free-transform-layer"] = skewed.Bytes();
}

}  // namespace

Seeds FilterParameterSeeds() {
  Seeds seeds;
  AddFilterSeeds(seeds);
  return seeds;
}

Seeds TransformParameterSeeds() {
  Seeds seeds;
  AddTransformSeeds(seeds);
  return seeds;
}

}  // namespace gvf::fuzz
