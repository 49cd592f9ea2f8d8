#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "color/values/shared_color.h"
#include "document/extensions/layer_extension.h"
#include "editing/image_editor.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/transform/engine/weight_tables.h"
#include "pixels/transform/pixel_transform.h"
#include "tests/support/documents.h"
#include "tests/support/failures.h"
#include "tests/support/flat_image.h"
#include "tests/support/owned_tile.h"
#include "tests/support/random.h"

namespace gvf::Teluvar {
namespace {

class DocumentGeometryTest : public DocumentTest {
 protected:
  CImage image{300, 300};
  ImageEditor& editor = GetImageEditor(image);
  LProgressScope progress;
  GPoint offset;
};

TEST_F(DocumentGeometryTest, CropMovesTheContentAndDeletesWhatLiesOutside) {
  PixelLayer& layer = AddPixelLayer(image, {0, 0, 50, 60}, 7);
  image.AddLayerMask(layer.GetID(), 255, {5, 5, 40, 40});
  layer.SetLayerMaskLinked(false);
  editor.Crop({10, 20, 110, 220}, kCropMove, offset, progress);
  EXPECT_EQ(image.GetBounds(), GRect(0, 0, 100, 200));
  EXPECT_EQ(offset, GPoint(-10, -20));
  EXPECT_EQ(image.GetLayer(0).GetBounds(), GRect(-10, -20, 40, 40));
  EXPECT_EQ(image.GetLayer(0).GetLayerMaskBounds().TopLeft(), GPoint(-10, -20));
  EXPECT_FALSE(image.GetLayer(0).IsLayerMaskLinked());  // the links are put back
  EXPECT_EQ(editor.GetSelection().GetBounds(), image.GetBounds());

  editor.Crop({5, 5, 30, 25}, kCropDelete, offset, progress);
  EXPECT_EQ(image.GetBounds(), GRect(0, 0, 25, 20));
  EXPECT_EQ(image.GetLayer(0).GetBounds(), GRect(0, 0, 25, 20));

  // A layer within the canvas keeps its rectangle, over which its effects are laid out.
  AddPixelLayer(image, {3, 4, 9, 8}, 5);
  editor.Crop(image.GetBounds(), kCropDelete, offset, progress);
  EXPECT_EQ(image.GetLayer(1).GetBounds(), GRect(3, 4, 9, 8));
  editor.Crop({4, 0, 25, 20}, kCropDelete, offset, progress);
  EXPECT_EQ(image.GetLayer(1).GetBounds(), GRect(0, 4, 5, 8));
}

// A background without transparency is white all around its pixels. Made an ordinary layer, it
// keeps showing that white; cropped, it keeps it within the old canvas, and over all of the new one
// when it stays the background. A crop that only moves the layers, and one back, give the picture
// back.
TEST_F(DocumentGeometryTest, ABackgroundSmallerThanTheCanvasKeepsItsWhiteWhenMoved) {
  constexpr GRect kCanvas(0, 0, 16, 16);
  // Each the same.
  const auto document = [&] {
    Random random;
    auto made = std::make_unique<CImage>(kCanvas.Width(), kCanvas.Height());
    made->SetCompositeCacheFlag(false);
    PixelLayer& bottom = AddPixelLayer(*made, {});
    constexpr GRect kPixels(1, 3, 15, 7);
    bottom.SetTiles({kPixels, made->GetColorSpace(), 0, 0, false});
    OwnedTile pixels(kPixels, made->GetColorSpace(), false, random);
    bottom.PutTile(pixels);
    made->SetHasBackground(true);
    // With a second layer, the background is drawn under it as the background.
    AddPixelLayer(*made, {0, 0, 1, 1}, 0, 0);
    return made;
  };
  const auto composite = [](const CImage& image, const GRect& rect) {
    auto tile = std::make_unique<OwnedTile>(rect, image.GetColorSpace(), true);
    image.GetCompositeTile(*tile);
    return tile;
  };
  const auto original = document();
  const auto before = composite(*original, kCanvas);

  const auto layer = document();
  layer->SetHasBackground(false);
  EXPECT_TRUE(static_cast<PixelLayer&>(layer->GetLayer(0)).GetTiles().HasTransparency());
  EXPECT_EQ(composite(*layer, kCanvas)->Bytes(), before->Bytes());

  for (const int32_t mode : {kCropDelete, kCropMove}) {
    for (const GRect& rect : {GRect(2, 2, 12, 12), GRect(-2, -3, 18, 20), GRect(3, 5, 20, 9)}) {
      SCOPED_TRACE(testing::Message() << mode << " " << rect.left << "," << rect.top);
      const auto cropped = document();
      ImageEditor& cropping = GetImageEditor(*cropped);
      cropping.Crop(rect, mode, offset, progress);
      EXPECT_EQ(cropped->HasBackground(), mode == kCropDelete);
      const auto after = composite(*cropped, cropped->GetBounds());
      for (int32_t y = 0; y < rect.Height(); ++y) {
        for (int32_t x = 0; x < rect.Width(); ++x) {
          const GPoint point(x, y);
          const GPoint from = point + rect.TopLeft();
          // Within the old canvas as it was; beyond it white, or nothing without a background.
          const bool white = mode == kCropDelete;
          const bool clear = SampleAt(*after, kTransparencyIndex, point) == 0;
          for (int plane = kTransparencyIndex; plane < (clear ? 0 : 3); ++plane) {
            const uint8_t shown = kCanvas.ContainsPoint(from) ? SampleAt(*before, plane, from)
                                  : white || plane >= 0       ? 255
                                                              : 0;
            ASSERT_EQ(SampleAt(*after, plane, point), shown) << x << "," << y << " " << plane;
          }
        }
      }
      if (mode == kCropMove) {
        cropping.Crop(kCanvas - rect.TopLeft(), mode, offset, progress);
        EXPECT_EQ(composite(*cropped, kCanvas)->Bytes(), before->Bytes());
      }
    }
  }

  // A new canvas keeps that white on the old one; its own area takes the colour given.
  const SharedColor red(ColorRecordSpace::kRGB, 65535, 0, 0, 0);
  for (const auto& [size, moved] :
       {std::pair(GPoint(20, 20), GPoint(2, 2)), std::pair(GPoint(8, 8), GPoint()),
        std::pair(GPoint(8, 8), GPoint(-8, -8))}) {
    SCOPED_TRACE(testing::Message() << size.x << " " << moved.x);
    const auto grown = document();
    GetImageEditor(*grown).ResizeCanvas(size.x, size.y, moved, red, progress);
    const auto after = composite(*grown, grown->GetBounds());
    for (int32_t y = 0; y < size.y; ++y) {
      for (int32_t x = 0; x < size.x; ++x) {
        const GPoint point(x, y);
        const GPoint from = point - moved;
        for (int plane = kTransparencyIndex; plane < 3; ++plane) {
          const uint8_t shown = kCanvas.ContainsPoint(from) ? SampleAt(*before, plane, from)
                                : plane <= 0                ? 255
                                                            : 0;
          ASSERT_EQ(SampleAt(*after, plane, point), shown) << x << "," << y << " " << plane;
        }
      }
    }
  }
}

TEST_F(DocumentGeometryTest, CropToSelectionKeepsTheSelection) {
  AddPixelLayer(image, {0, 0, 300, 300}, 7);
  editor.CropToSelection(kCropDelete, offset, progress);
  EXPECT_EQ(offset, GPoint());
  EXPECT_EQ(image.GetBounds(), GRect(0, 0, 300, 300));

  editor.FillSelectionRect({40, 50, 60, 90}, 255);
  editor.CropToSelection(kCropDelete, offset, progress);
  EXPECT_EQ(image.GetBounds(), GRect(0, 0, 20, 40));
  EXPECT_EQ(offset, GPoint(-40, -50));
  EXPECT_EQ(editor.GetSelectionBounds(kSolidLevel), GRect(0, 0, 20, 40));
  EXPECT_TRUE(editor.IsSelectionSolid(kSolidLevel));
}

TEST_F(DocumentGeometryTest, TrimFindsTheContentOnTheChosenSides) {
  AddBackground(image, 255);
  AddPixelLayer(image, {30, 40, 80, 70}, 0);
  editor.Trim(kTrimTopLeftColor, kCropDelete, true, true, true, false, offset, progress);
  EXPECT_EQ(image.GetBounds(), GRect(0, 0, 270, 30));
  EXPECT_EQ(offset, GPoint(-30, -40));

  // One colour everywhere: nothing to trim.
  CImage plain(20, 10);
  AddBackground(plain, 90);
  GetImageEditor(plain).Trim(kTrimBottomRightColor, kCropDelete, true, true, true, true, offset,
                             progress);
  EXPECT_EQ(plain.GetBounds(), GRect(0, 0, 20, 10));
}

TEST_F(DocumentGeometryTest, ResizingTheCanvasFillsTheBackgroundAndMovesTheOthers) {
  AddBackground(image, 10);
  PixelLayer& top = AddPixelLayer(image, {0, 0, 10, 10}, 3);
  const LayerID topID = top.GetID();
  editor.ResizeCanvas(310, 320, {5, 20}, SharedColor(ColorRecordSpace::kRGB, 65535, 0, 0, 0),
                      progress);
  EXPECT_EQ(image.GetBounds(), GRect(0, 0, 310, 320));
  EXPECT_TRUE(image.HasBackground());
  const ImageTileArray bottom = static_cast<PixelLayer&>(image.GetLayer(0)).GetTiles();
  EXPECT_EQ(bottom.GetBounds(), image.GetBounds());
  EXPECT_EQ(bottom.ChannelAt(0).GetPixel({1, 1}), 255);
  EXPECT_EQ(bottom.ChannelAt(1).GetPixel({1, 1}), 0);
  EXPECT_EQ(bottom.ChannelAt(0).GetPixel({100, 100}), 10);
  EXPECT_EQ(image.GetLayerByID(topID).GetBounds(), GRect(5, 20, 15, 30));

  struct Counter : SListener {
    int count = 0;
    void ListenToMessage(MessageID, void*) override { ++count; }
  } counter;
  image.AddListener(&counter);
  editor.ResizeCanvas(310, 320, {}, SharedColor(), progress);
  EXPECT_EQ(counter.count, 0);
  image.RemoveListener(&counter);
}

// A document of 30 by 20 with two noise layers inside it, a layer mask whose origin is not (0, 0),
// a channel, and a third noise layer that reaches past the left, right and bottom edges with a mask
// of its own hanging past the left and bottom edges.
class DocumentTurnTest : public DocumentGeometryTest {
 protected:
  DocumentTurnTest() {
    Random random(26);
    AddBackground(small, 40);
    AddNoiseLayer(small, {2, 3, 27, 19}, random);
    CLayer& masked = AddNoiseLayer(small, {1, 5, 12, 19}, random);
    masked.SetLayerMaskChannel(ChannelOf(FlatPlane::Noise({0, 0, 11, 9}, random)), {5, 6});
    masked.SetLayerMaskDefaultColor(255);
    ChannelInfo info;
    info.id = small.NewChannelID();
    small.AddChannel(ChannelOf(FlatPlane::Noise(small.GetBounds(), random)), info);
    CLayer& overhanging = AddNoiseLayer(small, {-4, 13, 34, 24}, random);
    overhanging.SetLayerMaskChannel(ChannelOf(FlatPlane::Noise({0, 0, 9, 7}, random)), {-2, 15});
  }

