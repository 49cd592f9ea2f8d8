// Upsampling and colour conversion of the decoder's sample rows into interleaved output rows.

#include <algorithm>
#include <cstring>

#include "jpeg/codec/jpeg_codec_internal.h"
#include "jpeg/codec/jpeg_decoder_internal.h"
#include "pixels/routines/vectorized.h"

namespace gvf {

namespace {

struct PackedTableRecipe {
  int entries;
  int32_t lowMask;
  int32_t highMask;
  int32_t cbGreenStep;
  int32_t crGreenStep;
  int32_t b0, r0, gb0, gr0;
};

constexpr int32_t kBlueStep = 116130;
constexpr int32_t kRedStep = 91881;

constexpr PackedTableRecipe kRecipe8YCbCr = {256,       0x7FF,     ~0xFFF,    360853,   748826,
                                             -14831872, -11728000, -45662848, -95847680};
constexpr PackedTableRecipe kRecipe8YCCK = {256,       0x7FF,     ~0xFFF,    360853,   748826,
                                            -31543552, -28439680, 221724032, -95847680};
constexpr PackedTableRecipe kRecipe11YCbCr = {2048,       0x7FFF,    ~0xFFFF,   45107,    93603,
                                              -118622208, -93791232, -46615552, -95816704};
constexpr PackedTableRecipe kRecipe11YCCK = {2048,       0x7FFF,     ~0xFFFF,   45107,    93603,
                                             -252839936, -228008960, 221819904, -95816704};

void Build(JPEGCodec& codec, const PackedTableRecipe& recipe) {
  JPEGResize(codec, codec.cbTable, recipe.entries);
  JPEGResize(codec, codec.crTable, recipe.entries);
  for (int i = 0; i < recipe.entries; ++i) {
    const int32_t b = WrapAdd(recipe.b0, WrapMul(kBlueStep, i));
    const int32_t r = WrapAdd(recipe.r0, WrapMul(kRedStep, i));
    const int32_t gb = WrapAdd(recipe.gb0, WrapMul(recipe.cbGreenStep, i));
    const int32_t gr = WrapAdd(recipe.gr0, WrapMul(recipe.crGreenStep, i));
    codec.cbTable[i] = ((b >> 16) & recipe.lowMask) + (gb & recipe.highMask);
    codec.crTable[i] = ((r >> 16) & recipe.lowMask) + (gr & recipe.highMask);
  }
}

// The low 11 bits read as a signed number, limited to a byte.
inline uint8_t Clamp(int32_t x) {
  const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(x) << 21) >> 21;
  return static_cast<uint8_t>(std::min(std::max(v, 0), 255));
}

inline void ConvertYCbCr(uint8_t* p, int32_t y, int32_t cb, int32_t cr) {
  p[0] = Clamp(y + cr);
  p[1] = Clamp(y - ((cb + cr) >> 20));
  p[2] = Clamp(y + cb);
}

inline void ConvertYCCK(uint8_t* p, int32_t y, int32_t cb, int32_t cr) {
  p[0] = Clamp(-y - cr);
  p[1] = Clamp(((cb + cr) >> 20) - y);
  p[2] = Clamp(-y - cb);
}

// Horizontal upsampling of one component's row into every `stride`-th byte of `out`.
template <class Sample>
void Upsample(const Sample* s, int maxH, int h, int64_t groups, uint8_t* out, int stride) {
  auto put = [&](int64_t i, int32_t value) { out[i * stride] = static_cast<uint8_t>(value); };
  if (h == maxH) {
    for (int64_t i = 0; i < groups * maxH; ++i) put(i, s[i]);
    return;
  }
  for (int64_t g = 0; g < groups; ++g) {
    const Sample* in = s + g * h;
    const int64_t o = g * maxH;
    if (h == 1) {
      for (int i = 0; i < maxH; ++i) put(o + i, in[0]);
    } else if (maxH == 3) {  // h == 2
      put(o, in[0]);
      put(o + 1, (in[0] + in[1] + 1) / 2);
      put(o + 2, in[1]);
    } else if (h == 2) {  // maxH == 4
      put(o, in[0]);
      put(o + 1, in[0]);
      put(o + 2, in[1]);
      put(o + 3, in[1]);
    } else {  // maxH == 4, h == 3
      put(o, in[0]);
      put(o + 1, in[1]);
      put(o + 2, in[1]);
      put(o + 3, in[2]);
    }
  }
}

const uint8_t* SourceRow(const JPEGCodec& c, int index, int blockRow, int subRow) {
  const JPEGComponent& comp = c.component[index];
  return comp.samples.data() + JPEGSourceRow(blockRow, subRow, c.maxV, comp.v) * comp.rowStride;
}

// The later rows of a vertical pair without a colour transform: only the luma differs from the
// row above.
void CopyLumaBeneath(JPEGCodec& c, int blockRow, int subRow) {
  const int n = c.components;
  uint8_t* out = c.rowBuffer.data();
  const uint8_t* y = SourceRow(c, 0, blockRow, subRow);
  for (int64_t x = 0; x < c.width; ++x) out[x * n] = y[x];
}

// Layout 0: the components interleaved with their upsampling, then converted in place.
void ConvertInterleaved(JPEGCodec& c, int blockRow, int subRow) {
  const int n = c.components;
  const int64_t groups = (c.width + c.maxH - 1) / c.maxH;
  uint8_t* out = c.rowBuffer.data();
  for (int i = 0; i < n; ++i) {
    const JPEGComponent& comp = c.component[i];
    Upsample(SourceRow(c, i, blockRow, subRow), c.maxH, comp.h, groups, out + i, n);
  }
  const int64_t pixels = groups * c.maxH;
  const int32_t* cbTable = c.cbTable.data();
  const int32_t* crTable = c.crTable.data();
  if (c.transform == kJPEGYCbCr) {
    for (int64_t x = 0; x < pixels; ++x) {
      uint8_t* p = out + 3 * x;
      ConvertYCbCr(p, p[0], cbTable[p[1]], crTable[p[2]]);
    }
  } else if (c.transform == kJPEGYCCK) {
    for (int64_t x = 0; x < pixels; ++x) {
      uint8_t* p = out + 4 * x;
      ConvertYCCK(p, p[0], cbTable[p[1]], crTable[p[2]]);
    }
  }
}

}  // namespace

