// A document with dithered layers is one picture by every road: composited whole, in bands, in
// tiles in any order, after other dithered work of the process, stored by the writer, computed
// again from the layers of the file, and stored again by a save of the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "color/spaces/cmyk_color_space.h"
#include "color/spaces/gray_color_space.h"
#include "color/spaces/lab_color_space.h"
#include "color/spaces/rgb_color_space.h"
#include "document/fills/generated_layer.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "tests/support/composites.h"
#include "tests/support/document_files.h"
#include "tests/support/format_library.h"
#include "tests/support/gvf_builder.h"
#include "tests/support/layer_blocks.h"
#include "tests/support/pixel_tables.h"

namespace gvf {
namespace {

using fixture::Bytes;

constexpr int32_t kColumns = 37;
constexpr int32_t kRows = 29;

// A dithered gradient map from dark red to light blue.
Bytes DitheredGradientMapRecord() {
  constexpr int kDither = 1;
  Teluvar::Gradient gradient(SharedColor(90, 0, 0), SharedColor(100, 120, 255));
  gradient.SetTransparencyStops({{.location = 0}, {.location = 1}});
  const Bytes stops = WrittenBytes([&](SWriteStream& out) { gradient.WriteBinary(out); });
  return fixture::PaddedTo(4, ByteBuilder().U16(1).U16(kDither).Append(stops).Bytes());
}

// Noise over part of a gray background, a dithered radial gradient fill at half opacity over all of
// it, and a dithered gradient map on top.
void BuildDocument(CImage& image) {
  Random random(58);
  AddBackground(image, 128);
  AddNoiseLayer(image, GRect(3, 2, 30, 25), random);
  CLayer& fill = AddGradientFill(
      image, {.gradient = Teluvar::Gradient(SharedColor(100, 20, 0), SharedColor(104, 30, 8)),
              .style = Teluvar::GradientStyle::kRadial,
              .dither = true});
  EditSettings(fill, [](LayerSettings& settings) { settings.SetOpacity(128); });
  image.AddLayer(LayerFromBlock(image, FourCC("grdm"), DitheredGradientMapRecord()));
}

// The composite of the pieces, each laid where it lies in the document.
OwnedTile Assembled(const CImage& image, const std::vector<GRect>& pieces) {
  OwnedTile whole(image.GetBounds(), image.GetColorSpace(), true);
  for (const GRect& rect : pieces) {
    DitherElsewhere(rect.Width() * 97);
    const OwnedTile piece = DirectComposite(image, rect);
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      for (int32_t x = rect.left; x < rect.right; ++x) {
        for (int plane = kTransparencyIndex; plane < whole.GetPlaneCount(); ++plane) {
          SampleAt(whole, plane, {x, y}) = SampleAt(piece, plane, {x, y});
        }
      }
    }
  }
  return whole;
}

std::vector<GRect> Pieces(const GRect& bounds, int32_t width, int32_t height) {
  std::vector<GRect> pieces;
  for (const GRect& piece : RectTileIterator(bounds, width, height)) pieces.push_back(piece);
  return pieces;
}

class DitheredDocumentTest : public FormatLibraryTest,
                             public testing::WithParamInterface<const Teluvar::ColorSpace*> {};

TEST_P(DitheredDocumentTest, IsOnePictureByEveryRoad) {
  CImage image(kColumns, kRows, GetParam());
  BuildDocument(image);
  image.SetCompositeCacheFlag(false);
  const OwnedTile whole = DirectComposite(image, image.GetBounds());

  for (const int32_t height : {1, 3, 7, 16}) {
    EXPECT_EQ(Assembled(image, Pieces(image.GetBounds(), kColumns, height)).Bytes(), whole.Bytes())
        << "in bands of " << height << " rows";
  }
  Random random(5);
  std::vector<GRect> tiles = Pieces(image.GetBounds(), 8, 5);
  for (size_t i = tiles.size(); i > 1; --i) std::swap(tiles[i - 1], tiles[random.Int(0, i - 1)]);
  EXPECT_EQ(Assembled(image, tiles).Bytes(), whole.Bytes()) << "in tiles, in a shuffled order";
  // The dither shows, or none of this would hold anything.
  const OwnedTile first = DirectComposite(image, GRect(0, 0, kColumns, 1));
  const OwnedTile second = DirectComposite(image, GRect(0, 1, kColumns, 2));
  EXPECT_NE(first.Bytes(), second.Bytes());

  const int channels = image.GetColorSpace()->GetChannelCount();
  DitherElsewhere(1000);
  const Bytes file = WrittenDocument(image);
  DitherElsewhere(333);
  const Bytes stored = OpenedFile(file, /*fastComposite=*/true).ReadPlanes(0, channels);
  DitherElsewhere(4000);
  EXPECT_EQ(OpenedFile(file, /*fastComposite=*/false).ReadPlanes(0, channels), stored)
      << "computed from the layers of the file";

  DitherElsewhere(12281);
  const ReadDocument reopened(file);
  const Bytes again = WrittenDocument(const_cast<CImage&>(reopened.image));
  EXPECT_EQ(OpenedFile(again, /*fastComposite=*/true).ReadPlanes(0, channels), stored)
      << "stored by a save of the file";
}

INSTANTIATE_TEST_SUITE_P(EveryMode, DitheredDocumentTest,
                         testing::Values(Teluvar::RGBColorSpace::Instance(),
                                         Teluvar::CMYKColorSpace::Instance(),
                                         Teluvar::GrayColorSpace::Instance(),
                                         Teluvar::LabColorSpace::Instance()));

}  // namespace
}  // namespace gvf