  // Every pixel of every layer, mask and channel, with their bounds.
  std::vector<FlatPlane> Snapshot() const {
    std::vector<FlatPlane> planes;
    for (int32_t position = 0; position < small.GetLayerCount(); ++position) {
      const auto& layer = static_cast<const PixelLayer&>(small.GetLayer(position));
      const ImageTileArray tiles = layer.GetTiles();
      for (int channel = 0; channel < tiles.GetColorChannelCount(); ++channel) {
        planes.push_back(Flatten(tiles.ChannelAt(channel)));
      }
      planes.push_back(Flatten(tiles.ChannelAt(kTransparencyIndex)));
      if (layer.HasLayerMask()) planes.push_back(Flatten(layer.GetLayerMaskTile()));
    }
    planes.push_back(Flatten(small.GetChannel(0)));
    return planes;
  }

  CImage small{30, 20};
  ImageEditor& smallEditor = GetImageEditor(small);
};

TEST_F(DocumentTurnTest, TwoFlipsAndFourQuarterTurnsRestoreEverything) {
  const std::vector<FlatPlane> before = Snapshot();
  const GRect maskBefore = small.GetLayer(2).GetLayerMaskBounds();
  ASSERT_EQ(maskBefore, GRect(5, 6, 16, 15));

  const GRect overhangBefore = small.GetLayer(3).GetBounds();
  ASSERT_EQ(overhangBefore, GRect(-4, 13, 34, 24));
  ASSERT_EQ(small.GetLayer(3).GetLayerMaskBounds(), GRect(-2, 15, 7, 22));

  smallEditor.FlipCanvasHorizontal(progress);
  EXPECT_EQ(small.GetLayer(2).GetBounds(), GRect(18, 5, 29, 19));
  EXPECT_EQ(small.GetLayer(2).GetLayerMaskBounds(), GRect(14, 6, 25, 15));
  EXPECT_EQ(small.GetLayer(3).GetBounds(), GRect(-4, 13, 34, 24));
  EXPECT_EQ(small.GetLayer(3).GetLayerMaskBounds(), GRect(23, 15, 32, 22));
  smallEditor.FlipCanvasHorizontal(progress);
  EXPECT_EQ(Snapshot(), before);

  smallEditor.FlipCanvasVertical(progress);
  EXPECT_EQ(small.GetLayer(3).GetBounds(), GRect(-4, -4, 34, 7));
  smallEditor.FlipCanvasVertical(progress);
  EXPECT_EQ(Snapshot(), before);

  // Each quarter turn takes (x, y) to (height - y, x) of the document before it.
  const GRect turnedOverhang[] = {
      {-4, -4, 7, 34}, {-4, -4, 34, 7}, {13, -4, 24, 34}, overhangBefore};
  const GRect turnedMask[] = {{-2, -2, 5, 7}, {23, -2, 32, 5}, {15, 23, 22, 32}, {-2, 15, 7, 22}};
  for (int turn = 0; turn < 4; ++turn) {
    double angle = 90;
    smallEditor.RotateCanvas(angle, 2, progress);
    EXPECT_EQ(small.GetBounds(), turn % 2 == 0 ? GRect(0, 0, 20, 30) : GRect(0, 0, 30, 20));
    EXPECT_TRUE(small.HasBackground());
    // Its coverage, not just its extent: nothing outside the new canvas is cleared.
    EXPECT_EQ(small.GetLayer(3).GetContentBounds(), turnedOverhang[turn]) << turn;
    EXPECT_EQ(small.GetLayer(3).GetLayerMaskBounds(), turnedMask[turn]) << turn;
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(small.GetLayer(2).GetLayerMaskBounds(), maskBefore);
}

TEST_F(DocumentTurnTest, RotatingByOtherAnglesReducesThemAndDropsTheBackground) {
  struct Case {
    double angle;
    double reduced;
    GRect bounds;
    bool background;
  };
  for (const Case& c : {Case{450, 90, {0, 0, 20, 30}, true}, Case{-360, -360, {0, 0, 20, 30}, true},
                        Case{-720.5, -0.5, {0, 0, 21, 31}, false},
                        Case{1e300, std::fmod(1e300, 360.0), {}, false}}) {
    double angle = c.angle;
    smallEditor.RotateCanvas(angle, 2, progress);
    EXPECT_EQ(angle, c.reduced) << c.angle;
    if (!c.bounds.IsEmpty()) {
      EXPECT_EQ(small.GetBounds(), c.bounds) << c.angle;
    }
    EXPECT_EQ(small.HasBackground(), c.background) << c.angle;
  }

  CImage square(40, 40);
  AddBackground(square, 90);
  double angle = 45;
  GetImageEditor(square).RotateCanvas(angle, 2, progress);
  EXPECT_EQ(square.GetBounds(), GRect(0, 0, 57, 57));
  EXPECT_FALSE(square.HasBackground());
  // The corners the turn uncovers are clear.
  const ImageTileArray turned = static_cast<PixelLayer&>(square.GetLayer(0)).GetTiles();
  EXPECT_EQ(turned.ChannelAt(kTransparencyIndex).GetPixel({0, 0}), 0);
  EXPECT_EQ(turned.ChannelAt(kTransparencyIndex).GetPixel({28, 28}), 255);

  for (const double endless : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    angle = endless;
    EXPECT_THROW(GetImageEditor(square).RotateCanvas(angle, 2, progress),
                 Quellmark::OperationFailedException);
    EXPECT_EQ(square.GetBounds(), GRect(0, 0, 57, 57));
  }
}

TEST_F(DocumentTurnTest, ResizingScalesEverythingAndRefusesWhatWouldBeTooLarge) {
  const std::vector<FlatPlane> before = Snapshot();
  EXPECT_THROW(smallEditor.ResizeImage(30001, 20, 2, progress),
               Quellmark::OperationFailedException);
  EXPECT_THROW(smallEditor.ResizeImage(30, 30001, 2, progress),
               Quellmark::OperationFailedException);
  // Nor may the canvas be left without pixels, by any of the operations that size it.
  GPoint moved;
  for (const auto& [width, height] : {std::pair(0, 20), std::pair(30, -4), std::pair(-1, -1)}) {
    EXPECT_THROW(smallEditor.ResizeImage(width, height, 2, progress),
                 Quellmark::OperationFailedException);
    EXPECT_THROW(smallEditor.ResizeCanvas(width, height, {}, SharedColor(), progress),
                 Quellmark::OperationFailedException);
    EXPECT_THROW(smallEditor.Crop({3, 3, 3 + width, 3 + height}, kCropDelete, moved, progress),
                 Quellmark::OperationFailedException);
  }
  EXPECT_THROW(smallEditor.ResizeCanvas(30001, 20, {}, SharedColor(), progress),
               Quellmark::OperationFailedException);
  // Nor may the content move beyond where positions reach.
  EXPECT_THROW(smallEditor.ResizeCanvas(30, 20, {1 << 29, 0}, SharedColor(), progress),
               Quellmark::OperationFailedException);
  EXPECT_THROW(smallEditor.Crop({INT32_MIN, 0, INT32_MIN + 10, 10}, kCropMove, moved, progress),
               Quellmark::OperationFailedException);
  EXPECT_EQ(small.GetBounds(), GRect(0, 0, 30, 20));
  EXPECT_EQ(Snapshot(), before);

  smallEditor.FillSelectionRect({1, 1, 5, 5}, 255);
  smallEditor.ResizeImage(60, 40, 0, progress);
  EXPECT_EQ(small.GetBounds(), GRect(0, 0, 60, 40));
  EXPECT_EQ(small.GetLayer(1).GetBounds(), GRect(4, 6, 54, 38));
  EXPECT_EQ(small.GetLayer(2).GetLayerMaskBounds(), GRect(10, 12, 32, 30));
  EXPECT_EQ(small.GetChannel(0).GetBounds(), small.GetBounds());
  // Nearest neighbours: each pixel becomes four.
  const FlatPlane channel = Flatten(small.GetChannel(0));
  EXPECT_EQ(channel[GPoint(6, 8)], channel[GPoint(7, 9)]);
  EXPECT_FALSE(smallEditor.HasSelection());
  EXPECT_FALSE(smallEditor.CanReselect());
}

// A picture opaque over the whole canvas has nothing beyond its edges, whether it is a background
// as a flat file or a JPEG file opens (with an opaque transparency), a background without
// transparency as a layered file holds it, or an ordinary layer: made smaller or larger by any
// kernel that reaches past a pixel, it stays opaque to the canvas edges, in the colours of the
// background without transparency, and the document's channels keep their edges as those colours
// do. A layer within the canvas still fades at its own edges, as any scaling of it does.
TEST_F(DocumentGeometryTest, ResizingKeepsAPictureThatCoversTheCanvasOpaqueToItsEdges) {
  const GRect bounds(0, 0, 30, 20);
  for (const int32_t kind : {kInterpolationBilinear, kInterpolationBicubic, kInterpolationSmoother,
                             kInterpolationSharper}) {
    for (const auto& [width, height] : {std::pair(11, 7), std::pair(30, 9), std::pair(45, 31)}) {
      SCOPED_TRACE(testing::Message() << kind << ": " << width << " by " << height);
      Random random(kind);
      CImage flat(bounds.Width(), bounds.Height());
      PixelLayer& background = AddBackground(flat);
      background.PutTile(OwnedTile(bounds, flat.GetColorSpace(), false, random));
      const FlatPlane noise = FlatPlane::Noise(bounds, random);
      ChannelInfo info;
      info.id = flat.NewChannelID();
      flat.AddChannel(ChannelOf(noise), info);
      const LayerID beyond = AddPixelLayer(flat, {-3, -2, 33, 21}, 60).GetID();
      PixelLayer& inner = AddPixelLayer(flat, {4, 3, 25, 17}, 90);
      const LayerID within = inner.GetID();
      ImageTileArray faded = inner.GetTiles();
      ScalingTransform(bounds, {0, 0, width, height})
          .TransformTileArray(faded, kind, 255, progress);

      CImage layered(bounds.Width(), bounds.Height());
      const ImageTileArray opaque = background.GetTiles();
      ImageTileArray bare(bounds, layered.GetColorSpace(), 0, 0, /*hasTransparency=*/false);
      for (int channel = 1; channel < bare.GetColorChannelCount(); ++channel) {
        bare.SetChannel(opaque.ChannelAt(channel), channel);
      }
      bare.SetChannel(ChannelOf(noise), 0);
      AddOnTop(layered, std::make_unique<PixelLayer>(&layered, bare, DefaultBackgroundName(),
                                                     layered.NewLayerID()));
      layered.SetHasBackground(true);

      GetImageEditor(flat).ResizeImage(width, height, kind, progress);
      GetImageEditor(layered).ResizeImage(width, height, kind, progress);

      const GRect canvas(0, 0, width, height);
      const auto tilesOf = [](const CLayer& layer) {
        return static_cast<const PixelLayer&>(layer).GetTiles();
      };
      const ImageTileArray picture = tilesOf(flat.GetLayer(0));
      const ImageTileArray model = tilesOf(layered.GetLayer(0));
      ASSERT_EQ(picture.GetBounds(), canvas);
      EXPECT_EQ(Flatten(picture.ChannelAt(kTransparencyIndex)), FlatPlane(canvas, 255));
      for (int channel = 1; channel < picture.GetColorChannelCount(); ++channel) {
        EXPECT_EQ(Flatten(picture.ChannelAt(channel)), Flatten(model.ChannelAt(channel)));
      }
      EXPECT_EQ(Flatten(flat.GetChannel(0)), Flatten(model.ChannelAt(0)));

      const ImageTileArray covering = tilesOf(flat.GetLayerByID(beyond));
      EXPECT_TRUE(covering.GetBounds().Encloses(canvas));
      EXPECT_TRUE(covering.IsFullyOpaque());
      EXPECT_TRUE(tilesOf(flat.GetLayerByID(within)).Equals(faded));
    }
  }
}

TEST_F(DocumentTurnTest, TransformsOfLayersAndTurnsRefuseBeforeAnyChangeWhatWouldGrowTooLarge) {
  const std::vector<FlatPlane> before = Snapshot();
  smallEditor.SelectOnlyLayer(small.GetLayer(2).GetID());
  smallEditor.SelectLayerID(small.GetLayer(3).GetID(), true);
  // A thousand times as wide: the 11 columns of one layer fit, the 38 of the other do not.
  const ScalingTransform wider({0, 0, 30, 20}, {0, 0, 30000, 20});
  EXPECT_EQ(FailureOf([&] {
              smallEditor.TransformLayers(smallEditor.GetLayerState(), wider, 2, progress);
            }),
            "ShapeTooBig");
  EXPECT_EQ(Snapshot(), before);

  // Nor is a document turned when its canvas, or one of its layers, would grow too large.
  CImage wide(30000, 20000);
  double angle = 45;
  EXPECT_EQ(FailureOf([&] { GetImageEditor(wide).RotateCanvas(angle, 2, progress); }),
            "ImageTooLarge");
  EXPECT_EQ(wide.GetBounds(), GRect(0, 0, 30000, 20000));
  CImage overhung(100, 100);
  AddPixelLayer(overhung, {-14000, -14000, 15000, 15000}, 7);
  angle = 30;
  EXPECT_EQ(FailureOf([&] { GetImageEditor(overhung).RotateCanvas(angle, 2, progress); }),
            "ShapeTooBig");
  EXPECT_EQ(overhung.GetBounds(), GRect(0, 0, 100, 100));
  EXPECT_EQ(overhung.GetLayer(0).GetBounds(), GRect(-14000, -14000, 15000, 15000));
}

// Counts the changes that its own layer reports, as the extensions that follow a layer hear them.
class ChangeCounter final : public LayerExtension {
 public:
  explicit ChangeCounter(CLayer& layer) : LayerExtension(layer) {}
  std::unique_ptr<LayerExtension> Clone(CLayer& layer) const override {
    return CloneExtension(*this, layer);
  }
  void CopyFrom(const LayerExtension&) override {}
  void PixelsChanged(bool pixelsChanged) override { changes += pixelsChanged ? 1 : 0; }
  void SettingsChanged(const LayerSettings&, const LayerSettings&) override { ++changes; }

  int32_t changes = 0;
};

// Every edit that moves the layers or the canvas tells each layer's extensions, also where the
// work is done on a copy of the document that then takes its place.
TEST_F(DocumentGeometryTest, EditsOfTheCanvasReportEachLayersChange) {
  struct StCounters {
    StCounters() { adder.Initialize(); }
    ~StCounters() { adder.Terminate(); }
    TExtensionAdder<CLayer, LayerExtension, ChangeCounter> adder;
  } counters;
  const struct {
    const char* name;
    std::function<void(ImageEditor&)> edit;
  } kCases[] = {
      {"crop",
       [&](ImageEditor& e) {
         e.Crop({10, 10, 90, 90}, kCropDelete, offset, progress);
       }},
      {"crop moving",
       [&](ImageEditor& e) {
         e.Crop({10, 10, 90, 90}, kCropMove, offset, progress);
       }},
      {"trim",
       [&](ImageEditor& e) {
         e.Trim(kTrimTransparency, kCropDelete, true, true, true, true, offset, progress);
       }},
      {"canvas",
       [&](ImageEditor& e) {
         e.ResizeCanvas(120, 110, {10, 5}, SharedColor(), progress);
       }},
      {"flip", [&](ImageEditor& e) { e.FlipCanvasVertical(progress); }},
      {"resize", [&](ImageEditor& e) { e.ResizeImage(50, 50, 0, progress); }},
      {"rotate",
       [&](ImageEditor& e) {
         double angle = 90;
         e.RotateCanvas(angle, 2, progress);
       }},
  };
  for (const auto& [name, edit] : kCases) {
    SCOPED_TRACE(name);
    CImage document(100, 100);
    AddPixelLayer(document, {20, 30, 40, 50}, 9);
    AddPixelLayer(document, {0, 0, 70, 10}, 3);
    edit(GetImageEditor(document));
    for (int32_t position = 0; position < document.GetLayerCount(); ++position) {
      EXPECT_GT(FindExtension<ChangeCounter>(document.GetLayer(position))->changes, 0) << position;
    }
  }
}

}  // namespace
}  // namespace gvf::Teluvar
