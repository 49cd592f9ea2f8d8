// Reading the web data that names its owners by ID: the URL and cell-text pools, the links of
// slices to layers and the older settings' colour shifts, each at eight times the entries against
// once, a selection of every slice made consistent with the list, and the layer-based slices of
// absent layers removed from it. Work that looks each one up
// by key grows by about eight.

#include <string>
#include <utility>
#include <vector>

#include "bench/table.h"
#include "document/image/image.h"
#include "format/resources/image_resource_data.h"
#include "format/resources/image_resource_set.h"
#include "foundation/bytes/four_cc.h"
#include "tests/support/byte_builder.h"
#include "tests/support/byte_streams.h"
#include "tests/support/crowded_keys.h"
#include "tests/support/random.h"
#include "web/data/image_doc_data.h"
#include "web/imagemaps/image_map_list.h"
#include "web/settings/target_settings.h"
#include "web/slices/slice_list.h"
#include "web/text/string_pools.h"

namespace gvf::bench {
namespace {

constexpr int kRuns = 15;
// The slices tile a square of cells of this side, so that the layout adds no automatic slices.
constexpr int32_t kCell = 10;
constexpr int32_t kColumns = 100;
constexpr int32_t kFirstID = 1000;

// Each side begins with what it works on out of the processor's caches, as a large document's
// is, so that the ratio shows how the work grows rather than whether the smaller side fits in a
// cache.
void EvictCaches() {
  static std::vector<uint8_t> sweep(size_t{64} << 20);
  for (size_t index = 0; index < sweep.size(); index += 64) ++sweep[index];
  benchmark::DoNotOptimize(sweep.data());
}

GRect CellBounds(int32_t index) {
  const int32_t left = index % kColumns * kCell;
  const int32_t top = index / kColumns * kCell;
  return {left, top, left + kCell, top + kCell};
}

GRect AreaOf(int32_t count) {
  return {0, 0, kColumns * kCell, (count + kColumns - 1) / kColumns * kCell};
}

// `count` user slices of IDs from kFirstID on, not yet brought up to date.
SliceList TiledSlices(int32_t count) {
  SliceList list;
  list.SetBounds(AreaOf(count));
  for (int32_t index = 0; index < count; ++index) {
    Slice slice(kFirstID + index, 0, ESliceType::kImage, CellBounds(index));
    slice.SetOrigin(ESliceOrigin::kUserGenerated);
    list.InsertSliceAt(index, slice);
  }
  return list;
}

// A document of `slices` slices and half as many image maps, each named by the pool `rounds`
// times, the last time with the text that stays.
struct PooledDocument {
  PooledDocument(int32_t slices, int32_t rounds) {
    const GRect area = AreaOf(slices);
    data.SetImage(CImage(area.Width(), area.Height()));
    data.SetSliceList(TiledSlices(slices), true);
    CImageMapList maps;
    std::vector<int32_t> mapIDs;
    for (int32_t index = 0; index < slices / 2; ++index) {
      CImageMap map(CellBounds(index));
      mapIDs.push_back(maps.Add(map));
    }
    data.SetImageMapList(maps, false);
    for (int32_t round = 0; round < rounds; ++round) {
      const UnicodeString text("https://example.test/" + std::to_string(round));
      for (int32_t index = 0; index < slices; ++index) {
        urls.Add(FourCC("slic"), kFirstID + index, text);
        cells.Add(FourCC("noim"), kFirstID + index, text);
      }
      for (const int32_t id : mapIDs) urls.Add(FourCC("imap"), id, text);
    }
  }

