// gvf-edit's picture of the image maps, each side a whole process over the same white canvas, so
// that both pay the canvas's own cost: a polygon of many vertices against one of an eighth as
// many, and many small maps against an eighth as many.

#include <string>
#include <utility>
#include <vector>

#include "bench/documents.h"
#include "bench/table.h"
#include "format/resources/image_resource_set.h"
#include "format/resources/resource_id.h"
#include "foundation/bytes/four_cc.h"
#include "tests/support/gvf_builder.h"
#include "tests/support/random.h"
#include "web/imagemaps/image_map_list.h"

namespace gvf::bench {
namespace {

constexpr int32_t kPolygonSide = 1000;
constexpr int32_t kFewVertices = 1'000;
constexpr int32_t kManyVertices = 8'000;
// Each tooth of the zigzag spans this many rows.
constexpr int32_t kToothHeight = 40;

constexpr int32_t kMapsSide = 4000;
constexpr int32_t kFewMaps = 2'000;
constexpr int32_t kManyMaps = 16'000;
constexpr int32_t kSmallMapSide = 5;

// A white RGB document whose resources hold the maps.
void WriteDocument(const std::string& name, int32_t side, const CImageMapList& maps) {
  fixture::File file(fixture::kRGB, side, side);
  file.merged.assign(3, fixture::Plane(static_cast<size_t>(side) * side, 255));
  ImageResourceSet resources;
  WriteImageMapListResource(resources, maps);
  const VMBuffer& buffer = resources.GetPluginResource(FourCC("miml"), 1).GetBuffer();
  fixture::Bytes data = {'m', 'i', 'm', 'l'};
  data.resize(4 + buffer.GetSize());
  buffer.Read(0, buffer.GetSize(), &data[4]);
  file.resources.push_back({static_cast<int32_t>(ResourceID::kFirstPlugin), data});
  WriteFileBytes(name, file.Build());
}

// A band across the canvas between two zigzags, one along its top and one along its bottom.
std::string WriteZigzag(int32_t vertices) {
  const int32_t teeth = vertices / 2;
  std::vector<GPoint> outline;
  for (int32_t i = 0; i < teeth; ++i) {
    outline.push_back({i * kPolygonSide / teeth, 100 + i % 2 * kToothHeight});
  }
  for (int32_t i = teeth; i-- > 0;) {
    outline.push_back({i * kPolygonSide / teeth, 860 + i % 2 * kToothHeight});
  }
  CImageMapList maps;
  maps.AddPolygon(GPolygon(outline));
  const std::string name = "zigzag-" + std::to_string(vertices) + ".gvf";
  WriteDocument(name, kPolygonSide, maps);
  return name;
}

// Small diamonds strewn over the canvas.
std::string WriteSmallMaps(int32_t count) {
  Random random(static_cast<uint64_t>(count));
  CImageMapList maps;
  for (int32_t i = 0; i < count; ++i) {
    const GPoint at =
        random.PointIn(GRect(0, 0, kMapsSide - kSmallMapSide, kMapsSide - kSmallMapSide));
    constexpr int32_t kHalf = kSmallMapSide / 2;
    maps.AddPolygon(GPolygon({{at.x + kHalf, at.y},
                              {at.x + kSmallMapSide, at.y + kHalf},
                              {at.x + kHalf, at.y + kSmallMapSide},
                              {at.x, at.y + kHalf}}));
  }
  const std::string name = "small-maps-" + std::to_string(count) + ".gvf";
  WriteDocument(name, kMapsSide, maps);
  return name;
}

const Measurement& AddSheetSide(Group& group, const std::string& file) {
  const std::string output = file + ".png";
  return AddProgramSide(group, "map-sheet/" + file, {GVF_EDIT_PATH, file, "--map-sheet", output},
                        {}, output);
}

// The sheet of the larger document against that of the smaller, on the same canvas.
void AddSheetRow(Table& table, const std::string& name, const std::string& larger,
                 const std::string& smaller, std::string work) {
  Group& group = table.AddGroup("map-sheet/" + name, kProgramRuns);
  const Measurement& many = AddSheetSide(group, larger);
  const Measurement& few = AddSheetSide(group, smaller);
  group.AddRow(std::move(work), {Reach::kAtMost, 2}, [&] { return CompareTimes(many, few); });
}

}  // namespace

void AddMapSheetRows(Table& table) {
  AddSheetRow(table, "vertices", WriteZigzag(kManyVertices), WriteZigzag(kFewVertices),
              "`gvf-edit --map-sheet` of a zigzag polygon of 8,000 vertices over 1000 by 1000, "
              "against 1,000 vertices on the same canvas");
  AddSheetRow(table, "maps", WriteSmallMaps(kManyMaps), WriteSmallMaps(kFewMaps),
              "`gvf-edit --map-sheet` of 16,000 polygon maps of 5 by 5 over 4000 by 4000, "
              "against 2,000 on the same canvas");
}

}  // namespace gvf::bench
