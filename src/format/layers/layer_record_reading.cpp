/*
 * Parses one layer record from the stream, straight into the fields of a LayerRecord. Read goes
 * through the parts in stored order: rectangle, channel list, blending, then the extra data with
 * its mask data, blend ranges, name and tagged blocks. Stored lengths are turned into end
 * positions, and the stream is set to these after the mask data, each block and the record,
 * however much a parser consumed. Blocks may come in different orders, so they leave notes in
 * version_ and the saw flags, which ApplyOlderConventions weighs once the last block is read.
 */
#include <algorithm>
#include <string>

#include "document/extensions/layer_extra_data.h"
#include "document/image/image.h"
#include "document/image/image_limits.h"
#include "format/file/file_format.h"
#include "format/format_errors.h"
#include "format/layers/layer_record.h"
#include "format/layers/record_layout.h"
#include "paths/records/vector_mask_block.h"
#include "streams/descriptors/action_descriptor.h"
#include "style/blend_keys.h"
#include "style/effects/effects_descriptor.h"
#include "style/effects/legacy_effects.h"

namespace gvf {
namespace {

using namespace record_layout;

// Leaves room to add offsets and the reach of effects to any coordinate.
constexpr GRect kCoordinateRange(-(1 << 29), -(1 << 29), 1 << 29, 1 << 29);

GRect ReadRect(SReadStream& stream) { return ReadStoredBounds(stream, stream.GetPortSize()); }

GRect CheckedChannelBounds(const GRect& bounds) {
  // An empty rectangle becomes the default one before the range check, so odd coordinates in it do
  // not fail the file.
  if (bounds.IsEmpty()) return {};
  // The range is tested before the sides are computed: with coordinates within 2^29 of 0, a side
  // is at most 2^30 and fits 32 bits.
  if (!kCoordinateRange.Contains(bounds) || bounds.Width() > kMaxImageSide ||
      bounds.Height() > kMaxImageSide) {
    ThrowUnknownStoredFormat();
  }
  return bounds;
}

LayerProtection LegacyProtection(int32_t level) {
  using enum LayerProtection::Mode;
  if (level == 1) return {.mode = kTransparency};
  if (level == 2) return {.mode = kPixels};
  // A level outside 1 to 4 locks nothing here.
  return {.allLocked = level == 3 || level == 4};
}

// A layer is still of use without its effects or its vector mask. Want of memory and a cancel are
// no faults of the block, and do pass.
template <class Read>
void IgnoringDamage(Read read) {
  // What the reader had set before the failure stays set, so the readers below store their results
  // and raise their flags after the parsing. The stream may be left anywhere in the block;
  // ReadBlock moves it to the end.
  try {
    read();
  } catch (const Quellmark::StringException&) {
  }
}

}  // namespace

class LayerRecord::Reader {
 public:
  Reader(LayerRecord& record, SReadStream& stream, RecordSection& section, CImage* document)
      : record_(record),
        settings_(record.settings_),
        stream_(stream),
        section_(section),
        document_(document) {}

  void Read() {
    record_.bounds_ = CheckedChannelBounds(ReadRect(stream_));
    ReadChannelList();
    ReadBlending();

    end_ = section_.ReadEnd(stream_);
    // Each part is optional, and 4 bytes are the least that can hold its length. Mask data is
    // checked against the section, not the record, so it can end past end_; Remaining is then
    // negative and the later parts are passed over.
    if (Remaining() >= 4) ReadMaskData();
    if (Remaining() >= 4) ReadBlendRanges();
    if (Remaining() >= 1) {
      ReadName();
      while (Remaining() >= kBlockHeaderSize) ReadBlock();
      ApplyOlderConventions();
    }
    // The next record starts here, whether the blocks stopped short of this point or ran past it.
    stream_.SetPosition(end_);
  }

 private:
  int64_t Remaining() const { return end_ - stream_.GetPosition(); }

  void ReadChannelList() {
    const int32_t count = stream_.ReadUInt16();
    // The count, up to 65535, must be backed by bytes in the stream before the list is allocated.
    RequireStoredBytes(stream_, stream_.GetPortSize(), count * kChannelEntrySize);
    record_.channels_.resize(count);
    for (LayerChannelData& channel : record_.channels_) channel.Read(stream_);
    record_.hasRealUserMask_ = record_.HasChannel(kRealUserMaskChannel);
    // Provisional: ReadMaskData takes this back when the plain mask proves to be a rendering.
    record_.hasUserMask_ = record_.hasRealUserMask_ || record_.HasChannel(kUserMaskChannel);
  }

