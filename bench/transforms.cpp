// Scaling an RGB picture bicubically, against libvips, and turning a channel by a right angle,
// against reading and writing all of its bytes.

#include <vector>

#include "bench/pictures.h"
#include "bench/table.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/transform/channel/channel_rotation.h"
#include "pixels/transform/engine/weight_tables.h"
#include "pixels/transform/pixel_transform.h"
#include "tests/support/random.h"

namespace gvf::bench {
namespace {

// Registers timed sides in a table, with rows that compare them. AddTransformRows drives it: for
// each percentage AddScaleRow pairs Scale with vips commands, and a last group sets Turn beside
// ReadAndWrite. Both transforms work in place, so Scale and Turn first copy their source inside
// the timed closure, and that copy counts towards their time. Turn and ReadAndWrite share the one
// channel that NoiseChannel holds, which neither may change.
constexpr int kRuns = 7;
constexpr int32_t kScaledWidth = 6000;
constexpr int32_t kScaledHeight = 4000;
constexpr int32_t kTurnedSide = 6144;

void Scale(Run& run, int percent) {
  const Teluvar::ImageTileArray& picture = NoisePicture(kScaledWidth, kScaledHeight);
  const GRect from = picture.GetBounds();
  // Multiplied before dividing, so that whole numbers suffice: 50 gives 3000 by 2000, and 150
  // gives 9000 by 6000.
  const GRect to(0, 0, kScaledWidth * percent / 100, kScaledHeight * percent / 100);
  const Teluvar::ScalingTransform scaling(from, to);
  run.Time([&] {
    Teluvar::ImageTileArray scaled = picture;
    LProgressScope progress;
    scaling.TransformTileArray(scaled, kInterpolationBicubic, 255, progress);
    benchmark::DoNotOptimize(scaled);
  });
}

void AddScaleRow(Table& table, int percent) {
  // Dividing by 100.0 keeps the fraction that an integer division would drop: 50 becomes
  // "0.500000".
  const std::string factor = std::to_string(percent / 100.0);
  Group& group = table.AddGroup("scale/" + std::to_string(percent), kRuns);
  const Measurement& ours = group.AddSide("scale/" + std::to_string(percent),
                                          [percent](Run& run) { Scale(run, percent); });
  const VipsSides theirs(group, "resize/" + std::to_string(percent),
                         VipsPicture(kScaledWidth, kScaledHeight),
                         {"resize", factor, "--kernel", "cubic"});
  // The label spells out the picture's size, so it has to change along with kScaledWidth and
  // kScaledHeight. The closure copies `theirs`, which is a local here.
  group.AddRow("bicubic `ScalingTransform` of 6000 by 4000 RGB to " + std::to_string(percent) +
                   "%, against `vips resize --kernel cubic` on a `.v` file in memory, "
                   "`VIPS_CONCURRENCY=1`, less `vips copy`",
               {Reach::kAtMost, 1.0}, [&ours, theirs] { return theirs.Against(ours); });
}

const TiledChannel& NoiseChannel() {
  static const TiledChannel channel = [] {
    const GRect bounds(0, 0, kTurnedSide, kTurnedSide);
    Random random;
    const std::vector<uint8_t> pixels = random.Bytes(size_t{kTurnedSide} * kTurnedSide);
    TiledChannel made(bounds, 0);
    // The rows lie end to end in the buffer, so the stride is the side itself.
    made.WritePlane(bounds, pixels.data(), kTurnedSide);
    return made;
  }();
  return channel;
}

// Both sides fill a new channel of 36 MB in large pages.
void Turn(Run& run) {
  run.Time([] {
    TiledChannel turned = NoiseChannel();
    LProgressScope progress;
    RotateChannel90(turned, 0, progress);
    benchmark::DoNotOptimize(turned);
  });
}

// Every byte read out of the channel and written into a new one.
void ReadAndWrite(Run& run) {
  const TiledChannel& channel = NoiseChannel();
  const GRect bounds = channel.GetBounds();
  // Allocated and zeroed before the timing starts, so that only the read, the new channel and the
  // write count.
  std::vector<uint8_t> pixels(static_cast<size_t>(bounds.Area()));
  run.Time([&] {
    channel.ReadPlane(bounds, pixels.data(), bounds.Width());
    TiledChannel written(bounds, 0);
    written.WritePlane(bounds, pixels.data(), bounds.Width());
    benchmark::DoNotOptimize(written);
  });
}

}  // namespace

void AddTransformRows(Table& table) {
  for (const int percent : {50, 150}) AddScaleRow(table, percent);
  Group& group = table.AddGroup("turn", kRuns);
  const Measurement& turn = group.AddSide("turn/90", Turn);
  const Measurement& copy = group.AddSide("turn/read-and-write", ReadAndWrite);
  group.AddRow(
      "`RotateChannel90` of a 6144 by 6144 channel, against reading all its bytes out and writing "
      "them into a new channel",
      {Reach::kAtMost, 3.0}, [&] { return CompareTimes(turn, copy); });
}

}  // namespace gvf::bench
