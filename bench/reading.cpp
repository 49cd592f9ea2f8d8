// Reading what a layered file lists by key: frames over layers, named slice selections, image maps
// whose layer is gone and comps, each at eight times the entries against once. Linear is 8.

#include <malloc.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/table.h"
#include "document/animation/animation.h"
#include "format/resources/image_resource_set.h"
#include "host/runtime/placing.h"
#include "host/runtime/plug_in_library.h"
#include "host/runtime/streams.h"
#include "streams/descriptors/action_descriptor.h"
#include "tests/support/byte_builder.h"
#include "tests/support/byte_streams.h"
#include "tests/support/channel_fixtures.h"
#include "tests/support/comp_builder.h"
#include "tests/support/documents.h"
#include "web/data/document_web_data.h"
#include "web/data/image_doc_data.h"
#include "web/data/web_data_resources.h"
#include "web/imagemaps/image_map_list.h"

namespace gvf::bench {
namespace {

constexpr int kRuns = 15;
constexpr int32_t kGrowth = 8;
// Linear work gives 8 and quadratic work 64. The limit of 10 leaves room for noise and, in the
// selections, for a sort: from 10,000 entries to 80,000, n log n grows by about 9.8.
constexpr Reach kLinearReach = {Reach::kAtMost, 10};

// --- Frames: each frame names no layer, so that reading gives every frame every layer.

constexpr int32_t kFrameLayers = 1'000;
constexpr int32_t kFewFrames = 125;

// Skips the whole budget and answers it as consumed, so that the stream stands at the end of that
// part and no rollover is read.
struct NoRollovers final : CReadRolloversProc {
  int32_t Read(SReadStream& stream, int32_t budget) override {
    stream.Skip(budget);
    return budget;
  }
};

std::vector<uint8_t> FrameBlock(int32_t frames) {
  TActionList items;
  TActionList ids;
  for (int32_t id = 1; id <= frames; ++id) {
    TActionDescriptor item;
    item.PutInteger("_FrID", id);
    items.AppendDescriptor(item);
    ids.AppendInteger(id);
  }
  TActionDescriptor set;
  set.PutInteger("_FsID", kBaseFrameSet);
  set.PutInteger("_AFrm", 0);
  set.PutList("_FsFr", ids);
  set.PutInteger("_LCnt", 0);
  TActionList sets;
  sets.AppendDescriptor(set);
  TActionDescriptor animation;
  animation.PutInteger("_AFSt", kBaseFrameSet);
  animation.PutList("_FrIn", items);
  animation.PutList("_FSts", sets);
  const std::vector<uint8_t> descriptor =
      WrittenBytes([&](SWriteStream& stream) { animation.Write(stream); });
  // Built from the inside out, since each length stands before what it counts: the inner one
  // covers the descriptor alone, the outer one also the two tags and the inner length.
  ByteBuilder body;
  body.Text("8BIM").Text("AnDs").U32(descriptor.size()).Append(descriptor);
  return ByteBuilder().Text("IRFR").U32(body.Bytes().size()).Append(body.Bytes()).Bytes();
}

const Measurement& AddFramesSide(Group& group, int32_t frames) {
  return group.AddSide("frames/" + std::to_string(frames), [frames](Run& run) {
    // A fresh image for each trial, since the frames are read into its animation; a second reading
    // into the same image would start from another state.
    CImage image(16, 16);
    for (int32_t i = 0; i < kFrameLayers; ++i) AddPixelLayer(image, {0, 0, 1, 1});
    const std::vector<uint8_t> block = FrameBlock(frames);
    ByteSource source(block);
    NoRollovers rollovers;
    // Gives the heap's free memory back once the setup is done. What the setup's temporaries left
    // would otherwise spare the timed work the cost of fresh memory, and not equally for both
    // sizes.
    malloc_trim(0);
    run.Time([&] {
      // A refused block throws and so ends the trial; its short time would otherwise count as a
      // fast read.
      if (!GetAnimation(image).ReadFrameResource(source.stream, rollovers, false)) {
        throw std::runtime_error("the frames were not read");
      }
    });
  });
}

// --- Named slice selections, each of its own name

constexpr int32_t kFewSelections = 10'000;

const Measurement& AddSelectionsSide(Group& group, int32_t count) {
  return group.AddSide("selections/" + std::to_string(count), [count](Run& run) {
    CImageDocData written;
    std::vector<NamedSliceSelection> entries;
    for (int32_t i = 0; i < count; ++i) {
      entries.push_back({UnicodeString(("Selection " + std::to_string(i)).c_str()), {i}});
    }
    written.SetNamedSliceSelections(std::move(entries));
    // The entries go through the writer into a resource set and are read into a second
    // CImageDocData, so that the timed reader starts from an empty object.
    ImageResourceSet resources;
    WriteNamedSelectionsResource(written, resources);
    CImageDocData read;
    malloc_trim(0);
    run.Time([&] { ReadNamedSelectionsResource(resources, read); });
    // The names all differ, so a lower count cannot come from joining duplicates.
    if (read.CountNamedSliceSelections() != count) throw std::runtime_error("selections lost");
  });
}

// --- Layer-based image maps of a layer that the document lacks

constexpr int32_t kFewMaps = 5'000;
constexpr int32_t kMissingLayer = 999'999;

const Measurement& AddMapsSide(Group& group, int32_t count) {
  return group.AddSide("maps/" + std::to_string(count), [count](Run& run) {
    CImage image(16, 16);
    AddPixelLayer(image, {0, 0, 1, 1});
    CImageMapList list;
    for (int32_t i = 0; i < count; ++i) {
      list.AddShared(Quellmark::MakeRef<CRectangularImageMap>(kMissingLayer));
    }
    ImageResourceSet resources;
    WriteImageMapListResource(resources, list);
    CImageDocData webData;
    malloc_trim(0);
    run.Time([&] { ReadImageMapsResource(resources, webData, image); });
    // None may be left, as every map names the missing layer. A map that stayed would mean that
    // the timed case is not the one the row tells of.
    if (webData.GetImageMapList().GetCount() != 0) throw std::runtime_error("maps kept");
  });
}

// --- Comps of a document of one layer, listed through the host

constexpr int32_t kFewComps = 1'000;

std::string CompsFile(int32_t count) {
  const std::string name = "comps-" + std::to_string(count) + ".gvf";
  fixture::File file = fixture::NoiseFile(fixture::kRGB, 4, 4, 3);
  file.AddLayer("Layer");
  std::vector<fixture::Comp> comps;
  for (int32_t id = 1; id <= count; ++id) comps.push_back({id, u"Comp", 1});
  file.resources.push_back(fixture::CompsResource(comps));
  const fixture::Bytes bytes = file.Build();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before its name is handed on.
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return name;
}

const Measurement& AddCompsSide(Group& group, int32_t count) {
  // The capture calls CompsFile as the side is added, so the file is written once, outside the
  // trials, and even when a filter leaves the group out.
  return group.AddSide("comps/" + std::to_string(count),
                       [count, file = CompsFile(count)](Run& run) {
                         const host::PlugInLibrary library(GVF_PLUGIN_PATH);
                         host::Host host(library.GetPlugIn());
                         host::FileReadStream stream(file);
                         host::Placing placing(host, stream);
                         // Opening stays outside the time, so that the listing alone is timed.
                         placing.Open();
                         malloc_trim(0);
                         run.Time([&] { placing.FetchLayers(); });
                         if (placing.GetComps().GetCompCount() != count)
                           throw std::runtime_error(file + " lost comps");
                       });
}

void AddGrowthRow(Group& group, const std::string& work, const Measurement& many,
                  const Measurement& few) {
  // Called long after this function has returned. The captures are bound to the measurements in
  // the group's deque, not to the parameters, and so stay valid as long as the group.
  group.AddRow(work, kLinearReach, [&] { return CompareTimes(many, few); });
}

}  // namespace

void AddReadingRows(Table& table) {
  Group& frames = table.AddGroup("reading/frames", kRuns);
  // C++ leaves open which of the two sides is added first. Nothing rests on it: the row goes by
  // the references, and the group shuffles its sides. The counts in the text are written out and
  // have to follow the constants: 125 * 8 is 1,000.
  AddGrowthRow(frames,
               "reading 1,000 frames that name none of 1,000 layers, against 125 frames (8 times "
               "the states)",
               AddFramesSide(frames, kFewFrames * kGrowth), AddFramesSide(frames, kFewFrames));

  Group& selections = table.AddGroup("reading/selections", kRuns);
  AddGrowthRow(selections, "reading 80,000 named slice selections, against 10,000",
               AddSelectionsSide(selections, kFewSelections * kGrowth),
               AddSelectionsSide(selections, kFewSelections));

  Group& maps = table.AddGroup("reading/maps", kRuns);
  AddGrowthRow(maps, "reading 40,000 image maps of a missing layer, against 5,000",
               AddMapsSide(maps, kFewMaps * kGrowth), AddMapsSide(maps, kFewMaps));

  Group& comps = table.AddGroup("reading/comps", kRuns);
  AddGrowthRow(comps, "listing 8,000 comps of a document of one layer, against 1,000",
               AddCompsSide(comps, kFewComps * kGrowth), AddCompsSide(comps, kFewComps));
}

}  // namespace gvf::bench
