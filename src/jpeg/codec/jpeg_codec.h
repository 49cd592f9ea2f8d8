#pragma once

// The JPEG codec: plain functions over one context record that holds everything of one decode or
// one encode. The codec reads and writes bytes only through its two port pairs.
//
// Decoding: set `compressed.reader`, the decode settings, then call JPEGConsumeInput until it
// answers 1 and JPEGReadRow until it answers 1; each 0 leaves one row in `rowBuffer`.
// Encoding: set `compressed.writer` and the encoder settings, call JPEGStartCompress, then put each
// row into `rowBuffer` and call JPEGWriteRow until it answers -1.

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <vector>

#include "jpeg/codec/jpeg_error.h"
#include "jpeg/codec/jpeg_ports.h"
#include "jpeg/codec/jpeg_zeroed_array.h"

namespace gvf {

inline constexpr int kJPEGMaxComponents = 4;
inline constexpr int kJPEGTableSlots = 4;
inline constexpr int kJPEGBlockSize = 64;
inline constexpr int kJPEGMaxScriptScans = 32;
// The most bits that the first pass of a progressive scan may hold back (its Al): successive
// approximation then sends them one at a time.
inline constexpr int kJPEGMostHeldBackBits = 13;
// The most scans that may code one coefficient of a component: a first pass and one refinement for
// each bit that it held back. A file never needs more, so a decode costs at most this many passes
// over each coefficient however many scans the file holds.
inline constexpr int kJPEGMostScansOfACoefficient = 1 + kJPEGMostHeldBackBits;
// The most blocks in a unit (MCU) of a scan that interleaves components, unless the frame lifts
// the limits; a scan of one component has units of one block (JPEGBlocksInAUnit).
inline constexpr int kJPEGMostBlocksInAUnit = 10;

// The sampling factors of one component: horizontal, then vertical.
using JPEGFactors = std::array<int32_t, 2>;

enum JPEGProcess : int32_t { kJPEGBaseline = 0, kJPEGExtended = 1, kJPEGProgressive = 2 };

enum JPEGTransform : int32_t {
  kJPEGNoTransform = 0,
  kJPEGYCbCr = 1,
  kJPEGYCCK = 2,
  kJPEGDecideTransform = 16383,
};

// Decoder states.
enum : int32_t {
  kJPEGDecodeNew = 0,
  kJPEGDecodeHeader = 1,
  kJPEGDecodeFinished = 2,
  kJPEGDecodeFinishedToo = 3,
  kJPEGDecodeScan = 4,
  kJPEGDecodeRows = 5,
};

// Encoder states.
enum : int32_t {
  kJPEGEncodeNew = 0,
  kJPEGEncodeScanStart = 1,
  kJPEGEncodeRows = 2,
  kJPEGEncodeAllRows = 3,
};

// Encoder option flags.
inline constexpr uint32_t kJPEGNoFileHeaderBits = 0x23;  // bits 0, 1 and 5
inline constexpr uint32_t kJPEGOptimiseOneSet = 0x04;
inline constexpr uint32_t kJPEGOptimisePerComponent = 0x08;
inline constexpr uint32_t kJPEGBiasedStatistics = 0x10;
inline constexpr uint32_t kJPEGStatisticsBits = kJPEGOptimiseOneSet | kJPEGOptimisePerComponent;

// APP14 flags of the maker's marker.
inline constexpr uint32_t kJPEGScaledTablesFlag = 0x80000000u;
inline constexpr uint32_t kJPEGElevenBitFlag = 0x40000000u;

// One DHT-form table: 16 counts of codes per length, then the values in code order.
struct JPEGHuffmanSpec {
  std::array<uint8_t, 16> counts{};
  std::array<uint8_t, 256> values{};
  int ValueCount() const;
};

// A Huffman table for decoding: the published standard's code, with a look-ahead of kLookBits.
struct JPEGDecodeTable {
  static constexpr int kLookBits = 8;
  bool defined = false;
  std::array<int32_t, 18> maxCode{};  // per length 1..16 as 16-bit windows; [17] the sentinel
  std::array<int32_t, 17> valueOffset{};
  std::array<uint8_t, 256> values{};
  // (length << 8 | value), or 0 when the code is longer than kLookBits.
  std::array<uint16_t, 1 << kLookBits> look{};
  // AC tables: where a code and its extra bits fit the look-ahead, the whole coefficient:
  // (extended value << 16 | run << 4 | code and extra bits); else 0.
  std::array<int32_t, 1 << kLookBits> coefficient{};
};

// A Huffman table for encoding: code and total length (code plus extra bits) per index.
struct JPEGEncodeTable {
  std::array<uint16_t, 176> code{};
  std::array<uint8_t, 176> length{};
};

struct JPEGComponent {
  int32_t h = 1;
  int32_t v = 1;
  int64_t rowStride = 0;            // in samples
  std::vector<uint8_t> samples;     // 8-bit samples of one MCU row
  std::vector<uint16_t> samples11;  // 11-bit (decoder) or 8.8 (encoder) samples of one MCU row
  bool fullResolution = false;
  bool elevenBit = false;
  int64_t paddedWidth = 0;
  int64_t paddedHeight = 0;
  int64_t blocksAcross = 0;  // of the padded width
  int64_t blocksDown = 0;
  // Buffered mode: 64 coefficients per block in zig-zag order, and per block the highest index
  // ever set. Zero pages are given lazily, so a large frame costs memory only as scans fill it.
  // Components whose quantisers are all coarse enough keep their coefficients in signed bytes.
  JPEGZeroedArray<int16_t> coefficients;
  JPEGZeroedArray<int8_t> byteCoefficients;
  bool byteWide = false;
  JPEGZeroedArray<uint8_t> lastIndex;
  int32_t lastBlockValid = 8;  // encoder: valid samples in the last block of a row
  int64_t samplesAcross = 0;   // samples of a row that come from the image
  std::vector<int32_t> group;  // encoder: the rows of one row group, reduced across
  uint8_t id = 0;
  uint8_t quantTable = 0;
  bool quantLatched = false;
  uint8_t dcTable = 0;  // encoder: the Huffman tables of its sequential scans
  uint8_t acTable = 0;
  uint8_t bottomPadding = 0;
  std::array<int32_t, 64> dequant{};             // decoder: latched at the component's first scan
  std::array<uint8_t, 64> scansOfCoefficient{};  // decoder, buffered: scans that coded each one
};

struct JPEGScanComponent {
  JPEGComponent* component = nullptr;
  int32_t index = 0;
  int32_t dcPredictor = 0;
  uint8_t dcTable = 0;
  uint8_t acTable = 0;
};

struct JPEGCodec {
  JPEGCodec() = default;
  JPEGCodec(const JPEGCodec&) = delete;
  JPEGCodec& operator=(const JPEGCodec&) = delete;

