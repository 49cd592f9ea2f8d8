#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "fuzz/targets/targets.h"
#include "host/runtime/host_classes.h"
#include "host/runtime/placing.h"
#include "host/runtime/streams.h"
#include "host/sdk/layer_list.h"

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

// The comps and the choice among them, as a host saves them with its own document.
std::vector<uint8_t> Persisted(IGVFLayerCompInfo& comps) {
  host::MemoryWriteStream out;
  if (!host::Host::Current().ReadWriteState(kLayerListClass, comps, IGVFLayerCompInfo::kID, out)) {
    std::abort();
  }
  return out.GetBytes();
}

// What a host saved loads, whole or not at all; what loads is saved the same again.
void LoadPersisted(Input saved) {
  const auto comps = CreateObject<IGVFLayerCompInfo>(kLayerListClass);
  const auto stream = StreamUtil::CreatePointerStreamRead(saved.data(), saved.size());
  if (!host::Host::Current().ReadWriteState(kLayerListClass, *comps, IGVFLayerCompInfo::kID,
                                            *stream)) {
    if (comps->GetCompCount() != 0) std::abort();
    return;
  }
  const std::vector<uint8_t> again = Persisted(*comps);
  if (again.size() > saved.size() || !std::ranges::equal(again, saved.first(again.size()))) {
    std::abort();
  }
}

void PersistComps(const IGVFLayerCompInfo& placed) {
  const auto comps = CreateObject<IGVFLayerCompInfo>(kLayerListClass);
  comps->CopyFrom(&placed);
  LoadPersisted(Persisted(*comps));
}

void PlaceEveryWay(IQVStream& stream) {
  Placing placing(host::Host::Current(), stream);
  // The layers may be readable where the attributes or the stored composite are not.
  PlaceAsChosen(placing);
  Attempt<HostError>([&] { placing.FetchLayers(); });
  DescribePreview(placing);
  PlaceLayers(placing);
  PlaceComps(placing);
  PersistComps(placing.GetComps());
}

}  // namespace

void PlaceFile(Input input) {
  const size_t hostObjects = host::HostObject::CountLive();
  PlaceEveryWay(*StreamUtil::CreatePointerStreamRead(input.data(), input.size()));
  // The input may as well be the comps that a host saved.
  LoadPersisted(input);
  if (host::HostObject::CountLive() != hostObjects) std::abort();
}

}  // namespace gvf::fuzz
