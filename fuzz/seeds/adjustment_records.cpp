/*
 * Builds the data of adjustment blocks in memory, mostly as rows of 16-bit words.
 * AdjustmentRecords pairs each block's key with its bytes under a name, and the file seeds put
 * these blocks into layers and the names into their own. Records that are more than a head and one
 * repeated entry have a helper each.
 */
#include "fuzz/seeds/adjustment_records.h"

#include <initializer_list>

#include "fuzz/seeds/styles.h"
#include "tests/support/byte_streams.h"
#include "tests/support/random.h"

namespace gvf::fuzz {
namespace {

using fixture::Bytes;
using WordList = std::initializer_list<int32_t>;

// `head`, and then `entry` so many times.
Bytes Words(WordList head, WordList entry = {}, int32_t times = 0) {
  // The inner call passes no entry and repeats nothing, so the recursion ends after one step.
  // Words({1, 2}, {10, 0}, 2) gives six words, 12 bytes.
  ByteBuilder out;
  for (const int32_t word : head) out.U16(word);
  for (int32_t i = 0; i < times; ++i) out.Append(Words(entry));
  return out.Bytes();
}

Bytes LevelsWithExtension() {
  const WordList entry = {10, 240, 5, 250, 130};
  // The 30 after the tag counts all entries: the 29 ahead of it and the one that follows.
  return ByteBuilder()
      .Append(Words({2}, entry, 29))
      .Text("Lvls")
      .Append(Words({3, 30}, entry, 1))
      .Bytes();
}

Bytes CurvesOfPoints() {
  const Bytes curve = Words({3, 0, 10, 160, 100, 250, 255});
  ByteBuilder out;
  // The first byte chooses points over tables of 256 bytes, and 0b11 has one bit for each of the
  // two curves. A curve is its count, 3, and then three pairs.
  out.U8(false).U16(1).U32(0b11).Append(curve).Append(curve);
  return out.Text("Crv ").U16(4).U32(1).U16(2).Append(curve).Bytes();
}

Bytes GradientMap(const Teluvar::Gradient& gradient) {
  return WrittenBytes([&](SWriteStream& out) {
    out.WriteInt32(0x0001'0101);  // The version, reversed and dithered.
    gradient.WriteBinary(out);
  });
}

}  // namespace

// Names must differ, since the map keeps only one of two equal ones.
std::map<std::string, fixture::Block> AdjustmentRecords() {
  return {
      {"levels-1", {"levl", Words({1, 2}, {10, 0, 240, 5, 250, 130, 0, 0}, 2)}},
      {"levels-2", {"levl", LevelsWithExtension()}},
      {"levels-3", {"levl", Words({3, 2}, {10, 240, 5, 250, 130}, 2)}},
      {"curve-points", {"curv", CurvesOfPoints()}},
      {"curve-table",
       {"curv", ByteBuilder().U8(true).U16(1).U32(1).Append(Random(1).Bytes(256)).Bytes()}},
      {"brightness", {"brit", Words({20, 30, 127, 0})}},
      {"balance", {"blnc", Words({10, -20, 30, 5, 0, -5, 40, 0, 9, 0x100})}},
      {"hue-1", {"hue ", Words({1, 0, 10, 20, 5}, {15, -10, 30}, 7)}},
      {"hue-2", {"hue2", Words({2, 0, 0, 25, 0, 30, 10, -5}, {315, 345, 15, 45, 9, 20, -9}, 6)}},
      {"colorize", {"hue2", Words({2, 0x100, -60, 25, 10, 0, 0, 0}, {0, 1, 2, 3, 0, 0, 0}, 6)}},
      {"selective", {"selc", Words({1, 0}, {10, -20, 30, 5}, 10)}},
      {"threshold", {"thrs", Words({128, 0})}},
      {"invert", {"nvrt"}},
      {"posterize", {"post", Words({4, 0})}},
      {"mixer", {"mixr", Words({1, 0}, {60, 30, -20, 10, 5}, 4)}},
      {"map-stops", {"grdm", GradientMap(StopsGradient())}},
      {"map-noise", {"grdm", GradientMap(NoiseGradient())}},
      {"photo-filter", {"phfl", Words({3, 0, 20000, 0, 16000, 0, 3000, 0, 40, 0x100})}}};
}

}  // namespace gvf::fuzz
