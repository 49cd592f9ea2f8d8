// Dequantisation and the multiplication-free inverse DCT.

#include <algorithm>
#include <cstring>

#include "jpeg/codec/jpeg_codec_internal.h"
#include "jpeg/codec/jpeg_decoder_internal.h"
#include "jpeg/codec/jpeg_tables.h"
#include "pixels/routines/vectorized.h"

namespace gvf {

namespace {

// 128 × 2^18 level shift plus the rounding of the final shift.
constexpr int32_t kBias8 = (1 << 25) + (1 << 17);
// The same for 11-bit samples: 1024 × 2^15, the middle of 0 to 2047, plus half of 2^15 for
// rounding.
constexpr int32_t kBias11 = (1 << 25) + (1 << 14);
// Each shift must match its bias: a zero DC gives (2^25 + 2^17) >> 18 = 128, the middle grey of
// 8-bit samples.
constexpr int kShift8 = 18;
constexpr int kShift11 = 15;

// z × cos(π/4), by shifts and additions.
inline int32_t R(int32_t z) {
  const int32_t t = z + (z >> 2);
  return ((((z >> 4) + t) >> 3) + t) >> 1;
}

// z × cos(3π/8).
inline int32_t S(int32_t z) { return ((z - (z >> 6)) >> 7) + ((z - (z >> 2)) >> 1); }

// One eight-point transform over x[0], x[stride], ...; the inputs from `count` on are zero.
template <int kCount>
inline void Transform1D(int32_t* x, int stride) {
  // All inputs are read before any output is stored, since the transform works in place. Inputs
  // from kCount on are taken as constant zeros without reading memory, which lets their terms drop
  // out.
  const int32_t x0 = x[0];
  const int32_t x1 = kCount > 1 ? x[stride] : 0;
  const int32_t x2 = kCount > 2 ? x[2 * stride] : 0;
  const int32_t x3 = kCount > 3 ? x[3 * stride] : 0;
  const int32_t x4 = kCount > 4 ? x[4 * stride] : 0;
  const int32_t x5 = kCount > 5 ? x[5 * stride] : 0;
  const int32_t x6 = kCount > 6 ? x[6 * stride] : 0;
  const int32_t x7 = kCount > 7 ? x[7 * stride] : 0;

  // The odd inputs, 1, 3, 5 and 7, give o0, o1, o2 and q, the parts that change sign between
  // mirrored outputs.
  const int32_t a = x3 - x5;
  const int32_t b = x1 - x7;
  const int32_t g = (x1 + x7) - (x3 + x5);
  const int32_t d = b - a;
  const int32_t sd = S(d);
  // b × 1.3066 - sd, with the factor built as 1 + 1/4 + 1/16 - 3/512.
  const int32_t p = (b >> 4) - ((b - (b >> 2)) >> 7) + (b >> 2) + b - sd;
  const int32_t e = a + (a >> 4);
  // sd - a × 0.5412; e already holds a × 17/16.
  const int32_t q = sd - (((((e >> 2) + a) >> 6) + e) >> 1);
  const int32_t rg = R(g);
  const int32_t o0 = (x3 + x5) + (x1 + x7) + p;
  const int32_t o1 = p + rg;
  const int32_t o2 = rg + q;

  // The even inputs, 0, 2, 4 and 6, give s0 to s3, which mirrored outputs share.
  const int32_t f = x2 - x6;
  const int32_t rf = R(f);
  const int32_t even = x2 + x6 + rf;
  const int32_t s0 = x0 + x4 + even;
  const int32_t s3 = x0 + x4 - even;
  const int32_t s1 = (x0 - x4) + rf;
  const int32_t s2 = (x0 - x4) - rf;

  // Outputs n and 7 - n are the sum and the difference of one even and one odd part.
  x[0] = s0 + o0;
  x[7 * stride] = s0 - o0;
  x[stride] = s1 + o1;
  x[6 * stride] = s1 - o1;
  x[2 * stride] = s2 + o2;
  x[5 * stride] = s2 - o2;
  x[3 * stride] = s3 + q;
  x[4 * stride] = s3 - q;
}

// Transforms one column in steps of 8, with a form that leaves out the rows after lastRow. These
// must be zero, as their values are ignored.
void ColumnPass(int32_t* column, int lastRow) {
  switch (lastRow) {
    case 0:
      // With the first row alone, all eight outputs equal the input, so copying replaces the
      // transform.
      for (int r = 1; r < 8; ++r) column[8 * r] = column[0];
      break;
    case 1:
      Transform1D<2>(column, 8);
      break;
    case 2:
      Transform1D<3>(column, 8);
      break;
    case 3:
      Transform1D<4>(column, 8);
      break;
    case 4:
      Transform1D<5>(column, 8);
      break;
    case 5:
      Transform1D<6>(column, 8);
      break;
    // Rows 6 and 7 both take the full form.
    default:
      Transform1D<8>(column, 8);
      break;
  }
}

// Drops the fractional bits and clamps to 0 to kMax. kMax must be a power of two less one, as the
// mask test depends on it.
template <int kShift, int kMax, class Sample>
inline void StoreRow(const int32_t* row, Sample* out) {
  for (int i = 0; i < 8; ++i) {
    int32_t y = row[i] >> kShift;
    // One test finds both kinds of overflow, since a negative number has high bits set too: 300
    // becomes 255 and -3 becomes 0.
    if ((y & ~kMax) != 0) y = y < 0 ? 0 : kMax;
    out[i] = static_cast<Sample>(y);
  }
}

}  // namespace

// Works in place, so the coefficients in work are lost. Just one of out8 and out16 is written, as
// eleven selects, and the other may be null.
void JPEGInverseDCTPlain(int32_t* work, int lastColumn, int lastRow, bool eleven, uint8_t* out8,
                         uint16_t* out16, int64_t stride) {
  // DC enters all 64 outputs with weight 1, so adding the level shift and rounding here once adds
  // them to every sample. It must come before the first pass.
  work[0] = WrapAdd(work[0], eleven ? kBias11 : kBias8);
  // Columns after lastColumn are zero and would stay zero, so they are skipped.
  for (int column = lastColumn; column >= 0; --column) ColumnPass(work + column, lastRow);
  for (int row = 0; row < 8; ++row) {
    int32_t* x = work + 8 * row;
    // Each row then has its first value alone, which all eight samples take.
    if (lastColumn == 0) {
      for (int i = 1; i < 8; ++i) x[i] = x[0];
    } else {
      Transform1D<8>(x, 1);
    }
    if (eleven)
      StoreRow<kShift11, 2047>(x, out16 + row * stride);
    else
      StoreRow<kShift8, 255>(x, out8 + row * stride);
  }
}

namespace {

// The eight-point transform down each of the eight columns at once, so that it vectorises;
// the rows from kCount on are zero.
template <int kCount>
inline void TransformColumns(const int32_t* in, int32_t* out) {
  // Each turn gathers a column, transforms it and puts it back, with no dependence on the other
  // columns. in and out are separate blocks.
  for (int c = 0; c < 8; ++c) {
    int32_t x[8];
    for (int r = 0; r < 8; ++r) x[r] = r < kCount ? in[8 * r + c] : 0;
    Transform1D<kCount>(x, 1);
    for (int r = 0; r < 8; ++r) out[8 * r + c] = x[r];
  }
}

// Chooses among four even row counts, rounding up: lastRow = 2 needs three rows and takes the form
// for four. The added row holds zeros, so the results are the same.
inline void TransformColumns(const int32_t* in, int32_t* out, int lastRow) {
  switch (lastRow) {
    case 0:
    case 1:
      TransformColumns<2>(in, out);
      break;
    case 2:
    case 3:
      TransformColumns<4>(in, out);
      break;
    case 4:
    case 5:
      TransformColumns<6>(in, out);
      break;
    default:
      TransformColumns<8>(in, out);
      break;
  }
}

// in and out must not overlap, or values would be overwritten before they are read.
inline void Transpose(const int32_t* in, int32_t* out) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) out[8 * c + r] = in[8 * r + c];
}

