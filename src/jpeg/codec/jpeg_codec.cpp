/*
 * Holds what JPEG decoding and encoding share: raising failures, freeing buffers, the raw header,
 * Huffman code assignment and the geometry of frames and scans. Results are left in the one codec
 * record. JPEGSetupFrame turns the size, sampling factors and transform into block counts, which
 * JPEGAllocateCoefficients needs, and into the maxima from which JPEGSetupScan recounts the MCUs
 * of a scan. Failures leave as thrown JPEGFailure values, so the code after a failed check can
 * take the check as passed.
 */
#include "jpeg/codec/jpeg_codec.h"

#include <algorithm>

#include "jpeg/codec/jpeg_codec_internal.h"

namespace gvf {

void JPEGFail(const JPEGCodec&, int32_t failureClass, int32_t reason, int64_t first, int64_t second,
              int64_t third) {
  throw JPEGFailure(failureClass, reason, {first, second, third});
}

void JPEGFailNoMemory(const JPEGCodec& codec, int64_t size) {
  JPEGFail(codec, kJPEGMemoryClass, 0, size);
}

// Reports where the scan stopped: the number of scans done, then the current MCU.
void JPEGFailInScan(const JPEGCodec& codec, int32_t failureClass, int32_t reason) {
  JPEGFail(codec, failureClass, reason, codec.scansDone, codec.currentMcu);
}

int JPEGHuffmanSpec::ValueCount() const {
  int total = 0;
  for (uint8_t count : counts) total += count;
  return total;
}

int JPEGBlocksInAUnit(std::span<const JPEGFactors> components) {
  if (components.size() == 1) return 1;
  // With factors 2×2, 1×1 and 1×1 a unit has 4 + 1 + 1 = 6 blocks.
  int blocks = 0;
  for (const auto& [h, v] : components) blocks += h * v;
  return blocks;
}

int JPEGBlocksInAUnit(const JPEGCodec& codec) {
  // Asked before the set-up has checked the count, too.
  const int n = std::clamp(codec.components, 0, kJPEGMaxComponents);
  std::array<JPEGFactors, kJPEGMaxComponents> factors{};
  for (int i = 0; i < n; ++i) factors[i] = {codec.component[i].h, codec.component[i].v};
  return JPEGBlocksInAUnit(std::span(factors).first(static_cast<size_t>(n)));
}

// Running out of memory gives null instead of an exception, so the caller must test the result.
std::unique_ptr<JPEGCodec> JPEGNewCodec() {
  try {
    return std::make_unique<JPEGCodec>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Saved markers are left alone; JPEGFreeMarkers clears those, so they can outlast the picture's
// buffers.
void JPEGFreeBuffers(JPEGCodec& codec) {
  for (JPEGComponent& component : codec.component) {
    component.samples = {};
    component.samples11 = {};
    component.coefficients = {};
    component.byteCoefficients = {};
    component.lastIndex = {};
    component.group = {};
  }
  codec.mask = {};
  codec.keptBlocks = {};
  codec.rowBuffer = {};
  codec.cbTable = {};
  codec.crTable = {};
  codec.chromaEntries = {};
  // Must be reset together with the entries, or a later row with the same number would be taken as
  // already looked up.
  codec.chromaEntriesRow = -1;
  codec.encoderTables = {};
  codec.outBuffer = {};
}

void JPEGFreeMarkers(JPEGCodec& codec) {
  codec.savedMarkers.clear();
  codec.app14Text.clear();
}

int JPEGWriteRawHeader(JPEGPortPair& pair, bool enabled, int32_t width, int32_t height,
                       int32_t components) {
  if (!enabled) return 0;
  std::array<uint8_t, 18> header{};
  header[2] = components == 1 ? 3 : 2;
  // Both sides go out as 16 bits, low byte first, so 640 is written as 0x80, 0x02. Larger values
  // than 65,535 do not fit.
  header[12] = static_cast<uint8_t>(width);
  header[13] = static_cast<uint8_t>(width >> 8);
  header[14] = static_cast<uint8_t>(height);
  header[15] = static_cast<uint8_t>(height >> 8);
  header[16] = static_cast<uint8_t>(8 * components);
  for (uint8_t byte : header) JPEGPortPutByte(byte, pair);
  return 0;
}

int JPEGReadRawHeader(JPEGCodec& codec, JPEGPortPair& pair) {
  std::array<int32_t, 18> header{};
  for (int32_t& byte : header) byte = JPEGPortGetByte(pair) & 0xFF;
  codec.width = header[12] | header[13] << 8;
  codec.height = header[14] | header[15] << 8;
  // Byte 16 holds the bits of a pixel, so 24 means three components. The other bytes are read only
  // to move past the header.
  codec.components = header[16] / 8;
  return 0;
}

// Assigns codes in order of length, each following the one before it. Encoding and decoding differ
// only in the failure class they report.
JPEGHuffmanCodes JPEGMakeHuffmanCodes(const JPEGCodec& codec, const JPEGHuffmanSpec& spec,
                                      bool isAC) {
  const bool encoding = !codec.decoding;
  JPEGHuffmanCodes result;
  int32_t available = 2;
  for (int length = 1; length <= 16; ++length) {
    available = (available - spec.counts[length - 1]) * 2;
    // `available` is now the number of codes still free at the next length. Demanding at least one
    // free code at each length, 16 included, refuses counts that ask for too many codes and also
    // those that use up every code: two codes of length 1 give (2 - 2) * 2 = 0.
    if (available < 2) JPEGFail(codec, encoding ? 16 : 12, 7);
  }
  const int limit = isAC ? 176 : 12;
  int count = 0;
  for (int length = 1; length <= 16; ++length) {
    for (int i = 0; i < spec.counts[length - 1]; ++i) {
      // Checked before the store, so no more than `limit` sizes are ever written.
      if (count >= limit) JPEGFail(codec, encoding ? 17 : 13, 8, limit);
      result.sizes[count++] = static_cast<uint8_t>(length);
    }
  }
  result.count = count;
  uint32_t code = 0;
  int size = result.sizes[0];
  // Lengths 2, 2, 3 get the codes 00, 01 and 100: after 01 the counter is 2, and the shift makes
  // it 4. A length without codes just shifts once more, and an empty table skips the loop.
  for (int k = 0; k < count;) {
    while (k < count && result.sizes[k] == size) result.codes[k++] = static_cast<uint16_t>(code++);
    code <<= 1;
    ++size;
  }
  return result;
}

namespace {

// The smallest quantiser per zig-zag index with which coefficients of 8-bit samples fit a byte.
constexpr std::array<uint8_t, 64> kByteWideThreshold = {
    9, 8, 8, 8, 7, 8, 8, 7, 7, 8, 9, 7, 7, 7, 9, 8, 8, 7, 7, 8, 8, 8, 7, 8, 7, 8, 7, 8, 8, 7, 7, 8,
    8, 7, 7, 8, 7, 7, 7, 9, 7, 7, 7, 7, 7, 8, 8, 7, 7, 7, 8, 7, 8, 7, 8, 7, 7, 8, 7, 7, 7, 7, 7, 7};

}  // namespace

void JPEGMarkByteTables(JPEGCodec& codec) {
  for (int t = 0; t < kJPEGTableSlots; ++t) {
    bool coarse = true;
    // One quantiser below its threshold keeps the whole table at 16 bits. A slot that is still all
    // zeros fails the test too.
    for (int k = 0; k < 64; ++k) coarse = coarse && codec.quant[t][k] >= kByteWideThreshold[k];
    codec.quantByteWide[t] = coarse;
  }
}

void JPEGAllocateCoefficients(JPEGCodec& codec) {
  // Must come first, since the choice of store below reads the flags it sets.
  JPEGMarkByteTables(codec);
  for (int i = 0; i < codec.components; ++i) {
    JPEGComponent& comp = codec.component[i];
    const int64_t blocks = comp.blocksAcross * comp.blocksDown;
    // With extra channels the coefficients stay in 16 bits, however coarse the table.
    comp.byteWide = codec.quantByteWide[comp.quantTable] && codec.extraChannels == 0;
    const bool allocated = comp.byteWide ? comp.byteCoefficients.Allocate(blocks * kJPEGBlockSize)
                                         : comp.coefficients.Allocate(blocks * kJPEGBlockSize);
    if (!allocated || !comp.lastIndex.Allocate(blocks))
      JPEGFailNoMemory(codec, blocks * (2 * kJPEGBlockSize + 1));
  }
}

// Picks the component's sample row within an MCU that serves one picture row, repeating rows where
// the component has fewer than maxV. With maxV 4 and v 3, sub-rows 0 to 3 of block row 2 take rows
// 6, 7, 7 and 8.
int JPEGSourceRow(int blockRow, int subRow, int maxV, int v) {
  if (v <= 1) return blockRow;
  int g;
  if (maxV == 4)
    g = v == 3 ? (subRow + 1) / 2 : v == 2 ? subRow / 2 : subRow;
  else
    g = v == maxV - 1 ? subRow / 2 : subRow;
  return v * blockRow + g;
}

namespace {

int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// Settles the transform in place, so that later code sees only a value that suits the component
// count. YCbCr asked for with four components becomes YCCK, and with fewer than three it becomes
// none; YCCK without four components fails, as does an unknown number.
void DecideTransform(JPEGCodec& codec, int failureClass) {
  int32_t& t = codec.transform;
  const int n = codec.components;
  if (t == kJPEGDecideTransform)
    t = n == 3 ? kJPEGYCbCr : kJPEGNoTransform;
  else if (t == kJPEGYCbCr)
    t = n == 4 ? kJPEGYCCK : n < 3 ? kJPEGNoTransform : kJPEGYCbCr;
  else if (t == kJPEGYCCK) {
    if (n != 4) JPEGFail(codec, failureClass, 6, t);
  } else if (t != kJPEGNoTransform) {
    JPEGFail(codec, failureClass, 6, t);
  }
}

// Layout 0 is the general case. The others need components 1 and 2 with factors of 1×1, and depend
// on the width factor of component 0 and on the transform, which must be settled before.
int ChooseLayout(const JPEGCodec& codec) {
  const auto& c = codec.component;
  const int n = codec.components;
  const bool transform = codec.transform != kJPEGNoTransform;
  if (n < 3 || c[1].h != 1 || c[1].v != 1 || c[2].h != 1 || c[2].v != 1) return 0;
  // Four components: component 3 must be as wide as component 0, or its other samples go unread.
  if (c[0].h == 1 && transform) return n == 3 ? 2 : c[3].h == 1 ? 4 : 0;
  if (c[0].h == 2) {
    if (n == 3) return transform ? 3 : 1;
    if (c[3].h == 2 && transform) return 5;
  }
  return 0;
}

}  // namespace

// The component count must already be within 1 to 4, because it indexes the records unchecked.
void JPEGSetupFrame(JPEGCodec& codec, bool encoding) {
  const int factorClass = encoding ? 1 : 12;
  const int n = codec.components;
  codec.maxH = codec.maxV = 1;
  for (int i = 0; i < n; ++i) {
    const JPEGComponent& c = codec.component[i];
    if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4) JPEGFail(codec, factorClass, 4);
    codec.maxH = std::max(codec.maxH, c.h);
    codec.maxV = std::max(codec.maxV, c.v);
  }
  // The decoder counts the blocks of a unit at each scan header, where a scan that holds one
  // component has units of one block whatever the frame's factors. A picture of one component
  // therefore never needs the limits lifted.
  if (encoding && JPEGBlocksInAUnit(codec) > kJPEGMostBlocksInAUnit) {
    if (!codec.extendedLimits) JPEGFail(codec, 1, 5);
    // A baseline frame with larger units is turned into an extended one.
    if (codec.process == kJPEGBaseline) codec.process = kJPEGExtended;
  }
  // With one component the factors change nothing: each block is an MCU.
  if (n == 1) {
    codec.component[0].h = codec.component[0].v = 1;
    codec.maxH = codec.maxV = 1;
  }
  const int64_t extra = encoding ? codec.extraChannels : 0;
  codec.outputRowBytes = int64_t{codec.width} * n;
  // The width is rounded up to whole groups of maxH pixels: 17 pixels of three components with
  // maxH 2 take 9 × 3 × 2 = 54, against 51 in an output row.
  codec.convertedRowBytes = CeilDiv(codec.width, codec.maxH) * (n + extra) * codec.maxH;
  if (codec.process != kJPEGBaseline) codec.extendedLimits = true;

  DecideTransform(codec, factorClass);
  codec.layout = ChooseLayout(codec);

  auto& c = codec.component;
  for (int i = 0; i < n; ++i) c[i].fullResolution = c[i].h == codec.maxH && c[i].v == codec.maxV;
  const bool transform = codec.transform != kJPEGNoTransform;
  // True when component 0 has a row of its own for each picture row while components 1 and 2 have
  // one for all maxV of them. A fourth component must then be at full resolution and the transform
  // in use.
  codec.verticalPair =
      n >= 2 && codec.maxV >= 2 && c[0].fullResolution && c[1].v == 1 &&
      (n == 2 || (c[2].v == 1 && (n == 3 || (n == 4 && transform && c[3].fullResolution))));

  for (int i = 0; i < kJPEGMaxComponents; ++i) c[i].elevenBit = false;
  // Higher precision is granted only with a transform and a special layout, and only to the first
  // three components. Otherwise the request is cleared, so that the flag tells what is really in
  // use.
  if (codec.elevenBit && transform && codec.layout != 0) {
    for (int i = 0; i < 3; ++i) c[i].elevenBit = true;
  } else {
    codec.elevenBit = false;
  }

  codec.mcusAcross = CeilDiv(codec.width, 8 * codec.maxH);
  codec.mcuRows = CeilDiv(codec.height, 8 * codec.maxV);
  for (int i = 0; i < n; ++i) {
    JPEGComponent& comp = c[i];
    // Blocks are counted over whole MCUs: a picture 17 wide with maxH 2 has 2 MCUs across, so a
    // component with h 2 gets 4 blocks, padding included.
    comp.blocksAcross = comp.h * codec.mcusAcross;
    comp.blocksDown = comp.v * codec.mcuRows;
    comp.paddedWidth = 8 * comp.blocksAcross;
    comp.paddedHeight = 8 * comp.blocksDown;
    comp.rowStride = comp.paddedWidth;
    const int64_t spare = codec.mcuRows * 8 * codec.maxV - codec.height;
    // Counts the component's block rows that lie wholly below the picture. Height 17 with maxV 2
    // is padded to 32, leaving 15 spare rows: 15 / 8 gives 1 for v 2, and 7 / 8 gives 0 for v 1.
    comp.bottomPadding = static_cast<uint8_t>((spare * comp.v / codec.maxV) / 8);
    const int64_t samplesAcross = CeilDiv(int64_t{codec.width} * comp.h, codec.maxH);
    // Taking one off before the division gives 8, not 0, for a full last block: 16 samples give 8
    // and 17 give 1.
    comp.lastBlockValid = static_cast<int32_t>(samplesAcross - 8 * ((samplesAcross - 1) / 8));
    comp.samplesAcross = samplesAcross;
  }
}

void JPEGSetupScan(JPEGCodec& codec) {
  if (codec.scanComponents == 1) {
    const JPEGComponent& c = *codec.scan[0].component;
    // A scan of one component codes only the blocks that its own samples reach, without the
    // padding to whole MCUs. With width 17 and h equal to maxH 2 that is 3 blocks across, while
    // blocksAcross stays 4 and so cannot stand in for this count.
    const int64_t w = CeilDiv(int64_t{codec.width} * c.h, codec.maxH);
    const int64_t h = CeilDiv(int64_t{codec.height} * c.v, codec.maxV);
    codec.mcusAcross = CeilDiv(w, 8);
    codec.mcuRows = CeilDiv(h, 8);
  } else {
    // Worked out again because an earlier scan of one component may have left its own counts here.
    codec.mcusAcross = CeilDiv(codec.width, 8 * codec.maxH);
    codec.mcuRows = CeilDiv(codec.height, 8 * codec.maxV);
  }
}

}  // namespace gvf
