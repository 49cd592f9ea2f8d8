// Whole placings, through the host.

#include "host/runtime/placing.h"

#include <malloc.h>

#include <cstdio>
#include <stdexcept>

#include "bench/documents.h"
#include "bench/table.h"
#include "host/runtime/plug_in_library.h"
#include "host/runtime/streams.h"
#include "tests/support/layered_file.h"

namespace gvf::bench {
namespace {

// Both gvf-place and dd write this one name in the current folder. They can share it because sides
// run one after another and the file is removed after each run.
constexpr char kOutputFile[] = "output.raw";

const Measurement& AddPlaceSide(Group& group, const std::string& file) {
  return AddProgramSide(group, "place/" + file, {GVF_PLACE_PATH, "place", file, "-o", kOutputFile},
                        {}, kOutputFile);
}

const Measurement& AddCopySide(Group& group, const std::string& file) {
  return AddProgramSide(
      group, "copy/" + file,
      {"dd", "if=" + file, std::string("of=") + kOutputFile, "bs=1M", "status=none"}, {},
      kOutputFile);
}

// Divides by `side` twice instead of by its square, so that the arithmetic stays in double: 0.5 s
// at 3072 gives 0.5e9 / 3072 / 3072, about 53 ns.
double NanosecondsPerPixel(const Measurement& placing, int32_t side) {
  return placing.seconds * 1e9 / side / side;
}

// Started apart from the benchmark, whose own memory would otherwise start the peak.
void AddMemoryRow(Table& table, const std::string& file) {
  constexpr double kPlanes = 4;
  // One byte a sample, with one more picture for the composite: eight layers of 3072² come to 9 *
  // 4 * 3072² bytes, about 339.7 MB.
  constexpr double kDecodedMB = (kFullLayers + 1) * kPlanes * kLargeSide * kLargeSide / 1e6;
  Group& group = table.AddGroup("place/memory", kMemoryRuns);
  const Measurement& placing = AddProgramMemorySide(
      group, "place/" + file, {GVF_PLACE_PATH, "place", file, "-o", kOutputFile}, kOutputFile);
  // The bound is divided by the decoded size to make it a ratio: 1.3 + 64 / 339.7 is about 1.49,
  // or 506 MB. Group::Show changes times alone, so the ratio is the same for each run, that of the
  // greatest peak among them.
  group.AddRow("its peak memory, against the decoded layers and composite (1.3 times, plus 64 MB)",
               {Reach::kAtMost, 1.3 + 64 / kDecodedMB}, [&] {
                 return Comparison{placing.peakBytes / 1e6, kDecodedMB, "MB"};
               });
}

void ListApplyAndPlace(host::Host& host, const std::string& file, int32_t layerCount) {
  host::FileReadStream stream(file);
  host::Placing placing(host, stream);
  placing.Open();
  placing.FetchLayers();
  // Without this check, a placing that had fewer layers or no comp to deal with would pass as a
  // fast one.
  if (placing.GetLayers().GetEntryCount() != layerCount ||
      !placing.ChooseComp(fixture::LayeredFile::kGreenComp)) {
    throw std::runtime_error(file + " lacks layers or its comp.");
  }
  placing.Open();
  placing.ReadBands([](const host::PlaneBand&) {});
}

// Loading the plug-in and writing the pixels are left out: their fixed cost would hide the growth.
const Measurement& AddLayerCountSide(Group& group, int32_t count) {
  // The file is made here, once, as the side is added, and the trial keeps copies of its name and
  // count. The library and the host are made anew in each trial, outside the time.
  const std::string file = SmallLayersFile(count);
  return group.AddSide("comp/" + file, [=](Run& run) {
    const host::PlugInLibrary library(GVF_PLUGIN_PATH);
    host::Host host(library.GetPlugIn());
    // Or a small document would find its memory ready from earlier runs, and a large one not.
    malloc_trim(0);
    run.Time([&] { ListApplyAndPlace(host, file, count); });
  });
}

// The stored composite's planes, as `.raw` writes them.
constexpr double kStoredRawMB = 4.0 * kStoredSide * kStoredSide / 1e6;

void AddSyncRow(Table& table) {
  Group& group = table.AddGroup("place/sync", kProgramRuns);
  const std::vector<std::string> words = {GVF_PLACE_PATH, "place", kStoredFile, "-o", kOutputFile};
  const Measurement& synced = AddProgramSide(group, "synced/" + std::string(kStoredFile), words, {},
                                             kOutputFile, Syncs::kDone);
  const Measurement& unsynced = AddPlaceSide(group, kStoredFile);
  // AddRow takes a std::string, so the text is copied before this buffer goes. With 4 * 6144²
  // bytes it reads "its 151 MB" and stays under 100 characters.
  char work[160];
  std::snprintf(work, sizeof work,
                "the same, its %.0f MB put on the disk (the file and its folder synced), against "
                "the syncs skipped",
                kStoredRawMB);
  group.AddRow(work, {Reach::kAtMost, 8}, [&] { return CompareTimes(synced, unsynced); });
}

}  // namespace

void AddPlacingRows(Table& table) {
  Group& storedGroup = table.AddGroup("place/stored", kProgramRuns);
  const Measurement& stored = AddPlaceSide(storedGroup, kStoredFile);
  const Measurement& storedCopy = AddCopySide(storedGroup, kStoredFile);
  storedGroup.AddRow(
      "`gvf-place` to `.raw`, stored composite, 6144² RGB, against `dd bs=1M` of the file",
      {Reach::kAtMost, 1.3}, [&] { return CompareTimes(stored, storedCopy); });
  // The text of this row says "the same" of the one above. Rows are printed in the order in which
  // their groups were added, so the call has to stay here.
  AddSyncRow(table);

  Group& computed = table.AddGroup("place/computed", kProgramRuns);
  const Measurement& large = AddPlaceSide(computed, FullLayersFile(kLargeSide));
  const Measurement& largeCopy = AddCopySide(computed, FullLayersFile(kLargeSide));
  computed.AddRow("the same, computed from eight full layers of 3072²", {Reach::kAtMost, 4},
                  [&] { return CompareTimes(large, largeCopy); });

  const Measurement& small = AddPlaceSide(computed, FullLayersFile(kSmallSide));
  // Dividing by the pixels allows for a picture nine times as large: the limit of 1.2 lets 3072²
  // take up to 10.8 times as long as 1024².
  computed.AddRow("its time for a pixel, against that at 1024²", {Reach::kAtMost, 1.2}, [&] {
    return Comparison{NanosecondsPerPixel(large, kLargeSide),
                      NanosecondsPerPixel(small, kSmallSide), "ns"};
  });
  AddMemoryRow(table, FullLayersFile(kLargeSide));
}

void AddVectorMaskRows(Table& table) {
  Group& group = table.AddGroup("place/vector-mask", kProgramRuns);
  const Measurement& many = AddPlaceSide(group, MaskedLayerFile(kManyKnots));
  const Measurement& few = AddPlaceSide(group, MaskedLayerFile(kFewKnots));
  // Eight times the knots: linear work gives about 8 at most, as the program's fixed start pulls
  // the ratio down, and quadratic work would near 64.
  group.AddRow("`gvf-place` computed, a vector mask of 19,500 knots over 2048², against 2,437",
               {Reach::kAtMost, 10}, [&] { return CompareTimes(many, few); });
  const Measurement& plain = AddPlaceSide(group, MaskedLayerFile(kPlainKnots));
  const Measurement& bare = AddPlaceSide(group, MaskedLayerFile(0));
  group.AddRow("a layer of 2048² with a vector mask of 100 knots, against the layer without it",
               {Reach::kAtMost, 1.5}, [&] { return CompareTimes(plain, bare); });
}

void AddLayerCountRow(Table& table) {
  Group& group = table.AddGroup("comp", kProgramRuns);
  const Measurement& many = AddLayerCountSide(group, kManyLayers);
  const Measurement& few = AddLayerCountSide(group, kFewLayers);
  // Ten times the layers, so linear growth gives about 10 and the limit leaves a fifth more;
  // quadratic growth would near 100.
  group.AddRow("10,000 small layers: list, apply a comp and place, against 1,000",
               {Reach::kAtMost, 12}, [&] { return CompareTimes(many, few); });
}

}  // namespace gvf::bench
