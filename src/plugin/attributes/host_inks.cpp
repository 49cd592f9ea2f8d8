/*
 * Gathers each duotone ink's name, colour and inverted curve into one host record, in the
 * document's ink order.
 */
#include "plugin/attributes/host_inks.h"

#include <algorithm>

namespace gvf {
namespace {

// Inks past the end of the file's list have no alternate.
std::optional<HostColor> AlternateInkColor(const std::optional<DuotoneAltColors>& alternates,
                                           int32_t index) {
  if (!alternates || index >= alternates->count) return std::nullopt;
  return HostColorOfInk(alternates->colors[index]);
}

}  // namespace

// The curve's samples are written in place, so `coverage` must already have room for the whole
// table. A sample of 0 becomes 255, full coverage, and 255 becomes 0.
std::vector<HostInk> HostInksOf(const DuotoneInfo& inks,
                                const std::optional<DuotoneAltColors>& alternates,
                                BookColorFinder books) {
  std::vector<HostInk> result(inks.GetInkCount());
  for (int32_t index = 0; index < inks.GetInkCount(); ++index) {
    HostInk& ink = result[index];
    ink.name = QVString(inks.GetInkName(index).View());
    const std::optional<HostColor> color = HostColorOfInk(inks.GetInkColor(index));
    ink.color =
        color ? *color : HostColorByName(ink.name, AlternateInkColor(alternates, index), books);
    // The table has 255 as no ink, at both ends.
    std::ranges::transform(inks.GetInkCurve(index).MakeTable(), ink.coverage.begin(),
                           [](uint8_t sample) { return 255 - sample; });
  }
  return result;
}

}  // namespace gvf
