/*
 * Tells the host about the planes beyond a file's colours. The names come from the channel names
 * resource that the host keeps as a tag; kinds, opacities and colours come from the layout and the
 * format's display records. Run matches them by position: first the transparency if there are
 * fewer names than planes, then one plane for each record until the count is reached. The results
 * go to the channel interface, where there is one, and into two array tags at the end.
 */
#include "plugin/attributes/extra_planes.h"

#include "host/sdk/gv_resources.h"
#include "plugin/attributes/host_colors.h"
#include "plugin/attributes/tags.h"
#include "plugin/shell/resources.h"

namespace gvf {
namespace {

// A nameless channel goes by its ordinal number.
std::vector<std::string> NamesKeptByHost(const IImageAttributes& attributes, size_t limit) {
  std::vector<uint8_t> block(attributes.GetTagSize(ImageTag::kResources));
  if (!attributes.GetTag(ImageTag::kResources, block.data())) return {};
  const auto resource =
      GetGVResource(block, static_cast<int16_t>(ResourceID::kChannelNames), kEditorSignature);
  if (!resource) return {};
  std::vector<std::string> names = ParseChannelNames(resource->data, limit);
  for (size_t index = 0; index < names.size(); ++index) {
    // Numbered within the kept names, from 1, before a transparency name is put in front.
    if (names[index].empty()) names[index] = std::to_string(index + 1);
  }
  return names;
}

class ExtraPlaneExport {
 public:
  ExtraPlaneExport(TXQ::GVFFormat& format, const PlaneLayout& layout, IImageAttributes& attributes)
      : format_(format),
        attributes_(attributes),
        channels_(&attributes),
        count_(layout.GetPlaneCount() - layout.GetColorPlanes()),
        firstKind_(layout.GetFirstExtraKind()),
        names_(NamesKeptByHost(attributes, count_)) {}

  void Run() {
    // Files name their transparency only sometimes.
    if (names_.size() < count_) AddTransparency();
    const std::vector<uint8_t> display = format_.GetResourceBytes(ResourceID::kChannelDisplayInfo);
    // Without display records one alpha kind is noted for the tag, and the channel interface hears
    // nothing of it.
    if (display.empty() && !IsComplete()) kinds_.push_back(NextAlphaKind());
    for (const ChannelDisplayRecord& record : ParseChannelDisplayRecords(display)) {
      if (IsComplete()) break;
      AddChannel(record);
    }
    SetTags();
  }

 private:
  // The size of kinds_ is both the progress so far and the index of the next plane.
  bool IsComplete() const { return kinds_.size() == count_; }
  ExtraPlaneKind NextAlphaKind() const {
    return kinds_.empty() ? firstKind_ : ExtraPlaneKind::kAlpha;
  }

  // To the channel interface a computed transparency is a plain alpha channel.
  void Describe(HostChannel channel) {
    // The channel is a copy, so the tag still records the computed kind.
    if (channel.kind == ExtraPlaneKind::kComputedTransparency)
      channel.kind = ExtraPlaneKind::kAlpha;
    channels_->AddChannel(channel);
  }

  void AddTransparency() {
    const QVString name = QVString(kTransparencyKey).Translate();
    // In front, since the transparency is plane 0; with three planes and two kept names, those
    // move to indexes 1 and 2.
    names_.insert(names_.begin(), name.GetBytes());
    kinds_.push_back(firstKind_);
    if (channels_)
      Describe({.name = name, .kind = firstKind_, .color = {HostColorModel::kCMYK, {}}});
  }

  void AddChannel(const ChannelDisplayRecord& record) {
    const size_t index = kinds_.size();
    kinds_.push_back(record.IsSpot() ? ExtraPlaneKind::kSpot : NextAlphaKind());
    if (!channels_) return;
    const QVString name = index < names_.size() ? QVString(names_[index]) : QVString();
    const std::optional<HostColor> color = HostColorOfChannel(record.color);
    Describe({.name = name,
              .index = static_cast<int32_t>(index),
              .kind = kinds_.back(),
              .opacity = record.opacity,
              .color = color ? *color : HostColorByName(name, NextAlternateColor())});
    // Advances for spots alone, after the colour is chosen, so the third spot looks to alternate 2
    // whatever alphas lie between.
    if (record.IsSpot()) ++spotsDescribed_;
  }

  std::optional<HostColor> NextAlternateColor() const {
    const SpotAltColorArray& alternates = format_.GetSpotAltColors();
    if (spotsDescribed_ >= alternates.GetCount()) return std::nullopt;
    return HostColorOfChannel(alternates.GetEntry(spotsDescribed_).color.GetRecord());
  }

  void SetTags() {
    std::string names;
    for (const std::string& name : names_) AppendName(names, name);
    SetArrayTag(attributes_, ImageTag::kExtraPlaneKinds, kinds_);
    SetArrayTag(attributes_, ImageTag::kExtraPlaneNames, names);
  }

  TXQ::GVFFormat& format_;
  IImageAttributes& attributes_;
  const InterfacePtr<IImageChannels> channels_;  // The host may have none.
  // Has to stay declared before names_, whose initialiser passes it as the limit.
  const size_t count_;
  const ExtraPlaneKind firstKind_;
  std::vector<std::string> names_;
  std::vector<ExtraPlaneKind> kinds_;
  int32_t spotsDescribed_ = 0;
};

}  // namespace

void ExportExtraPlanes(TXQ::GVFFormat& format, const PlaneLayout& layout,
                       IImageAttributes& attributes) {
  const bool straightColors =
      layout.HasTransparency() && layout.GetFirstExtraKind() != ExtraPlaneKind::kMergedTransparency;
  // A value the host has already set is left as it is.
  if (straightColors && !attributes.IsTagSet(ImageTag::kColorsAreMatted)) {
    SetFlagTag(attributes, ImageTag::kColorsAreMatted, false);
  }
  ExtraPlaneExport(format, layout, attributes).Run();
}

}  // namespace gvf
