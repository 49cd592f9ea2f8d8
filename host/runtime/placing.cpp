#include "host/runtime/placing.h"

#include <algorithm>

#include "host/runtime/host_classes.h"

namespace gvf::host {
namespace {

// A placing stores only one object, so any key will do.
constexpr IObjectStore::Key kChoiceKey = 1;

// What a read format reports for a failure that it has no words of its own for.
constexpr HostErrorCode kReadFormatInternalError = 0x9206;

// Words for a refusal that the read format gives none for, by whether it can read the file at all.
// A document cut short or with a broken header is refused by can-read as a stranger is, so such
// a refusal names both. The code stays.
HostError DescribeRefusal(const HostError& refusal, bool readable) {
  const HostErrorCode code = refusal.GetCode();
  if (code != kReadFormatInternalError && code != kHostFailure) return refusal;
  return HostError(readable
                       ? std::string(TextOfHostCode(kHostFailure))
                       : "The file is not a GVF document that the plug-in reads, or it is damaged.",
                   code);
}

}  // namespace

Placing::Placing(Host& host, IQVStream& stream)
    : host_(host),
      stream_(stream),
      format_(host.CreateServiceProvider(kImageReadFormatService).Get()),
      chosenLayers_(CreateObject<ILayerList>(kLayerListClass)),
      chosenComps_(chosenLayers_.Get()) {
  if (!format_ || !chosenComps_) throw HostError("The plug-in's read format could not be started.");
}

Placing::~Placing() { Close(); }

template <class Operation>
void Placing::Call(Operation operation) {
  host_.ClearError();
  if (!operation()) throw DescribeRefusal(host_.DescribeError(), true);
}

const ImageDescription& Placing::Open() {
  Close();
  RestoreChoice();
  host_.ClearError();
  // A file that the format disowns is opened all the same: Open may say what is wrong with it.
  const bool readable = format_->CanRead(&stream_);
  if (!format_->Open(&stream_) || !readable) {
    throw DescribeRefusal(host_.DescribeError(), readable);
  }
  ReadAttributes();
  return image_;
}

void Placing::Close() { format_->Close(); }

void Placing::RestoreChoice() {
  InterfacePtr<IImageReadFormatInfo>(format_.Get())->LoadLayerList(this, kChoiceKey);
  InterfacePtr<IGVFLayerCompInfo>(format_.Get())->CopyFrom(chosenComps_.Get());
}

IQVUnknown* Placing::Instantiate(Key, InterfaceID id) { return chosenLayers_->QueryInterface(id); }

void Placing::ReadAttributes() {
  auto attributes = CreateObject<IImageAttributes>(kImageAttributesClass);
  InterfacePtr<ILayerList>(attributes.Get())->CopyFrom(*chosenLayers_);
  Call([&] { return format_->GetImageAttributes(attributes.Get()); });
  image_ = ImageDescription::Of(*attributes);
  attributes_ = std::move(attributes);
}

void Placing::FetchLayers() {
  chosenComps_->SetChosenComp(IGVFLayerCompInfo::kNoComp);
  Call([&] { return format_->FillLayerAndCompInfo(chosenLayers_.Get()); });
}

bool Placing::SetLayerVisible(int32_t layerIndex, bool visible) {
  return chosenLayers_->SetLayerVisible(layerIndex, visible);
}

bool Placing::ChooseComp(int32_t id) {
  if (chosenComps_->FindComp(id) < 0) return false;
  chosenComps_->SetChosenComp(id);
  return true;
}

void Placing::ReadBand(const BandRequest& band) {
  Call([&] { return format_->ReadBand(band); });
}

void Placing::ReadBands(const std::function<void(const PlaneBand&)>& sink, int32_t bandRows,
                        int32_t planeLimit) {
  bandRows = std::max(std::min(bandRows, image_.height), 1);
  const int32_t rowBytes = image_.RowBytes();
  const auto buffer = std::make_unique_for_overwrite<uint8_t[]>(int64_t{rowBytes} * bandRows);
  for (int32_t top = 0; top < image_.height; top += bandRows) {
    const int32_t rows = std::min(bandRows, image_.height - top);
    for (int32_t plane = 0; plane < std::min(image_.planes, planeLimit); ++plane) {
      ReadBand({.buffer = buffer.get(),
                .top = top,
                .width = image_.width,
                .height = rows,
                .rowBytes = rowBytes,
                .plane = plane});
      sink({plane, top, rows, {buffer.get(), static_cast<size_t>(rowBytes) * rows}});
    }
  }
}

std::vector<std::vector<uint8_t>> Placing::ReadPlanes(int32_t bandRows) {
  std::vector<std::vector<uint8_t>> planes(image_.planes);
  ReadBands(
      [&](const PlaneBand& band) {
        std::vector<uint8_t>& plane = planes[band.plane];
        plane.insert(plane.end(), band.bytes.begin(), band.bytes.end());
      },
      bandRows);
  return planes;
}

}  // namespace gvf::host
