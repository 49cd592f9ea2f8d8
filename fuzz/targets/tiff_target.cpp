#include <algorithm>
#include <cstdlib>
#include <set>

#include "fuzz/targets/restatable_bytes.h"
#include "fuzz/targets/targets.h"
#include "jpeg/format/jpeg_resolution.h"
#include "jpeg/format/tiff_structure.h"

namespace gvf::fuzz {
namespace {

// The plain walk below takes time that grows as the square of the bytes.
constexpr size_t kLargestModelled = 8192;

// The bytes of one value by type, as TIFF 6 and its later types lay them out; 0 for a type of
// unknown size, whose value the model leaves be.
int64_t ModelTypeBytes(uint32_t type) {
  switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
    case 129:
      return 1;  // BYTE, ASCII, SBYTE, UNDEFINED, UTF-8
    case 3:
    case 8:
      return 2;  // SHORT, SSHORT
    case 4:
    case 9:
    case 11:
    case 13:
      return 4;  // LONG, SLONG, FLOAT, IFD
    case 5:
    case 10:
    case 12:
    case 16:
    case 17:
    case 18:
      return 8;  // the rationals, DOUBLE, 64-bit
    default:
      return 0;
  }
}

// The bytes that the parts of the structure hold, by a plain walk of the data's IFDs, as readers
// take them: every IFD once, each table with its link, each entry's value that does not lie in the
// entry, and each thumbnail or strip by its offsets and lengths taken in pairs; a pointer to an IFD
// is also taken as the LONG that begins its value, and a thumbnail located by anything but one
// SHORT or LONG is taken from each offset, and from its value field, to the data's end. The first
// IFD's values of the restated tags are left free. The walk under test may hold more, never less.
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
    bool loose = false;               // the thumbnail located by another count or type
    std::vector<int64_t> looseOffsets;
    for (int64_t entry = table + 2; entry < end && entry + kTIFFEntryBytes <= size;
         entry += kTIFFEntryBytes) {
      const uint32_t tag = numbers.Get(entry, 2), type = numbers.Get(entry + 2, 2);
      const int64_t values = numbers.Get(entry + 4, 4);
      const int64_t field = numbers.Get(entry + kTIFFEntryValueAt, 4);
      const int64_t unit = type == kTIFFShort ? 2 : type == kTIFFLong ? 4 : 0;
      const bool restated =
          table == header->firstIFD && std::ranges::count(kRestatedEXIFTags, tag) > 0;
      const int64_t bytes = ModelTypeBytes(type) * values;
      const bool pointer =
          tag == kTIFFExifIFD || tag == kTIFFGPSIFD || tag == kTIFFInteroperabilityIFD;
      if (pointer && bytes > kTIFFValueFieldBytes && field + 4 <= size)
        queue.push_back(numbers.Get(field, 4));
      const bool oneNumber = values == 1 && (type == kTIFFShort || type == kTIFFLong);
      if ((tag == kTIFFThumbnail || tag == kTIFFThumbnailBytes) && !oneNumber) loose = true;
      if (tag == kTIFFThumbnail && !oneNumber) looseOffsets.push_back(field);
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
      if (pointer) queue.insert(queue.end(), read.begin(), read.end());
      if (tag == kTIFFThumbnail) looseOffsets.insert(looseOffsets.end(), read.begin(), read.end());
      const uint32_t tags[] = {kTIFFThumbnail, kTIFFThumbnailBytes, kTIFFStrip, kTIFFStripBytes};
      for (int i = 0; i < 4; ++i)
        if (tag == tags[i] && located[i].empty()) located[i] = read;
    }
    for (int i = 0; i < 4; i += 2)
      for (size_t k = 0; k < std::min(located[i].size(), located[i + 1].size()); ++k)
        mark(located[i][k], located[i][k] + located[i + 1][k]);
    if (loose)
      for (const int64_t offset : looseOffsets) mark(offset, size);
  }
  return held;
}

}  // namespace

void WalkTIFFStructure(Input input) {
  const TIFFStructure structure(input, kRestatedEXIFTags);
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
    // A write that restated both resolutions states what it meant, and none for square pixels.
    const std::optional<ResolutionInfo> stated = ReadEXIFResolution(written);
    const std::optional<ResolutionInfo> meant = density.GetResolution();
    if (restatement != EXIFRestatement::kRestated) continue;
    if (restatable.bothResolutions && meant && !stated) std::abort();
    if (stated &&
        (!meant || stated->horizontal != meant->horizontal || stated->vertical != meant->vertical))
      std::abort();
  }
}

}  // namespace gvf::fuzz
