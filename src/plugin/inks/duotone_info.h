#pragma once

#include <array>
#include <cstdint>

#include "color/values/shared_color.h"
#include "format/file/duotone_data.h"
#include "plugin/inks/pstr.h"
#include "plugin/inks/transfer_curve.h"
#include "streams/memory/vm_buffer.h"

namespace gvf {

namespace TXQ {
class GVFFormat;
}

// The inks of a duotone document, and the colours of their overprints.
class DuotoneInfo {
 public:
  static constexpr int32_t kMaxInks = kMaxDuotoneInks;

  // From the colour-mode data of a duotone document, in its file or as a document keeps it. Both
  // throw CWException when that is too short or holds an ink count outside 0..4.
  static DuotoneInfo Of(TXQ::GVFFormat& format);
  static DuotoneInfo Of(const VMBuffer& colorModeData);

  // Of the stored form, in bytes.
  static constexpr uint32_t GetDataSize(bool withVersion) { return DuotoneDataSize(withVersion); }
  // Throws CWException for an ink count outside 0..4.
  void Read(SReadStream& stream, bool withVersion);

  int32_t GetInkCount() const { return inkCount_; }
  const PStr63& GetInkName(int32_t index) const { return GetInk(index).name; }
  const SharedColor& GetInkColor(int32_t index) const { return GetInk(index).color; }
  const TransferCurve& GetInkCurve(int32_t index) const { return GetInk(index).curve; }

  // Compares only the inks and overprints in use.
  bool operator==(const DuotoneInfo& other) const;

 private:
  struct Ink {
    bool operator==(const Ink&) const = default;

    PStr63 name;
    SharedColor color;
    TransferCurve curve;
  };

  // One for each combination of two or more inks.
  static constexpr int32_t OverprintsOf(int32_t inks) { return (1 << inks) - inks - 1; }
  static constexpr int32_t kMaxOverprints = 11;

  const Ink& GetInk(int32_t index) const;

  int16_t inkCount_ = 0;
  std::array<Ink, kMaxInks> inks_;
  std::array<SharedColor, kMaxOverprints> overprints_;
};

}  // namespace gvf
