// Whole placings, through the host.

#include "host/runtime/placing.h"

#include <malloc.h>

#include <stdexcept>

#include "bench/documents.h"
#include "bench/table.h"
#include "host/runtime/plug_in_library.h"
#include "host/runtime/streams.h"
#include "tests/support/layered_file.h"

namespace gvf::bench {
namespace {

constexpr char kOutputFile[] = "output.raw";

// Both sides are timed straight after themselves, so that neither meets memory that the machine
// has taken back.
const Measurement& AddPlaceTrial(Table& table, const std::string& file) {
  return AddProgramTrial(table, "place/" + file, {GVF_PLACE_PATH, "place", file, "-o", kOutputFile},
                         {}, kOutputFile, ProgramStart::kAfterItself);
}

const Measurement& AddCopyTrial(Table& table, const std::string& file) {
  return AddProgramTrial(
      table, "copy/" + file,
      {"dd", "if=" + file, std::string("of=") + kOutputFile, "bs=1M", "status=none"}, {},
      kOutputFile, ProgramStart::kAfterItself);
}

double NanosecondsPerPixel(const Measurement& placing, int32_t side) {
  return placing.seconds * 1e9 / side / side;
}

void AddMemoryRow(Table& table, const Measurement& placing) {
  constexpr double kPlanes = 4;
  constexpr double kDecodedMB = (kFullLayers + 1) * kPlanes * kLargeSide * kLargeSide / 1e6;
  table.AddRow("its peak memory, against the decoded layers and composite (1.3 times, plus 64 MB)",
               {Reach::kAtMost, 1.3 + 64 / kDecodedMB}, [&] {
                 return Comparison{placing.peakBytes / 1e6, kDecodedMB, "MB"};
               });
}

void ListApplyAndPlace(host::Host& host, const std::string& file, int32_t layerCount) {
  host::FileReadStream stream(file);
  host::Placing placing(host, stream);
  placing.Open();
  placing.FetchLayers();
  if (placing.GetLayers().GetEntryCount() != layerCount ||
      !placing.ChooseComp(fixture::LayeredFile::kGreenComp)) {
    throw std::runtime_error(file + " lacks layers or its comp.");
  }
  placing.Open();
  placing.ReadBands([](const host::PlaneBand&) {});
}

// Loading the plug-in and writing the pixels are left out: their fixed cost would hide the growth.
const Measurement& AddLayerCountTrial(Table& table, int32_t count) {
  const std::string file = SmallLayersFile(count);
  return table.AddTrial("comp/" + file, kProgramRuns, [=](benchmark::State& state) {
    const host::PlugInLibrary library(GVF_PLUGIN_PATH);
    host::Host host(library.GetPlugIn());
    // Or a small document would find its memory ready from earlier runs, and a large one not.
    malloc_trim(0);
    for ([[maybe_unused]] auto pass : state) ListApplyAndPlace(host, file, count);
  });
}

}  // namespace

void AddPlacingRows(Table& table) {
  const Measurement& stored = AddPlaceTrial(table, kStoredFile);
  const Measurement& storedCopy = AddCopyTrial(table, kStoredFile);
  table.AddRow("`gvf-place` to `.raw`, stored composite, 6144² RGB, against `dd bs=1M` of the file",
               {Reach::kAtMost, 1.3}, [&] { return CompareTimes(stored, storedCopy); });

  const Measurement& large = AddPlaceTrial(table, FullLayersFile(kLargeSide));
  const Measurement& largeCopy = AddCopyTrial(table, FullLayersFile(kLargeSide));
  table.AddRow("the same, computed from eight full layers of 3072²", {Reach::kAtMost, 4},
               [&] { return CompareTimes(large, largeCopy); });

  const Measurement& small = AddPlaceTrial(table, FullLayersFile(kSmallSide));
  table.AddRow("its time for a pixel, against that at 1024²", {Reach::kAtMost, 1.2}, [&] {
    return Comparison{NanosecondsPerPixel(large, kLargeSide),
                      NanosecondsPerPixel(small, kSmallSide), "ns"};
  });
  AddMemoryRow(table, large);
}

void AddLayerCountRow(Table& table) {
  const Measurement& many = AddLayerCountTrial(table, kManyLayers);
  const Measurement& few = AddLayerCountTrial(table, kFewLayers);
  table.AddRow("10,000 small layers: list, apply a comp and place, against 1,000",
               {Reach::kAtMost, 12}, [&] { return CompareTimes(many, few); });
}

}  // namespace gvf::bench