  // Compressed side.
  JPEGPortPair* compressed = nullptr;

  // Entropy coder state.
  uint64_t bits = 0;      // the bit accumulator; the low bitCount bits are unread
  int32_t lookAhead = 0;  // 0 to 255, or kJPEGEndOfData
  int32_t bitCount = 0;
  int32_t markerHit = 0;  // a marker (or the end) stopped the bit reader
  int64_t bytesWritten = 0;
  int32_t freeBits = 8;  // encoder: free bits of the partial byte
  std::vector<uint8_t> outBuffer;

  int32_t state = 0;
  std::vector<uint8_t> rowBuffer;
  int32_t layout = 0;
  bool verticalPair = false;

  int32_t blockRow = 0;
  int32_t subRow = 0;
  int32_t rowsProduced = 0;
  int32_t rowsAccepted = 0;

  int32_t maxH = 1;
  int32_t maxV = 1;

  int32_t nextRestart = 0;
  int32_t restartInterval = 0;
  int32_t restartsLeft = 0;

  int32_t width = 0;
  int32_t height = 0;
  int64_t inputRowBytes = 0;
  int64_t outputRowBytes = 0;
  int64_t convertedRowBytes = 0;
  int32_t components = 0;
  int32_t scanComponents = 0;

  int32_t process = kJPEGBaseline;
  int32_t transform = kJPEGNoTransform;

  bool scaledTables = false;
  bool elevenBit = false;
  bool buffered = false;
  int32_t scansDone = 0;
  int32_t scansProduced = 0;
  bool endOfImage = false;

  int32_t scriptChoice = 0;
  std::vector<uint32_t> script;
  int32_t scanNumber = 0;

  int32_t ss = 0, se = 63, ah = 0, al = 0;
  int32_t eobRun = 0;

  int64_t mcusAcross = 0;
  int64_t mcuRows = 0;
  int64_t currentMcu = 0;
  int64_t mcuRow = 0;  // MCU row being coded or produced

  bool rawHeader = false;
  JPEGPortPair* raw = nullptr;
  std::array<std::array<int32_t, 64>, kJPEGTableSlots> dequant{};
  std::array<std::array<int32_t, 64>, kJPEGTableSlots> zeroThreshold{};
  std::array<std::array<uint64_t, 64>, kJPEGTableSlots> reciprocal{};  // of twice the divisor
  float reduction = 1.0f;

  std::array<JPEGComponent, kJPEGMaxComponents> component{};
  std::array<JPEGScanComponent, kJPEGMaxComponents> scan{};

  // Application segments: kept ones of a decode, or those an encode writes after SOI.
  int (*markerCallback)(const uint8_t* payload, int32_t marker, int32_t length,
                        void* context) = nullptr;
  void* markerContext = nullptr;
  std::vector<JPEGMarkerNode> savedMarkers;

