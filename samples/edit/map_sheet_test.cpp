#include "samples/edit/map_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/support/image_map_pieces.h"

namespace gvf::edit {
namespace {

constexpr int32_t kBandRows = 128;

// The picture's bytes, band by band.
std::vector<uint8_t> DrawPicture(ImageMapSheet& sheet, int32_t width, int32_t height) {
  std::vector<uint8_t> picture;
  for (int32_t top = 0; top < height; top += kBandRows) {
    EditSession::Composite band{width, std::min(kBandRows, height - top), {}, top};
    band.rgba.assign(static_cast<size_t>(band.width) * band.height * 4, 255);
    sheet.Draw(band);
    picture.insert(picture.end(), band.rgba.begin(), band.rgba.end());
  }
  return picture;
}

// What the sheet made of each pixel of a white picture: 0 left white, 1 tinted, 2 edge.
std::vector<uint8_t> DrawOverWhite(ImageMapSheet& sheet, int32_t width, int32_t height) {
  const std::vector<uint8_t> picture = DrawPicture(sheet, width, height);
  std::vector<uint8_t> kinds;
  for (size_t at = 0; at < picture.size(); at += 4) {
    const uint8_t red = picture[at];
    kinds.push_back(red == 255 && picture[at + 1] == 255 ? 0 : red >= 240 ? 1 : 2);
  }
  return kinds;
}

// The same from Contains, asked of every pixel: a pixel inside is an edge where a neighbour in
// the picture is not inside, or where it has no neighbour.
std::vector<uint8_t> KindsFromContains(const CImageMap& map, int32_t width, int32_t height) {
  const auto inside = [&](int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < width && y < height && map.Contains({x, y});
  };
  std::vector<uint8_t> kinds;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (!inside(x, y)) {
        kinds.push_back(0);
        continue;
      }
      const bool edge =
          !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      kinds.push_back(edge ? 2 : 1);
    }
  }
  return kinds;
}

// Maps of every kind, of several pieces, some reaching past the picture, over bands whose edges
// cut through them.
TEST(ImageMapSheet, DrawsWhatContainsHoldsBandByBand) {
  constexpr int32_t kWidth = 60;
  constexpr int32_t kHeight = 300;
  Random random(7);
  for (int32_t trial = 0; trial < 60; ++trial) {
    CImageMapList maps;
    CImageMap map(*RandomImageMapPieces(random, GRect(-20, -20, kWidth + 20, kHeight + 20), 30));
    maps.Add(map);
    ImageMapSheet sheet(maps, kWidth, kHeight);
    ASSERT_EQ(DrawOverWhite(sheet, kWidth, kHeight),
              KindsFromContains(*maps.GetAt(0), kWidth, kHeight))
        << "trial " << trial;
  }
}

// Many small maps: each is looked up over its own few rows and columns, and the band's
// neighbouring rows, not over the whole band once for each map.
TEST(ImageMapSheet, LooksUpOnlyWhatEachMapCovers) {
  constexpr int32_t kSide = 400;
  constexpr int32_t kMapSide = 3;
  constexpr int32_t kCount = 300;
  Random random(3);
  CImageMapList maps;
  for (int32_t i = 0; i < kCount; ++i) {
    const GPoint at = random.PointIn(GRect(0, 0, kSide - kMapSide, kSide - kMapSide));
    maps.AddRectangle(GRect(at.x, at.y, at.x + kMapSide - 1, at.y + kMapSide - 1));
  }
  ImageMapSheet sheet(maps, kSide, kSide);
  DrawOverWhite(sheet, kSide, kSide);
  // A map that a band's edge cuts is looked up in both bands, one row past the edge in each.
  EXPECT_LE(sheet.CountPixelsLookedUp(), uint64_t{kCount} * kMapSide * (kMapSide + 2));
}

// Copies of a map share its pieces and so one scan, scanned once in each band for all of them,
// while the maps still paint in their own order and colours over those drawn between them: the
// picture is that of maps with pieces of their own.
TEST(ImageMapSheet, MapsOfOnePieceListShareAScan) {
  constexpr int32_t kWidth = 80;
  constexpr int32_t kHeight = 300;
  Random random(11);
  const CImageMap shared(*RandomImageMapPieces(random, GRect(-10, -10, kWidth, kHeight), 12));
  const CImageMap other(*RandomImageMapPieces(random, GRect(0, 0, kWidth, kHeight), 12));
  CImageMapList sharing;
  CImageMapList apart;
  for (const CImageMap* map : {&shared, &other, &shared, &shared, &other, &shared}) {
    CImageMap copy(*map);
    sharing.Add(copy);
    CImageMap own(map->GetShapes());
    apart.Add(own);
  }
  ImageMapSheet sharingSheet(sharing, kWidth, kHeight);
  ImageMapSheet apartSheet(apart, kWidth, kHeight);
  EXPECT_EQ(sharingSheet.CountScans(), 2u);
  EXPECT_EQ(apartSheet.CountScans(), 6u);
  EXPECT_EQ(DrawPicture(sharingSheet, kWidth, kHeight), DrawPicture(apartSheet, kWidth, kHeight));
  EXPECT_LT(sharingSheet.CountPixelsLookedUp() * 2, apartSheet.CountPixelsLookedUp());
}

}  // namespace
}  // namespace gvf::edit
