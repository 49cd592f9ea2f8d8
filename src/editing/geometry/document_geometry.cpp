// Resizing, crops, canvas changes, rotations and flips of the whole document, and transforms of
// its selected layers.

#include <algorithm>
#include <cmath>
#include <vector>

#include "color/values/shared_color.h"
#include "document/animation/animation_change.h"
#include "document/image/image_limits.h"
#include "document/layers/pixel_layer.h"
#include "editing/image_editor.h"
#include "editing/layers/layer_editor.h"
#include "foundation/errors/support_codes.h"
#include "foundation/geometry/affine_matrix.h"
#include "foundation/geometry/quadrilateral.h"
#include "foundation/math/rounding.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/channel/channel_scanners.h"
#include "pixels/transform/pixel_transform.h"

namespace gvf::Teluvar {
namespace {

// Moves the layer and both its masks, whatever is targeted or linked.
void MoveLayerWithMasks(CLayer& layer, GPoint offset) {
  const bool maskLinked = layer.IsLayerMaskLinked();
  const bool vectorLinked = layer.IsVectorMaskLinked();
  layer.SetLayerMaskLinked(true);
  layer.SetVectorMaskLinked(true);
  LayerEditor& editor = GetLayerEditor(layer);
  editor.BeginMove();
  editor.MoveBy(offset);
  editor.EndMove();
  layer.SetLayerMaskLinked(maskLinked);
  layer.SetVectorMaskLinked(vectorLinked);
}

// Layers bottom up, then channels in order, each in its share of the progress. Of the caller's
// `extraSteps` shares, `stepsBefore` come first.
class StepProgress {
 public:
  StepProgress(LProgressScope& progress, const CImage& image, int32_t extraSteps = 0,
               int32_t stepsBefore = 0)
      : progress_(progress),
        steps_(image.GetLayerCount() + image.GetChannelCount() + extraSteps),
        done_(stepsBefore) {}

  template <class Work>
  void Step(Work work) {
    LProgressScope item(&progress_, static_cast<double>(++done_) / steps_);
    work(item);
    item.SetProgress(1.0);
  }

