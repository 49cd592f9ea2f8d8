/*
 * Implements the small objects that the host offers a plug-in and enters them in the class
 * registry. Some store what they are given and hand it back, while the progress and colour objects
 * ask the current Host on each call. Several interfaces bound to one class become parts of one
 * object, so tags, channels and inks of an image can be reached from one another by query.
 */
#include "host/runtime/host_classes.h"

#include <algorithm>

#include "host/runtime/host.h"
#include "host/runtime/layer_list.h"
#include "host/sdk/image_attributes.h"
#include "host/sdk/progress.h"

namespace gvf::host {
namespace {

constexpr HostClassID kProgressClass = 0x1b701;

// Plug-ins name this implementation in their class tables. The host's others go by the id of their
// interface.
constexpr ImplementationID kLayerListImplementation = 0x177a;

class TagStore final : public CQVUnknown<IImageAttributes> {
 public:
  using CQVUnknown::CQVUnknown;

  void SetTag(ImageTag tag, uint32_t size, const void* data, QVBool) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The bytes are copied, so the caller may free its own. Setting a tag again replaces the whole
    // value, and a size of 0 leaves the tag set but empty.
    tags_.insert_or_assign(tag, std::vector(bytes, bytes + size));
  }
  uint32_t GetTagSize(ImageTag tag) const override {
    // An unset tag and an empty one both give 0; IsTagSet tells them apart.
    return IsTagSet(tag) ? tags_.at(tag).size() : 0;
  }
  QVBool GetTag(ImageTag tag, void* data) const override {
    if (!IsTagSet(tag)) return false;
    // The whole value is copied with no limit passed in, so the buffer must hold at least
    // GetTagSize bytes.
    std::ranges::copy(tags_.at(tag), static_cast<uint8_t*>(data));
    return true;
  }
  QVBool IsTagSet(ImageTag tag) const override { return tags_.contains(tag); }

 private:
  std::map<ImageTag, std::vector<uint8_t>> tags_;
};

class ChannelSink final : public CQVUnknown<IImageChannels> {
 public:
  using CQVUnknown::CQVUnknown;

  void AddChannel(const HostChannel& channel) override { channels_.push_back(channel); }
  // The span views the vector directly, and adding another channel may invalidate it.
  std::span<const HostChannel> GetChannels() const override { return channels_; }

 private:
  std::vector<HostChannel> channels_;
};

class InkSink final : public CQVUnknown<IDuotoneInks> {
 public:
  using CQVUnknown::CQVUnknown;

  void AddInk(const HostInk& ink) override { inks_.push_back(ink); }
  std::span<const HostInk> GetInks() const override { return inks_; }

 private:
  std::vector<HostInk> inks_;
};

class Progress final : public CQVUnknown<IProgress> {
 public:
  using CQVUnknown::CQVUnknown;

  // Nothing is remembered here: each call runs the host's cancel query again, and without a query
  // the answer is false.
  QVBool WasCancelled() override { return Host::Current().WasCancelled(); }
};

class ProgressState final : public CQVUnknown<IProgressState> {
 public:
  using CQVUnknown::CQVUnknown;

  int32_t GetState() override { return kUsable; }
};

class ProgressUtils final : public CQVUnknown<IProgressUtils> {
 public:
  using CQVUnknown::CQVUnknown;

  InterfacePtr<IProgress> CreateProgress() override {
    return CreateObject<IProgress>(kProgressClass);
  }
};

class ColorUtils final : public CQVUnknown<IColorUtils> {
 public:
  using CQVUnknown::CQVUnknown;

  HostErrorCode FindNamedColor(const QVString& name, HostColor& color) override {
    const HostColor* found = Host::Current().FindNamedColor(name);
    // On failure the caller's colour is left as it was.
    if (!found) return kHostFailure;
    color = *found;
    return kHostSuccess;
  }
};

template <class Implementation>
void Bind(ClassRegistry& registry, HostClassID classID,
          ImplementationID implementation = Implementation::kID) {
  // Routines are filed under the implementation's ID, the binding under the interface's. For most
  // classes here both are Implementation::kID, but LayerList is filed as 0x177a while its binding
  // is still looked up by LayerList::kID.
  registry.implementations[implementation] = kRoutinesOf<Implementation>;
  registry.classes[classID][Implementation::kID] = implementation;
}

}  // namespace

void RegisterHostClasses(ClassRegistry& registry) {
  Bind<LayerList>(registry, kLayerListClass, kLayerListImplementation);

  Bind<TagStore>(registry, kImageAttributesClass);
  Bind<ChannelSink>(registry, kImageAttributesClass);
  Bind<InkSink>(registry, kImageAttributesClass);
  // LayerList serves two classes. This second call stores the same routines again and adds only a
  // binding.
  Bind<LayerList>(registry, kImageAttributesClass, kLayerListImplementation);

  Bind<Progress>(registry, kProgressClass);
  Bind<ProgressState>(registry, kProgressClass);

  Bind<ProgressUtils>(registry, kUtilitiesClass);
  Bind<ColorUtils>(registry, kUtilitiesClass);
}

}  // namespace gvf::host
