// The encoder's set-up, quantisation tables, marker segments and row driver.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "jpeg/codec/jpeg_codec_internal.h"
#include "jpeg/codec/jpeg_encoder_internal.h"
#include "jpeg/codec/jpeg_tables.h"

namespace gvf {

namespace {

// Sets a codec up for compression, then drives it one input row at a time. JPEGStartCompress
// checks the picture, assigns and builds tables, sizes buffers and resets counters; after that
// JPEGWriteRow runs once for each row placed in c.rowBuffer. c.state carries the work from file
// header to scan start to rows to the closing steps. A plain encode writes each MCU row as it
// completes, a buffered one codes its scans from stored coefficients after the last row, and a
// two-pass one first counts symbols, then codes with the tables built from the counts.
enum : int32_t {
  kMarkerSOI = 0xD8,
  kMarkerEOI = 0xD9,
  kMarkerSOF0 = 0xC0,
  kMarkerDHT = 0xC4,
  kMarkerSOS = 0xDA,
  kMarkerDQT = 0xDB,
  kMarkerDRI = 0xDD,
  kMarkerAPP14 = 0xEE,
};
constexpr int kOwnTablesMode = 1;
constexpr uint8_t kMakerTag[5] = {'O', 'r', 'v', 'i', 'k'};
constexpr int kScanIndexRecord = 3;
constexpr int kTextRecord = 4;
constexpr int kRowSlack = 64;

// Above scale 1 the DC entry (k = 0) grows at half the rate of the others: a base of 16 at scale 2
// gives 16 + 8 = 24 for DC but 32 for AC. The inner max keeps the clamp's bounds in order when
// largest is below 1, so no entry becomes zero.
int32_t ScaleQuantiser(int32_t base, float scale, int k, int32_t largest) {
  double value;
  if (k == 0 && scale > 1.0)
    value = base + std::trunc((scale - 1.0) * base * 0.5 + 0.5);
  else
    value = std::trunc(base * static_cast<double>(scale) + 0.5);
  return std::clamp(static_cast<int32_t>(value), 1, std::max(1, largest));
}

// Entries already at or below the floor pass unchanged, and larger ones never drop under it. With
// reduction 0.75 and floor 10, 20 becomes 15, 12 becomes 10 (9 before the max) and 8 stays 8.
int32_t ReduceQuantiser(int32_t u, int32_t floor, float reduction) {
  if (u <= floor) return u;
  return std::max(static_cast<int32_t>(std::trunc(u * static_cast<double>(reduction) + 0.5)),
                  floor);
}

// Fills two versions of each table: quant8 keeps the entries before reduction, while quant holds
// the reduced ones that WriteFileHeader puts in the file. Needs quantTableCount from AssignTables
// and the sampling maxima of the frame.
void BuildQuantTables(JPEGCodec& c) {
  const bool own = c.tableMode == kOwnTablesMode;
  for (int t = 0; t < c.quantTableCount; ++t) {
    int selection;
    // Bits 1 to 3 of tableMode choose the first table and bits 4 and 5 the second; sampling maxima
    // that sum to 3 or more move the second choice up by 3. Mode 0 gives tables 6 and 0 without
    // subsampling, and 6 and 3 with 2 by 2.
    if (t == 0)
      selection = ((c.tableMode >> 1) & 7) >= 2 ? 7 : 6;
    else
      selection = ((c.tableMode >> 4) & 3) + (c.maxH + c.maxV >= 3 ? 3 : 0);
    const auto& base = JPEGBaseQuantTable(selection);
    const auto& floor = (t == 0 || own) ? kJPEGLuminanceFloor : kJPEGChrominanceFloor;
    for (int k = 0; k < 64; ++k) {
      const int32_t u = own ? std::clamp<int32_t>(c.quant[t][k], 1, 255)
                            : ScaleQuantiser(base[k], c.qualityScale, k, c.largestQuantiser);
      c.quant8[t][k] = static_cast<uint8_t>(u);
      c.quant[t][k] = static_cast<uint16_t>(ReduceQuantiser(u, floor[k], c.reduction));
    }
  }
}

// The default table numbers for the quality scale: DC tables D, D + 1 and AC tables A, A + 1.
std::pair<int, int> HuffmanClass(const JPEGCodec& c) {
  const float s = c.qualityScale;
  // Scale 1.0 yields DC and AC class 2; scale 0.02 yields DC 6 and AC 8, the one range where the
  // two differ outside own-tables mode.
  const int dc = s >= 1.453125f ? 0 : s >= 0.75f ? 2 : s >= 0.125f ? 4 : 6;
  int ac = s < 0.03125f ? 8 : dc;
  if (c.tableMode == kOwnTablesMode) ac = std::max(ac, 4);
  return {dc, ac};
}

void AllocateEncodeBuffers(JPEGCodec& c) {
  // The width is rounded up to a whole number of maxH groups before the 3 is added: 37 pixels at
  // maxH 2 give 38 + 3 = 41.
  const int64_t span = (int64_t{c.width} + c.maxH - 1) / c.maxH * c.maxH + 3;
  JPEGResize(c, c.rowBuffer, span * (c.components + c.extraChannels) + kRowSlack);
  for (int i = 0; i < c.components; ++i) {
    JPEGComponent& comp = c.component[i];
    const int64_t samples = comp.rowStride * 8 * comp.v;
    if (comp.elevenBit)
      JPEGResize(c, comp.samples11, samples);
    else
      JPEGResize(c, comp.samples, samples);
    if (comp.v < c.maxV) JPEGResize(c, comp.group, (comp.rowStride + 8) * c.maxV);
  }
  if (c.buffered) JPEGAllocateCoefficients(c);
  // Only a sequential two-pass encode keeps its quantised blocks. When JPEGWriteRow restarts the
  // codec for the second pass it has set twoPass to 0, so this branch is skipped and the blocks
  // survive.
  if (c.twoPass != 0 && !c.buffered && (c.options & kJPEGStatisticsBits) != 0) {
    // A scan of one component has MCUs of one block column more often than the frame has.
    const int64_t count = (int64_t{c.height} + 7) / 8 * ((int64_t{c.width} + 7) / 8) *
                          JPEGBlocksInAUnit(c) * (kJPEGBlockSize + 1);
    c.keptEnd = 0;
    // Too large a picture or a failed allocation is not an error: keptBlocks stays empty, and
    // JPEGWriteRow then asks for the rows a second time.
    if (count * int64_t{sizeof(int16_t)} > JPEGKeptBlocksLimit() || !c.keptBlocks.Allocate(count))
      c.keptBlocks = {};
  }
  if (c.extraChannels > 0) JPEGResize(c, c.mask, int64_t{8} * c.maxH * c.mcusAcross * 8 * c.maxV);
}

// Makes one interleaved scan of all components. It copies table numbers, so AssignTables must have
// run, and callers follow it with JPEGSetupScan before coding.
void UseAllComponents(JPEGCodec& c) {
  c.scanComponents = c.components;
  for (int i = 0; i < c.components; ++i) {
    JPEGScanComponent& sc = c.scan[i];
    sc.component = &c.component[i];
    sc.index = i;
    sc.dcTable = c.component[i].dcTable;
    sc.acTable = c.component[i].acTable;
  }
}

// Component ids, table numbers and the Huffman table counts.
void AssignTables(JPEGCodec& c) {
  // The choice is remembered outside the options because the writing pass clears the statistics
  // bits yet must number its tables as the counting pass did.
  if ((c.options & kJPEGOptimisePerComponent) != 0) c.tablesPerComponent = true;
  const bool perComponent = c.tablesPerComponent;
  const bool transform = c.transform != kJPEGNoTransform;
  // Custom tables bring their own counts. That includes optimal ones, whose counts must outlive
  // the second JPEGStartCompress.
  if (!c.customHuffman) c.dcTableCount = c.acTableCount = 1;
  if (c.tableMode != kOwnTablesMode) c.quantTableCount = 1;
  for (int i = 0; i < c.components; ++i) {
    JPEGComponent& comp = c.component[i];
    JPEGComponent& sc = comp;
    comp.id = static_cast<uint8_t>(i + 1);
    // A component counts as chroma when it is subsampled, or when it is the second or third of a
    // transformed picture.
    const bool chroma = !comp.fullResolution || (transform && (i == 1 || i == 2));
    comp.quantTable = 0;
    sc.dcTable = sc.acTable = 0;
    if (chroma) {
      if (c.tableMode != kOwnTablesMode) {
        comp.quantTable = 1;
        c.quantTableCount = 2;
      } else {
        // A caller with a single table shares it among all components; with two or more, chroma
        // takes table 1.
        comp.quantTable = static_cast<uint8_t>(std::min(c.quantTableCount - 1, 1));
      }
      sc.dcTable = sc.acTable = 1;
      if (!c.customHuffman) c.dcTableCount = c.acTableCount = 2;
    }
    if (perComponent) {
      sc.dcTable = sc.acTable = static_cast<uint8_t>(i);
      c.dcTableCount = c.acTableCount = c.components;
    }
  }
}

void WriteMakerMarker(JPEGCodec& c) {
  int indexed = 0;
  for (uint32_t word : c.script)
    if (JPEGScriptScan::Indexed(word)) ++indexed;
  const bool withIndex = c.process == kJPEGProgressive && indexed > 1;
  const bool withText = !c.app14Text.empty();
  // The fixed 14 bytes are length 2, tag 5, version 2, flags 4 and transform 1. The index record
  // takes 4 bytes plus 5 for each flagged scan, one for its number and four for its offset, so
  // three scans add 19.
  const int64_t length =
      14 + (withText ? 3 + std::ssize(c.app14Text) : 0) + (withIndex ? 5 * indexed + 4 : 0);
  JPEGPutMarker(c, kMarkerAPP14);
  JPEGPutWord(c, static_cast<int32_t>(length));
  JPEGPutBytes(c, kMakerTag, sizeof kMakerTag);
  JPEGPutWord(c, c.versionWord);
  JPEGPutLong(c, c.app14Flags);
  JPEGPutByte(c, c.transform);
  if (withText) {
    JPEGPutByte(c, kTextRecord);
    JPEGPutWord(c, static_cast<int32_t>(c.app14Text.size()));
    JPEGPutBytes(c, c.app14Text.data(), std::ssize(c.app14Text));
  }
  // A position of -1 tells Finish that there is no index to fill in.
  c.scanIndexPosition = -1;
  c.scanIndexCount = 0;
  if (withIndex) {
    JPEGPutByte(c, kScanIndexRecord);
    JPEGPutWord(c, 1 + 5 * indexed);
    JPEGPutByte(c, indexed);
    for (int s = 0; s < std::ssize(c.script); ++s)
      if (JPEGScriptScan::Indexed(c.script[s])) JPEGPutByte(c, s);
    // Pending bytes must reach the port first, or the position taken next would fall short of the
    // offset slots. The zeros written there are placeholders that Finish overwrites.
    JPEGFlushOutput(c);
    c.scanIndexPosition = JPEGPortTell(*c.compressed);
    c.scanIndexCount = indexed;
    for (int i = 0; i < indexed; ++i) JPEGPutLong(c, 0);
  }
}

void WriteFileHeader(JPEGCodec& c) {
  JPEGPutMarker(c, kMarkerSOI);
  // Saved markers are copied whole, so each node's bytes must already include the marker code and
  // length.
  for (const JPEGMarkerNode& node : c.savedMarkers)
    JPEGPutBytes(c, node.bytes.data(), std::ssize(node.bytes));
  if (c.versionWord != 0) WriteMakerMarker(c);
  JPEGPutMarker(c, kMarkerDQT);
  // Each table takes 65 bytes, one for its number and 64 for its entries, so two tables give 132.
  // The number's high four bits are 0, which declares 8-bit entries.
  JPEGPutWord(c, 2 + 65 * c.quantTableCount);
  for (int t = 0; t < c.quantTableCount; ++t) {
    JPEGPutByte(c, t);
    for (int k = 0; k < 64; ++k) JPEGPutByte(c, c.quant[t][k]);
  }
  // The process value is the offset from SOF0, so JPEGStartCompress must have settled any move
  // from baseline to extended by now.
  JPEGPutMarker(c, kMarkerSOF0 + c.process);
  JPEGPutWord(c, 8 + 3 * c.components);
  JPEGPutByte(c, 8);
  JPEGPutWord(c, c.height);
  JPEGPutWord(c, c.width);
  JPEGPutByte(c, c.components);
  for (int i = 0; i < c.components; ++i) {
    const JPEGComponent& comp = c.component[i];
    JPEGPutByte(c, comp.id);
    JPEGPutByte(c, comp.h * 16 + comp.v);
    JPEGPutByte(c, comp.quantTable);
  }
  if (c.restartInterval != 0) {
    JPEGPutMarker(c, kMarkerDRI);
    JPEGPutWord(c, 4);
    JPEGPutWord(c, c.restartInterval);
  }
}

// Also builds the encoder's lookup tables, so it must run before any entropy coding that writes
// output. Default specs are loaded only when no custom or optimal ones are present.
void WriteHuffmanTables(JPEGCodec& c) {
  if (!c.customHuffman) {
    const auto [dc, ac] = HuffmanClass(c);
    for (int t = 0; t < c.dcTableCount; ++t) c.dcSpec[t] = JPEGDefaultDCTable(dc + t);
    for (int t = 0; t < c.acTableCount; ++t) c.acSpec[t] = JPEGDefaultACTable(ac + t);
  }
  int64_t length = 2;
  for (int t = 0; t < c.dcTableCount; ++t) length += 17 + c.dcSpec[t].ValueCount();
  for (int t = 0; t < c.acTableCount; ++t) length += 17 + c.acSpec[t].ValueCount();
  JPEGPutMarker(c, kMarkerDHT);
  JPEGPutWord(c, static_cast<int32_t>(length));
  auto put = [&](const JPEGHuffmanSpec& spec, int classByte) {
    JPEGPutByte(c, classByte);
    JPEGPutBytes(c, spec.counts.data(), 16);
    JPEGPutBytes(c, spec.values.data(), spec.ValueCount());
  };
  for (int t = 0; t < c.dcTableCount; ++t) {
    put(c.dcSpec[t], t);
    JPEGBuildEncodeTable(c, c.dcSpec[t], c.dcEncode[t], false);
  }
  for (int t = 0; t < c.acTableCount; ++t) {
    // The high four bits hold the table class, 1 for AC: AC table 1 is written as 17.
    put(c.acSpec[t], 16 + t);
    JPEGBuildEncodeTable(c, c.acSpec[t], c.acEncode[t], true);
  }
}

void WriteScanHeader(JPEGCodec& c) {
  JPEGPutMarker(c, kMarkerSOS);
  JPEGPutWord(c, 6 + 2 * c.scanComponents);
  JPEGPutByte(c, c.scanComponents);
  for (int i = 0; i < c.scanComponents; ++i) {
    const JPEGScanComponent& sc = c.scan[i];
    JPEGPutByte(c, sc.component->id);
    JPEGPutByte(c, sc.dcTable * 16 + sc.acTable);
  }
  JPEGPutByte(c, c.ss);
  JPEGPutByte(c, c.se);
  JPEGPutByte(c, c.ah * 16 + c.al);
}

// Records the end of the previous scan when the script flags it for the scan index.
void NoteScanOffset(JPEGCodec& c) {
  // scanNumber counts finished scans here, so a value equal to the script's length is valid: with
  // seven scans, Finish records the end of scan 6 at scanNumber 7. Callers pad to a byte first, so
  // that bytesWritten covers the whole scan.
  if (c.versionWord == 0 || c.scanNumber == 0 || c.scanNumber > std::ssize(c.script)) return;
  const int previous = c.scanNumber - 1;
  if (!JPEGScriptScan::Indexed(c.script[previous]) || c.notedScans >= kJPEGMaxScriptScans) return;
  c.scanNumbers[c.notedScans] = static_cast<uint8_t>(previous);
  c.scanOffsets[c.notedScans++] = static_cast<uint32_t>(c.bytesWritten);
}

}  // namespace

// The limit is in bytes, 1 GiB at first, and is returned by reference so that callers can change
// it for encodes set up later.
int64_t& JPEGKeptBlocksLimit() {
  static int64_t limit = int64_t{1} << 30;
  return limit;
}

void JPEGSetScanFromScript(JPEGCodec& c, uint32_t word) {
  using W = JPEGScriptScan;
  c.ss = W::Ss(word);
  c.se = W::Se(word);
  c.ah = W::Ah(word);
  c.al = W::Al(word);
  c.scanComponents = W::Count(word);
  const int first = W::First(word);
  for (int i = 0; i < c.scanComponents; ++i) {
    JPEGScanComponent& sc = c.scan[i];
    // Only a one-component scan uses the word's component number; a scan of several takes
    // components 0 upwards.
    const int index = c.scanComponents == 1 ? first : i;
    sc.component = &c.component[index];
    sc.index = index;
    // DC scans use each component's own DC table; AC scans name theirs, with DC table 0.
    sc.dcTable = c.ss == 0 ? c.component[index].dcTable : uint8_t{0};
    sc.acTable = c.ss == 0 ? 0 : static_cast<uint8_t>(W::ACTable(word));
  }
  JPEGSetupScan(c);
}

void JPEGStartCompress(JPEGCodec& c) {
  c.decoding = false;
  c.inputRowBytes = int64_t{c.components + c.extraChannels} * c.width;
  c.scanComponents = c.components;
  if (c.width <= 0 || c.height <= 0 || c.height > 65535 || c.width > 65535) JPEGFail(c, 1, 19);
  if (c.components != 1 && c.components != 3 && c.components != 4 && c.components != 2)
    JPEGFail(c, 1, 21);
  // Progressive scans cannot be coded with the default tables, which lack end-of-band runs.
  if (c.process == kJPEGProgressive) {
    // Each progressive scan passes over the whole picture again, so the coefficients must be held
    // until the last row is in.
    c.buffered = true;
    if (c.twoPass == 0) c.twoPass = 1;
  }
  if (c.twoPass == 1) c.options |= kJPEGOptimiseOneSet;
  if (c.twoPass == 2) c.options |= kJPEGOptimisePerComponent;
  JPEGSetupFrame(c, true);
  c.app14Flags =
      (c.scaledTables ? kJPEGScaledTablesFlag : 0) | (c.elevenBit ? kJPEGElevenBitFlag : 0);
  // Baseline allows just two DC and two AC tables, so one set for each of three or more components
  // needs the extended process, which the caller must have permitted.
  if ((c.options & kJPEGOptimisePerComponent) != 0 && c.components >= 3 &&
      c.process == kJPEGBaseline) {
    if (!c.extendedLimits || c.components > 4) JPEGFail(c, 3, 53);
    c.process = kJPEGExtended;
  }
  // AssignTables comes first because it sets the table count that BuildQuantTables loops over.
  AssignTables(c);
  BuildQuantTables(c);
  AllocateEncodeBuffers(c);
  if (c.transform != kJPEGNoTransform) JPEGBuildEncoderTables(c);
  if (c.process == kJPEGProgressive) {
    c.script = JPEGScanScript(std::clamp(c.scriptChoice, 1, 4), c.components);
    if (c.script.empty()) JPEGFail(c, 1, 56, c.components);  // two components have none
    if (!c.customHuffman) {
      const bool one = c.components == 1;
      // The AC scans of a script name their own tables, so the count follows the script and
      // replaces the one from AssignTables.
      c.acTableCount = one ? (c.scriptChoice == 1   ? 2
                              : c.scriptChoice == 4 ? 4
                                                    : 3)
                           : (c.scriptChoice == 1 ? 3 : 4);
    }
  }
  c.statistics = (c.options & kJPEGStatisticsBits) != 0;
  JPEGResetBitWriter(c);
  if (c.statistics) JPEGInitStatistics(c);
  c.rowsAccepted = 0;
  c.mcuRow = 0;
  c.scanNumber = 0;
  c.notedScans = 0;
  UseAllComponents(c);
}

namespace {

void BeginScan(JPEGCodec& c) {
  c.restartsLeft = c.restartInterval + 1;
  c.nextRestart = 0;
  for (JPEGScanComponent& sc : c.scan) sc.dcPredictor = 0;
}

// The Huffman segment goes out once, ahead of the first scan. Padding precedes NoteScanOffset so
// that the recorded offset includes the previous scan's last partial byte.
void WriteScanStart(JPEGCodec& c) {
  if (c.scanNumber == 0) WriteHuffmanTables(c);
  JPEGPadToByte(c);
  NoteScanOffset(c);
  WriteScanHeader(c);
}

// Expects scanNumber to equal the number of scans coded, since the last scan's end is noted here.
void Finish(JPEGCodec& c) {
  JPEGPadToByte(c);
  NoteScanOffset(c);
  JPEGFlushOutput(c);
  if (c.scanIndexPosition >= 0 && c.compressed->writer != nullptr) {
    const int64_t end = JPEGPortTell(*c.compressed);
    try {
      JPEGPortSeek(*c.compressed, c.scanIndexPosition);
      for (int i = 0; i < c.scanIndexCount; ++i) {
        const uint32_t offset = i < c.notedScans ? c.scanOffsets[i] : 0;
        // Offsets are stored high byte first, and slots without a noted scan stay zero.
        for (int shift = 24; shift >= 0; shift -= 8)
          JPEGPortPutByte(static_cast<int32_t>(offset >> shift) & 0xFF, *c.compressed);
      }
      // Returns to the end of the data, so that the end marker follows the last scan and not the
      // index.
      JPEGPortSeek(*c.compressed, end);
    } catch (const JPEGFailure&) {
      throw;
    } catch (...) {
      JPEGFail(c, 15, 52);
    }
  }
  if (!c.statistics) JPEGPutMarker(c, kMarkerEOI);
  JPEGFlushOutput(c);
  if (c.compressed->writer != nullptr) c.compressed->writer->Flush();
}

// Codes every scan of the script from the kept coefficients; with optimisation, twice.
void EncodeBufferedScans(JPEGCodec& c) {
  // A counting run writes no scan headers, as the tables they rely on do not exist yet. Either run
  // leaves scanNumber at the script's length, as Finish needs.
  auto run = [&](bool counting) {
    c.statistics = counting;
    for (c.scanNumber = 0; c.scanNumber < std::ssize(c.script); ++c.scanNumber) {
      if (c.process == kJPEGProgressive) {
        JPEGSetScanFromScript(c, c.script[c.scanNumber]);
      } else {
        UseAllComponents(c);
        JPEGSetupScan(c);
      }
      if (!counting) WriteScanStart(c);
      JPEGEncodeScan(c);
    }
  };
  if (c.statistics) {
    run(true);
    JPEGBuildOptimalTables(c);
    // Makes WriteHuffmanTables use the optimal specs in the writing run instead of loading the
    // defaults.
    c.customHuffman = true;
    c.options &= ~kJPEGStatisticsBits;
  }
  run(false);
}

}  // namespace

// The caller fills c.rowBuffer before each call. A result of 0 asks for another row and -1 means
// the work is done; 0 after the last row means that the picture must be supplied again from its
// first row.
int JPEGWriteRow(JPEGCodec& c) {
  if (c.state == kJPEGEncodeNew) {
    if ((c.options & kJPEGNoFileHeaderBits) == 0) WriteFileHeader(c);
    JPEGPrepareEncoderTables(c);
    c.state = kJPEGEncodeScanStart;
  }
  if (c.state == kJPEGEncodeScanStart) {
    UseAllComponents(c);
    c.ss = 0;
    c.se = 63;
    c.ah = c.al = 0;
    // A counting pass has no tables to write yet, and a buffered encode writes its headers later
    // in EncodeBufferedScans.
    if (!c.buffered && !c.statistics) WriteScanStart(c);
    JPEGSetupScan(c);
    BeginScan(c);
    c.state = kJPEGEncodeRows;
  }
  if (c.state == kJPEGEncodeRows) {
    const int rowsPerMcuRow = 8 * c.maxV;
    JPEGConvertInputRow(c, c.rowBuffer.data(), c.rowsAccepted % rowsPerMcuRow);
    ++c.rowsAccepted;
    const bool last = c.rowsAccepted == c.height;
    if (last) JPEGFinishRows(c);
    // An MCU row is coded when full or when the picture ends: with 21 rows and maxV 2, after row
    // 16 and again after row 21, once JPEGFinishRows has run.
    if (last || c.rowsAccepted % rowsPerMcuRow == 0) {
      JPEGEncodeMcuRow(c);
      if (!c.statistics) JPEGFlushOutput(c);
    }
    if (!last) return 0;
    c.state = kJPEGEncodeAllRows;
  }
  if (c.buffered) {
    // A sequential buffered encode has no script, so a single dummy word makes the scan loop run
    // once.
    if (c.script.empty()) c.script = {0};
    EncodeBufferedScans(c);
    Finish(c);
    return -1;
  }
  if (c.statistics) {
    JPEGBuildOptimalTables(c);
    if (c.twoPass != 0) {
      c.customHuffman = true;
      c.options &= ~kJPEGStatisticsBits;
      // Stops the restart below from setting the statistics options again, which would begin
      // another counting pass.
      c.twoPass = 0;
      const int32_t state = c.state;
      (void)state;
      const uint32_t options = c.options;
      // Saved because JPEGStartCompress resets mcuRow, while JPEGEncodeKeptBlocks needs to know
      // how many MCU rows were kept.
      const int64_t codedRows = c.mcuRow;
      JPEGStartCompress(c);
      c.options = options;
      // Resuming at the scan start skips the file header, which the first pass has already
      // written.
      c.state = kJPEGEncodeScanStart;
      JPEGPrepareEncoderTables(c);
      if (c.keptBlocks.data() == nullptr) return 0;
      // The blocks are those of the rows: code them now, without asking for the rows again.
      UseAllComponents(c);
      c.ss = 0;
      c.se = 63;
      c.ah = c.al = 0;
      WriteScanStart(c);
      JPEGSetupScan(c);
      BeginScan(c);
      c.keptMcuRows = codedRows;
      JPEGEncodeKeptBlocks(c);
      c.keptBlocks = {};
      c.scanNumber = 1;
      Finish(c);
      return -1;
    }
    // With statistics on but twoPass at 0, the call ends once the tables are built: no scan or end
    // marker is written.
    JPEGFlushOutput(c);
    return -1;
  }
  c.scanNumber = 1;
  Finish(c);
  return -1;
}

}  // namespace gvf