// Shifts and clamps once, then fills the block, with the same result as StoreRow on 64 equal
// values.
template <int kShift, int kMax, class Sample>
void Flat(int32_t dc, Sample* out, int64_t stride) {
  int32_t y = dc >> kShift;
  if ((y & ~kMax) != 0) y = y < 0 ? 0 : kMax;
  for (int row = 0; row < 8; ++row)
    for (int i = 0; i < 8; ++i) out[row * stride + i] = static_cast<Sample>(y);
}

// Both passes as whole-block loops, eight columns at a time.
template <int kShift, int kMax, class Sample>
inline void TransformBlock(const int32_t* work, int lastColumn, int lastRow, Sample* out,
                           int64_t stride) {
  // The two blocks take turns as source and target, because neither the column transform nor the
  // transposition works in place here.
  alignas(32) int32_t a[64], b[64];
  // The columns after lastColumn are still zero after the first pass.
  TransformColumns(work, a, lastRow);
  // Turns rows into columns, so that the second pass can use the same column code. Its zero rows
  // are now the former zero columns, hence the bound lastColumn.
  Transpose(a, b);
  TransformColumns(b, a, lastColumn);
  // Back to row order for storing.
  Transpose(a, b);
  for (int row = 0; row < 8; ++row) StoreRow<kShift, kMax>(b + 8 * row, out + row * stride);
}

}  // namespace

