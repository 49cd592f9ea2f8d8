/*
 * Runs a filter command over a tiled image and stores what comes out. The channels are wrapped as
 * planes in a filter record, the description makes a command from that record and the settings,
 * and the command filters from its source planes into its destination planes. The filtered planes
 * then replace channels in a copy of the source, and that copy goes into the destination,
 * resampled if the two areas differ in size. The engine's rectangles have their axes swapped, so
 * each one is converted on its way in and out.
 */
#include "filters/builtin/builtin_filter.h"

#include <algorithm>
#include <utility>

#include "filters/builtin/filter_command.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/array/image_tile_array.h"
#include "pixels/transform/channel/channel_resampling.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf {
namespace {

// The destination changes only once the whole result is in place: a failure or a cancel on the way
// leaves it as it was.
void StoreResult(const Teluvar::ImageTileArray& result, const GRect& sourceArea,
                 Teluvar::ImageTileArray& destination, const GRect& destinationArea,
                 LProgressScope* parent) {
  GVProgressScope scope(parent, 1.0);
  Teluvar::ImageTileArray stored = destination;  // shares its tiles until written
  if (sourceArea.Size() == destinationArea.Size()) {
    stored.CopyRect(result, sourceArea, destinationArea, scope);
  } else {
    // The two images may differ in transparency. A result of four channels stored into an image of
    // three takes three steps and leaves the transparency out.
    const int32_t channels = std::min(result.GetChannelCount(), stored.GetChannelCount());
    ForEachInSubScope(scope, static_cast<size_t>(channels),
                      [&](size_t index, LProgressScope& step) {
                        // An index beyond the colour channels means the transparency, which has an
                        // index of its own.
                        const int channel = static_cast<int>(index) < result.GetColorChannelCount()
                                                ? static_cast<int>(index)
                                                : kTransparencyIndex;
                        // Starts from the stored channel, so that the pixels outside the
                        // destination area stay as they are.
                        TiledChannel scaled = stored.GetChannel(channel);
                        ResampleChannel(result.ChannelAt(channel), sourceArea, scaled,
                                        destinationArea, kResampleBicubic, step);
                        stored.SetChannel(scaled, channel);
                      });
  }
  destination = std::move(stored);
}

}  // namespace

FilterRecord MakeFilterRecord(const GRect& area, const GRect& reference,
                              const Teluvar::ImageTileArray& pixels, bool editTransparency,
                              TiledChannel* selection, const SharedColor& foreground,
                              const SharedColor& background) {
  FilterRecord record;
  record.area = SwapRectAxes(area);
  record.referenceArea = SwapRectAxes(reference);
  record.resolution = kDefaultFilterResolution;
  record.qualityFlag = 1;
  record.editTransparency = editTransparency ? 1 : 0;
  record.colorSpace = pixels.GetColorSpace();
  record.backgroundColor = background;
  record.foregroundColor = foreground;
  const int colors = pixels.GetColorChannelCount();
  for (int channel = 0; channel < colors; ++channel) {
    record.targets.Add(channel);
    record.planes.SetSlot(channel, MakePlaneFromChannel(pixels.ChannelAt(channel)));
  }
  // Only the colour channels are targets. The transparency below is supplied as a plane, and
  // whether it may be edited is told by the flag alone.
  record.baseChannels = record.targets;
  // Null means no selection. The pointer is the caller's, who keeps the channel alive while the
  // record is in use.
  record.selection = selection;
  if (pixels.HasTransparency()) {
    record.planes.SetSlot(kTransparencyChannel,
                          MakePlaneFromChannel(pixels.ChannelAt(kTransparencyIndex)));
  }
  return record;
}

BuiltInFilter::BuiltInFilter(std::unique_ptr<TFilter> description)
    : description_(std::move(description)) {
  // Checks the member, since the parameter is already empty after the move.
  RequireNonNull(description_);
}

bool BuiltInFilter::CanApply(const GRect& area, const Teluvar::ImageTileArray& pixels,
                             bool editTransparency, TiledChannel* selection,
                             const GRect& reference) {
  if (area.IsEmpty()) return false;
  // Looks at the whole image, not just the area: a layer with no visible pixel gives a filter
  // nothing to work on.
  if (pixels.HasTransparency() && pixels.IsTransparentIn(pixels.GetBounds())) return false;
  // Black and white merely complete the record; no pixel is filtered here.
  const FilterRecord record =
      MakeFilterRecord(area, reference, pixels, editTransparency, selection,
                       SharedColor(uint8_t{0}, uint8_t{0}, uint8_t{0}),
                       SharedColor(uint8_t{255}, uint8_t{255}, uint8_t{255}));
  return description_->CanApply(record);
}