void JPEGBuildColorTables(JPEGCodec& codec) {
  Build(codec, codec.transform == kJPEGYCbCr ? kRecipe8YCbCr : kRecipe8YCCK);
}

void JPEGBuildColorTables11(JPEGCodec& codec) {
  Build(codec, codec.transform == kJPEGYCbCr ? kRecipe11YCbCr : kRecipe11YCCK);
}

namespace {

// The two colour paths: 8-bit samples, and samples with three fractional bits.
struct EightBit {
  using Sample = uint8_t;
  static constexpr int kGreenShift = 20;
  static constexpr int kMask = 255;  // the table index
  static uint8_t Out(int32_t x) { return Clamp(x); }
  static const Sample* Row(const JPEGComponent& c, int64_t row) {
    return c.samples.data() + row * c.rowStride;
  }
};

struct ElevenBit {
  using Sample = uint16_t;
  static constexpr int kGreenShift = 17;
  static uint8_t Out(int32_t x) { return Clamp(x >> 3); }
  static const Sample* Row(const JPEGComponent& c, int64_t row) {
    return c.samples11.data() + row * c.rowStride;
  }
  static constexpr int kMask = 2047;
};

// The table entries of a row of chroma samples: Cb's, then Cr's from `count` on.
template <class Path>
void LookUpChroma(int32_t* __restrict entries, const typename Path::Sample* cb,
                  const typename Path::Sample* cr, const int32_t* cbTable, const int32_t* crTable,
                  int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    entries[i] = cbTable[cb[i] & Path::kMask];
    entries[count + i] = crTable[cr[i] & Path::kMask];
  }
}

