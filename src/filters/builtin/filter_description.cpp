/*
 * Decides how a filter treats transparency. A request is derived from the record's selection,
 * transparency and targeted channels, and the filter's mode table then accepts it or leads to a
 * substitute. Built-in filters fill that table from one packed number when they are constructed.
 * CanApply follows the same path as the command's constructor, though it can force the
 * transparency modes.
 */
#include "filters/builtin/filter_description.h"

#include "filters/builtin/filter_command.h"

namespace gvf {
namespace {

constexpr uint8_t kBuiltInMaskBits = FilterModeEntry::kTakesMaskChannel;

bool AllBaseChannelsTargeted(const FilterRecord& record, ChannelBitSet targets) {
  // True when no base channel is left out; further targets do not matter. With base channels 0, 1
  // and 2, targets 0 to 3 pass and target 0 alone does not.
  return (record.baseChannels & targets) == record.baseChannels;
}

FilterMode PickBySelection(bool selected, FilterMode without, FilterMode with) {
  return selected ? with : without;
}

}  // namespace

FilterMode RequestedFilterMode(const FilterRecord& record, ChannelBitSet targets, bool forced) {
  const bool selected = record.HasSelection();
  const bool edited = record.editTransparency != 0;
  // The forced request comes first, so it holds even if the record has no transparency or some
  // base channel is not targeted.
  if (edited && forced) {
    return PickBySelection(selected, FilterMode::kWithTransparency,
                           FilterMode::kWithTransparencySelected);
  }
  if (record.HasTransparency() && AllBaseChannelsTargeted(record, targets)) {
    return edited ? PickBySelection(selected, FilterMode::kWithTransparency,
                                    FilterMode::kWithTransparencySelected)
                  : PickBySelection(selected, FilterMode::kKept, FilterMode::kKeptSelected);
  }
  return PickBySelection(selected, FilterMode::kPlain, FilterMode::kPlainSelected);
}

// --- TFilter

void TFilter::SetModeEntry(FilterMode mode, int32_t bits) {
  FilterModeEntry entry;
  entry.maskBits = kBuiltInMaskBits;
  // Bit 0 switches the entry on, bit 1 asks for bleeding and overrides the matte in bits 2 and 3,
  // and bits 4 and 5 hold the post code less 1. So 0x15 gives pre-fill 2 and post 2, and 0x29
  // gives 3 and 3.
  if ((bits & 1) != 0) {
    entry.preFill = (bits & 2) != 0 ? kPreFillBleed : static_cast<uint8_t>(1 + ((bits >> 2) & 3));
    entry.post = static_cast<uint8_t>(1 + ((bits >> 4) & 3));
  }
  SetEntry(mode, entry);
}

void TFilter::SetEntry(FilterMode mode, const FilterModeEntry& entry) {
  // Modes count from 1 and the table from 0. A mode outside the table makes at() throw, whereas
  // ModeEntry answers with the refused entry.
  modeTable_.at(static_cast<size_t>(static_cast<int16_t>(mode) - 1)) = entry;
}

const FilterModeEntry& TFilter::ModeEntry(FilterMode mode) const {
  static const FilterModeEntry kRefused;
  const int16_t index = static_cast<int16_t>(mode) - 1;
  return index >= 0 && index < kModeCount ? modeTable_[static_cast<size_t>(index)] : kRefused;
}

bool TFilter::ChecksTransparencyExtent(FilterMode mode) const {
  if (mode != FilterMode::kWithTransparency && mode != FilterMode::kWithTransparencySelected) {
    return true;
  }
  // Only the modes that filter the transparency can waive the test for an empty one.
  return (ModeEntry(mode).maskBits & FilterModeEntry::kSkipsEmptyTest) == 0;
}

FilterMode TFilter::SelectMode(FilterMode requested, bool hasTransparency) const {
  const auto accepted = [this](FilterMode mode) { return ModeEntry(mode).IsAccepted(); };
  if (accepted(requested)) return requested;
  const auto first = [&](std::initializer_list<FilterMode> choices) {
    for (FilterMode mode : choices) {
      if (accepted(mode)) return mode;
    }
    return FilterMode::kNone;
  };
  // The two selected transparency modes give way only to each other, or to kNone. kKept tries
  // filtering the transparency first and then kKeptFallback, which is also the one substitute for
  // the plain modes.
  switch (requested) {
    case FilterMode::kKept:
      if (hasTransparency && accepted(FilterMode::kWithTransparency)) {
        return FilterMode::kWithTransparency;
      }
      return first({FilterMode::kKeptFallback});
    case FilterMode::kKeptSelected:
      return hasTransparency ? first({FilterMode::kWithTransparencySelected}) : FilterMode::kNone;
    case FilterMode::kWithTransparency:
      return first({FilterMode::kKept, FilterMode::kKeptFallback});
    case FilterMode::kWithTransparencySelected:
      return first({FilterMode::kKeptSelected});
    default:
      return first({FilterMode::kKeptFallback});
  }
}

bool TFilter::CanApply(const FilterRecord& record) const {
  const FilterMode requested =
      RequestedFilterMode(record, record.targets, ForcesTransparencyModes(record.HasSelection()));
  // kNone is not above 0, so a request without any accepted substitute makes the filter
  // unavailable.
  return static_cast<int16_t>(SelectMode(requested, record.HasTransparency())) > 0;
}

// --- TBuiltInFilter

TBuiltInFilter::TBuiltInFilter(const UnicodeString& name, const UnicodeString& category,
                               int32_t modeFlags)
    : name_(name), category_(category) {
  // Set here so that a derived constructor, whose body runs later, can switch it off.
  SetLabColorFlag(true);
  const FilterModeEntry plain{kPreFillNone, kPostNone, kBuiltInMaskBits, 0};
  SetEntry(FilterMode::kPlain, plain);
  SetEntry(FilterMode::kPlainSelected, plain);
  // The upper 16 bits describe the modes that keep the transparency and the lower 16 those that
  // filter it: 0x30015 splits into 3 and 0x15.
  const int32_t kept = modeFlags >> 16;
  const int32_t filtered = modeFlags & 0xFFFF;
  SetModeEntry(FilterMode::kKeptFallback, kept);
  SetModeEntry(FilterMode::kWithTransparency, filtered);
  SetModeEntry(FilterMode::kWithTransparencySelected, filtered);
  SetModeEntry(FilterMode::kKept, kept);
  SetModeEntry(FilterMode::kKeptSelected, kept);
}

bool TBuiltInFilter::CanApply(const FilterRecord& record) const {
  const ImageMode mode = record.GetImageMode();
  if (mode == ImageMode::kBitmap) return false;
  // Channel 0 of an indexed image holds colour numbers rather than tones, so calculating with them
  // would give unrelated colours. Other targets go on to the general test.
  if (mode == ImageMode::kIndexed && record.targets.Contains(0)) return false;
  return TFilter::CanApply(record);
}

}  // namespace gvf