  // Header bookkeeping.
  int32_t dqtLength = 0;
  int32_t dhtLength = 0;
  uint16_t versionWord = 0;
  uint32_t app14Flags = 0;
  float qualityScale = 1.0f;
  int32_t tableMode = 0;
  int32_t largestQuantiser = 255;
  int32_t quantTableCount = 0;
  std::array<bool, kJPEGTableSlots> quantDefined{};
  std::array<bool, kJPEGTableSlots> quantByteWide{};
  bool frameSeen = false;
  bool extendedLimits = false;
  bool restartSearch = false;
  int32_t acTableCount = 0;
  int32_t dcTableCount = 0;
  bool customHuffman = false;
  bool tablesPerComponent = false;
  uint32_t options = 0;
  bool statistics = false;
  int32_t twoPass = 0;
  bool decoding = false;
  std::vector<uint8_t> app14Text;
  int64_t scanIndexPosition = -1;
  int32_t scanIndexCount = 0;
  std::array<uint32_t, kJPEGMaxScriptScans> scanOffsets{};
  std::array<uint8_t, kJPEGMaxScriptScans> scanNumbers{};
  int32_t notedScans = 0;

  // Tables.
  std::array<JPEGDecodeTable, kJPEGTableSlots> dcDecode{};
  std::array<JPEGDecodeTable, kJPEGTableSlots> acDecode{};
  std::array<std::array<uint16_t, 64>, kJPEGTableSlots> quant{};  // zig-zag order
  std::array<std::array<uint8_t, 64>, kJPEGTableSlots> quant8{};  // unreduced (encoder)
  std::array<JPEGHuffmanSpec, kJPEGTableSlots> dcSpec{};
  std::array<JPEGHuffmanSpec, kJPEGTableSlots> acSpec{};
  std::array<JPEGEncodeTable, kJPEGTableSlots> dcEncode{};
  std::array<JPEGEncodeTable, kJPEGTableSlots> acEncode{};
  std::array<std::array<uint32_t, 13>, kJPEGTableSlots> dcCounts{};
  std::array<std::array<uint32_t, 177>, kJPEGTableSlots> acCounts{};

  // Colour tables: the decoder's two packed chroma tables; the encoder's term tables.
  std::vector<int32_t> cbTable;
  std::vector<int32_t> crTable;
  // Decoder: the table entries of the chroma rows last converted, Cb's then Cr's (one to each
  // chroma sample, or in layout 0 to each pixel after upsampling), and which rows they are (MCU
  // row × 8 + chroma row; -1 for none), so that the rows that share them read the tables once.
  std::vector<int32_t> chromaEntries;
  int64_t chromaEntriesRow = -1;
  std::vector<int32_t> encoderTables;
  std::array<std::vector<int32_t>, kJPEGMaxComponents> convertedRows;  // encoder scratch
  std::vector<int32_t> reducedRow;

  // Sequential encoder with optimised tables: the counting pass's quantised blocks in coding
  // order, each as its last coded position and its values up to it, so that the writing pass
  // codes them again without the rows. Empty when they would take more than
  // JPEGKeptBlocksLimit() bytes, or more memory than is to be had.
  JPEGZeroedArray<int16_t> keptBlocks;
  int64_t keptEnd = 0;
  int64_t keptMcuRows = 0;

  // Progressive encoder: pending correction bits of refinement scans.
  std::vector<uint8_t> correctionBits;

  int32_t extraChannels = 0;
  std::vector<uint8_t> mask;  // full-resolution mask rows of one MCU row
  float maskStrength = 0.0f;
  float blockDivisor = 1.0f;
};

// The most bytes that an optimised sequential encode keeps of its counting pass's blocks, 1 GiB, so
// that a huge frame is still coded in the memory of one MCU row, with its rows given twice. Read as
// each compression starts; a test may lower it to take that road with a small picture.
int64_t& JPEGKeptBlocksLimit();

// The blocks in a unit (MCU) of a scan of components of these factors: the sum of their products,
// except that a scan of one component has units of one block whatever its factors.
int JPEGBlocksInAUnit(std::span<const JPEGFactors> components);
// The same for a scan of all the frame's components, by the factors of their records.
int JPEGBlocksInAUnit(const JPEGCodec& codec);

std::unique_ptr<JPEGCodec> JPEGNewCodec();
void JPEGFreeBuffers(JPEGCodec& codec);
void JPEGFreeMarkers(JPEGCodec& codec);

// The 18-byte raw image header that may stand before decoded pixels.
int JPEGWriteRawHeader(JPEGPortPair& pair, bool enabled, int32_t width, int32_t height,
                       int32_t components);
int JPEGReadRawHeader(JPEGCodec& codec, JPEGPortPair& pair);

// Decoder.
int JPEGConsumeInput(JPEGCodec& codec);
int JPEGReadRow(JPEGCodec& codec);

// Encoder.
void JPEGStartCompress(JPEGCodec& codec);
int JPEGWriteRow(JPEGCodec& codec);

}  // namespace gvf