void BuiltInFilter::Apply(const TActionDescriptor& parameters, const GRect& sourceArea,
                          const Teluvar::ImageTileArray& source, const GRect& destinationArea,
                          Teluvar::ImageTileArray& destination, bool editTransparency,
                          TiledChannel* selection, const SharedColor& foreground,
                          const SharedColor& background, const GRect& reference, GRect& changedArea,
                          LProgressScope* parent) {
  // Returns before anything is written, so changedArea keeps the value the caller gave it.
  if (sourceArea.IsEmpty()) return;
  const FilterRecord record = MakeFilterRecord(sourceArea, reference, source, editTransparency,
                                               selection, foreground, background);
  const TActionDescriptor settings = parameters;
  const std::unique_ptr<TFilterCommand> command = description_->MakeCommand(record, settings);
  RequireNonNull(command);

  // Channels that the command does not filter, the transparency among them, carry over.
  Teluvar::ImageTileArray result = source;
  {
    const bool sameSize = sourceArea.Size() == destinationArea.Size();
    // The command gets a smaller share of the progress when the result must be resampled, as
    // storing then takes longer. The block ends this scope before StoreResult opens its own on the
    // same parent.
    GVProgressScope scope(parent, sameSize ? 0.9 : 0.8);
    scope.PushRange(0.05);
    // The order matters: the source and destination planes have to be prepared from the record
    // before Apply runs over them, here at level 0, the full size.
    command->Begin();
    command->PrepareSource(command->SourcePlanes(), record.planes);
    command->PrepareDestination(command->DestinationPlanes(), record.planes);
    command->SelectCompensationPlane();
    scope.PopRange();
    scope.PushRange(1.0);
    command->Apply(command->DestinationPlanes(), command->SourcePlanes(), record.area, 0);
    scope.PopRange();
    scope.Report(1.0);
  }

  const PlaneSet& filtered = command->DestinationPlanes();
  for (int channel = 0; channel < result.GetColorChannelCount(); ++channel) {
    // A slot left empty was not filtered, and its channel keeps the pixels of the source.
    if (filtered[channel]) result.SetChannel(filtered[channel]->GetChannel(), channel);
  }
  if (filtered[kTransparencyChannel] && result.HasTransparency()) {
    result.SetChannel(filtered[kTransparencyChannel]->GetChannel(), kTransparencyIndex);
  }

  VRect reach;
  int16_t level = 0;
  // Asks how far the command reaches beyond the area. The changed area is the union of both, cut
  // down to where the selection is not zero.
  command->GetSourceRect(reach, level, record.area, 0);
  GRect changed = sourceArea.GetUnionWith(SwapRectAxes(reach));
  if (selection) changed &= selection->GetNonZeroBounds();

  StoreResult(result, sourceArea, destination, destinationArea, parent);
  // Set last, so a failure or cancel while storing leaves it alone along with the destination.
  changedArea = changed;
}

void BuiltInFilter::GetDefaultDescriptor(TActionDescriptor& out) {
  ActionKey key;
  out = TActionDescriptor(description_->GetKey(key));
  description_->PutDefaults(out);
}

bool BuiltInFilter::ModeFourMaskBit() {
  return !description_->ChecksTransparencyExtent(FilterMode::kWithTransparency);
}

// Ownership passes to the registered filter. A null description is refused by its constructor,
// before anything is registered.
void BuiltinFilterAdder::AddFilter(std::unique_ptr<TFilter> description) {
  Teluvar::RegisterFilter(std::make_unique<BuiltInFilter>(std::move(description)));
}

// The catalogue is just kept here; it runs in Initialize.
BuiltinFilterAdderInit::BuiltinFilterAdderInit(FilterCatalogue catalogue)
    : SInitializer(0), catalogue_(std::move(catalogue)) {}

void BuiltinFilterAdderInit::Initialize() {
  // The adder lives for this call alone, so the catalogue must add its filters at once and not
  // hold on to it.
  BuiltinFilterAdder adder;
  catalogue_(adder);
}

}  // namespace gvf