// One row of the layouts whose chroma components stand at 1 × 1: luma (and K) at kStep samples
// per chroma sample, each chroma sample's table entries read once (LookUpChroma). The row goes in
// chunks: the arithmetic and the clamping over plain arrays, which the compiler vectorises, then
// the interleaving.
template <class Path, int kStep, int kTransform>
void FusedLoop(uint8_t* __restrict out, const typename Path::Sample* __restrict y,
               const typename Path::Sample* __restrict cb,
               const typename Path::Sample* __restrict cr, const uint8_t* __restrict k,
               const int32_t* __restrict entries, int64_t width) {
  constexpr int n = kTransform == kJPEGYCCK ? 4 : 3;
  constexpr int64_t kChunk = 256;  // pixels, a multiple of kStep
  const int64_t chromaCount = (width + kStep - 1) / kStep;
  const int64_t pixels = chromaCount * kStep;
  for (int64_t x0 = 0; x0 < pixels; x0 += kChunk) {
    const int64_t count = std::min(kChunk, pixels - x0);
    const int64_t c0 = x0 / kStep;
    uint8_t* o = out + x0 * n;
    if constexpr (kTransform == kJPEGNoTransform) {
      for (int64_t p = 0; p < count; ++p) {
        o[p * n] = static_cast<uint8_t>(y[x0 + p]);
        o[p * n + 1] = static_cast<uint8_t>(cb[c0 + p / kStep]);
        o[p * n + 2] = static_cast<uint8_t>(cr[c0 + p / kStep]);
      }
    } else {
      const int32_t* CB = entries + c0;
      const int32_t* CR = entries + chromaCount + c0;
      // Each pixel's bytes packed into one word; for three components every four words are then
      // packed into three.
      alignas(32) uint32_t packed[kChunk + 4];
      for (int64_t i = 0; i < count / kStep; ++i) {
        const int32_t b = CB[i], r = CR[i], g = (b + r) >> Path::kGreenShift;
        for (int j = 0; j < kStep; ++j) {
          const int64_t p = i * kStep + j;
          const int32_t Y = y[x0 + p];
          uint32_t word;
          if constexpr (kTransform == kJPEGYCCK) {
            word = uint32_t{Path::Out(-Y - r)} | uint32_t{Path::Out(g - Y)} << 8 |
                   uint32_t{Path::Out(-Y - b)} << 16 | uint32_t{k[x0 + p]} << 24;
          } else {
            word = uint32_t{Path::Out(Y + r)} | uint32_t{Path::Out(Y - g)} << 8 |
                   uint32_t{Path::Out(Y + b)} << 16;
          }
          packed[p] = word;
        }
      }
      if constexpr (n == 4) {
        std::memcpy(o, packed, static_cast<size_t>(4 * count));
      } else {
        std::fill_n(packed + count, 4, 0u);
        alignas(32) uint32_t three[kChunk / 4 * 3 + 3];
        for (int64_t q = 0; q < (count + 3) / 4; ++q) {
          const uint32_t* w = packed + 4 * q;
          three[3 * q] = w[0] | w[1] << 24;
          three[3 * q + 1] = w[1] >> 8 | w[2] << 16;
          three[3 * q + 2] = w[2] >> 16 | w[3] << 8;
        }
        std::memcpy(o, three, static_cast<size_t>(3 * count));
      }
    }
  }
}

// Rows that share their chroma rows share the entries, kept for the chroma row last looked up.
bool HasChromaEntries(const JPEGCodec& c, int64_t chromaRow) {
  return c.chromaEntriesRow == c.mcuRow * 8 + chromaRow;
}

template <class Path, int kStep, int kTransform>
void RunFused(JPEGCodec& c, const typename Path::Sample* y, const typename Path::Sample* cb,
              const typename Path::Sample* cr, const uint8_t* k, int64_t chromaRow) {
  const int64_t width = c.width;
  const int32_t* entries = nullptr;
  if constexpr (kTransform != kJPEGNoTransform) {
    if (!HasChromaEntries(c, chromaRow)) {
      const int64_t count = (width + kStep - 1) / kStep;
      if (std::ssize(c.chromaEntries) < 2 * count) JPEGResize(c, c.chromaEntries, 2 * count);
      Vectorized(
          [=, cbTable = c.cbTable.data(), crTable = c.crTable.data()](int32_t* __restrict e) {
            LookUpChroma<Path>(e, cb, cr, cbTable, crTable, count);
          },
          c.chromaEntries.data());
      c.chromaEntriesRow = c.mcuRow * 8 + chromaRow;
    }
    entries = c.chromaEntries.data();
  }
  Vectorized(
      [=](uint8_t* __restrict o) {
        FusedLoop<Path, kStep, kTransform>(o, y, cb, cr, k, entries, width);
      },
      c.rowBuffer.data());
}

