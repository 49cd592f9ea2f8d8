#include <algorithm>
#include <cstdlib>
#include <set>

#include "fuzz/targets/restatable_bytes.h"
#include "fuzz/targets/targets.h"
#include "jpeg/format/jpeg_resolution.h"
#include "jpeg/format/tiff_structure.h"

namespace gvf::fuzz {
namespace {

constexpr uint16_t kRestated[] = {kTIFFXResolution, kTIFFYResolution, kTIFFResolutionUnit};
// The plain walk below takes time that grows as the square of the bytes.
constexpr size_t kLargestModelled = 8192;

// The bytes that the parts of the structure hold, by a plain walk of the data's IFDs, as readers
// take them: every IFD once, each table with its link, each entry's value that does not lie in the
// entry, and each thumbnail or strip by its offsets and lengths taken in pairs; the first IFD's
// values of `kRestated` are left free. The walk under test may hold more, never less.
std::vector<bool> ModelHeld(Input tiff) {
  const auto size = std::ssize(tiff);
  std::vector<bool> held(tiff.size());
  const auto mark = [&](int64_t begin, int64_t end) {
    for (int64_t at = std::max<int64_t>(begin, 0); at < std::min(end, size); ++at)
      held[static_cast<size_t>(at)] = true;
  };
  const std::optional<TIFFHeader> header = ReadTIFFHeader(tiff);
  if (!header) return held;
  const TIFFNumbers numbers(tiff, header->bigEndian);
  mark(0, kTIFFHeaderBytes);
  std::vector<int64_t> queue{header->firstIFD};
  std::set<int64_t> walked;
  while (!queue.empty()) {
    const int64_t table = queue.back();
    queue.pop_back();
    if (table < kTIFFHeaderBytes || table + 2 > size || !walked.insert(table).second) continue;
    const int64_t count = numbers.Get(table, 2);
    const int64_t end = table + 2 + count * kTIFFEntryBytes;
    mark(table, end + kTIFFLinkBytes);
    if (end + kTIFFLinkBytes <= size) queue.push_back(numbers.Get(end, 4));
    std::vector<int64_t> located[4];  // thumbnail offsets and lengths, strip offsets and lengths
    for (int64_t entry = table + 2; entry < end && entry + kTIFFEntryBytes <= size;
         entry += kTIFFEntryBytes) {
      const uint32_t tag = numbers.Get(entry, 2), type = numbers.Get(entry + 2, 2);
      const int64_t values = numbers.Get(entry + 4, 4);
      const int64_t field = numbers.Get(entry + kTIFFEntryValueAt, 4);
      const int64_t unit = type == kTIFFShort ? 2 : type == kTIFFLong ? 4 : 0;
      const bool restated = table == header->firstIFD && std::ranges::count(kRestated, tag) > 0;
      const std::optional<int64_t> typeBytes = TIFFTypeBytes(type);
      const int64_t bytes = typeBytes ? *typeBytes * values : 0;
      if (restated && bytes <= kTIFFValueFieldBytes) {
        for (int64_t at = entry + kTIFFEntryValueAt; at < entry + kTIFFEntryValueAt + bytes; ++at)
          held[static_cast<size_t>(at)] = false;
      }
      if (!restated && bytes > kTIFFValueFieldBytes) mark(field, field + bytes);
      if (unit == 0) continue;
      const int64_t at = bytes <= kTIFFValueFieldBytes ? entry + kTIFFEntryValueAt : field;
      std::vector<int64_t> read;
      for (int64_t i = 0; i < values && at + (i + 1) * unit <= size; ++i)
        read.push_back(numbers.Get(at + i * unit, static_cast<int>(unit)));
      if (tag == kTIFFExifIFD || tag == kTIFFGPSIFD || tag == kTIFFInteroperabilityIFD)
        queue.insert(queue.end(), read.begin(), read.end());
      const uint32_t tags[] = {kTIFFThumbnail, kTIFFThumbnailBytes, kTIFFStrip, kTIFFStripBytes};
      for (int i = 0; i < 4; ++i)
        if (tag == tags[i] && located[i].empty()) located[i] = read;
    }
    for (int i = 0; i < 4; i += 2)
      for (size_t k = 0; k < std::min(located[i].size(), located[i + 1].size()); ++k)
        mark(located[i][k], located[i][k] + located[i + 1][k]);
  }
  return held;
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
  // A plain walk finds no byte held that the walk finds free.
  if (input.size() <= kLargestModelled) {
    const std::vector<bool> held = ModelHeld(input);
    for (int64_t at = 0; at < std::ssize(input); ++at)
      if (held[static_cast<size_t>(at)] && structure.AreFree(at, 1)) std::abort();
  }
  // Written at a resolution, the data changes in the resolution entries' values alone, in bytes
  // that no other part holds, and then states that resolution; or it does not change.
  const RestatableBytes restatable = FindRestatableBytes(input);
  for (const JFIFDensity density : {JFIFDensity{JFIFDensity::kPerInch, 300, 150},
                                    JFIFDensity{JFIFDensity::kPerCentimetre, 118, 118},
                                    JFIFDensity{JFIFDensity::kAspectRatio, 1, 1}}) {
    std::vector<uint8_t> written(input.begin(), input.end());
    const EXIFRestatement restatement = WriteEXIFResolution(written, density);
    if (restatement != EXIFRestatement::kRestated && !std::ranges::equal(written, input))
      std::abort();
    for (int64_t at = 0; at < std::ssize(input); ++at) {
      const auto i = static_cast<size_t>(at);
      if (written[i] != input[i] && (!restatable.bytes[i] || !structure.AreFree(at, 1)))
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
