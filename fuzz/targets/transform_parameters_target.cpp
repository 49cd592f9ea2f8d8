/*
 * Turns the input into a few edits of one small document and runs them in turn, so that each works
 * on what the earlier ones left. One reader supplies both the choice of operation and its
 * parameters, and size checks pass over requests that are legal but slow. A refusal is caught and
 * the run goes on, but an edit that leaves the document empty or too large aborts. Besides the
 * editor's own operations, one choice runs the pixel engine directly on a layer's tiles and on a
 * channel.
 */
#include <array>
#include <cstdlib>
#include <memory>

#include "color/values/shared_color.h"
#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "editing/image_editor.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "fuzz/targets/fuzzed_input.h"
#include "fuzz/targets/targets.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/transform/engine/distort_driver.h"
#include "pixels/transform/pixel_transform.h"

namespace gvf::fuzz {
namespace {

constexpr int32_t kMaxOperations = 4;
constexpr int32_t kWidth = 24;
constexpr int32_t kHeight = 16;
// Sides beyond this are legal but slow to fill, which is no fault.
constexpr int64_t kLargestSide = 2048;
// This is 1048576 pixels, so 2048 by 512 just fits and 2048 by 2048 does not.
constexpr int64_t kLargestArea = int64_t{1} << 20;
// The interpolation kinds: nearest, bilinear, bicubic, and those beyond, which count as bicubic.
constexpr int32_t kInterpolations[] = {0, 1, 2, 3, 4, 5, -1};

// A background, a smaller layer over it that overhangs the canvas, and an extra channel.
void BuildDocument(CImage& document) {
  const GRect bounds = document.GetBounds();
  const Teluvar::ColorSpace* space = document.GetColorSpace();
  document.AddLayer(std::make_unique<Teluvar::PixelLayer>(
      &document, PatternedTiles(bounds, space, false), LayerName(), document.NewLayerID()));
  document.SetHasBackground(true);
  // On the canvas of 24 by 16 this spans -3 to 12 across and 4 to 21 down, so it sticks out by 3
  // on the left and by 5 below.
  const GRect overhanging(-3, 4, kWidth / 2, kHeight + 5);
  document.AddLayer(std::make_unique<Teluvar::PixelLayer>(
      &document, PatternedTiles(overhanging, space, true), LayerName(), document.NewLayerID()));
  ChannelInfo info;
  info.id = document.NewChannelID();
  document.AddChannel(PatternedTiles(bounds, space, false).ChannelAt(0), info);
}

bool Fits(int64_t width, int64_t height) {
  // Empty and negative sizes are for the operations to refuse.
  if (width <= 0 || height <= 0) return true;
  // The sides are tested first, so the product is taken only of numbers up to 2048 and cannot
  // overflow.
  return width <= kLargestSide && height <= kLargestSide && width * height <= kLargestArea;
}

// Whether the transform of `rect` is worth running: it maps to a size that is quick to fill, or
// beyond what any plane may have, which must be refused at once. Sides between take long to fill.
bool WorthTransforming(const Teluvar::PixelTransform& transform, const GRect& rect) {
  const GRect mapped = transform.MapBounds(rect);
  // Widened before subtracting, since the edges of a mapped rect can lie further apart than 32
  // bits can hold.
  const int64_t width = int64_t{mapped.right} - mapped.left;
  const int64_t height = int64_t{mapped.bottom} - mapped.top;
  return Fits(width, height) || width > kLongestIntermediate || height > kLongestIntermediate;
}

GRect ReadRect(FuzzedInput& in) {
  // Declared one after another, these are read in a fixed order, which arguments of a single call
  // would not be. Nothing sorts the edges, so the rect may be empty or inverted.
  const int32_t left = in.Integer(), top = in.Integer(), right = in.Integer(),
                bottom = in.Integer();
  return GRect(left, top, right, bottom);
}

// The engine's transforms, on the tiles of the top layer and on the extra channel.
std::unique_ptr<Teluvar::PixelTransform> ReadTransform(FuzzedInput& in, const GRect& rect) {
  switch (in.Choice(5)) {
    case 0: {
      const double degrees = in.Real();
      return std::make_unique<Teluvar::PixelRotation>(rect, degrees);
    }
    case 1:
      return std::make_unique<Teluvar::ScalingTransform>(rect, ReadRect(in));
    case 2: {
      const bool horizontally = in.Flag();
      return std::make_unique<Teluvar::PixelFlip>(rect, horizontally, in.Flag());
    }
    case 3: {
      std::array<DoublePoint, 4> corners;
      for (DoublePoint& corner : corners) {
        corner.v = in.Real();
        corner.h = in.Real();
      }
      return std::make_unique<Teluvar::DistortTransform>(rect, corners, in.Integer());
    }
    default: {
      const double horizontalScale = in.Real(), verticalScale = in.Real(), angle = in.Real(),
                   horizontalSkew = in.Real(), verticalSkew = in.Real();
      return std::make_unique<Teluvar::DistortTransform>(rect, horizontalScale, verticalScale,
                                                         angle, horizontalSkew, verticalSkew);
    }
  }
}

void TransformPixels(FuzzedInput& in, CImage& document, LProgressScope& progress) {
  // Needs at least one layer, which the loop in ApplyTransformParameters checks before each
  // operation. The cast holds because BuildDocument adds pixel layers only.
  auto& layer = static_cast<Teluvar::PixelLayer&>(document.GetLayer(document.GetLayerCount() - 1));
  Teluvar::ImageTileArray tiles = layer.GetTiles();
  // Made outside the attempts below, so a refusal while building the transform skips both of them
  // and is caught by the caller.
  const std::unique_ptr<Teluvar::PixelTransform> transform = ReadTransform(in, tiles.GetBounds());
  // The parameters are read ahead of both attempts, so the channel gets the same ones whether or
  // not the tiles were refused.
  const int32_t interpolation = in.Pick(kInterpolations);
  const uint8_t fill = in.Byte();
  const bool replicateEdges = in.Flag();
  // One that cannot be planned maps to nothing, and is refused.
  Attempt<Quellmark::BaseException>([&] {
    if (WorthTransforming(*transform, tiles.GetBounds()))
      transform->TransformTileArray(tiles, interpolation, fill, progress);
  });
  // A distortion takes what lies beyond its rect farther still.
  TiledChannel channel = document.GetChannel(0);
  // The transform was built for the layer's rect, but the channel has bounds of its own, so its
  // mapped size is judged anew.
  Attempt<Quellmark::BaseException>([&] {
    if (WorthTransforming(*transform, channel.GetBounds()))
      transform->TransformChannel(channel, interpolation, replicateEdges, fill, progress);
  });
}

// The input picks an operation by its place in this list, so kCount must stay last, and reordering
// changes what existing inputs do.
enum class Operation : uint8_t {
  kResize,
  kRotate,
  kQuarterTurn,
  kFlip,
  kCrop,
  kCanvasSize,
  kTrim,
  kTransform,
  kCount
};

void Operate(FuzzedInput& in, CImage& document, LProgressScope& progress) {
  Teluvar::ImageEditor& editor = Teluvar::GetImageEditor(document);
  const GRect bounds = document.GetBounds();
  switch (static_cast<Operation>(in.Choice(static_cast<size_t>(Operation::kCount)))) {
    case Operation::kResize: {
      // Zero and negative sizes pass Fits and reach the editor, which has to refuse them.
      const int32_t width = in.Integer(), height = in.Integer();
      if (Fits(width, height))
        editor.ResizeImage(width, height, in.Pick(kInterpolations), progress);
      break;
    }
    case Operation::kRotate: {
      // The guard tests a square whose side is twice the width plus the height, 80 for a canvas of
      // 24 by 16. The area limit is met first, at a side of 1024, so a document whose sides add up
      // to more than 512 is not turned.
      double angle = in.Real();
      // The turned canvas holds the whole document.
      if (Fits(2 * (bounds.Width() + bounds.Height()), 2 * (bounds.Width() + bounds.Height())))
        editor.RotateCanvas(angle, in.Pick(kInterpolations), progress);
      break;
    }
    case Operation::kQuarterTurn: {
      // Gives the multiples of 90 from -360 to 270: a byte of 13 leaves 5, and 450 - 360 is 90. No
      // size check is needed, as a quarter turn at most swaps the sides.
      double angle = 90.0 * (in.Byte() % 8) - 360;
      editor.RotateCanvas(angle, in.Pick(kInterpolations), progress);
      break;
    }
    case Operation::kFlip:
      if (in.Flag()) {
        editor.FlipCanvasHorizontal(progress);
      } else {
        editor.FlipCanvasVertical(progress);
      }
      break;
    case Operation::kCrop: {
      const GRect rect = ReadRect(in);
      GPoint offset;
      if (Fits(int64_t{rect.right} - rect.left, int64_t{rect.bottom} - rect.top))
        editor.Crop(rect, in.Flag() ? Teluvar::kCropDelete : Teluvar::kCropMove, offset, progress);
      break;
    }
    case Operation::kCanvasSize: {
      const int32_t width = in.Integer(), height = in.Integer();
      const GPoint offset(in.Integer(), in.Integer());
      if (Fits(width, height))
        editor.ResizeCanvas(width, height, offset, SharedColor(in.Byte(), in.Byte(), in.Byte()),
                            progress);
      break;
    }
    case Operation::kTrim: {
      // Each of the low four bits sets one of the side flags in turn, so 5 gives true, false,
      // true, false.
      const uint8_t sides = in.Byte();
      GPoint offset;
      editor.Trim(in.Byte() % 7, in.Flag() ? Teluvar::kCropDelete : Teluvar::kCropMove,
                  (sides & 1) != 0, (sides & 2) != 0, (sides & 4) != 0, (sides & 8) != 0, offset,
                  progress);
      break;
    }
    case Operation::kTransform:
    case Operation::kCount:
      TransformPixels(in, document, progress);
      break;
  }
}

}  // namespace

void ApplyTransformParameters(Input input) {
  FuzzedInput in(input);
  CImage document(kWidth, kHeight);
  BuildDocument(document);
  LProgressScope progress;
  const int32_t operations = 1 + in.Byte() % kMaxOperations;
  // The count of layers is asked again before each round, because an earlier operation may have
  // changed it.
  for (int32_t i = 0; i < operations && document.GetLayerCount() > 0; ++i) {
    // After a refusal the next operation runs on the same document, and the check of its bounds is
    // left out for this round.
    if (!Attempt<Quellmark::BaseException>([&] { Operate(in, document, progress); })) continue;
    // Fits lets empty sizes through, so emptiness is tested apart. An operation passed over for
    // its size also gets here, with the bounds it found.
    const GRect bounds = document.GetBounds();
    if (bounds.IsEmpty() || !Fits(bounds.Width(), bounds.Height())) std::abort();
  }
}

}  // namespace gvf::fuzz