  void ReadBlending() {
    settings_.SetBlendMode(ReadBlendModeKey(stream_));
    settings_.SetOpacity(stream_.ReadByte());
    record_.isClipped_ = stream_.ReadBool();
    const uint8_t flags = stream_.ReadByte();
    stream_.Skip(1);
    // Only a starting value, as a protection block later in the record replaces the whole of
    // protection_.
    if (flags & kTransparencyLocked)
      record_.protection_.mode = LayerProtection::Mode::kTransparency;
    settings_.SetVisible(!(flags & kHidden));
    record_.recordByte_ = flags & kRecordByte;
  }

  void ReadMaskData() {
    const int64_t end = section_.ReadEnd(stream_);
    const auto holds = [&](int64_t bytes) { return end - stream_.GetPosition() >= bytes; };
    Mask& plain = record_.userMask_;
    Mask& real = record_.realUserMask_;
    if (holds(16)) {
      plain.bounds = ReadRect(stream_);
      if (holds(1)) plain.defaultColor = stream_.ReadByte();
      if (holds(1)) plain.flags = stream_.ReadByte();
      // One byte of flags, one of colour and 16 of rectangle, with flags and colour in the
      // opposite order to the plain mask. Of 20 bytes, 18 go to the plain mask and the 2 left are
      // ignored; 36 hold both masks.
      if (holds(18)) {
        real.flags = stream_.ReadByte();
        real.defaultColor = stream_.ReadByte();
        real.bounds = ReadRect(stream_);
      }
    }
    stream_.SetPosition(end);

    // The plain channel then holds a rendering of other data, so the layer has a layer mask only
    // if the real channel exists.
    if (plain.flags & kMaskRendered) record_.hasUserMask_ = record_.hasRealUserMask_;
    if (!record_.hasUserMask_) return;
    Mask& mask = record_.hasRealUserMask_ ? real : plain;
    mask.bounds = CheckedChannelBounds(mask.bounds);
    settings_.SetLayerMaskLinked(!(mask.flags & kMaskUnlinked));
    settings_.SetLayerMaskEnabled(!(mask.flags & kMaskDisabled));
  }

  void ReadBlendRanges() {
    const int64_t start = stream_.GetPosition();
    // Called only for its check that the length stays in the section. The stream then goes back,
    // because BlendRangeSet reads from the length onwards.
    section_.ReadEnd(stream_);
    stream_.SetPosition(start);
    BlendRangeSet ranges;
    ranges.Read(stream_);
    settings_.SetBlendRanges(ranges);
  }

  void ReadName() {
    // Padding is counted from the length byte: a name of 5 bytes takes 6 with it, and 2 more are
    // skipped.
    const int64_t start = stream_.GetPosition();
    SetName(SStringPair(stream_.ReadPascalString()));
    SkipToMultipleOf4(stream_, start);
  }

  // Keeps the tag, as kNameTag keeps the name, so the two blocks may come in either order.
  void SetName(const SStringPair& name) { record_.name_ = {name, record_.name_.GetTag()}; }

  void ReadBlock() {
    const uint32_t signature = stream_.ReadOSType();
    const uint32_t key = stream_.ReadOSType();
    const int64_t blockEnd = section_.ReadEnd(stream_);
    const int64_t length = blockEnd - stream_.GetPosition();
    // ReadEnd lets a block pass the end of the record as long as it stays in the section. That
    // reach is charged to the section's allowance, before anything is read from the block.
    section_.NoteExcess(blockEnd, end_);

    // The first reader to claim the key ends the search. Blocks with another signature, or that
    // none of the four claims, go to the extra data.
    const bool isKnown = signature == kEditorSignature &&
                         (ReadContentBlock(key, length) || ReadIdentityBlock(key) ||
                          ReadOptionBlock(key, length) || NoteKindBlock(key, length));
    if (!isKnown) record_.extraData_->ReadBlock(signature, key, length, document_, stream_);

    // A reader that ran past its block is charged as well. This stands outside IgnoringDamage, so
    // running out of the allowance fails the record even when the block's own damage was forgiven.
    section_.NoteExcess(stream_.GetPosition(), blockEnd);
    stream_.SetPosition(blockEnd);
  }

