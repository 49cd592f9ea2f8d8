/*
 * Converts between CLayerFX and the older stored block. Reading walks the records by their stored
 * sizes, hands the bodies with known keys to the matching effects, and adds up the sizes of the
 * records that count; the sum must equal the total of one of the two layouts. Writing goes through
 * the same table of records in its order, after a common state record. The sizes in that table
 * therefore fix both what is written and which totals are accepted.
 */
#include "style/effects/legacy_effects.h"

#include <algorithm>
#include <iterator>

#include "foundation/errors/exceptions.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "style/blend_keys.h"

namespace gvf {
namespace {

struct RecordKind {
  uint32_t key;
  EffectIndex effect;
  // Bytes of the body, including its 32-bit version but not the signature, key and size before it.
  int32_t writtenSize;
};

// The order here is the order of writing, while reading finds a record by its key in whatever
// place it stands. The sizes must agree with LegacyEffectsBlockSize(): bodies 299, their headers 6
// * 12 = 72, the common state record 19, the block header 4 and the padding 2 make 396.
constexpr RecordKind kWrittenRecords[] = {
    {FourCC("dsdw"), EffectIndex::kDropShadow, 51}, {FourCC("isdw"), EffectIndex::kInnerShadow, 51},
    {FourCC("oglw"), EffectIndex::kOuterGlow, 42},  {FourCC("iglw"), EffectIndex::kInnerGlow, 43},
    {FourCC("bevl"), EffectIndex::kBevel, 78},      {FourCC("sofi"), EffectIndex::kColorFill, 34},
};

constexpr uint32_t kCommonStateKey = FourCC("cmnS");
constexpr uint32_t kGradientFillKey = FourCC("grad");
constexpr uint32_t kPatternFillKey = FourCC("pfil");

constexpr int32_t kWrittenBodyVersion = 2;
constexpr int32_t kCommonStateSize = 7;
constexpr int32_t kBlockHeaderSize = 4;
constexpr int32_t kRecordHeaderSize = 12;
constexpr int32_t kBlockPadding = 2;

// The block header and the records that count, in the older layout and in the written one.
constexpr int64_t kOlderTotal = 288;
// The padding is left out because the reader stops before it: 396 - 2 = 394.
constexpr int64_t kWrittenTotal = LegacyEffectsBlockSize() - kBlockPadding;

enum class FillRecords { kSkip, kRead };

void RequireFormat(bool condition) {
  if (!condition) ThrowOperationFailed("$$$/Err/CLayerFX/FileFormat=The file format is incorrect.");
}

// Answers whether the record counts toward the block's total.
bool ReadRecordBody(SReadStream& stream, uint32_t key, FillRecords fills, LayerFXRep& rep) {
  // The two reserved bytes are left unread; ReadBlock moves on to the end of the record.
  if (key == kCommonStateKey) {
    stream.ReadInt32();  // The version.
    stream.ReadByte();   // Whether the effects are visible, which the document decides.
    return true;
  }
  if (const auto* kind = std::ranges::find(kWrittenRecords, key, &RecordKind::key);
      kind != std::end(kWrittenRecords)) {
    rep.GetEffect(kind->effect).ReadLegacy(stream);
    return true;
  }
  // A fill is read but answers false, since its variable length would upset the fixed totals.
  if (fills == FillRecords::kRead) {
    if (key == kGradientFillKey) rep.gradientFill.ReadLegacy(stream);
    if (key == kPatternFillKey) rep.patternFill.ReadLegacy(stream);
  }
  return false;
}

CLayerFX ReadBlock(SReadStream& stream, FillRecords fills) {
  CLayerFX effects;
  LayerFXRep& rep = effects.MakeUnique();

  stream.ReadInt16();  // The version.
  const int16_t count = stream.ReadInt16();
  RequireFormat(count >= 0);

  int64_t total = kBlockHeaderSize;
  for (int record = 0; record < count; ++record) {
    const uint32_t signature = stream.ReadOSType();
    const uint32_t key = stream.ReadOSType();
    const int64_t size = stream.ReadInt32();
    // Refuses a size that would move the position backwards or past the data. With -12, `end`
    // would be the start of this same record.
    RequireFormat(stream.CanRead(size));
    const int64_t end = stream.GetPosition() + size;
    if (signature == kEditorSignature && ReadRecordBody(stream, key, fills, rep)) {
      total += kRecordHeaderSize + size;
    } else {
      // A fill has no fixed length, so each of many could read the whole block over again.
      RequireFormat(stream.GetPosition() <= end);
    }
    // Moves to the stored end whatever the body's reader consumed, which also passes over unknown
    // records.
    stream.SetPosition(end);
  }
  RequireFormat(total == kOlderTotal || total == kWrittenTotal);

  // The effects were filled directly through the body, not through the setters, so the gradients
  // in use still have to be resolved.
  rep.ResolveGradients();
  return effects.HasAnyEffect() ? effects : CLayerFX::Empty();
}

// Writes 16 bytes, of which the last four already belong to the body, so bodySize - 4 bytes must
// follow.
void WriteHeader(SWriteStream& stream, uint32_t key, int32_t bodySize, int32_t version) {
  stream.WriteOSType(kEditorSignature);
  stream.WriteOSType(key);
  stream.WriteInt32(bodySize);
  stream.WriteInt32(version);
}

}  // namespace

CLayerFX ReadLegacyEffectsBlock(SReadStream& stream) {
  return ReadBlock(stream, FillRecords::kSkip);
}

CLayerFX ReadLegacyEffectsBlockWithPhase(SReadStream& stream, DoublePoint& phase) {
  CLayerFX effects = ReadBlock(stream, FillRecords::kRead);
  phase = {};
  if (effects.IsEffectOn(EffectIndex::kPatternFill) && effects.GetPatternFillAlign()) {
    phase = effects.GetPatternFillPhase();
    effects.SetPatternFillPhase({});
  }
  return effects;
}

void WriteCommonStateRecord(SWriteStream& stream) {
  WriteHeader(stream, kCommonStateKey, kCommonStateSize, 0);
  stream.WriteBool(true);  // Visible.
  stream.WriteInt16(0);    // Reserved.
}

void WriteLegacyRecordHeader(SWriteStream& stream, uint32_t key, int32_t bodySize) {
  WriteHeader(stream, key, bodySize, kWrittenBodyVersion);
}

void CLayerFX::WriteLegacy(SWriteStream& stream, const Teluvar::ColorSpace& space) const {
  stream.WriteInt16(0);  // The version.
  stream.WriteInt16(1 + std::size(kWrittenRecords));
  WriteCommonStateRecord(stream);
  for (const RecordKind& kind : kWrittenRecords) {
    // The size goes out before the body, so the effect's WriteLegacy must produce exactly
    // writtenSize - 4 bytes, 47 for a shadow, whatever the effect's state or the colour space.
    WriteLegacyRecordHeader(stream, kind.key, kind.writtenSize);
    rep_->GetEffect(kind.effect).WriteLegacy(stream, space);
  }
  stream.WriteZeros(kBlockPadding);
}

}  // namespace gvf