template <class Path>
void ConvertFused(JPEGCodec& c, int blockRow, int subRow) {
  auto row = [&](int i) {
    const JPEGComponent& comp = c.component[i];
    return Path::Row(comp, JPEGSourceRow(blockRow, subRow, c.maxV, comp.v));
  };
  const uint8_t* k = c.components == 4 ? SourceRow(c, 3, blockRow, subRow) : nullptr;
  using Loop = decltype(&RunFused<Path, 1, kJPEGYCbCr>);
  Loop loop;
  switch (c.layout) {
    case 1:
      loop = RunFused<Path, 2, kJPEGNoTransform>;
      break;
    case 2:
      loop = RunFused<Path, 1, kJPEGYCbCr>;
      break;
    case 3:
      loop = RunFused<Path, 2, kJPEGYCbCr>;
      break;
    case 4:
      loop = RunFused<Path, 1, kJPEGYCCK>;
      break;
    default:
      loop = RunFused<Path, 2, kJPEGYCCK>;
      break;
  }
  // Components 1 and 2 stand at 1 × 1 in every fused layout.
  loop(c, row(0), row(1), row(2), k, JPEGSourceRow(blockRow, subRow, c.maxV, 1));
}

// Layout 0 where the rows of a vertical pair share their chroma rows: the chroma is upsampled and
// looked up once for them all, and each row converts as the fused layouts do, one pixel to each
// entry, to the bytes of the general path.
void ConvertWithSharedChroma(JPEGCodec& c, int blockRow, int subRow) {
  const int64_t chromaRow = JPEGSourceRow(blockRow, subRow, c.maxV, 1);
  const uint8_t* cb = nullptr;
  const uint8_t* cr = nullptr;
  if (!HasChromaEntries(c, chromaRow)) {
    // Upsampled into the row buffer, which the output then overwrites.
    const int64_t groups = (c.width + c.maxH - 1) / c.maxH;
    uint8_t* upsampled = c.rowBuffer.data();
    for (int i = 1; i < 3; ++i) {
      Upsample(SourceRow(c, i, blockRow, subRow), c.maxH, c.component[i].h, groups,
               upsampled + (i - 1) * groups * c.maxH, 1);
    }
    cb = upsampled;
    cr = upsampled + groups * c.maxH;
  }
  const uint8_t* y = SourceRow(c, 0, blockRow, subRow);
  if (c.transform == kJPEGYCbCr) {
    RunFused<EightBit, 1, kJPEGYCbCr>(c, y, cb, cr, nullptr, chromaRow);
  } else {
    RunFused<EightBit, 1, kJPEGYCCK>(c, y, cb, cr, SourceRow(c, 3, blockRow, subRow), chromaRow);
  }
}

}  // namespace

// The rows of a vertical pair share their chroma rows. Without a transform only the luma is new
// beneath the first; with one, the chroma's table entries are read once for them all (the fused
// layouts keep theirs too) and each row is converted from them in full, so that a row beneath a
// clamped colour gets its own value.
void JPEGConvertRow(JPEGCodec& c, int blockRow, int subRow) {
  if (c.verticalPair && subRow > 0 && c.transform == kJPEGNoTransform)
    CopyLumaBeneath(c, blockRow, subRow);
  else if (c.layout != 0)
    JPEGConvertRowFused(c, blockRow, subRow);
  else if (c.verticalPair && c.transform != kJPEGNoTransform)
    ConvertWithSharedChroma(c, blockRow, subRow);
  else
    ConvertInterleaved(c, blockRow, subRow);
}

void JPEGConvertRowFused(JPEGCodec& c, int blockRow, int subRow) {
  ConvertFused<EightBit>(c, blockRow, subRow);
}

void JPEGConvertRow11(JPEGCodec& c, int blockRow, int subRow) {
  ConvertFused<ElevenBit>(c, blockRow, subRow);
}

}  // namespace gvf
