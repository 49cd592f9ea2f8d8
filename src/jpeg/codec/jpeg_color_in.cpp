// The encoder's colour conversion, downsampling and edge filling of input rows.

#include <algorithm>
#include <cstring>

#include "jpeg/codec/jpeg_codec_internal.h"
#include "jpeg/codec/jpeg_encoder_internal.h"

namespace gvf {

namespace {

// Term tables, each of kTermEntries entries, in this order in codec.encoderTables: three luma
// tables, then one packed chroma table per input channel, whose entries hold the channel's Cb
// term in the upper 16 bits and its Cr term in the lower 16. Every term is at least 0 and the
// three of a pixel sum to less than 2^16, so one sum of three entries gives both chroma values.
enum Term : int { kYR, kYG, kYB, kChromaR, kChromaG, kChromaB, kTermCount };
constexpr int kTermEntries = 511;  // also indexed by the sum of two samples

const int32_t* TermTable(const JPEGCodec& c, Term term, bool pairs) {
  return c.encoderTables.data() + (pairs ? kTermCount : 0) * kTermEntries + term * kTermEntries;
}

int32_t Packed(int32_t cb, int32_t cr) {
  return static_cast<int32_t>(static_cast<uint32_t>(cb) << 16 | static_cast<uint32_t>(cr));
}

bool PairChroma(const JPEGCodec& c) {
  return c.scaledTables && c.layout != 0 && c.maxH >= 2 && c.transform != kJPEGNoTransform;
}

constexpr int kRepeatedPixels = 3;

}  // namespace

void JPEGBuildEncoderTables(JPEGCodec& c) {
  JPEGResize(c, c.encoderTables, 2 * kTermCount * kTermEntries);
  const bool wide = c.elevenBit;
  const int32_t cbGreen = wide ? 22217216 : 22347264;
  const int32_t crGreen = wide ? 28049920 : 28179968;
  // Full-resolution terms.
  int32_t* t = c.encoderTables.data();
  for (int i = 0; i < kTermEntries; ++i) {
    if (wide) {
      t[kYR * kTermEntries + i] = (512 + 78381 * i) >> 10;
      t[kYG * kTermEntries + i] = (512 + 153879 * i) >> 10;
      t[kYB * kTermEntries + i] = (512 + 29884 * i) >> 10;
    } else {
      t[kYR * kTermEntries + i] = 19595 * i + 32768;
      t[kYG * kTermEntries + i] = 38470 * i;
      t[kYB * kTermEntries + i] = 7471 * i;
    }
    t[kChromaR * kTermEntries + i] = Packed((11338240 - 44233 * i) >> 10, 128 * i);
    t[kChromaG * kTermEntries + i] =
        Packed((cbGreen - 86839 * i) >> 10, (crGreen - 109756 * i) >> 10);
    t[kChromaB * kTermEntries + i] = Packed(128 * i, (5505536 - 21316 * i) >> 10);
  }
  // Terms of the sum of two neighbouring pixels, with halved factors.
  int32_t* p = t + kTermCount * kTermEntries;
  for (int s = 0; s < kTermEntries; ++s) {
    p[kChromaR * kTermEntries + s] = Packed((11338240 - 22117 * s) >> 10, 64 * s);
    p[kChromaG * kTermEntries + s] =
        Packed((cbGreen - 43419 * s) >> 10, (crGreen - 54878 * s) >> 10);
    p[kChromaB * kTermEntries + s] = Packed(64 * s, (5505536 - 10658 * s) >> 10);
  }
}

namespace {

// The samples of a row, after colour conversion, for each component at full resolution: one
// int32 per pixel. Chroma from pairs is written at half resolution instead.
struct ConvertedRow {
  std::array<int32_t*, kJPEGMaxComponents> full{};
};

int32_t Reduce2(int32_t a, int32_t b) { return (a + b + 1) / 2; }

// The rounded average of each group of kRatio samples.
template <int kRatio>
void AverageGroups(const int32_t* in, int64_t count, int32_t* out) {
  for (int64_t i = 0; i < count; ++i) {
    int32_t sum = 0;
    for (int j = 0; j < kRatio; ++j) sum += in[i * kRatio + j];
    out[i] = (sum + kRatio / 2) / kRatio;
  }
}

// Reduces `count` output samples across from `in`, whose samples cover maxH / h each.
void ReduceAcross(const int32_t* in, int maxH, int h, int64_t count, int32_t* out) {
  if (h == maxH) {
    std::copy_n(in, count, out);
    return;
  }
  if (maxH % h == 0) {
    switch (maxH / h) {
      case 2:
        return AverageGroups<2>(in, count, out);
      case 3:
        return AverageGroups<3>(in, count, out);
      default:
        return AverageGroups<4>(in, count, out);
    }
  }
  // Ratios 3:2 and 4:3, by groups of maxH pixels.
  for (int64_t g = 0; g * h < count; ++g) {
    const int32_t* p = in + g * maxH;
    int32_t* o = out + g * h;
    if (maxH == 3) {
      o[0] = (2 * p[0] + p[1] + 1) / 3;
      o[1] = (p[1] + 2 * p[2] + 1) / 3;
    } else {
      o[0] = p[0];
      o[1] = Reduce2(p[1], p[2]);
      o[2] = p[3];
    }
  }
}

template <class Sample>
void FillRightEdge(Sample* row, const JPEGComponent& comp) {
  const int k = comp.lastBlockValid;
  if (k >= 8) return;
  Sample* block = row + 8 * ((comp.samplesAcross - 1) / 8);
  static constexpr int kSource[8] = {0, 0, 1, 0, 3, 2, 1, 0};
  for (int p = std::max(k, 1); p < 8; ++p) block[p] = block[kSource[p]];
}

void StoreRow(JPEGComponent& comp, int64_t row, const int32_t* values) {
  const int64_t count = comp.samplesAcross;
  if (comp.elevenBit) {
    uint16_t* out = comp.samples11.data() + row * comp.rowStride;
    for (int64_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(values[i]);
    FillRightEdge(out, comp);
  } else {
    uint8_t* out = comp.samples.data() + row * comp.rowStride;
    for (int64_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(values[i]);
    FillRightEdge(out, comp);
  }
}

// The component rows kept of a group of maxV rows when they are decimated.
int DecimatedRow(int g, int maxV, int v) { return (2 * g * maxV + maxV - v) / (2 * v); }

// Reduces the group's maxV rows to the component's v rows, filtering with the scaled-table option.
void ReduceDown(const JPEGCodec& c, JPEGComponent& comp, int groupIndex) {
  const int maxV = c.maxV, v = comp.v;
  const int64_t n = comp.samplesAcross;
  const int64_t stride = comp.rowStride + 8;
  std::vector<int32_t> out(static_cast<size_t>(n));  // once per row group
  auto row = [&](int i) { return comp.group.data() + i * stride; };
  for (int g = 0; g < v; ++g) {
    if (!c.scaledTables) {
      std::copy_n(row(DecimatedRow(g, maxV, v)), n, out.begin());
    } else {
      for (int64_t x = 0; x < n; ++x) {
        auto r = [&](int i) { return row(i)[x]; };
        int32_t value;
        if (maxV == 2) {
          value = (r(0) + r(1) + 1) / 2;
        } else if (maxV == 3) {
          value = v == 1   ? (r(0) + 2 * r(1) + r(2) + 2) / 4
                  : g == 0 ? (3 * r(0) + r(1) + 2) / 4
                           : (r(1) + 3 * r(2) + 2) / 4;
        } else if (v == 1) {
          value = (r(0) + r(1) + r(2) + r(3) + 2) / 4;
        } else if (v == 2) {
          value = g == 0 ? (r(0) + r(1) + 1) / 2 : (r(2) + r(3) + 1) / 2;
        } else {
          value = g == 0 ? r(0) : g == 1 ? (r(1) + r(2) + 1) / 2 : r(3);
        }
        out[x] = value;
      }
    }
    StoreRow(comp, int64_t{groupIndex} * v + g, out.data());
  }
}

// Luma and chroma of one extended row: with kWide in 8 fractional bits, with kInverse of the
// inverted samples (CMYK, coded as the YCbCr of its inverse).
template <bool kWide, bool kInverse>
void ConvertColours(const JPEGCodec& c, const uint8_t* row, int pixelBytes, int64_t span,
                    bool pairs, std::array<std::vector<int32_t>, kJPEGMaxComponents>& full) {
  constexpr int kLumaShift = kWide ? 0 : 16;
  constexpr int kChromaShift = kWide ? 0 : 8;
  auto sample = [&](int64_t x, int i) -> int32_t {
    const int32_t v = row[x * pixelBytes + i];
    return kInverse ? 255 - v : v;
  };
  const int32_t* yr = TermTable(c, kYR, false);
  const int32_t* yg = TermTable(c, kYG, false);
  const int32_t* yb = TermTable(c, kYB, false);
  int32_t* luma = full[0].data();
  for (int64_t x = 0; x < span; ++x)
    luma[x] = (yr[sample(x, 0)] + yg[sample(x, 1)] + yb[sample(x, 2)]) >> kLumaShift;
  const auto* pr = reinterpret_cast<const uint32_t*>(TermTable(c, kChromaR, pairs));
  const auto* pg = reinterpret_cast<const uint32_t*>(TermTable(c, kChromaG, pairs));
  const auto* pb = reinterpret_cast<const uint32_t*>(TermTable(c, kChromaB, pairs));
  int32_t* cb = full[1].data();
  int32_t* cr = full[2].data();
  // The 8-bit path shifts each sum by 8: Cb is the top byte of the packed sum, Cr bits 8 to 15.
  auto store = [&](int64_t i, uint32_t sum) {
    cb[i] = static_cast<int32_t>(sum >> (16 + kChromaShift));
    cr[i] = static_cast<int32_t>((sum & 0xFFFF) >> kChromaShift);
  };
  if (pairs) {
    for (int64_t x = 0; x + 1 < span; x += 2)
      store(x / 2, pr[sample(x, 0) + sample(x + 1, 0)] + pg[sample(x, 1) + sample(x + 1, 1)] +
                       pb[sample(x, 2) + sample(x + 1, 2)]);
  } else {
    for (int64_t x = 0; x < span; ++x)
      store(x, pr[sample(x, 0)] + pg[sample(x, 1)] + pb[sample(x, 2)]);
  }
}

}  // namespace

void JPEGConvertInputRow(JPEGCodec& c, uint8_t* row, int rowInGroup) {
  const int n = c.components;
  const int pixelBytes = n + c.extraChannels;
  const int64_t width = c.width;
  const int64_t span = (width + c.maxH - 1) / c.maxH * c.maxH + kRepeatedPixels;
  // The row, extended by repeating its last pixel.
  for (int64_t x = width; x < span; ++x)
    std::memcpy(row + x * pixelBytes, row + (width - 1) * pixelBytes, pixelBytes);

  auto& full = c.convertedRows;
  const bool pairs = PairChroma(c);
  for (int i = 0; i < n; ++i) full[i].resize(static_cast<size_t>(span));
  if (c.transform == kJPEGNoTransform) {
    for (int i = 0; i < n; ++i)
      for (int64_t x = 0; x < span; ++x) full[i][x] = row[x * pixelBytes + i];
  } else {
    const bool ycck = c.transform == kJPEGYCCK;
    auto* convert = c.elevenBit
                        ? (ycck ? ConvertColours<true, true> : ConvertColours<true, false>)
                        : (ycck ? ConvertColours<false, true> : ConvertColours<false, false>);
    convert(c, row, pixelBytes, span, pairs, full);
    if (n == 4)
      for (int64_t x = 0; x < span; ++x) full[3][x] = row[x * pixelBytes + 3];
  }
  if (c.extraChannels > 0) {
    const int64_t maskStride = int64_t{8} * c.maxH * c.mcusAcross;
    uint8_t* mask = c.mask.data() + int64_t{rowInGroup} * maskStride;
    for (int64_t x = 0; x < maskStride; ++x) mask[x] = row[std::min(x, width - 1) * pixelBytes + n];
  }

  const int subRow = rowInGroup % c.maxV;
  const int groupIndex = rowInGroup / c.maxV;
  for (int i = 0; i < n; ++i) {
    JPEGComponent& comp = c.component[i];
    const bool halved = pairs && (i == 1 || i == 2);
    std::vector<int32_t>& across = c.reducedRow;
    across.resize(static_cast<size_t>(comp.samplesAcross + 8));
    if (halved)
      std::copy_n(full[i].begin(), comp.samplesAcross, across.begin());
    else
      ReduceAcross(full[i].data(), c.maxH, comp.h, comp.samplesAcross, across.data());
    if (comp.v == c.maxV) {
      StoreRow(comp, rowInGroup, across.data());
    } else {
      std::copy_n(across.begin(), comp.samplesAcross,
                  comp.group.begin() + subRow * (comp.rowStride + 8));
      if (subRow == c.maxV - 1) ReduceDown(c, comp, groupIndex);
    }
  }
}

void JPEGFinishRows(JPEGCodec& c) {
  const int rowsPerMcuRow = 8 * c.maxV;
  int filled = c.rowsAccepted % rowsPerMcuRow;
  if (filled == 0) filled = rowsPerMcuRow;
  // Complete the last row group by converting the last row again.
  while (filled % c.maxV != 0) {
    JPEGConvertInputRow(c, c.rowBuffer.data(), filled);
    ++filled;
  }
  for (int i = 0; i < c.components; ++i) {
    JPEGComponent& comp = c.component[i];
    const int64_t real = int64_t{filled} / c.maxV * comp.v;
    const int64_t rows = 8 * int64_t{comp.v};
    for (int64_t r = real; r < rows; ++r) {
      if (comp.elevenBit)
        std::copy_n(comp.samples11.data() + (real - 1) * comp.rowStride, comp.rowStride,
                    comp.samples11.data() + r * comp.rowStride);
      else
        std::copy_n(comp.samples.data() + (real - 1) * comp.rowStride, comp.rowStride,
                    comp.samples.data() + r * comp.rowStride);
    }
  }
  if (c.extraChannels > 0) {
    const int64_t maskStride = int64_t{8} * c.maxH * c.mcusAcross;
    for (int r = filled; r < rowsPerMcuRow; ++r)
      std::copy_n(c.mask.data() + int64_t{filled - 1} * maskStride, maskStride,
                  c.mask.data() + r * maskStride);
  }
}

}  // namespace gvf