  CImageDocData data;
  URLContainer urls;
  HTMLSnippetContainer cells;
};

const Measurement& AddPoolSide(Group& group, int32_t slices, bool isURL) {
  return group.AddSide(std::string(isURL ? "urls/" : "cells/") + std::to_string(slices),
                       [slices, isURL](Run& run) {
                         PooledDocument document(slices, 4);
                         EvictCaches();
                         run.Time([&] {
                           if (isURL) {
                             document.urls.ApplyToWebData(document.data);
                           } else {
                             document.cells.ApplyToWebData(document.data);
                           }
                         });
                         benchmark::DoNotOptimize(document.data);
                       });
}

// Every slice linked to a layer, twice, through the older slice resource's links; `crowded`
// gives the slices IDs that share one hash bucket.
const Measurement& AddLayerLinkSide(Group& group, int32_t slices, bool crowded = false) {
  const std::string name = crowded ? "crowded_links/" : "links/";
  return group.AddSide(name + std::to_string(slices), [slices, crowded](Run& run) {
    SliceList list = TiledSlices(slices);
    std::vector<int32_t> ids;
    for (int32_t index = 0; index < slices; ++index) ids.push_back(kFirstID + index);
    if (crowded) {
      ids = OneBucketIDs(slices);
      size_t next = 0;
      list.EditEachSlice([&](Slice& slice) {
        if (slice.IsAutomatic()) return false;
        slice.SetID(ids[next++]);
        return true;
      });
    }
    list.Update();
    ByteBuilder links;
    links.U32(2 * static_cast<uint32_t>(slices));
    for (int32_t round = 0; round < 2; ++round) {
      for (int32_t index = 0; index < slices; ++index) {
        links.U32(static_cast<uint32_t>(ids[index])).U32(round * slices + index + 1);
      }
    }
    ByteSource source(links.Bytes());
    EvictCaches();
    run.Time([&] { list.ReadLayerLinks(source.Stream()); });
    benchmark::DoNotOptimize(list);
  });
}

// Colour shifts of the older settings, from as many colours as entries, so that starts repeat and
// entries map to colours that are shifted in turn.
const Measurement& AddShiftSide(Group& group, int32_t entries) {
  return group.AddSide("shifts/" + std::to_string(entries), [entries](Run& run) {
    Random random(static_cast<uint64_t>(entries));
    std::vector<uint32_t> palette(static_cast<size_t>(entries));
    for (uint32_t& color : palette) color = 0xFF000000u | (random.Bits32() & 0xFFFFFFu);
    const auto color = [&] { return random.Pick(palette); };
    ByteBuilder shifts;
    shifts.U32(0).U32(static_cast<uint32_t>(entries));
    for (int32_t index = 0; index < entries; ++index) {
      const uint32_t start = color();
      const uint32_t remap = color();
      shifts.U32(start).U32(start).U32(remap);
    }
    ImageResourceSet resources;
    resources.AddPluginResource(FourCC("mshi"), ImageResourceData(shifts.Bytes()));
    TargetSettings read;
    EvictCaches();
    run.Time([&] { read = TargetSettings::ReadLegacyResources(resources); });
    benchmark::DoNotOptimize(read);
  });
}

// A list of `slices` slices, each of them selected, as reading selects each layer-based slice, set
// into the web data, which makes the selection, the rollovers and the layers' ties consistent
// with it.
const Measurement& AddSelectionSide(Group& group, int32_t slices) {
  return group.AddSide("selected/" + std::to_string(slices), [slices](Run& run) {
    const GRect area = AreaOf(slices);
    CImageDocData data;
    data.SetImage(CImage(area.Width(), area.Height()));
    const SliceList list = TiledSlices(slices);
    std::vector<int32_t> selection;
    for (int32_t index = 0; index < slices; ++index) selection.push_back(kFirstID + index);
    data.SetSliceSelection(selection);
    EvictCaches();
    run.Time([&] { data.SetSliceList(list, true); });
    benchmark::DoNotOptimize(data);
  });
}

// A list of `slices` layer-based slices whose layers the document lacks, as a file may name, set
// into the web data, which removes each of them.
const Measurement& AddOrphanSide(Group& group, int32_t slices) {
  return group.AddSide("orphans/" + std::to_string(slices), [slices](Run& run) {
    const GRect area = AreaOf(slices);
    CImageDocData data;
    data.SetImage(CImage(area.Width(), area.Height()));
    SliceList list = TiledSlices(slices);
    list.EditEachSlice([](Slice& slice) {
      if (slice.IsAutomatic()) return false;
      slice.SetAssociatedLayer(slice.GetID());
      return true;
    });
    list.Update();
    EvictCaches();
    run.Time([&] { data.SetSliceList(list, true); });
    benchmark::DoNotOptimize(data);
  });
}

}  // namespace

void AddWebReadingRows(Table& table) {
  {
    Group& group = table.AddGroup("url_pool", kRuns);
    const Measurement& large = AddPoolSide(group, 4000, true);
    const Measurement& small = AddPoolSide(group, 500, true);
    group.AddRow(
        "URL pool of 24,000 entries read into 4,000 slices and 2,000 image maps, against 3,000 "
        "into 500 and 250",
        {Reach::kAtMost, 10.0}, [&] { return CompareTimes(large, small); });
  }
  {
    Group& group = table.AddGroup("cell_pool", kRuns);
    const Measurement& large = AddPoolSide(group, 4000, false);
    const Measurement& small = AddPoolSide(group, 500, false);
    group.AddRow("cell-text pool of 16,000 entries read into 4,000 slices, against 2,000 into 500",
                 {Reach::kAtMost, 10.0}, [&] { return CompareTimes(large, small); });
  }
  {
    Group& group = table.AddGroup("layer_links", kRuns);
    const Measurement& large = AddLayerLinkSide(group, 4000);
    const Measurement& small = AddLayerLinkSide(group, 500);
    group.AddRow("8,000 slice-to-layer links read into 4,000 slices, against 1,000 into 500",
                 {Reach::kAtMost, 10.0}, [&] { return CompareTimes(large, small); });
  }
  {
    Group& group = table.AddGroup("crowded_layer_links", kRuns);
    const Measurement& large = AddLayerLinkSide(group, 4000, true);
    const Measurement& small = AddLayerLinkSide(group, 500, true);
    group.AddRow(
        "8,000 slice-to-layer links read into 4,000 slices whose IDs share a hash bucket, against "
        "1,000 into 500",
        {Reach::kAtMost, 10.0}, [&] { return CompareTimes(large, small); });
  }
  {
    Group& group = table.AddGroup("colour_shifts", kRuns);
    const Measurement& large = AddShiftSide(group, 20000);
    const Measurement& small = AddShiftSide(group, 2500);
    group.AddRow("20,000 colour shifts of the older web settings read, against 2,500",
                 {Reach::kAtMost, 10.0}, [&] { return CompareTimes(large, small); });
  }
  {
    Group& group = table.AddGroup("consistent_selection", kRuns);
    const Measurement& large = AddSelectionSide(group, 8000);
    const Measurement& small = AddSelectionSide(group, 1000);
    group.AddRow("8,000 selected slices made consistent, against 1,000", {Reach::kAtMost, 10.0},
                 [&] { return CompareTimes(large, small); });
  }
  {
    Group& group = table.AddGroup("orphan_layer_slices", kRuns);
    const Measurement& large = AddOrphanSide(group, 2000);
    const Measurement& small = AddOrphanSide(group, 250);
    group.AddRow("2,000 layer-based slices of absent layers removed, against 250",
                 {Reach::kAtMost, 10.0}, [&] { return CompareTimes(large, small); });
  }
}

}  // namespace gvf::bench
