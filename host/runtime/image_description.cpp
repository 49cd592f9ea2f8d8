/*
 * Turns the tags, channels and inks stored on an image attributes object into one plain
 * ImageDescription. Tags are read as raw bytes and then taken as numbers, names or a resource
 * block, and a missing tag becomes zero or an empty list instead of an error. The result holds its
 * own copies of the channels and inks.
 */
#include "host/runtime/image_description.h"

#include <algorithm>
#include <cstring>

#include "host/sdk/gv_resources.h"

namespace gvf::host {
namespace {

// Resolutions are fixed-point numbers with 16 fraction bits: 4718592 / 65536 gives 72.0, and 32768
// gives 0.5.
constexpr double kFixedOne = 65536;
constexpr int16_t kFirstPathID = 2000;
constexpr int16_t kLastPathID = 2997;

std::vector<int32_t> TagNumbers(const IImageAttributes& attributes, ImageTag tag) {
  const std::vector<uint8_t> bytes = TagBytes(attributes, tag);
  // Only whole numbers count: 10 bytes give two, and the last 2 bytes are dropped. They are taken
  // in the machine's own byte order.
  std::vector<int32_t> numbers(bytes.size() / sizeof(int32_t));
  // The test keeps memcpy from being handed the null pointers that empty vectors may give.
  if (!numbers.empty()) std::memcpy(numbers.data(), bytes.data(), numbers.size() * sizeof(int32_t));
  return numbers;
}

int32_t TagNumber(const IImageAttributes& attributes, ImageTag tag) {
  const std::vector<int32_t> numbers = TagNumbers(attributes, tag);
  return numbers.empty() ? 0 : numbers.front();
}

// A plane that the tags say nothing about is a nameless alpha channel.
std::vector<ImageDescription::ExtraPlane> ExtraPlanesOf(const IImageAttributes& attributes,
                                                        int32_t count) {
  const std::vector<int32_t> kinds = TagNumbers(attributes, ImageTag::kExtraPlaneKinds);
  const std::vector<uint8_t> names = TagBytes(attributes, ImageTag::kExtraPlaneNames);
  // A count below zero, from a plane count smaller than the colour model needs, gives no extra
  // planes.
  std::vector<ImageDescription::ExtraPlane> planes(std::max(count, 0));
  auto name = names.begin();
  for (size_t i = 0; i < planes.size(); ++i) {
    if (i < kinds.size()) planes[i].kind = static_cast<ExtraPlaneKind>(kinds[i]);
    // Names lie end to end, each closed by a zero byte. For three planes, the bytes "A", 0, "B"
    // give "A", "B" and an empty name, since the search then starts at the end and stays there.
    const auto end = std::find(name, names.end(), 0);
    planes[i].name = QVString(std::string(name, end));
    name = end == names.end() ? end : end + 1;
  }
  return planes;
}

ImageDescription::Transparency TransparencyOf(
    const IImageAttributes& attributes, std::span<const ImageDescription::ExtraPlane> planes) {
  using enum ImageDescription::Transparency;
  // This must come before front() below, which needs at least one plane.
  if (planes.empty()) return kNone;
  if (attributes.IsTagSet(ImageTag::kColorsAreMatted)) return kStraight;
  return planes.front().kind == ExtraPlaneKind::kMergedTransparency ? kMatted : kNone;
}

std::vector<ImageDescription::Path> PathsOf(const IImageAttributes& attributes) {
  const std::vector<uint8_t> block = TagBytes(attributes, ImageTag::kResources);
  std::vector<ImageDescription::Path> paths;
  for (const GVResource& resource : ListGVResources(block)) {
    // Both ends of the range are paths; resources with other IDs are passed over.
    if (resource.id < kFirstPathID || resource.id > kLastPathID) continue;
    paths.push_back(
        {resource.id, QVString(resource.name), {resource.data.begin(), resource.data.end()}});
  }
  return paths;
}

}  // namespace

std::vector<uint8_t> TagBytes(const IImageAttributes& attributes, ImageTag tag) {
  // The buffer is sized first because GetTag takes no length. For an unset tag the size is 0 and
  // GetTag writes nothing, so the result is empty.
  std::vector<uint8_t> bytes(attributes.GetTagSize(tag));
  attributes.GetTag(tag, bytes.data());
  return bytes;
}

ImageDescription ImageDescription::Of(IImageAttributes& attributes) {
  ImageDescription image;
  image.width = TagNumber(attributes, ImageTag::kWidth);
  image.height = TagNumber(attributes, ImageTag::kHeight);
  image.planes = TagNumber(attributes, ImageTag::kPlaneCount);
  image.bitsPerPlane = TagNumber(attributes, ImageTag::kBitsPerPlane);
  image.colorModel = static_cast<ImageColorModel>(TagNumber(attributes, ImageTag::kColorModel));
  image.horizontalResolution = TagNumber(attributes, ImageTag::kHorizontalResolution) / kFixedOne;
  image.verticalResolution = TagNumber(attributes, ImageTag::kVerticalResolution) / kFixedOne;
  image.profile = TagBytes(attributes, ImageTag::kColorProfile);
  // Planes beyond the colour planes are the extra ones: 4 planes with 3 for colour leave one.
  // TransparencyOf needs this list, so it follows.
  image.extraPlanes = ExtraPlanesOf(attributes, image.planes - image.ColorPlanes());
  image.transparency = TransparencyOf(attributes, image.extraPlanes);
  image.paths = PathsOf(attributes);

  // Asks the same object for its other interfaces, so its class must bind both, as
  // kImageAttributesClass does. The temporary pointer ends with the statement, but the span stays
  // valid because the object still owns the channels.
  const auto channels = InterfacePtr<IImageChannels>(&attributes)->GetChannels();
  image.channels.assign(channels.begin(), channels.end());
  const auto inks = InterfacePtr<IDuotoneInks>(&attributes)->GetInks();
  image.inks.assign(inks.begin(), inks.end());
  return image;
}

}  // namespace gvf::host