  // Each of these four answers whether the key is one of its own.

  bool ReadContentBlock(uint32_t key, int64_t length) {
    switch (key) {
      case kEffects:
        IgnoringDamage([&] { ReadEffects(); });
        return true;
      case kLegacyEffects:
        IgnoringDamage([&] { ReadLegacyEffects(); });
        return true;
      case kVectorMask:
        IgnoringDamage([&] { ReadVectorMask(length); });
        return true;
      case kSharedPixels:
        // Not wrapped in IgnoringDamage: a count that the block cannot hold is not forgiven, since
        // these flags decide whether pixels are looked for in the file.
        ReadSharedPixels(length);
        return true;
      case kPlacedContent:
        record_.hasPlacedContent_ = true;
        return true;
      default:
        // Claimed but not read, which keeps the block out of the extra data.
        return key == kForeignEffects;
    }
  }

  bool ReadIdentityBlock(uint32_t key) {
    switch (key) {
      case kUnicodeName:
        ReadUnicodeName();
        return true;
      case kNameTag:
        record_.name_ = {record_.name_, NameTag{stream_.ReadOSType()}};
        return true;
      case kLayerID:
        settings_.SetID(stream_.ReadUInt32());
        return true;
      case kReferencePoint:
        ReadReferencePoint();
        return true;
      case kVersion:
        version_ = std::max(version_, stream_.ReadInt32());
        return true;
      default:
        return false;
    }
  }

  bool ReadOptionBlock(uint32_t key, int64_t length) {
    switch (key) {
      case kRestrictions:
        ReadRestrictions(length);
        break;
      case kProtection:
        record_.protection_ = LayerProtection::FromFlags(stream_.ReadUInt32());
        break;
      case kLegacyProtection:
        record_.protection_ = LegacyProtection(stream_.ReadInt32());
        break;
      case kFillOpacity:
        settings_.SetFillOpacity(stream_.ReadByte());
        break;
      case kBlendClipped:
        settings_.SetBlendClipped(stream_.ReadBool());
        break;
      case kBlendInterior:
        settings_.SetBlendInterior(stream_.ReadBool());
        break;
      case kKnockout:
        settings_.SetKnockout(Knockout{stream_.ReadByte()});
        settings_.SetKnockoutBlocking(Knockout{stream_.ReadByte()});
        break;
      case kTransparencyShapes:
        settings_.SetTransparencyShapesLayer(stream_.ReadBool());
        break;
      case kLayerMaskGlobal:
        settings_.SetLayerMaskAsGlobalMask(stream_.ReadBool());
        sawLayerMaskGlobal_ = true;
        break;
      case kVectorMaskGlobal:
        settings_.SetVectorMaskAsGlobalMask(stream_.ReadBool());
        sawVectorMaskGlobal_ = true;
        break;
      default:
        return false;
    }
    // Reached by every key above, as only the default case returns early. Any of these blocks
    // shows a writer that knew blend options, which keeps ApplyOlderConventions from moving the
    // opacity.
    version_ = std::max(version_, kBlendOptionsVersion);
    return true;
  }

  bool NoteKindBlock(uint32_t key, int64_t length) {
    if (!FindLayerTypeForBlock(kEditorSignature, key)) return false;
    // Notes only where the content lies, for the factory to read later. If several blocks qualify,
    // the last one stands.
    record_.kindBlock_ = {.key = key, .position = stream_.GetPosition(), .length = length};
    return true;
  }

  void ReadEffects() {
    settings_.SetEffects(LayerEffectsFromDescriptor(TActionDescriptor(stream_)));
    // Not reached when the descriptor is damaged, so a legacy block that follows can still supply
    // the effects.
    sawEffects_ = sawCurrentEffects_ = true;
  }

  void ReadLegacyEffects() {
    // Current effects win in either order: they overwrite legacy ones read earlier, and later
    // legacy ones stop here.
    if (sawCurrentEffects_) return;
    settings_.SetEffects(ReadLegacyEffectsBlock(stream_));
    sawEffects_ = true;
  }

