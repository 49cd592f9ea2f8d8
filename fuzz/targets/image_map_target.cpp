/*
 * Reads the input as image map lists under two plug-in keys and as a bare rollover. A list that is
 * read must survive writing and reading back with the same count and the same IDs in order. For
 * its first maps, ImageMapRowScan must agree with CImageMap::Contains pixel by pixel. Any
 * disagreement aborts, while refusals are accepted.
 */
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "format/resources/image_resource_data.h"
#include "format/resources/image_resource_set.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "fuzz/targets/targets.h"
#include "web/imagemaps/image_map_list.h"
#include "web/imagemaps/image_map_rows.h"
#include "web/imagemaps/rollover.h"

namespace gvf::fuzz {
namespace {

void CheckRoundTrip(const CImageMapList& maps) {
  ImageResourceSet written;
  WriteImageMapListResource(written, maps);
  const CImageMapList again = ReadImageMapListResource(written);
  if (again.GetCount() != maps.GetCount()) std::abort();
  for (int32_t i = 0; i < maps.GetCount(); ++i) {
    if (again.GetAt(i)->GetID() != maps.GetAt(i)->GetID()) std::abort();
  }
}

// A few rows at the first piece's top left corner, scanned as a map sheet scans them, hold what
// Contains holds, wherever the pieces lie.
void CheckRowScan(const CImageMap& map) {
  constexpr int32_t kRows = 4;
  constexpr int32_t kColumns = 8;
  constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
  if (map.GetShapeCount() == 0) return;
  GRect bounds;
  map.GetBounds(bounds);
  // Keeps left + kColumns within int32_t: a left of 2147483647 is lowered to 2147483639, whose end
  // is exactly 2147483647.
  const int32_t left = std::min(bounds.left, kLargest - kColumns);
  const int32_t top = std::min(bounds.top, kLargest - kRows);
  ImageMapRowScan scan(map.GetShapes());
  std::vector<uint8_t> row(kColumns);
  for (int32_t y = top; y < top + kRows; ++y) {
    scan.ScanRow(y, left, left + kColumns, row.data());
    for (int32_t x = 0; x < kColumns; ++x) {
      // The scan may mark a covered pixel with any nonzero value; only inside or outside is
      // compared.
      if ((row[x] != 0) != map.Contains({left + x, y})) std::abort();
    }
  }
}

}  // namespace

void ReadImageMaps(Input input) {
  const ImageResourceData data(input);
  for (const uint32_t key : {FourCC("miml"), FourCC("mimm")}) {
    // A fresh set for each key, so the reader finds the data under that key alone.
    ImageResourceSet resources;
    resources.AddPluginResource(key, data);
    CImageMapList maps;
    if (Attempt<Quellmark::BaseException>([&] { maps = ReadImageMapListResource(resources); })) {
      CheckRoundTrip(maps);
      // Contains walks every vertex for each pixel, so that a few maps are enough.
      constexpr int32_t kMapsScanned = 4;
      for (int32_t i = 0; i < std::min(maps.GetCount(), kMapsScanned); ++i) {
        CheckRowScan(*maps.GetAt(i));
      }
    }
  }
  Rollover rollover;
  // Runs whether or not a list was read, and what it reads is not checked further.
  Attempt<Quellmark::BaseException>([&] {
    StReadImageResource reader(data);
    rollover.Read(reader.Stream());
  });
}

}  // namespace gvf::fuzz
