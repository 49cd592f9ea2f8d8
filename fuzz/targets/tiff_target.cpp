#include <cstdlib>
#include <set>

#include "fuzz/targets/targets.h"
#include "jpeg/format/jpeg_resolution.h"
#include "jpeg/format/tiff_structure.h"

namespace gvf::fuzz {
namespace {

constexpr uint16_t kRestated[] = {kTIFFXResolution, kTIFFYResolution, kTIFFResolutionUnit};

// Whether byte `at` is among the values of the first IFD's resolution entries: a rational's eight
// bytes wherever its entry puts them, a unit's value field. Read here without the walk.
bool IsResolutionValue(Input tiff, int64_t at) {
  const std::optional<TIFFHeader> header = ReadTIFFHeader(tiff);
  if (!header) return false;
  const std::optional<TIFFTable> table = ReadTIFFTable(tiff, header->bigEndian, header->firstIFD);
  if (!table) return false;
  const TIFFNumbers numbers(tiff, header->bigEndian);
  for (int64_t i = 0; i < table->wholeCount; ++i) {
    const int64_t entry = table->FirstEntry() + i * kTIFFEntryBytes;
    const uint32_t tag = numbers.Get(entry, 2);
    const int64_t field = entry + kTIFFEntryValueAt;
    if (tag == kTIFFResolutionUnit && at >= field && at < field + kTIFFValueFieldBytes) return true;
    if (tag != kTIFFXResolution && tag != kTIFFYResolution) continue;
    const int64_t rational = numbers.Get(field, 4);
    if (at >= rational && at < rational + 8) return true;
  }
  return false;
}

}  // namespace

void WalkTIFFStructure(Input input) {
  const TIFFStructure structure(input, kRestated);
  // Each IFD once, and held bytes in order, apart and within the data.
  const std::set<int64_t> ifds(structure.GetIFDs().begin(), structure.GetIFDs().end());
  if (ifds.size() != structure.GetIFDs().size()) std::abort();
  int64_t after = -1;
  for (const auto& [begin, end] : structure.GetHeld()) {
    if (begin <= after || end <= begin || end > std::ssize(input)) std::abort();
    after = end;
  }
  // Written at a resolution, the data changes in the resolution entries' values alone, in bytes
  // that no other part holds, and then states that resolution; or it does not change.
  for (const JFIFDensity density : {JFIFDensity{JFIFDensity::kPerInch, 300, 150},
                                    JFIFDensity{JFIFDensity::kPerCentimetre, 118, 118},
                                    JFIFDensity{JFIFDensity::kAspectRatio, 1, 1}}) {
    std::vector<uint8_t> written(input.begin(), input.end());
    const EXIFRestatement restatement = WriteEXIFResolution(written, density);
    if (restatement != EXIFRestatement::kRestated && !std::ranges::equal(written, input))
      std::abort();
    for (int64_t at = 0; at < std::ssize(input); ++at) {
      const auto i = static_cast<size_t>(at);
      if (written[i] != input[i] && (!IsResolutionValue(input, at) || !structure.AreFree(at, 1)))
        std::abort();
    }
    const std::optional<ResolutionInfo> stated = ReadEXIFResolution(written);
    const std::optional<ResolutionInfo> meant = density.GetResolution();
    if (restatement == EXIFRestatement::kRestated && stated &&
        (!meant || stated->horizontal != meant->horizontal || stated->vertical != meant->vertical))
      std::abort();
  }
}

}  // namespace gvf::fuzz
