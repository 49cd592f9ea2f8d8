// The description of a filter before any pixel is touched: its key, name and category, the image
// situations it accepts and how pixels outside the opaque area are treated in each, its default
// parameters, and the making of the command that does the work.

#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "filters/builtin/filter_record.h"
#include "foundation/text/unicode_string.h"
#include "streams/descriptors/action_key.h"

namespace gvf {

class TActionDescriptor;
class TFilterCommand;

// The image situations that a filter may meet.
enum class FilterMode : int16_t {
  kNone = -1,
  kPlain = 1,             // No transparency handling, no selection.
  kPlainSelected = 2,     // No transparency handling, a selection.
  kKeptFallback = 3,      // Transparency kept: the fallback of kKept and kKeptSelected.
  kWithTransparency = 4,  // Transparency filtered with the other targets.
  kWithTransparencySelected = 5,
  kKept = 6,  // Transparency kept.
  kKeptSelected = 7,
};

// How one mode treats the pixels outside the opaque area.
struct FilterModeEntry {
  // Pre-fill: 1 nothing; 2, 3, 4 matte black, grey, white; 5 bleed the colours outwards.
  uint8_t preFill = 0;
  // Post: 1 nothing; 2, 3, 4 remove the matte black, grey, white.
  uint8_t post = 0;
  uint8_t maskBits = 0;
  uint8_t reserved = 0;

  // Lets the transparency modes skip the test for an empty transparency.
  static constexpr uint8_t kSkipsEmptyTest = 1 << 1;
  // Lets the transparency modes filter the mask channel when the record asks.
  static constexpr uint8_t kTakesMaskChannel = 1 << 2;

  bool IsAccepted() const { return preFill != 0 && post != 0; }
};

inline constexpr uint8_t kPreFillNone = 1;
inline constexpr uint8_t kPreFillBleed = 5;
inline constexpr uint8_t kPostNone = 1;

// The mode that a record asks for, with `targets` as the channels to filter. `forced` stands for
// a filter that insists on the transparency modes whenever the transparency is edited.
FilterMode RequestedFilterMode(const FilterRecord& record, ChannelBitSet targets, bool forced);

class TFilter {
 public:
  TFilter() = default;
  virtual ~TFilter() = default;
  TFilter(const TFilter&) = delete;
  TFilter& operator=(const TFilter&) = delete;

  virtual bool CanApply(const FilterRecord& record) const;
  virtual bool ForcesTransparencyModes(bool /*hasSelection*/) const { return false; }
  // An accepted mode for the one asked for, or kNone.
  virtual FilterMode SelectMode(FilterMode requested, bool hasTransparency) const;
  // Writes the filter's default parameters.
  virtual void PutDefaults(TActionDescriptor& descriptor) const = 0;
  virtual ActionKey& GetKey(ActionKey& out) const {
    out = key_;
    return out;
  }
  virtual UnicodeString& GetName(UnicodeString& out) const = 0;
  // The command of one apply; it throws rather than answer null.
  virtual std::unique_ptr<TFilterCommand> MakeCommand(
      const FilterRecord& record, const TActionDescriptor& parameters) const = 0;

  // Decodes the six low bits of `bits`: bit 0 accepts the mode, bit 1 pre-fills by bleeding, bits
  // 2-3 give a matte pre-fill, bits 4-5 the post code.
  void SetModeEntry(FilterMode mode, int32_t bits);
  const FilterModeEntry& ModeEntry(FilterMode mode) const;
  // Whether the mode must refuse an empty transparency.
  bool ChecksTransparencyExtent(FilterMode mode) const;

  // Whether on a Lab image a and b are filtered together with lightness.
  bool GetLabColorFlag() const { return labColorFlag_; }

 protected:
  void SetLabColorFlag(bool flag) { labColorFlag_ = flag; }
  void SetKey(ActionKey key) { key_ = key; }
  void SetEntry(FilterMode mode, const FilterModeEntry& entry);

 private:
  static constexpr int32_t kModeCount = 7;

  bool labColorFlag_ = false;
  std::array<FilterModeEntry, kModeCount> modeTable_{};
  ActionKey key_;
};

// A filter of the core, in a menu category ("Blur", "Sharpen", "Noise", "Pixelate", "Stylize",
// "Other"). Its flag word gives the kept-transparency modes in the high 16 bits and the filtered
// ones in the low 16.
class TBuiltInFilter : public TFilter {
 public:
  TBuiltInFilter(const UnicodeString& name, const UnicodeString& category, int32_t modeFlags);

  // Refuses bitmaps, and indexed images whose index channel is a target.
  bool CanApply(const FilterRecord& record) const override;
  UnicodeString& GetName(UnicodeString& out) const override {
    out = name_;
    return out;
  }
  const UnicodeString& GetCategory() const { return category_; }
  std::unique_ptr<TFilterCommand> MakeCommand(const FilterRecord& record,
                                              const TActionDescriptor& parameters) const override {
    return NewCommand(record, parameters);
  }

 protected:
  virtual std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                                     const TActionDescriptor& parameters) const = 0;

 private:
  UnicodeString name_;
  UnicodeString category_;
};

}  // namespace gvf
