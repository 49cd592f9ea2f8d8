// Restating the resolution of EXIF data whose tables are linked to thousands of times over,
// against plain EXIF data of the same size.

#include <vector>

#include "bench/table.h"
#include "jpeg/format/jpeg_resolution.h"
#include "tests/support/exif_data.h"

namespace gvf::bench {
namespace {

constexpr int kRuns = 25;
constexpr int kWritesPerRun = 50;
constexpr uint32_t kEntries = 2700;
constexpr uint16_t kUserComment = 0x9286;

// The first IFD with the resolution entries and kEntries more, and a table of kEntries that the
// first links to: in the hostile data each of them is a pointer to that table, in the plain data
// only the first IFD's last entry is, and the others are four bytes of their own.
std::vector<uint8_t> EXIFData(bool hostile) {
  constexpr uint32_t kTable = 8 + TIFFTableBytes(kEntries + 3);
  constexpr uint32_t kWords = kTable + TIFFTableBytes(kEntries);
  const TIFFEntry pointer{kTIFFExifIFD, kTIFFLong, 1, kTable};
  const TIFFEntry plain{kUserComment, kTIFFUndefined, 4, 0x51575150};
  std::vector<TIFFEntry> first{{kTIFFXResolution, kTIFFRational, 1, kWords},
                               {kTIFFYResolution, kTIFFRational, 1, kWords + 8},
                               {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches}};
  first.resize(kEntries + 2, hostile ? pointer : plain);
  first.push_back(pointer);
  const std::vector<TIFFEntry> linked(kEntries, hostile ? pointer : plain);
  return TIFFDataOf(false, {{first}, {linked}}, {300, 1, 300, 1});
}

const Measurement& AddWriteSide(Group& group, bool hostile) {
  return group.AddSide(hostile ? "exif/linked" : "exif/plain", [hostile](Run& run) {
    const std::vector<uint8_t> exif = EXIFData(hostile);
    std::vector<uint8_t> written;
    run.Time([&] {
      for (int i = 0; i < kWritesPerRun; ++i) {
        written = exif;
        WriteEXIFResolution(written, {JFIFDensity::kPerInch, 72, 96});
      }
    });
    benchmark::DoNotOptimize(written);
  });
}

}  // namespace

void AddEXIFRow(Table& table) {
  Group& group = table.AddGroup("exif", kRuns);
  const Measurement& linked = AddWriteSide(group, true);
  const Measurement& plain = AddWriteSide(group, false);
  group.AddRow(
      "restating the resolution of 65 KB of EXIF data whose 5,400 entries all point at one table, "
      "against plain EXIF data of as many entries",
      {Reach::kAtMost, 2.0}, [&] { return CompareTimes(linked, plain); });
}

}  // namespace gvf::bench
