// The decoder's marker reader: header segments, tables, frame and scan headers, kept segments.

#include <algorithm>
#include <cstring>

#include "jpeg/codec/jpeg_codec_internal.h"
#include "jpeg/codec/jpeg_decoder_internal.h"

namespace gvf {

namespace {

// Bytes that JPEGNextMarker passes over before it gives up. The test is strict: 10000 are
// tolerated and one more fails.
constexpr int kMaxSkippedBytes = 10000;
constexpr int kMaxTextLength = 32768;
constexpr uint8_t kMakerTag[5] = {'O', 'r', 'v', 'i', 'k'};
// An APP14 payload laid out as the maker's: a five-byte tag, a version word, two flag words and
// the colour transform. Other encoders that share the layout write the version 100, a few 101.
constexpr int64_t kLaidOutBytes = 12;
constexpr int64_t kVersionAt = 5;
constexpr int64_t kTransformAt = 11;
constexpr int32_t kSharedVersions[] = {100, 101};

enum SubRecord : int { kScanIndexRecord = 3, kTextRecord = 4 };

}  // namespace

// Primes the one-byte look-ahead. The readers below hand out lookAhead and then refill it, so the
// port stands one byte ahead of what the codec has consumed, and this has to run before them.
void JPEGStartInput(JPEGCodec& codec) {
  codec.bitCount = 0;
  codec.bits = 0;
  codec.markerHit = 0;
  codec.lookAhead = JPEGPortGetByte(*codec.compressed);
}

int32_t JPEGGetByte(JPEGCodec& codec) {
  const int32_t byte = codec.lookAhead;
  if (byte == kJPEGEndOfData) JPEGFailInScan(codec, 10, 13);
  codec.lookAhead = JPEGPortGetByte(*codec.compressed);
  return byte;
}

int32_t JPEGGetWord(JPEGCodec& codec) {
  // A separate statement fixes the order: the operands of | may be evaluated in either order,
  // which could swap the two bytes.
  const int32_t high = JPEGGetByte(codec);
  return high << 8 | JPEGGetByte(codec);
}

void JPEGGetBytes(JPEGCodec& codec, uint8_t* buffer, int64_t count) {
  if (count <= 0) return;
  if (codec.lookAhead == kJPEGEndOfData) JPEGFailInScan(codec, 10, 13);
  // The first byte is already out of the port and comes from lookAhead; the rest come straight
  // from the port. For 16 bytes that is 1 and then 15, and the look-ahead is refilled after them.
  buffer[0] = static_cast<uint8_t>(codec.lookAhead);
  if (count > 1 && JPEGPortRead(buffer + 1, 1, count - 1, *codec.compressed) != count - 1)
    JPEGFailInScan(codec, 10, 13);
  codec.lookAhead = JPEGPortGetByte(*codec.compressed);
}

void JPEGSkipBytes(JPEGCodec& codec, int64_t count) {
  for (; count > 0; --count) JPEGGetByte(codec);
}

// Finds the next marker and returns its code, or kJPEGEndOfData if the data ends first. Leftover
// bits of the scan are dropped, and whole bytes among them count as skipped: 17 bits make 2. After
// a marker lookAhead holds the byte that follows it, except for kEOI, where it stays on the code
// so that nothing past the image is taken from the port.
int32_t JPEGNextMarker(JPEGCodec& codec) {
  int64_t skipped = codec.bitCount / 8;
  codec.bitCount = 0;
  codec.bits = 0;
  codec.markerHit = 0;
  int32_t next;
  for (;;) {
    if (skipped > kMaxSkippedBytes || (codec.restartSearch && skipped > 0)) {
      if (codec.restartSearch) JPEGFail(codec, 12, 14);
      if (codec.process == kJPEGProgressive) JPEGFailInScan(codec, 12, 17);
      JPEGFail(codec, 12, codec.currentMcu != 0 ? 16 : 15, codec.scansDone, codec.currentMcu);
    }
    const int32_t b = codec.lookAhead;
    if (b == kJPEGEndOfData) return kJPEGEndOfData;
    next = JPEGPortGetByte(*codec.compressed);
    codec.lookAhead = next;
    // In entropy-coded data 0xFF 0x00 stands for a data byte of 0xFF, so it is passed over. With
    // 12 FF 00 FF D9 three bytes are skipped before the marker D9 is found.
    if (b == 0xFF && next != 0 && next != kJPEGEndOfData) break;
    ++skipped;
  }
  while (next == 0xFF) {
    next = JPEGPortGetByte(*codec.compressed);
    codec.lookAhead = next;
  }
  if (next == kJPEGEndOfData) return kJPEGEndOfData;
  if (next == kEOI) return next;
  codec.lookAhead = JPEGPortGetByte(*codec.compressed);
  return next;
}

namespace {

// Returns how many bytes of the segment are left unread, or a negative number if its length is too
// small for what it must hold; FinishSegment acts on either. Three components need 8 + 3 * 3 = 17,
// so a length of 17 returns 0 and 16 returns -1 before any component is read.
int64_t ReadFrameHeader(JPEGCodec& codec) {
  const int32_t length = JPEGGetWord(codec);
  if (length < 8) return length - 8;
  if (JPEGGetByte(codec) != 8) JPEGFail(codec, 12, 18);
  codec.height = JPEGGetWord(codec);
  codec.width = JPEGGetWord(codec);
  if (codec.width == 0) JPEGFail(codec, 13, 19);
  if (codec.height == 0) JPEGFail(codec, 13, 20);
  const int32_t n = JPEGGetByte(codec);
  if (n < 1 || n > kJPEGMaxComponents) JPEGFail(codec, 12, 21);
  const int64_t remainder = length - 8 - 3 * int64_t{n};
  if (remainder < 0) return remainder;
  codec.components = n;
  for (int i = 0; i < n; ++i) {
    JPEGComponent& c = codec.component[i];
    c.id = static_cast<uint8_t>(JPEGGetByte(codec));
    const int32_t sampling = JPEGGetByte(codec);
    c.h = sampling >> 4;
    c.v = sampling & 15;
    const int32_t table = JPEGGetByte(codec);
    if (table >= kJPEGTableSlots) JPEGFail(codec, 12, 23);
    c.quantTable = static_cast<uint8_t>(table);
    c.quantLatched = false;
  }
  return remainder;
}

// One segment can carry several tables, each a byte with precision and slot followed by 64 steps.
// A table takes 65 bytes, or 129 with 16-bit steps, so two narrow ones make a length of 2 + 2 * 65
// = 132. A table that would run past the segment is refused before its steps are read.
int64_t ReadQuantTables(JPEGCodec& codec) {
  const int32_t length = JPEGGetWord(codec);
  int64_t left = length - 2;
  if (left < 0) return left;
  while (left > 0) {
    const int32_t byte = JPEGGetByte(codec);
    const int table = byte & 15;
    const bool wide = (byte >> 4) != 0;
    if (table >= kJPEGTableSlots) JPEGFail(codec, 12, 23);
    const int64_t size = wide ? 129 : 65;
    if (left < size) return left - size;
    for (int k = 0; k < 64; ++k) {
      const int32_t q = wide ? JPEGGetWord(codec) : JPEGGetByte(codec);
      if (q == 0) JPEGFail(codec, 12, 24);
      codec.quant[table][k] = static_cast<uint16_t>(q);
    }
    codec.quantDefined[table] = true;
    // The highest slot defined plus one, not a count of tables: defining slot 1 alone gives 2.
    codec.quantTableCount = std::max(codec.quantTableCount, table + 1);
    left -= size;
  }
  codec.dqtLength = length;
  return 0;
}

int64_t ReadHuffmanTables(JPEGCodec& codec) {
  const int32_t length = JPEGGetWord(codec);
  int64_t left = length - 2;
  if (left < 0) return left;
  codec.dhtLength = length;
  while (left > 0) {
    if (left < 17) return left - 17;
    const int32_t byte = JPEGGetByte(codec);
    const bool isAC = (byte & 0x10) != 0;
    const int number = byte & 3;
    // Bit 4 is the class and the low two bits the slot, so 0x11 is AC slot 1; a bit set elsewhere
    // fails. Baseline frames have slots 0 and 1, others 0 to 3.
    if ((byte & 0xEC) != 0 || (codec.process == kJPEGBaseline && number >= 2))
      JPEGFail(codec, 12, 28);
    JPEGHuffmanSpec spec;
    JPEGGetBytes(codec, spec.counts.data(), 16);
    // The counts have to be turned into codes first, because their sum tells how many value bytes
    // follow. With 12 codes the table takes 17 + 12 = 29 bytes, and left is checked before the
    // values are read.
    const int count = JPEGMakeHuffmanCodes(codec, spec, isAC).count;
    if (left < 17 + count) return left - 17 - count;
    JPEGGetBytes(codec, spec.values.data(), count);
    JPEGBuildDecodeTable(codec, isAC ? codec.acDecode[number] : codec.dcDecode[number], spec, isAC);
    left -= 17 + count;
  }
  return 0;
}

void CheckTable(JPEGCodec& codec, int number, bool defined, int reason) {
  const int limit = codec.process == kJPEGBaseline ? 2 : 4;
  if (number >= limit || !defined) JPEGFail(codec, 12, reason);
}

// Matches the scan's components to the frame's, settles the band and bit positions, and checks the
// tables the scan will use. It returns the unread bytes as ReadFrameHeader does: one component
// needs a length of 8, three need 12.
int64_t ReadScanHeader(JPEGCodec& codec) {
  const int32_t length = JPEGGetWord(codec);
  const int32_t n = JPEGGetByte(codec);
  if (n == 0 || n > codec.components) JPEGFail(codec, 12, 29);
  const int64_t remainder = length - 6 - 2 * int64_t{n};
  if (remainder < 0) return remainder;
  int next = 0;
  for (int i = 0; i < n; ++i) {
    const int32_t id = JPEGGetByte(codec);
    const int32_t tables = JPEGGetByte(codec);
    // The search resumes after the last match, so the scan has to name components in frame order
    // and none twice. In a frame with ids 1, 2, 3, a scan of 2 then 1 fails on the 1.
    int found = next;
    while (found < codec.components && codec.component[found].id != id) ++found;
    if (found == codec.components) JPEGFail(codec, 12, 30);
    next = found + 1;
    JPEGComponent& c = codec.component[found];
    if (!codec.quantDefined[c.quantTable]) JPEGFail(codec, 12, 31);
    JPEGScanComponent& sc = codec.scan[i];
    sc.component = &c;
    sc.index = found;
    sc.dcTable = static_cast<uint8_t>(tables >> 4);
    sc.acTable = static_cast<uint8_t>(tables & 15);
  }
  codec.scanComponents = n;
  // Fails (3, 57, scan, blocks), the scan counted from 0 as the scans done are.
  if (!codec.extendedLimits) {
    std::array<JPEGFactors, kJPEGMaxComponents> factors{};
    for (int i = 0; i < n; ++i)
      factors[i] = {codec.scan[i].component->h, codec.scan[i].component->v};
    const int blocks = JPEGBlocksInAUnit(std::span(factors).first(static_cast<size_t>(n)));
    if (blocks > kJPEGMostBlocksInAUnit) JPEGFail(codec, 3, 57, codec.scansDone, blocks);
  }
  const int32_t ss = JPEGGetByte(codec);
  const int32_t se = JPEGGetByte(codec);
  const int32_t approximation = JPEGGetByte(codec);
  const int32_t ah = approximation >> 4, al = approximation & 15;
  bool checkDC = true, checkAC = true;
  if (codec.process == kJPEGProgressive) {
    // An ah of 0 marks a first pass; otherwise the scan refines and has to move to a lower bit, so
    // ah 2 with al 1 passes and 1 with 1 fails.
    if (se > 63 || ss > se || (ah != 0 && ah <= al) || al > kJPEGMostHeldBackBits)
      JPEGFail(codec, 12, 33);
    // A progressive scan carries either DC, for one or more components, or a band of AC for just
    // one. It is checked for the kind of table it decodes with, so a DC scan passes without an AC
    // table.
    if (ss == 0) {
      if (se != 0) JPEGFail(codec, 12, 33);
      checkAC = false;
    } else {
      if (n != 1) JPEGFail(codec, 12, 32);
      checkDC = false;
    }
    codec.ss = ss;
    codec.se = se;
    codec.ah = ah;
    codec.al = al;
  } else {
    // Sequential scans code the whole block at full precision, so the three bytes are read to keep
    // the position but their values are ignored.
    codec.ss = 0;
    codec.se = 63;
    codec.ah = codec.al = 0;
  }
  for (int i = 0; i < n; ++i) {
    const JPEGScanComponent& sc = codec.scan[i];
    if (checkDC)
      CheckTable(codec, sc.dcTable, sc.dcTable < 4 && codec.dcDecode[sc.dcTable & 3].defined, 34);
    if (checkAC)
      CheckTable(codec, sc.acTable, sc.acTable < 4 && codec.acDecode[sc.acTable & 3].defined, 35);
  }
  return remainder;
}

int64_t ReadRestartInterval(JPEGCodec& codec) {
  const int32_t length = JPEGGetWord(codec);
  if (length < 4) return length - 4;
  codec.restartInterval = JPEGGetWord(codec);
  codec.nextRestart = 0;
  // An interval of 0 gives 1, the same state that kSOI sets up.
  codec.restartsLeft = codec.restartInterval + 1;
  return length - 4;
}

uint32_t ReadLong(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The colour transform of an APP14 segment. A segment after the frame header sets up the frame
// again for it, so that the layout and the colour tables follow it; once the buffers are made, the
// transform they serve stands.
void TakeTransform(JPEGCodec& codec, uint8_t transform) {
  if (!codec.frameSeen) {
    codec.transform = transform;
  } else if (!JPEGDecodeBuffersReady(codec)) {
    codec.transform = transform;
    JPEGSetupFrame(codec, false);
  }
}

// The maker's APP14 payload after its tag: version, flags, transform and sub-records.
void ReadMakerMarker(JPEGCodec& codec, const uint8_t* p, int64_t size) {
  if (codec.state != kJPEGDecodeHeader) JPEGFail(codec, 12, 25);
  codec.versionWord = static_cast<uint16_t>(p[0] << 8 | p[1]);
  codec.app14Flags = ReadLong(p + 2);
  TakeTransform(codec, p[kTransformAt - sizeof kMakerTag]);
  int64_t at = kLaidOutBytes - int64_t{sizeof kMakerTag};
  // A sub-record is a type byte, a 16-bit length and its data, and that length doesn't count
  // itself. Three or fewer bytes at the end are ignored.
  while (size - at > 3) {
    const int type = p[at++];
    // Types below 3 have no length here and are passed over one byte at a time, so zeros between
    // records act as padding.
    if (type < kScanIndexRecord) continue;
    const int64_t length = p[at] << 8 | p[at + 1];
    at += 2;
    if (length > size - at) JPEGFail(codec, 12, 26);
    const uint8_t* record = p + at;
    if (type == kScanIndexRecord) {
      const int count = length > 0 ? record[0] : 0;
      if (count > kJPEGMaxScriptScans) JPEGFail(codec, 13, 27);
      // The record holds the count, one byte for each scan number, then four for each offset:
      // three scans need 1 + 3 + 12 = 16 bytes, and their offsets start at byte 4. Even a count of
      // 0 needs a length of 5.
      if (length < 5 || length < 1 + 5 * int64_t{count}) JPEGFail(codec, 12, 26);
      codec.scanIndexCount = count;
      for (int i = 0; i < count; ++i) {
        codec.scanNumbers[i] = record[1 + i];
        codec.scanOffsets[i] = ReadLong(record + 1 + count + 4 * i);
      }
    } else if (type == kTextRecord) {
      if (length >= kMaxTextLength) JPEGFail(codec, 13, 3);
      codec.app14Text.assign(record, record + length);
    }
    at += length;
  }
}

// Whether an APP14 payload of another tag is laid out as the maker's, by its version word. Other
// programs keep data of their own in APP14 segments too, which say nothing of the colours.
bool SharesTheLayout(const std::vector<uint8_t>& payload) {
  const int32_t version = payload[kVersionAt] << 8 | payload[kVersionAt + 1];
  return std::ranges::count(kSharedVersions, version) != 0;
}

// APPn and COM: the maker's own APP14 is read, others are kept when the caller asks for them.
// Other encoders lay out their APP14 as the maker's under tags of their own; the decoder takes
// their colour transform, between the start of the image and its first scan as the maker's, and
// nothing more, and keeps them as the other segments. Any other APP14 segment is only kept.
void ReadApplicationMarker(JPEGCodec& codec, int32_t marker) {
  const int32_t length = JPEGGetWord(codec);
  const int64_t payload = length - 2;
  if (payload < 0) JPEGFail(codec, 12, 45, marker);
  if (marker == kAPP14 && payload >= kLaidOutBytes) {
    std::vector<uint8_t> bytes;
    // The tag can't be tested until the payload has been read, so a segment that is to be kept
    // gets its four header bytes put back in a second buffer below.
    JPEGResize(codec, bytes, payload);
    JPEGGetBytes(codec, bytes.data(), payload);
    if (std::memcmp(bytes.data(), kMakerTag, sizeof kMakerTag) == 0) {
      ReadMakerMarker(codec, bytes.data() + sizeof kMakerTag, payload - int64_t{sizeof kMakerTag});
      return;
    }
    // Their other values are read as other decoders read them: by the count of components, so
    // that three are YCbCr and four YCCK, and a sloppy file still decodes.
    if (codec.state == kJPEGDecodeHeader && SharesTheLayout(bytes))
      TakeTransform(codec, bytes[kTransformAt] == kJPEGNoTransform ? kJPEGNoTransform : kJPEGYCbCr);
    if (codec.markerCallback == nullptr) return;
    JPEGMarkerNode node;
    JPEGResize(codec, node.bytes, payload + 4);
    node.bytes[0] = 0xFF;
    node.bytes[1] = static_cast<uint8_t>(marker);
    node.bytes[2] = static_cast<uint8_t>(length >> 8);
    node.bytes[3] = static_cast<uint8_t>(length);
    std::memcpy(node.bytes.data() + 4, bytes.data(), static_cast<size_t>(payload));
    codec.savedMarkers.push_back(std::move(node));
  } else {
    if (codec.markerCallback == nullptr) {
      JPEGSkipBytes(codec, payload);
      return;
    }
    JPEGMarkerNode node;
    JPEGResize(codec, node.bytes, payload + 4);
    node.bytes[0] = 0xFF;
    node.bytes[1] = static_cast<uint8_t>(marker);
    node.bytes[2] = static_cast<uint8_t>(length >> 8);
    node.bytes[3] = static_cast<uint8_t>(length);
    JPEGGetBytes(codec, node.bytes.data() + 4, payload);
    codec.savedMarkers.push_back(std::move(node));
  }
  const JPEGMarkerNode& kept = codec.savedMarkers.back();
  if (codec.markerCallback(kept.bytes.data() + 4, marker, static_cast<int32_t>(payload),
                           codec.markerContext) == 0)
    codec.savedMarkers.pop_back();
}

// Ends a segment by the rule the readers above share: a negative remainder is an error, a positive
// one is skipped so that the next search starts right after the segment.
void FinishSegment(JPEGCodec& codec, int64_t remainder, int32_t marker) {
  if (remainder < 0) JPEGFail(codec, 12, 45, marker);
  JPEGSkipBytes(codec, remainder);
}

// Handles segments one after another and returns at a scan header, with the entropy-coded data
// next, or at the end of the image.
void ReadMarkers(JPEGCodec& codec) {
  for (;;) {
    const int32_t marker = JPEGNextMarker(codec);
    switch (marker) {
      case kSOI:
        if (codec.state != kJPEGDecodeNew) JPEGFail(codec, 12, 47);
        codec.state = kJPEGDecodeHeader;
        codec.restartsLeft = 1;
        codec.nextRestart = 0;
        codec.restartInterval = 0;
        break;
      case kSOF0:
      case kSOF1:
      case kSOF2:
        if (codec.frameSeen) JPEGFail(codec, 12, 47);
        codec.process = marker - kSOF0;
        if (marker != kSOF0) codec.extendedLimits = true;
        if (marker == kSOF2) codec.buffered = true;
        FinishSegment(codec, ReadFrameHeader(codec), marker);
        codec.frameSeen = true;
        JPEGSetupFrame(codec, false);
        break;
      case kSOF3:
        JPEGFail(codec, 5, 40);
      case kSOF5:
      case kSOF5 + 1:
      case kSOF7:
        JPEGFail(codec, 5, 42);
      case kDHT:
        if (codec.state == kJPEGDecodeNew) JPEGFail(codec, 12, 25);
        FinishSegment(codec, ReadHuffmanTables(codec), marker);
        break;
      case kDQT:
        if (codec.process == kJPEGProgressive && codec.scansDone > 0) JPEGFail(codec, 12, 37);
        if (codec.state == kJPEGDecodeNew) JPEGFail(codec, 12, 25);
        FinishSegment(codec, ReadQuantTables(codec), marker);
        break;
      case kDRI:
        FinishSegment(codec, ReadRestartInterval(codec), marker);
        break;
      case kSOS:
        if (codec.state == kJPEGDecodeNew) JPEGFail(codec, 12, 25);
        if (!codec.frameSeen || codec.dqtLength == 0 || codec.dhtLength == 0)
          JPEGFail(codec, 12, 38);
        FinishSegment(codec, ReadScanHeader(codec), marker);
        JPEGAfterScanHeader(codec);
        return;
      case kEOI:
      case kJPEGEndOfData:
        if (codec.state == kJPEGDecodeNew) JPEGFail(codec, 12, 25);
        // A frame that ends before its first scan has no rows to give: the data ends where it is
        // needed, rather than the image succeeding with nothing in it.
        if (codec.state == kJPEGDecodeHeader && codec.frameSeen && codec.scansDone == 0) {
          JPEGFail(codec, 10, 13);
        }
        codec.endOfImage = true;
        // Data that stops without kEOI is also taken as ended here. The state becomes finished
        // just when production has caught up with the scans read.
        if (codec.scansProduced >= codec.scansDone) codec.state = kJPEGDecodeFinished;
        return;
      case kCOM:
        ReadApplicationMarker(codec, marker);
        break;
      default:
        if (marker >= kSOF9 && marker <= kSOF15) JPEGFail(codec, 5, 41);
        if (marker >= kRST0 && marker <= kRST7) {
          // The restart number expected next; after kRST7 it wraps to 0.
          codec.nextRestart = (marker - kRST0 + 1) % 8;
        } else if (marker >= kAPP0 && marker <= kAPP15) {
          ReadApplicationMarker(codec, marker);
        } else if (marker >= kJPG0 && marker <= kJPG13) {
          JPEGFail(codec, 5, 43, marker);
        } else {
          JPEGFail(codec, 12, 44, marker);
        }
    }
  }
}

}  // namespace

void JPEGReadMarkers(JPEGCodec& codec) {
  if (codec.state != kJPEGDecodeNew) return ReadMarkers(codec);
  // The input has just started, so the byte looked ahead at is the first of the data.
  const bool noData = codec.lookAhead == kJPEGEndOfData;
  try {
    ReadMarkers(codec);
  } catch (JPEGFailure& failure) {
    // A state still new means that no kSOI was reached. Memory failures are left alone, as they
    // say nothing of the data. The throw passes on the same object with the note added, since it
    // was caught by reference.
    if (codec.state == kJPEGDecodeNew && failure.FailureClass() != kJPEGMemoryClass)
      failure.SetDataStart(noData ? JPEGDataStart::kNoData : JPEGDataStart::kNotFound);
    throw;
  }
}

}  // namespace gvf
