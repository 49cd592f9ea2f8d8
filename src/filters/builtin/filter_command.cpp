/*
 * Carries one filter through one layer. The constructor settles the mode, and with it the
 * channels, the pre-fill and the post code that the later steps go by. PrepareSource fills the
 * colours under transparent pixels, PrepareDestination makes the planes to write to, and Apply
 * filters them and finally takes the matte out. The planes present in the destination decide which
 * channels Apply works on. The transparency goes before the colours, because its result limits
 * where the colours are filtered.
 */
#include "filters/builtin/filter_command.h"

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/rect_walkers.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/passes/plane_mixing.h"
#include "pixels/storage/plane/plane_bleeding.h"
#include "pixels/storage/plane/plane_masking.h"
#include "pixels/storage/plane/plane_values.h"

namespace gvf {
namespace {

constexpr const char* kPreparing = "$$$/Filter/PreparingToFilter=Preparing to Filter";
constexpr const char* kCompensating = "$$$/Filter/PostProcessing=Compensating for Transparency";
constexpr const char* kEmptySelection =
    "$$$/GVSupport/ErrorStrings/EmptySelection=The selected area is empty.";

// The plain modes are in neither this group nor the next, so the constructor leaves them without a
// transparency plane and PrepareSource hands their planes on unchanged.
bool FiltersTransparency(FilterMode mode) {
  return mode == FilterMode::kWithTransparency || mode == FilterMode::kWithTransparencySelected;
}

bool KeepsTransparency(FilterMode mode) {
  return mode == FilterMode::kKeptFallback || mode == FilterMode::kKept ||
         mode == FilterMode::kKeptSelected;
}

// Removing a matte: post codes 2, 3 and 4 stand for black, grey and white.
bool RemovesMatte(uint8_t post) { return post >= 2 && post <= 4; }

}  // namespace

// --- TFilterCommand

TFilterCommand::TFilterCommand(const FilterRecord& record, const TFilter& filter)
    : filter_(&filter), channels_(record.targets), record_(record) {
  // This has to come before the mode is chosen, since RequestedFilterMode compares these channels
  // with the base channels. When channel 0 is not targeted, a targeted channel 1 or 2 stays and is
  // filtered.
  if (record_.GetImageMode() == ImageMode::kLab && !filter.GetLabColorFlag() &&
      channels_.Contains(0)) {
    channels_.Remove(1);
    channels_.Remove(2);
  }
  requestedMode_ = RequestedFilterMode(record_, channels_, false);
  // The result can be kNone, for which ModeEntry returns its refused entry instead of reading
  // outside the table.
  mode_ = filter.SelectMode(requestedMode_, record_.HasTransparency());
  const FilterModeEntry& entry = filter.ModeEntry(mode_);
  if (!entry.IsAccepted()) ThrowCancel();
  preFill_ = entry.preFill;
  post_ = entry.post;

  if (FiltersTransparency(mode_)) {
    // Adding the channel makes PrepareDestination copy the transparency, so that it is filtered
    // along with the colours.
    channels_.Add(kTransparencyChannel);
    if (record_.extraChannelWord != 0 && (entry.maskBits & FilterModeEntry::kTakesMaskChannel)) {
      channels_.Add(kMaskChannel);
    }
    transparency_ = record_.planes[kTransparencyChannel];
  } else if (KeepsTransparency(mode_)) {
    transparency_ = record_.planes[kTransparencyChannel];
    // A kept transparency does not change, so it can serve for the compensation from the start. A
    // filtered one has to wait for SelectCompensationPlane.
    compensationPlane_ = transparency_;
  }
  // GetNonZeroBoundsInBounds is reached only when there is a plane and the mode asks for the test.
  if (transparency_ && filter.ChecksTransparencyExtent(mode_) &&
      transparency_->GetNonZeroBoundsInBounds().IsEmpty()) {
    ThrowOperationFailed(kEmptySelection);
  }
}

int32_t TFilterCommand::MatteFor(int32_t channel, int32_t matte) const {
  // In Lab, channels 1 and 2 are neutral at their middle value; black or white there would tint
  // the colours.
  const bool chroma = channel == 1 || channel == 2;
  return chroma && record_.GetImageMode() == ImageMode::kLab
             ? static_cast<int32_t>(MatteKind::kGray)
             : matte;
}

const PixelPlaneRef& TFilterCommand::SelectCompensationPlane() {
  // Reads the command's own destination planes, so they have to be prepared first. The colours
  // must be freed of the matte by the transparency they end up with, which is the filtered one if
  // it exists.
  const PixelPlaneRef& filtered = destinationPlanes_[kTransparencyChannel];
  compensationPlane_ = filtered ? filtered : transparency_;
  return compensationPlane_;
}

void TFilterCommand::PrepareSource(PlaneSet& out, const PlaneSet& in) {
  out = in;
  if (!transparency_) return;
  ChannelBitSet working = channels_;
  // Outside kKeptFallback, only the base channels are prepared; in that mode any targeted channel
  // with a plane is, except the transparency.
  if (mode_ != FilterMode::kKeptFallback) working &= record_.baseChannels;
  working &= out.GetMask();
  working.Remove(kTransparencyChannel);
  if (working.IsEmpty() || preFill_ == kPreFillNone) return;
  if (preFill_ == kPreFillBleed) {
    BleedSource(out, in, working);
  } else {
    MatteSource(out, in, working);
  }
}

void TFilterCommand::MatteSource(PlaneSet& out, const PlaneSet& in, ChannelBitSet working) {
  // The same numbering as post_ - 1 in Apply: pre-fill 3 and post code 3 both give matte 2, so the
  // matte that is laid in is the one that is taken out.
  const int32_t matte = preFill_ - 1;
  for (int32_t channel = 0; channel < PlaneSet::kSlotCount; ++channel) {
    if (!working.Contains(channel)) continue;
    // The matte goes into a new plane because out still shares its planes with in.
    PixelPlaneRef matted = MakeBlankPlaneLike(*in[channel]);
    MatteUnderMaskPlane(in[channel], matted, transparency_, MatteFor(channel, matte),
                        fillValues_[static_cast<size_t>(channel)]);
    out.SetSlot(channel, matted);
  }
}

void TFilterCommand::BleedSource(PlaneSet& out, const PlaneSet& in, ChannelBitSet working) {
  PushProgressRest();
  SetProgressCaption(Quellmark::StringKey(kPreparing));
  PlaneSet bled;
  bled.AllocateBlank(working, in);
  BinarizePlane(in, bled, transparency_);
  out.Swap(bled);
  PopProgressRange();
}

void TFilterCommand::PrepareDestination(PlaneSet& out, const PlaneSet& in) {
  // Slots left from an earlier use would otherwise count as channels to filter.
  out.ReleaseAll();
  for (int32_t channel = 0; channel < PlaneSet::kSlotCount; ++channel) {
    if (channels_.Contains(channel))
      out.SetSlot(channel, MakeIndependentPlaneOrNull(in[channel], {}));
  }
}

void TFilterCommand::Apply(PlaneSet& destination, const PlaneSet& /*source*/, const VRect& area,
                           int16_t /*level*/) {
  // Without a transparency, or with a post code outside 2 to 4, the filtered colours are already
  // final.
  if (!compensationPlane_ || !RemovesMatte(post_)) return;
  PushProgressRest();
  SetProgressCaption(Quellmark::StringKey(kCompensating));
  const int32_t colors = record_.ColorChannelCount();
  int32_t done = 0;
  for (int32_t channel = 0; channel < colors; ++channel) {
    PushProgressStep(1, done, colors);
    if (destination[channel]) {
      const TransparencyMatte matte{MatteFor(channel, post_ - 1), compensationPlane_};
      CompensateTransparency(matte, destination[channel], area);
    }
    PopProgressRange();
  }
  PopProgressRange();
}

// --- TBuiltInFilterCommand

void TBuiltInFilterCommand::GetSourceRect(VRect& out, int16_t& outLevel, const VRect& area,
                                          int16_t level) {
  // The margin is asked for once and kept until the level changes, so GetMargin has to give a
  // steady answer for a level. With a margin of -1, -1, 1, 1, rows 10 to 20 become 9 to 21.
  if (level != cachedLevel_) {
    GetMargin(cachedMargin_, level);
    cachedLevel_ = level;
  }
  out = VRect(area.top + cachedMargin_.top, area.left + cachedMargin_.left,
              area.bottom + cachedMargin_.bottom, area.right + cachedMargin_.right);
  outLevel = level;
}

void TBuiltInFilterCommand::Apply(PlaneSet& destination, const PlaneSet& source, const VRect& area,
                                  int16_t level) {
  const FilterRecord& record = Record();
  const PixelPlaneRef selection =
      record.selection ? MakePlaneFromChannel(*record.selection) : StaticEmptyPlaneHandle();
  PlaneSet working = source;
  working.ReleaseNotIn(destination.GetMask());

  const VRect work = SelectedPartOf(area, level, selection);
  // Comes before the test for empty work, so that an area the selection misses still receives its
  // original pixels.
  KeepOriginalOutside(destination, working, area, work);
  if (work.IsEmpty()) return;

  const int32_t total = destination.GetMask().Count();
  int32_t done = 0;
  const int32_t colors = record.ColorChannelCount();
  // The channels after the colours take the whole work rectangle, since the transparency does not
  // limit them.
  for (int32_t channel = colors; channel <= kMaskChannel; ++channel) {
    if (destination[channel]) {
      FilterChannel(working[channel], destination[channel], work, level, selection, channel, done,
                    total);
    }
  }

  // The transparency has to be filtered before the colours: a blur can spread it, and the colours
  // are needed wherever the new one is above 0.
  const bool filtersTransparency =
      GetChannels().Contains(kTransparencyChannel) && destination[kTransparencyChannel];
  if (filtersTransparency) {
    FilterChannel(working[kTransparencyChannel], destination[kTransparencyChannel], work, level,
                  selection, kTransparencyChannel, done, total);
  }
  const PixelPlaneRef& transparency =
      filtersTransparency ? destination[kTransparencyChannel] : working[kTransparencyChannel];
  VRect visible = work;
  if (transparency) {
    PushProgressRange(0.05);
    visible = transparency->GetNonZeroBoundsIn(work);
    PopProgressRange();
  }
  // Without a visible pixel there is no colour to filter and none to compensate.
  if (visible.IsEmpty()) return;
  for (int32_t channel = 0; channel < colors; ++channel) {
    if (destination[channel]) {
      FilterChannel(working[channel], destination[channel], visible, level, selection, channel,
                    done, total);
    }
  }
  // The matte comes out last, once every colour has been filtered with it in place.
  TFilterCommand::Apply(destination, working, work, level);
}

VRect TBuiltInFilterCommand::SelectedPartOf(const VRect& area, int16_t level,
                                            const PixelPlaneRef& selection) {
  if (!selection) return area;
  // The selection's bounds are at level 0 and the area is at the level being filtered, so they are
  // scaled before the two are intersected.
  return area & ScaleRectBetweenLevels(level, selection->GetNonZeroBounds(), 0);
}

// The pixels of the area that the work leaves out keep what the layer had there, not the source
// as prepared for the filter: a matte there would never be taken out again.
void TBuiltInFilterCommand::KeepOriginalOutside(PlaneSet& destination, const PlaneSet& source,
                                                const VRect& area, const VRect& work) const {
  const PlaneSet& original = Record().planes;
  RectDifferenceIterator pieces(work, area);
  for (VRect piece; pieces.Next(piece);) {
    for (int32_t channel = 0; channel < PlaneSet::kSlotCount; ++channel) {
      if (!destination[channel]) continue;
      // The layer may lack a plane that the destination has; the source then supplies the pixels.
      const PixelPlaneRef& from = original[channel] ? original[channel] : source[channel];
      if (from) destination[channel]->CopyRectFrom(*from, piece);
    }
  }
}

void TBuiltInFilterCommand::FilterChannel(const PixelPlaneRef& source,
                                          const PixelPlaneRef& destination, const VRect& area,
                                          int16_t level, const PixelPlaneRef& selection,
                                          int32_t channel, int32_t& done, int32_t total) {
  TickProgress();
  PushProgressStep(1, done, total);
  FilterPlane(source, destination, area, level, selection, static_cast<int16_t>(channel));
  PopProgressRange();
}

}  // namespace gvf
