/*
 * Moves what a record says onto a layer and answers questions about its channels and masks, while
 * RecordSection checks lengths as records are read. ApplyToLayer adjusts a copy of the settings
 * before the layer takes them, then passes on the extra data. The mask queries share one choice:
 * the real user mask, where there is one, stands in for the plain one.
 */
#include "format/layers/layer_record.h"

#include <algorithm>

#include "document/extensions/layer_extra_data.h"
#include "document/layers/section_divider_layer.h"
#include "format/format_errors.h"
#include "format/layers/record_layout.h"
#include "streams/read_stream.h"
#include "style/blend_keys.h"

namespace gvf {
namespace {

constexpr NameTag kUserNameTag{FourCC("user")};

// A group has no blend options of its own, and only its block can say "pass through".
void AdaptToSectionDivider(LayerSettings& settings, const CLayer& divider) {
  settings.SetFillOpacity(255);
  settings.SetBlendClipped(true);
  settings.SetBlendInterior(false);
  settings.SetKnockout(Knockout::kNone);
  settings.SetKnockoutBlocking(Knockout::kNone);
  // A divider in normal mode leaves the blend mode that the record itself gave.
  if (divider.GetBlendMode() != BlendMode::kNormal) settings.SetBlendMode(divider.GetBlendMode());
}

}  // namespace

int64_t RecordSection::ReadEnd(SReadStream& stream) const {
  // Held in 64 bits, so that adding a length near 4294967295 to the position cannot wrap.
  const int64_t length = stream.ReadUInt32();
  RequireStoredBytes(stream, end_, length);
  return stream.GetPosition() + length;
}

void RecordSection::NoteExcess(int64_t position, int64_t properEnd) {
  // A position short of the proper end counts as 0 and earns nothing back. In a section of 100
  // bytes, excesses of 60 and 40 pass, and 1 more byte throws.
  excessLeft_ -= std::max<int64_t>(position - properEnd, 0);
  if (excessLeft_ < 0) ThrowUnknownStoredFormat();
}

LayerRecord::LayerRecord()
    : name_(SStringPair(), kUserNameTag), extraData_(std::make_shared<Teluvar::LayerExtraData>()) {}

void LayerRecord::ApplyToLayer(CLayer& layer) const {
  // A copy, since the changes for a divider and for this layer must not reach the record.
  LayerSettings settings = settings_;
  if (extraData_->GetUnifyFlags() != Teluvar::LayerExtraData::kNoUnifyFlags) {
    layer.SetUnifyFlags(extraData_->GetUnifyFlags());
  }
  if (auto* divider = dynamic_cast<Teluvar::SectionDividerLayer*>(&layer)) {
    AdaptToSectionDivider(settings, layer);
    divider->SetGroupFlag(extraData_->GetGroupFlag());
  }
  // These two must come before SetSettings, which would otherwise give the layer the record's
  // values for what is to stay the layer's own.
  if (layer.GetSettings().GetLayerSpecific()) settings.CopyLayerSpecific(layer.GetSettings());
  if (layer.GetID() != kNoLayerID) settings.SetID(layer.GetID());
  layer.SetSettings(settings);
  layer.SetRecordByte(recordByte_);

  Teluvar::LayerExtraData& extraData = GetLayerExtraData(layer);
  extraData.Assign(*extraData_);
  extraData.ApplyToOwner();
}

LayerType LayerRecord::GetLayerType() const {
  return FindLayerTypeForBlock(kEditorSignature, kindBlock_.key).value_or(LayerType::kPixel);
}

LayerRecordView LayerRecord::GetView() const {
  LayerRecordView view = kindBlock_;
  if (hasUserMask_) view.maskDefaultColor = GetLayerMask().defaultColor;
  return view;
}

bool LayerRecord::HasChannel(int32_t id) const {
  return std::ranges::find(channels_, id, &LayerChannelData::GetID) != channels_.end();
}

bool LayerRecord::HasOnlyColorChannels() const {
  // A record without channels answers false, though it has no mask or transparency either.
  return !channels_.empty() && !HasChannel(kTransparencyIndex) && !HasChannel(kUserMaskChannel) &&
         !HasChannel(kRealUserMaskChannel);
}

GRect LayerRecord::GetChannelBounds(int32_t id) const {
  if (id == kRealUserMaskChannel) return realUserMask_.bounds;
  // Transparency and colour channels alike lie in the rectangle of the layer.
  return id == kUserMaskChannel ? userMask_.bounds : bounds_;
}

int32_t LayerRecord::GetUserMaskID() const {
  return hasRealUserMask_ ? kRealUserMaskChannel : kUserMaskChannel;
}

bool LayerRecord::IsMaskInverted() const {
  // The flags alone are not enough: those of a mask that is only a rendering are still in
  // userMask_ when hasUserMask_ is false.
  return hasUserMask_ && (GetLayerMask().flags & record_layout::kMaskInverted);
}

}  // namespace gvf
