#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "fuzz/targets/targets.h"
#include "host/runtime/host_classes.h"
#include "host/runtime/placing.h"

namespace gvf::fuzz {
namespace {

using host::HostError;
using host::Placing;

// A few bytes can describe 900 million pixels, and to deliver them all is slow but no fault.
constexpr int32_t kMaxBandRows = 40;
constexpr int32_t kMaxBandColumns = 200;
constexpr int32_t kMaxComps = 2;

// Those at the top left and at the bottom right. The buffer has no byte to spare.
void ReadSomeBands(Placing& placing) {
  const host::ImageDescription& image = placing.GetImage();
  const int32_t rows = std::min(image.height, kMaxBandRows);
  const int32_t columns = std::min(image.width, kMaxBandColumns);
  const int32_t rowBytes = (columns * image.bitsPerPlane + 7) / 8;
  const int32_t lastLeft = image.bitsPerPlane == 1 ? 0 : image.width - columns;
  std::vector<uint8_t> buffer(rowBytes * rows);

  for (const auto& [top, left] :
       std::set<std::pair<int32_t, int32_t>>{{0, 0}, {image.height - rows, lastLeft}}) {
    for (int32_t plane = 0; plane < image.planes; ++plane) {
      placing.ReadBand({.buffer = buffer.data(),
                        .top = top,
                        .left = left,
                        .width = columns,
                        .height = rows,
                        .rowBytes = rowBytes,
                        .plane = plane});
    }
  }
}

void PlaceAsChosen(Placing& placing) {
  Attempt<HostError>([&] {
    placing.Open();
    ReadSomeBands(placing);
  });
}

void DescribePreview(Placing& placing) {
  int32_t previewOnly = 0;
  placing.GetReadFormat().GetOption(ReadFormatOption::kResolution, previewOnly);
  placing.GetReadFormat().GetImageAttributes(
      CreateObject<IImageAttributes>(host::kImageAttributesClass).Get());
}

void PlaceComps(Placing& placing) {
  const IGVFLayerCompInfo& comps = placing.GetComps();
  for (int32_t i = 0; i < std::min(comps.GetCompCount(), kMaxComps); ++i) {
    placing.ChooseComp(comps.GetCompID(i));
    if (comps.IsOtherCompChosen()) PlaceAsChosen(placing);
  }
}

// Any choice has the composite computed, so the top layer is shown whether it was hidden or not.
void PlaceLayers(Placing& placing) {
  if (placing.GetLayers().GetEntryCount() == 0) return;
  placing.SetLayerVisible(placing.GetLayers().GetEntry(0).layerIndex, true);
  PlaceAsChosen(placing);
}

void PlaceEveryWay(IQVStream& stream) {
  Placing placing(host::Host::Current(), stream);
  // The layers may be readable where the attributes or the stored composite are not.
  PlaceAsChosen(placing);
  Attempt<HostError>([&] { placing.FetchLayers(); });
  DescribePreview(placing);
  PlaceLayers(placing);
  PlaceComps(placing);
}

}  // namespace

void PlaceFile(Input input) {
  const size_t hostObjects = host::HostObject::CountLive();
  PlaceEveryWay(*StreamUtil::CreatePointerStreamRead(input.data(), input.size()));
  if (host::HostObject::CountLive() != hostObjects) std::abort();
}

}  // namespace gvf::fuzz