  void ReadVectorMask(int64_t length) {
    // Without a document the path is read against an empty frame.
    const VRect frame = document_ ? SwapRectAxes(document_->GetBounds()) : VRect();
    VectorMaskFlags flags;
    record_.vectorMask_ = ReadVectorMaskPath(flags, stream_, stream_.GetPosition() + length, frame);
    settings_.SetVectorMaskInverted(flags.inverted);
    settings_.SetVectorMaskLinked(flags.linked);
    settings_.SetVectorMaskEnabled(!flags.disabled);
    // Set only after the path was read, so a damaged vector mask does not count as one in
    // ApplyOlderConventions.
    sawVectorMask_ = true;
    version_ = std::max(version_, kBlendOptionsVersion);
  }

  void ReadSharedPixels(int64_t length) {
    const int64_t end = stream_.GetPosition() + length;
    // With another version both flags stay as they were, which at first means that the pixels are
    // in the file.
    if (stream_.ReadInt32() != kSharedPixelsVersion) return;
    const int64_t count = stream_.ReadUInt32();
    RequireStoredBytes(stream_, end, count * kSharedItemSize);
    for (int64_t i = 0; i < count; ++i) {
      const uint32_t key = stream_.ReadOSType();
      const bool isShared = stream_.ReadBool();
      // Items with other keys are read and passed over; of a repeated key the last one counts.
      if (key == kSharedColors) record_.sharesColors_ = isShared;
      if (key == kSharedMask) record_.sharesMask_ = isShared;
    }
  }

  void ReadUnicodeName() {
    // A negative count gives an empty name, and one above kMaxNameLength is cut. ReadBlock skips
    // the units left over.
    std::u16string text(std::clamp(stream_.ReadInt32(), 0, kMaxNameLength), 0);
    for (char16_t& unit : text) unit = stream_.ReadUInt16();
    SetName({UnicodeString(std::u16string_view(text)), record_.name_.GetKey()});
  }

  void ReadReferencePoint() {
    DoublePoint point;
    point.h = stream_.ReadDouble();
    point.v = stream_.ReadDouble();
    settings_.SetFXRefPoint(point);
  }

  void ReadRestrictions(int64_t length) {
    ChannelBitSet restrictions;
    restrictions.ReadIndexList(stream_, length);
    settings_.SetChannelRestrictions(restrictions);
  }

  // Makes a layer from before these options existed look as it did then.
  void ApplyOlderConventions() {
    const BlendMode mode = settings_.GetBlendMode();
    const bool fadedByFill = mode == BlendMode::kDifference || mode == BlendMode::kColorDodge ||
                             mode == BlendMode::kColorBurn;
    // An opacity of 128 becomes a fill opacity of 128 under a full opacity of 255. The fill must
    // be set first, while the old opacity can still be read.
    if (fadedByFill && version_ < kBlendOptionsVersion && !sawEffects_) {
      settings_.SetTransparencyShapesLayer(false);
      settings_.SetFillOpacity(settings_.GetOpacity());
      settings_.SetOpacity(255);
    }
    if (record_.hasUserMask_ && !sawLayerMaskGlobal_) {
      // Without its block, the option follows from the link that ReadMaskData stored: an unlinked
      // mask becomes global, a linked one does not.
      settings_.SetLayerMaskAsGlobalMask(!settings_.IsLayerMaskLinked());
    }
    if (sawVectorMask_ && !sawVectorMaskGlobal_) {
      settings_.SetVectorMaskAsGlobalMask(!settings_.IsVectorMaskLinked());
    }
  }

  LayerRecord& record_;
  LayerSettings& settings_;
  SReadStream& stream_;
  RecordSection& section_;
  CImage* document_;

  int64_t end_ = 0;
  // The least that the blocks so far prove; all that matters is whether it knew blend options.
  int32_t version_ = kOldestVersion;
  // Set by either kind of effects block, whereas the next is set by the current kind alone.
  bool sawEffects_ = false;
  bool sawCurrentEffects_ = false;
  bool sawVectorMask_ = false;
  bool sawLayerMaskGlobal_ = false;
  bool sawVectorMaskGlobal_ = false;
};

LayerRecord LayerRecord::Read(SReadStream& stream, RecordSection& section, CImage* document) {
  LayerRecord record;
  // The reader holds references to the record and the stream, and lasts only for this statement.
  // If it throws, the caller gets no half-read record.
  Reader(record, stream, section, document).Read();
  return record;
}

}  // namespace gvf