// Expects dequantised coefficients in natural order, with zeros beyond lastRow and lastColumn; a
// bound set too low would drop coefficients. One output is written, as eleven selects.
void JPEGInverseDCT(int32_t* work, int lastColumn, int lastRow, bool eleven, uint8_t* out8,
                    uint16_t* out16, int64_t stride) {
  if (lastColumn == 0 && lastRow == 0) {
    // Only the DC value: every pass replicates it.
    const int32_t dc = WrapAdd(work[0], eleven ? kBias11 : kBias8);
    if (eleven)
      Flat<kShift11, 2047>(dc, out16, stride);
    else
      Flat<kShift8, 255>(dc, out8, stride);
    return;
  }
  // Changes the caller's block, so a second call on the same work would add the bias twice.
  work[0] = WrapAdd(work[0], eleven ? kBias11 : kBias8);
  if (eleven) {
    Vectorized(
        [=](uint16_t* __restrict out) {
          TransformBlock<kShift11, 2047>(work, lastColumn, lastRow, out, stride);
        },
        out16);
  } else {
    Vectorized(
        [=](uint8_t* __restrict out) {
          TransformBlock<kShift8, 255>(work, lastColumn, lastRow, out, stride);
        },
        out8);
  }
}

// Must follow any change of the table's quantisation values. Here the scale is indexed by the same
// k as the quantisation values, unlike the forward scale, which is looked up by natural position.
void JPEGPrepareDequantTable(JPEGCodec& codec, int table) {
  const auto& scale = JPEGInverseScale();
  for (int k = 0; k < 64; ++k)
    codec.dequant[table][k] = WrapMul(codec.quant[table][k], static_cast<int32_t>(scale[k]));
}

namespace {

// The last row and column that the zig-zag positions up to each index reach. Pruning by these
// bounds, rather than by the coefficients that are really non-zero, gives the same samples.
struct Reach {
  // Indexed by the last zig-zag position in use, from 0 to 63.
  std::array<uint8_t, 64> row, column;
};

// Worked out at compile time. Positions 0 to 3 lie at natural 0, 1, 8 and 16, so a last position
// of 3 reaches row 2 and column 1.
constexpr Reach kReach = [] {
  Reach reach{};
  int row = 0, column = 0;
  for (int k = 0; k < 64; ++k) {
    // A running maximum, because the zig-zag path turns back while the bounds must cover all
    // earlier positions.
    row = std::max<int>(row, kJPEGNatural[k] / 8);
    column = std::max<int>(column, kJPEGNatural[k] % 8);
    reach.row[k] = static_cast<uint8_t>(row);
    reach.column[k] = static_cast<uint8_t>(column);
  }
  return reach;
}();

}  // namespace

// Turns the last zig-zag position into row and column bounds and picks the sample buffer. work
// must hold zeros at all positions after last, and it is changed by the transform. x and y give
// the block's top left sample.
void JPEGTransformWork(JPEGComponent& component, int32_t* work, int last, int64_t x, int64_t y) {
  const int64_t stride = component.rowStride;
  if (component.elevenBit)
    JPEGInverseDCT(work, kReach.column[last], kReach.row[last], true, nullptr,
                   component.samples11.data() + y * stride + x, stride);
  else
    JPEGInverseDCT(work, kReach.column[last], kReach.row[last], false,
                   component.samples.data() + y * stride + x, nullptr, stride);
}

// Takes quantised coefficients in zig-zag order, of which those up to lastIndex are read, and
// leaves the caller's block unchanged by working on a copy.
template <class T>
void JPEGTransformBlock(JPEGComponent& component, const T* block, int lastIndex, int64_t x,
                        int64_t y) {
  alignas(32) int32_t work[64];
  // Positions after lastIndex are not written below, yet the transform may read them within its
  // bounds.
  JPEGZeroBlock(work);
  const int32_t* dequant = component.dequant.data();
  for (int k = 0; k <= lastIndex; ++k) work[kJPEGNatural[k]] = WrapMul(dequant[k], block[k]);
  // A block whose coefficients after DC are all zero is flat, as the shortcut takes it.
  int last = lastIndex;
  while (last > 0 && block[last] == 0) --last;
  JPEGTransformWork(component, work, last, x, y);
}

// The template's body is in this source, so other sources can link to these two coefficient types;
// another type needs its own line here.
template void JPEGTransformBlock(JPEGComponent&, const int8_t*, int, int64_t, int64_t);
template void JPEGTransformBlock(JPEGComponent&, const int16_t*, int, int64_t, int64_t);

}  // namespace gvf
