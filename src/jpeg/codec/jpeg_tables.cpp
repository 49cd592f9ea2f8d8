/*
 * Supplies the codec's constant tables and its progressive scan scripts. The scale tables derive
 * from one cosine factor, the quantization tables are a listed head with a constant tail, and the
 * Huffman tables are lists of counts and values. Tables held in function-local statics are built
 * on first use and then shared by reference. A scan script is assembled in a Builder, which packs
 * each scan into one 32-bit word and keeps the words in sequence.
 */
#include "jpeg/codec/jpeg_tables.h"

#include <cmath>
#include <numbers>

namespace gvf {

namespace {

// The per-axis factor of a scaled 8-point DCT: A(0) and A(4) come to 1, A(7) to about 0.276.
double A(int n) { return n == 0 ? 1.0 : std::numbers::sqrt2 * std::cos(n * std::numbers::pi / 16); }

}  // namespace

// Indexed by zigzag position, with kJPEGNatural giving the row and column. Entries are 32768 over
// the product of the two factors: 32768 for the DC term and about 430000 for the last, so they
// need more than 16 bits.
const std::array<uint32_t, 64>& JPEGInverseScale() {
  static const std::array<uint32_t, 64> table = [] {
    std::array<uint32_t, 64> t{};
    for (int k = 0; k < 64; ++k) {
      const int n = kJPEGNatural[k];
      t[k] = static_cast<uint32_t>(std::lround(32768.0 / (A(n / 8) * A(n % 8))));
    }
    return t;
  }();
  return table;
}

// Unlike the inverse table this one is in row order, with 2^18 as its unit, so entry 0 is 262144.
const std::array<int32_t, 64>& JPEGForwardScale() {
  static const std::array<int32_t, 64> table = [] {
    std::array<int32_t, 64> t{};
    for (int n = 0; n < 64; ++n)
      t[n] = static_cast<int32_t>(std::lround(262144.0 * A(n / 8) * A(n % 8)));
    // The formula rounds to 111468 for this entry, which is held one lower; its mirror at 5 * 8 +
    // 6 keeps 111468.
    t[6 * 8 + 5] = 111467;
    return t;
  }();
  return table;
}

namespace {

// The head may have at most 64 values; in a constexpr table a longer one stops the build.
constexpr std::array<uint8_t, 64> Table(std::initializer_list<uint8_t> head, uint8_t rest) {
  std::array<uint8_t, 64> t{};
  int k = 0;
  for (uint8_t value : head) t[k++] = value;
  while (k < 64) t[k++] = rest;
  return t;
}

constexpr auto kQ1 = Table({16, 11, 11, 11, 12, 11, 16, 12, 12, 16, 23, 15, 13, 15, 23, 27, 20, 16,
                            16, 20, 27, 31, 25, 25, 27, 25, 25, 31, 40, 31, 35, 34, 34, 35, 31, 40,
                            40, 47, 49, 52, 49, 47, 40, 63, 63, 68, 68, 63, 63, 92, 90, 90, 90, 92},
                           103);
constexpr auto kQ2 = Table({16, 11, 11, 17, 12, 17, 27, 16, 16, 27, 34, 26, 21, 26, 34, 42, 35,
                            34, 34, 35, 42, 56, 48, 48, 48, 48, 48, 56, 72, 59, 59, 59, 59, 59,
                            59, 72, 76, 72, 72, 72, 72, 72, 76, 88, 88, 88, 88, 88, 88},
                           103);
constexpr auto kQ3 = Table({17, 18, 18, 32, 29, 32, 60, 40, 40, 60, 88, 70, 58, 70, 88}, 103);
constexpr auto kQ4 = Table({17, 15, 15, 17, 19, 17, 21, 18, 18, 21, 27, 22, 26, 22, 27, 34, 27, 29,
                            29, 27, 34, 50, 34, 34, 37, 34, 34, 50, 64, 46, 40, 40, 40, 40, 46, 64,
                            57, 61, 52, 52, 52, 61, 57, 70, 70, 64, 64, 70, 70, 88, 88, 84, 88, 88},
                           103);
constexpr auto kQ5 = Table({17, 17, 17, 22, 19, 22, 35, 22, 22, 35, 49, 35, 29, 35,
                            49, 64, 49, 39, 39, 49, 64, 88, 64, 60, 48, 60, 64, 88},
                           103);
constexpr auto kQ6 = Table({17, 22, 22, 48, 30, 48, 88, 48, 48, 88}, 103);

// Six tables serve eight selections: 0 and 5 share kQ3, 1 and 2 share kQ6.
constexpr std::array<const std::array<uint8_t, 64>*, 8> kSelection = {&kQ3, &kQ6, &kQ6, &kQ4,
                                                                      &kQ5, &kQ3, &kQ1, &kQ2};

}  // namespace

// Indexes without a check, so selection has to be 0 to 7.
const std::array<uint8_t, 64>& JPEGBaseQuantTable(int selection) { return *kSelection[selection]; }

const std::array<uint8_t, 64> kJPEGLuminanceFloor =
    Table({255, 120, 120, 112, 110, 112, 95, 68, 68, 95, 66, 47, 47, 47, 66, 39, 28, 28,
           28,  28,  39,  34,  23,  23,  23, 23, 23, 34, 17, 12, 12, 12, 12, 12, 12, 17},
          12);
const std::array<uint8_t, 64> kJPEGChrominanceFloor =
    Table({255, 59, 59, 52, 38, 52, 34, 24, 24, 34, 20, 14, 14, 14, 20, 20, 14, 14,
           14,  14, 20, 17, 12, 12, 12, 12, 12, 17, 17, 12, 12, 12, 12, 12, 12, 17},
          12);

namespace {

// counts[i] is the number of codes of i + 1 bits, and values lists the symbols from the shortest
// code to the longest. The counts have to add up to the number of values.
JPEGHuffmanSpec Spec(std::initializer_list<uint8_t> counts, std::initializer_list<uint8_t> values) {
  JPEGHuffmanSpec spec;
  int i = 0;
  for (uint8_t c : counts) spec.counts[i++] = c;
  i = 0;
  for (uint8_t v : values) spec.values[i++] = v;
  return spec;
}

// Each table codes the twelve size categories 0 to 11; they differ in which categories get short
// codes. Tables 2 and 3 have the same lengths, but the single 2-bit code goes to category 3 in the
// first and to 1 in the second.
const std::array<JPEGHuffmanSpec, 8>& DCTables() {
  static const std::array<JPEGHuffmanSpec, 8> tables = {
      Spec({0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
           {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
      Spec({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
           {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
      Spec({0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
           {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}),
      Spec({0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
           {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
      Spec({0, 0, 7, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
           {4, 5, 3, 2, 6, 1, 0, 7, 8, 9, 10, 11}),
      Spec({0, 2, 2, 3, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
           {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
      Spec({0, 0, 6, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
           {7, 8, 6, 5, 4, 9, 3, 10, 2, 1, 0, 11}),
      Spec({0, 0, 6, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
           {6, 5, 4, 3, 7, 2, 8, 1, 9, 0, 10, 11}),
  };
  return tables;
}

// The luminance and chrominance AC tables of the published standard (T.81 Annex K).
const JPEGHuffmanSpec& LuminanceAC() {
  // Each symbol is a run of zeros in the high four bits and a coefficient size in the low four:
  // 0x31 is three zeros and then a 1-bit value, 0x00 ends the block and 0xf0 is sixteen zeros. The
  // counts add up to 162, of which 0x7d = 125 have 16 bits.
  static const JPEGHuffmanSpec spec = Spec(
      {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d},
      {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
       0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
       0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
       0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
       0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
       0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
       0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
       0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
       0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
       0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
       0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa});
  return spec;
}

const JPEGHuffmanSpec& ChrominanceAC() {
  static const JPEGHuffmanSpec spec = Spec(
      {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
      {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
       0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
       0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
       0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
       0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
       0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
       0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
       0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
       0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
       0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
       0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa});
  return spec;
}

}  // namespace

// The mask wraps larger numbers, so 9 gives table 1.
const JPEGHuffmanSpec& JPEGDefaultDCTable(int number) { return DCTables()[number & 7]; }

// Every even table is the standard's luminance table and every odd one its chrominance table.
const JPEGHuffmanSpec& JPEGDefaultACTable(int number) {
  return number % 2 == 0 ? LuminanceAC() : ChrominanceAC();
}

namespace {

// One scan of a script: first component and count, band, approximation, flags, AC table.
uint32_t Scan(uint32_t first, int count, int ss, int se, int ah, int al, bool indexed, int table) {
  // From the lowest bit: ss and se in 8 bits each, ah and al in 3 each, count in 4, first in 3,
  // with table in the top two. A value too large for its field would spill into the next.
  // Component 1 alone, band 1 to 5, al 1, table 2 and no flag gives 0x84480501.
  return uint32_t(ss) | uint32_t(se) << 8 | uint32_t(ah) << 16 | uint32_t(al) << 19 |
         uint32_t(count) << 22 | (first & 7) << 26 | (indexed ? JPEGScriptScan::kIndexed : 0) |
         uint32_t(table) << 30;
}

// Collects the scans in order. Dc puts all components in one scan, while Ac takes a single
// component, as ReadScanHeader demands of a progressive AC scan.
struct Builder {
  int components;
  std::vector<uint32_t> scans;
  void Dc(int ah, int al, bool indexed) {
    scans.push_back(Scan(0, components, 0, 0, ah, al, indexed, 0));
  }
  void Ac(int c, int ss, int se, int ah, int al, bool indexed, int table) {
    scans.push_back(Scan(uint32_t(c), 1, ss, se, ah, al, indexed, table));
  }
  // One band over several components in order; the index flag on the last one named.
  void Band(std::initializer_list<int> order, int ss, int se, int ah, int al, int indexedOn,
            int table) {
    // Passing -1 as indexedOn matches no component, so the band goes unflagged.
    for (int c : order) Ac(c, ss, se, ah, al, c == indexedOn, table);
  }
};

// Spectral selection alone: DC, then two AC bands of each component.
void SpectralScript(Builder& b) {
  const bool one = b.components == 1, three = b.components == 3;
  if (one) {
    b.Dc(0, 0, true);
    b.Ac(0, 1, 5, 0, 0, true, 0);
    b.Ac(0, 6, 63, 0, 0, true, 1);
  } else if (three) {
    b.Dc(0, 0, false);
    b.Ac(1, 1, 5, 0, 0, false, 0);
    b.Ac(2, 1, 5, 0, 0, true, 0);
    b.Ac(0, 1, 5, 0, 0, true, 0);
    b.Ac(1, 6, 63, 0, 0, false, 2);
    b.Ac(2, 6, 63, 0, 0, false, 2);
    b.Ac(0, 6, 63, 0, 0, true, 1);
  } else {
    // Component 3 is coded with the same AC tables as component 0, here and in the scripts below.
    b.Dc(0, 0, false);
    b.Ac(1, 1, 5, 0, 0, false, 0);
    b.Ac(2, 1, 5, 0, 0, true, 0);
    b.Ac(0, 1, 5, 0, 0, false, 0);
    b.Ac(3, 1, 5, 0, 0, true, 0);
    b.Ac(1, 6, 63, 0, 0, false, 2);
    b.Ac(2, 6, 63, 0, 0, false, 2);
    b.Ac(0, 6, 63, 0, 0, false, 1);
    b.Ac(3, 6, 63, 0, 0, true, 1);
  }
}

// DC, AC bands to one bit short of full precision, then one refinement of all AC.
void OneRefinementScript(Builder& b) {
  const bool one = b.components == 1, three = b.components == 3;
  if (one) {
    b.Dc(0, 0, false);
    // An al of 1 holds back the lowest bit: a coefficient of 13 is sent as 6 here, and the
    // refinement adds the 1 to make 13.
    b.Ac(0, 1, 5, 0, 1, true, 0);
    b.Ac(0, 6, 63, 0, 1, true, 1);
    b.Ac(0, 1, 63, 1, 0, true, 2);
  } else if (three) {
    b.Dc(0, 0, false);
    b.Band({1, 2, 0}, 1, 5, 0, 1, 0, 0);
    b.Band({1, 2}, 6, 63, 0, 1, -1, 2);
    b.Ac(0, 6, 63, 0, 1, true, 1);
    b.Band({1, 2, 0}, 1, 63, 1, 0, 0, 3);
  } else {
    b.Dc(0, 0, false);
    b.Band({1, 2, 0, 3}, 1, 5, 0, 1, 3, 0);
    b.Band({1, 2}, 6, 63, 0, 1, -1, 2);
    b.Ac(0, 6, 63, 0, 1, false, 1);
    b.Ac(3, 6, 63, 0, 1, true, 1);
    b.Band({1, 2, 0, 3}, 1, 63, 1, 0, 3, 3);
  }
}

// DC one bit short and AC two bits short, then a refinement of AC, of DC and of AC again.
void TwoRefinementScript(Builder& b) {
  const bool one = b.components == 1, three = b.components == 3;
  if (one) {
    b.Dc(0, 1, false);
    // With al of 2, 13 goes out as 3; the refinements then make it 6 and 13. They have to run in
    // that order, since each adds one bit below those already sent.
    b.Ac(0, 1, 5, 0, 2, true, 0);
    b.Ac(0, 6, 63, 0, 2, true, 1);
    b.Ac(0, 1, 63, 2, 1, false, 2);
    b.Dc(1, 0, true);
    b.Ac(0, 1, 63, 1, 0, true, 2);
  } else if (three) {
    b.Dc(0, 1, false);
    b.Band({0, 1, 2}, 1, 5, 0, 2, 2, 0);
    b.Band({1, 2}, 6, 63, 0, 2, -1, 2);
    b.Ac(0, 6, 63, 0, 2, true, 1);
    b.Band({0, 1, 2}, 1, 63, 2, 1, -1, 3);
    b.Dc(1, 0, true);
    b.Band({0, 1, 2}, 1, 63, 1, 0, 2, 3);
  } else {
    b.Dc(0, 1, false);
    b.Band({0, 3, 1, 2}, 1, 5, 0, 2, 2, 0);
    b.Band({1, 2}, 6, 63, 0, 2, -1, 2);
    b.Ac(0, 6, 63, 0, 2, false, 1);
    b.Ac(3, 6, 63, 0, 2, true, 1);
    b.Band({0, 3, 1, 2}, 1, 63, 2, 1, -1, 3);
    b.Dc(1, 0, true);
    b.Band({0, 3, 1, 2}, 1, 63, 1, 0, 2, 3);
  }
}

// DC, then four AC bands of every component, each with its own table.
void FourBandScript(Builder& b) {
  const bool one = b.components == 1, three = b.components == 3, four = b.components == 4;
  b.Dc(0, 0, false);
  // The bands cover 1 to 63 without gap or overlap. The band number doubles as the AC table
  // number, so four bands use up the two-bit table field of Scan.
  constexpr int kBands[4][2] = {{1, 2}, {3, 5}, {6, 14}, {15, 63}};
  for (int t = 0; t < 4; ++t) {
    if (one) b.Ac(0, kBands[t][0], kBands[t][1], 0, 0, true, t);
    if (three) b.Band({1, 2, 0}, kBands[t][0], kBands[t][1], 0, 0, 0, t);
    if (four) b.Band({1, 2, 0, 3}, kBands[t][0], kBands[t][1], 0, 0, 3, t);
  }
}

}  // namespace

std::vector<uint32_t> JPEGScanScript(int choice, int components) {
  Builder b{components, {}};
  // An unsupported count or choice gives an empty list rather than an error. The check also lets
  // the scripts take their last branch to mean four components.
  if (components != 1 && components != 3 && components != 4) return {};
  switch (choice) {
    case 1:
      SpectralScript(b);
      break;
    case 2:
      OneRefinementScript(b);
      break;
    case 3:
      TwoRefinementScript(b);
      break;
    case 4:
      FourBandScript(b);
      break;
    default:
      return {};
  }
  return b.scans;
}

}  // namespace gvf
