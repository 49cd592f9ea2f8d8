#include <algorithm>
#include <cstdlib>

#include "foundation/errors/exceptions.h"
#include "fuzz/targets/targets.h"
#include "pixels/storage/tile/mask_plane.h"
#include "streams/descriptors/descriptor_io.h"
#include "style/gradients/gradient_list.h"
#include "style/gradients/gradient_rendering.h"
#include "style/patterns/pattern_storage.h"
#include "tests/support/byte_streams.h"

namespace gvf::fuzz {
namespace {

using Refusal = Quellmark::BaseException;

// A gradient needs no more pixels than this to show all its stops.
constexpr int32_t kRampSide = 64;
// A few gradients show what a list does; the rest are like them.
constexpr size_t kMaxGradients = 4;

// A few bytes can describe a pattern of 65535 by 65535 pixels. The channels that its record leaves
// out are left out again, and cost nothing; those that it stores cost their area.
constexpr int64_t kLargestWrittenArea = int64_t{1} << 22;

// Of a pattern that writes the rows of some channel.
int64_t StoredArea(const Teluvar::PatternTiles& tiles) {
  const Teluvar::PatternTiles::StoredIndexes* indexes = tiles.GetStoredIndexes();
  const Teluvar::ImageTileArray& stored = indexes ? indexes->indexes : tiles.GetPixels();
  const size_t unstored = (indexes ? indexes->unstored : tiles.GetUnstoredColors()).count();
  return stored.GetChannelCount() > static_cast<int>(unstored) ? tiles.GetBounds().Area() : 0;
}

// Patterns that were read are written, and read back to the same bytes and the same pixels: a
// channel left out of the file that held anything but what a left-out channel reads as would read
// back as other pixels in the same bytes.
void CheckRoundTrip(const Teluvar::GVPatternList& patterns) {
  int64_t area = 0;
  for (const Teluvar::GVPatternRef& pattern : patterns) area += StoredArea(pattern->GetTileArray());
  if (area > kLargestWrittenArea) return;
  const auto listOf = [](const Teluvar::GVPatternList& list) {
    return WrittenBytes([&](SWriteStream& stream) { Teluvar::WritePatternList(stream, list); });
  };
  const std::vector<uint8_t> written = listOf(patterns);
  Teluvar::GVPatternList again;
  ByteSource source(written);
  Teluvar::ReadPatternList(source.stream, std::ssize(written), again);
  if (listOf(again) != written || again.GetCount() != patterns.GetCount()) std::abort();
  for (auto read = patterns.begin(), back = again.begin(); read != patterns.end(); ++read, ++back) {
    if ((*read)->GetMode() != (*back)->GetMode()) std::abort();
    if (!(*read)->GetTileArray().GetPixels().Equals((*back)->GetTileArray().GetPixels())) {
      std::abort();
    }
  }
}

void ReadPatterns(const std::vector<uint8_t>& bytes) {
  Teluvar::GVPatternList patterns;
  if (Attempt<Refusal>([&] { Teluvar::ReadPatternFile(ByteSource(bytes).Stream(), patterns); })) {
    CheckRoundTrip(patterns);
  }
  Teluvar::GVPatternList listed;
  if (Attempt<Refusal>([&] {
        Teluvar::ReadPatternList(ByteSource(bytes).Stream(), std::ssize(bytes), listed);
      })) {
    CheckRoundTrip(listed);
  }
}

std::vector<uint8_t> StoredForm(const Teluvar::Gradient& gradient) {
  return WrittenBytes(
      [&](SWriteStream& stream) { WriteActionDescriptorValue(stream, gradient.ToDescriptor()); });
}

std::vector<uint8_t> Restored(const std::vector<uint8_t>& stored) {
  const TActionValue value = ReadActionDescriptorValue(ByteSource(stored).Stream());
  return StoredForm(Teluvar::Gradient::FromDescriptor(value));
}

// Each gradient read is drawn, and its descriptor reads back to the same descriptor once settled:
// a descriptor pins the places and midpoints of its stops into their ranges.
void ReadGradients(const std::vector<uint8_t>& bytes) {
  Teluvar::GradientList list;
  if (!Attempt<Refusal>([&] { Teluvar::ReadGradientList(ByteSource(bytes).Stream(), list); })) {
    return;
  }
  std::vector<uint8_t> pixels(kRampSide * kRampSide);
  const GRect area(0, 0, kRampSide, kRampSide);
  const Teluvar::GradientLayout layout{.bounds = DoubleRect(0, 0, kRampSide, kRampSide)};
  for (size_t i = 0; i < std::min(list.size(), kMaxGradients); ++i) {
    const Teluvar::Gradient& gradient = list[i].gradient;
    // Drawing refuses gradients of fewer than 2 or more than 100 stops, which files may have.
    Attempt<Refusal>([&] {
      MaskPlane plane(area, pixels.data(), kRampSide);
      Teluvar::RenderIntoPlane(gradient, plane, Teluvar::Gradient::kOpacityChannel, layout);
      Teluvar::RenderIntoPlane(gradient, plane, 0, layout);
    });
    const std::vector<uint8_t> settled = Restored(StoredForm(gradient));
    if (Restored(settled) != settled) std::abort();
  }
}

}  // namespace

void ReadStyleFiles(Input input) {
  const std::vector<uint8_t> bytes(input.begin(), input.end());
  ReadPatterns(bytes);
  ReadGradients(bytes);
}

}  // namespace gvf::fuzz