 private:
  LProgressScope& progress_;
  int32_t steps_;
  int32_t done_;
};

// Brings the angle into [0, 360) when it is not negative, else into [-360, 0).
double ReduceAngle(double angle) {
  if (!std::isfinite(angle)) ThrowSupportError(kSupportInvalidSettings);
  const double reduced = std::fmod(angle, 360.0);
  if (angle < 0 && reduced == 0) return -360.0;
  return reduced == 0 ? 0.0 : reduced;
}

// Refuses, before anything changes, a canvas without pixels or wider or taller than a document
// may be. The sides are wide enough for those of any rect.
void RequireCanvasSize(int64_t width, int64_t height) {
  if (width < 1 || height < 1) ThrowSupportError(kSupportInvalidSettings);
  if (width > kMaxImageSide || height > kMaxImageSide) ThrowImageTooLarge();
}

// Refuses, before anything changes, a move that would take an edge of a layer, a mask or a channel
// farther out than positions reach.
void RequireMoveWithinReach(const CImage& image, int64_t x, int64_t y) {
  constexpr int64_t kFarthest = kFarthestPosition;
  const auto fits = [&](const GRect& r) {
    return r.IsEmpty() || (std::min<int64_t>(r.left + x, r.top + y) >= -kFarthest &&
                           std::max<int64_t>(r.right + x, r.bottom + y) <= kFarthest);
  };
  bool within = std::abs(x) <= kFarthest && std::abs(y) <= kFarthest;
  for (int32_t position = 0; within && position < image.GetLayerCount(); ++position) {
    const CLayer& layer = image.GetLayer(position);
    within = fits(layer.GetBounds()) && fits(layer.GetLayerMaskBounds());
  }
  for (int32_t index = 0; within && index < image.GetChannelCount(); ++index) {
    within = fits(image.GetChannel(index).GetBounds());
  }
  if (!within) ThrowSupportError(kSupportInvalidSettings);
}

// Refuses, before anything changes, a transform that would make the pixels or the mask of one of
// the layers larger than a transform may write.
void RequireLayersWithinLimits(const PixelTransform& transform, const LayerList& layers) {
  for (const CLayer* layer : layers) {
    transform.RequireWithinLimits(layer->GetContentBounds());
    transform.RequireWithinLimits(layer->GetLayerMaskBounds());
  }
}

// Whether the angle is a whole number of degrees that is a multiple of 90.
bool IsQuarterTurn(double angle) {
  const double whole = std::trunc(angle);
  return angle == whole && std::fmod(whole, 90.0) == 0;
}

TiledChannel MovedChannel(const TiledChannel& channel, GPoint offset) {
  TiledChannel moved = channel;
  moved.MoveTo(moved.GetOrigin() + offset);
  return moved;
}

// A document that takes the layers of an edited copy has heard nothing of their changes: each
// layer reports its change now, for the extensions that follow its pixels.
void ReportLayersReplaced(CImage& image) {
  for (int32_t position = 0; position < image.GetLayerCount(); ++position) {
    CLayer& layer = image.GetLayer(position);
    layer.Invalidate(layer.GetBoundsWithEffects(), true, true, ChangeKind::kWholeLayer);
  }
}

// The pixel layers without a transparent pixel that cover the canvas: each is the picture itself,
// as a background is, with nothing beyond its edges.
std::vector<PixelLayer*> OpaquePictures(CImage& image) {
  std::vector<PixelLayer*> pictures;
  for (int32_t position = 0; position < image.GetLayerCount(); ++position) {
    auto* layer = dynamic_cast<PixelLayer*>(&image.GetLayer(position));
    if (layer == nullptr) continue;
    const ImageTileArray tiles = layer->GetTiles();
    if (tiles.HasTransparency() && tiles.GetBounds().Encloses(image.GetBounds()) &&
        tiles.IsFullyOpaque()) {
      pictures.push_back(layer);
    }
  }
  return pictures;
}

// Each layer keeps its colour channels, with a transparency opaque over their bounds or with none.
void SetOpaqueTransparency(const std::vector<PixelLayer*>& layers, bool opaqueTransparency) {
  for (PixelLayer* layer : layers) {
    const ImageTileArray tiles = layer->GetTiles();
    layer->SetTiles(opaqueTransparency ? tiles.WithOpaqueTransparency()
                                       : tiles.WithoutTransparency());
  }
}

bool HasBackgroundAtBottom(const CImage& image) {
  return image.GetLayerCount() > 0 && image.IsBackgroundLayer(image.GetLayer(0));
}

// The bounds of the composite's pixels that differ from the reference pixel at `corner`.
GRect BoundsUnlike(const ImageTileArray& composite, GPoint corner) {
  GRect bounds;
  for (int channel = 0; channel < composite.GetColorChannelCount(); ++channel) {
    const TiledChannel& pixels = composite.ChannelAt(channel);
    bounds.UnionWith(FindChannelBoundsNotEqual(pixels, pixels.GetPixel(corner)));
  }
  if (composite.HasTransparency()) {
    const TiledChannel& alpha = composite.ChannelAt(kTransparencyIndex);
    bounds.UnionWith(FindChannelBoundsNotEqual(alpha, alpha.GetPixel(corner)));
  }
  return bounds;
}

}  // namespace

void ImageEditor::ResizeCanvas(int32_t width, int32_t height, GPoint offset,
                               const SharedColor& color, LProgressScope& progress) {
  CImage& image = GetImage();
  RequireCanvasSize(width, height);
  RequireMoveWithinReach(image, offset.x, offset.y);
  if (width == image.GetBounds().Width() && height == image.GetBounds().Height() &&
      offset == GPoint()) {
    return;
  }
  const StAnimationChange animation(StAnimationChange::Mode::kEdit);
  const AffineMatrix matrix = AffineMatrix::Translation(DoublePoint(offset.y, offset.x));
  {
    const StStopBroadcasting quiet(image);
    const StActivateSelectedLayer activate(*this);
    DeactivateSelectedLayer();
    const GRect before = image.GetBounds();
    const bool background = HasBackgroundAtBottom(image);
    // The white that a background shows around its pixels stays on the old canvas.
    if (background) image.GetLayer(0).ExpandToDocument();
    image.SetSize(width, height, matrix, false);
    StepProgress steps(progress, image);
    for (int32_t position = 0; position < image.GetLayerCount(); ++position) {
      steps.Step([&](LProgressScope&) { MoveLayerWithMasks(image.GetLayer(position), offset); });
    }
    for (int32_t index = 0; index < image.GetChannelCount(); ++index) {
      steps.Step([&](LProgressScope&) {
        image.SetChannel(index, MovedChannel(image.GetChannel(index), offset));
      });
    }
    if (background) {
      auto* bottom = dynamic_cast<PixelLayer*>(&image.GetLayer(0));
      RequireNonNull(bottom);
      const ImageTileArray old = bottom->GetTiles();
      const GRect canvas = image.GetBounds();
      ImageTileArray filled(canvas, old.GetColorSpace(), color, 255, old.HasTransparency());
      const GRect kept = (before + offset) & canvas;
      filled.CopyRect(old, kept, kept);
      bottom->SetTiles(filled);
      image.SetHasBackground(true);
    }
    Deselect();
  }
  image.NotifyResized(width, height, matrix);
  progress.SetProgress(1.0);
}

void ImageEditor::ResetSelectionQuietly() {
  ReplaceSelection(TiledChannel(GetImage().GetBounds(), 0), false);
  previousSelection_ = TiledChannel();
  solidBounds_ = halfBounds_ = coverageBounds_ = GRect();
}

void ImageEditor::TransformDocument(const PixelTransform& transform, int32_t interpolation,
                                    LProgressScope& progress, int32_t extraSteps,
                                    int32_t stepsBefore, bool replicateEdges) {
  CImage& image = GetImage();
  StepProgress steps(progress, image, extraSteps, stepsBefore);
  for (int32_t position = 0; position < image.GetLayerCount(); ++position) {
    steps.Step([&](LProgressScope& item) {
      GetLayerEditor(image.GetLayer(position)).Transform(transform, interpolation, true, item);
    });
  }
  for (int32_t index = 0; index < image.GetChannelCount(); ++index) {
    steps.Step([&](LProgressScope& item) {
      TiledChannel channel = image.GetChannel(index);
      transform.TransformChannel(channel, interpolation, replicateEdges, 0, item);
      image.SetChannel(index, channel);
    });
  }
}

void ImageEditor::ResizeImage(int32_t width, int32_t height, int32_t interpolation,
                              LProgressScope& progress) {
  CImage& image = GetImage();
  RequireCanvasSize(width, height);
  progress.SetProgress(0.001);
  const GRect canvas(0, 0, width, height);
  const ScalingTransform scaling(image.GetBounds(), canvas);
  for (int32_t position = 0; position < image.GetLayerCount(); ++position) {
    const CLayer& layer = image.GetLayer(position);
    const GRect bounds =
        scaling.MapBounds(layer.GetContentBounds() | layer.GetLayerMaskBounds()) | canvas;
    if (bounds.Width() > kLargestQuadExtent || bounds.Height() > kLargestQuadExtent) {
      ThrowImageTooLarge();
    }
  }
  const AffineMatrix matrix = scaling.GetAffineMatrix().value_or(AffineMatrix::Identity());
  const StAnimationChange animation(StAnimationChange::Mode::kEdit);
  {
    const StStopBroadcasting quiet(image);
    const StActivateSelectedLayer activate(*this);
    DeactivateSelectedLayer();
    // A picture opaque over the canvas, as a flat file's or a JPEG file's background is, is scaled
    // as a layer without transparency is, its colours read beyond the canvas as its edges; so are
    // the channels, which cover the canvas too. Read against clear pixels and a fill, the edges
    // would come out a see-through or tinted rim.
    const std::vector<PixelLayer*> pictures = OpaquePictures(image);
    SetOpaqueTransparency(pictures, false);
    image.SetSize(width, height, matrix, false);
    try {
      TransformDocument(scaling, interpolation, progress, 0, 0, /*replicateEdges=*/true);
    } catch (...) {
      SetOpaqueTransparency(pictures, true);
      throw;
    }
    SetOpaqueTransparency(pictures, true);
    ResetSelectionQuietly();
  }
  image.NotifyResized(width, height, matrix);
  progress.SetProgress(1.0);
}

void ImageEditor::RotateCanvas(double& angle, int32_t interpolation, LProgressScope& progress) {
  CImage& image = GetImage();
  const double requested = angle;
  angle = ReduceAngle(angle);
  const GRect document = image.GetBounds();
  Quadrilateral quad(document);
  quad.Transform(AffineMatrix::RotationDegrees(angle));
  const DoubleRect turned = quad.Bounds();
  const AffineMatrix shift = AffineMatrix::Translation(DoublePoint(-turned.top, -turned.left));
  quad.Transform(shift);
  const DoubleRect placed = quad.Bounds();
  const int32_t width = CeilToInt32(placed.right) - FloorToInt32(placed.left);
  const int32_t height = CeilToInt32(placed.bottom) - FloorToInt32(placed.top);
  const DistortTransform distortion(document, quad.corners, 2);
  RequireCanvasSize(width, height);
  LayerList layers;
  for (int32_t position = 0; position < image.GetLayerCount(); ++position) {
    layers.push_back(&image.GetLayer(position));
  }
  RequireLayersWithinLimits(distortion, layers);
  const AffineMatrix matrix = AffineMatrix::RotationDegrees(requested).Concat(shift);
  const StAnimationChange animation(StAnimationChange::Mode::kEdit);
  {
    const StStopBroadcasting quiet(image);
    const StActivateSelectedLayer activate(*this);
    DeactivateSelectedLayer();
    image.SetSize(width, height, matrix, false);
    // One share for the new size, one for the notification.
    progress.SetProgress(1.0 / (image.GetLayerCount() + image.GetChannelCount() + 2));
    TransformDocument(distortion, interpolation, progress, 2, 1);
    Deselect();
  }
  image.NotifyResized(width, height, matrix);
  if (!IsQuarterTurn(angle)) image.SetHasBackground(false);
  progress.SetProgress(1.0);
}

void ImageEditor::FlipCanvas(bool horizontally, LProgressScope& progress) {
  CImage& image = GetImage();
  const GRect document = image.GetBounds();
  const PixelFlip flip(document, horizontally, !horizontally);
  const AffineMatrix matrix = flip.GetAffineMatrix().value_or(AffineMatrix::Identity());
  const StAnimationChange animation(StAnimationChange::Mode::kEdit);
  {
    const StStopBroadcasting quiet(image);
    {
      const StActivateSelectedLayer activate(*this);
      DeactivateSelectedLayer();
      TransformDocument(flip, 2, progress, 0, 0);
      Deselect();
    }
  }
  image.NotifyResized(document.Width(), document.Height(), matrix);
  progress.SetProgress(1.0);
}

void ImageEditor::FlipCanvasHorizontal(LProgressScope& progress) { FlipCanvas(true, progress); }

void ImageEditor::FlipCanvasVertical(LProgressScope& progress) { FlipCanvas(false, progress); }

void ImageEditor::TransformLayers(const LayerState& state, const PixelTransform& transform,
                                  int32_t interpolation, LProgressScope& progress) {
  CImage& image = GetImage();
  const StAnimationChange animation(StAnimationChange::Mode::kEdit);
  {
    const StStopBroadcasting quiet(image);
    const StActivateSelectedLayer activate(*this);
    DeactivateSelectedLayer();
    LayerList layers;
    CollectSelectedAndLinked(state, layers, /*groupsWhole=*/false);
    RequireLayersWithinLimits(transform, layers);
    std::vector<GPoint> offsets;
    std::vector<GPoint> maskOffsets;
    std::vector<GPoint> vectorOffsets;
    for (CLayer* layer : layers) {
      const GPoint offset = layer->GetOffset();
      const GPoint maskOffset = layer->GetLayerMaskOffset();
      const GPoint vectorOffset = layer->GetVectorMaskOffset();
      GetLayerEditor(*layer).Transform(transform, interpolation, false, progress);
      offsets.push_back(offset - layer->GetOffset());
      maskOffsets.push_back(maskOffset - layer->GetLayerMaskOffset());
      vectorOffsets.push_back(vectorOffset - layer->GetVectorMaskOffset());
    }
    image.NotifyTransformed(offsets, maskOffsets, vectorOffsets, layers);
  }
  image.InvalidateRect(image.GetBounds(), true, true, ChangeKind::kTransform);
}

void ImageEditor::TransformSelection(const PixelTransform& transform, int32_t interpolation,
                                     LProgressScope& progress) {
  if (HasFloatingContent()) return TransformFloating(transform, interpolation, progress);
  if (GetSelectedLayerCount() > 0) {
    TransformLayers(layerState_, transform, interpolation, progress);
  }
}

void ImageEditor::Crop(const GRect& rect, int32_t mode, GPoint& offset, LProgressScope& progress) {
  CImage& image = GetImage();
  RequireCanvasSize(int64_t{rect.right} - rect.left, int64_t{rect.bottom} - rect.top);
  RequireMoveWithinReach(image, int64_t{image.GetBounds().left} - rect.left,
                         int64_t{image.GetBounds().top} - rect.top);
  const StAnimationChange animation(StAnimationChange::Mode::kEdit);
  const StActivateSelectedLayer activate(*this);
  DeactivateSelectedLayer();
  Deselect();
  const GRect document = image.GetBounds();
  offset = GPoint(document.left - rect.left, document.top - rect.top);
  if (rect == document && mode != kCropDelete) {
    image.InvalidateRect(document, false, false, ChangeKind::kAll);
    progress.SetProgress(1.0);
    return;
  }
  // On a copy, so that a failure leaves the document as it was.
  CImage copy(image);
  const GRect canvas(0, 0, rect.Width(), rect.Height());
  const bool background = copy.GetLayerCount() > 0 && copy.GetLayer(0).IsBackground();
  // Moved, a background becomes an ordinary layer. It is made one here, while the document is as
  // it was, and first takes in the white that it shows around its pixels, opaque: over the old
  // canvas, and over all of the new one when it is to be the background again, as it is written.
  auto* bottom = background ? dynamic_cast<PixelLayer*>(&copy.GetLayer(0)) : nullptr;
  if (bottom && offset != GPoint()) {
    const ImageTileArray old = bottom->GetTiles();
    const GRect white = mode == kCropDelete ? rect : rect & document;
    ImageTileArray filled(CheckedImageBounds(old.GetBounds().GetUnionWith(white)),
                          old.GetColorSpace(), 255, 255, old.HasTransparency());
    filled.CopyRect(old, old.GetBounds(), old.GetBounds());
    bottom->SetTiles(filled);
    copy.SetHasBackground(false);
  }
  const AffineMatrix matrix = AffineMatrix::Translation(DoublePoint(offset.y, offset.x));
  copy.SetSize(canvas.Width(), canvas.Height(), matrix, false);
  // The empty selection covers the new canvas.
  GetImageEditor(copy).Deselect();
  StepProgress steps(progress, copy);
  for (int32_t position = 0; position < copy.GetLayerCount(); ++position) {
    steps.Step([&](LProgressScope&) {
      CLayer& layer = copy.GetLayer(position);
      MoveLayerWithMasks(layer, offset);
      if (mode == kCropDelete) {
        LProgressScope cropping;
        GetLayerEditor(layer).CropTo(canvas, cropping);
      }
    });
  }
  if (mode == kCropDelete && background) copy.SetHasBackground(true);
  for (int32_t index = 0; index < copy.GetChannelCount(); ++index) {
    steps.Step([&](LProgressScope&) {
      const TiledChannel moved = MovedChannel(copy.GetChannel(index), offset);
      const GRect kept = moved.GetBounds() & canvas;
      if (mode == kCropDelete && !kept.IsEmpty()) {
        TiledChannel cropped(kept, 0);
        cropped.CopyRect(moved, kept, kept);
        copy.SetChannel(index, cropped);
      } else {
        copy.SetChannel(index, moved);
      }
    });
  }
  copy.NotifyResized(canvas.Width(), canvas.Height(), matrix);
  image = std::move(copy);
  ReportLayersReplaced(image);
  progress.SetProgress(1.0);
}

void ImageEditor::CropToSelection(int32_t mode, GPoint& offset, LProgressScope& progress) {
  offset = GPoint();
  UpdateSelectionBounds();
  const GRect rect = coverageBounds_ & GetImage().GetBounds();
  if (rect.IsEmpty()) return;
  const TiledChannel kept = selection_;
  const GRect solid = solidBounds_;
  const GRect half = halfBounds_;
  const GRect coverage = coverageBounds_;
  const bool stale = isSelectionStale_;
  Crop(rect, mode, offset, progress);
  const auto moved = [&](const GRect& rect) { return rect.IsEmpty() ? rect : rect + offset; };
  selection_ = MovedChannel(kept, offset);
  solidBounds_ = moved(solid);
  halfBounds_ = moved(half);
  coverageBounds_ = moved(coverage);
  isSelectionStale_ = stale;
  GRect document = GetImage().GetBounds();
  GetImage().BroadcastMessage(kSelectionEdited, &document);
}

void ImageEditor::Trim(int32_t basis, int32_t mode, bool left, bool top, bool bottom, bool right,
                       GPoint& offset, LProgressScope& progress) {
  offset = GPoint();
  CImage& image = GetImage();
  const GRect document = image.GetBounds();
  if (document.IsEmpty()) return;
  ImageTileArray composite(image.GetColorSpace());
  {
    LProgressScope compositing(&progress, 0.2);
    image.GetComposite(composite, compositing);
  }
  GRect found;
  switch (basis) {
    case kTrimTransparency:
      found = composite.GetContentBounds();
      break;
    case kTrimTopLeftColor:
      found = BoundsUnlike(composite, {document.left, document.top});
      break;
    case kTrimTopRightColor:
      found = BoundsUnlike(composite, {document.right - 1, document.top});
      break;
    case kTrimBottomLeftColor:
      found = BoundsUnlike(composite, {document.left, document.bottom - 1});
      break;
    default:
      found = BoundsUnlike(composite, {document.right - 1, document.bottom - 1});
      break;
  }
  if (found.IsEmpty()) return;
  if (!left) found.left = document.left;
  if (!top) found.top = document.top;
  if (!bottom) found.bottom = document.bottom;
  if (!right) found.right = document.right;
  if (found.IsEmpty() || (found == document && mode != kCropDelete)) return;
  LProgressScope cropping(&progress, 1.0);
  Crop(found, mode, offset, cropping);
}

}  // namespace gvf::Teluvar
