/*
 * Holds the layer states, light, timing and stored form of a frame. States sit in a map that
 * copies share; changes to it pass through EditStates, which separates the frame from its copies
 * and drops the cached composite, or through TakeLayerStates, which swaps in another frame's map.
 * The light setters drop the composite as well, while timing and identity leave it alone.
 * WriteDescriptor and ReadDescriptor work as a pair around one reference frame.
 */
#include "document/animation/frame_info.h"

#include <cmath>
#include <iterator>

#include "foundation/errors/exceptions.h"
#include "foundation/math/rounding.h"
#include "streams/descriptors/enumerated_value.h"

namespace gvf {
namespace {

constexpr const char* kIDKey = "_FrID";
constexpr const char* kDelayKey = "_FrDl";
constexpr const char* kDisposalKey = "_FrDs";
constexpr const char* kAngleKey = "_FrGA";
constexpr const char* kAltitudeKey = "_FrGL";

constexpr EnumPair kDisposalPairs[] = {{FrameDisposal::kNone, "_None"},
                                       {FrameDisposal::kDispose, "_Disp"},
                                       {FrameDisposal::kAutomatic, "_Auto"}};
constexpr EnumTable kDisposals = {"_FrmD", kDisposalPairs};

constexpr int32_t KeyOf(LayerID id) { return static_cast<int32_t>(id); }

[[noreturn]] void ThrowBadLayerID() {
  ThrowOperationFailed("$$$/Err/CFrameInfo/BadLayerID=The frame does not contain that layer.");
}

// Answers nothing for NaN as for an absent key, so the reader keeps the reference's value. Halves
// go up: 45.5 gives 46, -45.5 gives -45.
std::optional<int32_t> ReadDegrees(const TActionDescriptor& descriptor, ActionKey key) {
  if (!descriptor.HasKey(key)) return std::nullopt;
  const double degrees = descriptor.GetDouble(key);
  if (std::isnan(degrees)) return std::nullopt;
  return RoundHalfUpToInt32(degrees);
}

}  // namespace

CFrameInfo::CFrameInfo() : states_(Quellmark::MakeRef<LayerStates>()) {}

bool CFrameInfo::operator==(const CFrameInfo& other) const {
  return properties_ == other.properties_ &&
         (SharesLayerStatesWith(other) || *states_ == *other.states_);
}

// --- Layer states

const LayerSettings* CFrameInfo::FindLayerSettings(LayerID id) const {
  const auto found = states_->find(KeyOf(id));
  return found == states_->end() ? nullptr : &found->second;
}

const LayerSettings& CFrameInfo::GetLayerSettings(LayerID id) const {
  const LayerSettings* settings = FindLayerSettings(id);
  if (!settings) ThrowBadLayerID();
  return *settings;
}

const LayerSettings& CFrameInfo::GetLayerSettingsAt(int32_t position) const {
  if (states_->empty()) ThrowBadLayerID();
  if (position < 0 || position >= GetLayerCount()) position = 0;
  // Steps through the map from its start, so the cost grows with the position; a loop over all
  // states does better with GetLayerStates.
  return std::next(states_->begin(), position)->second;
}

// The reference is good for writing only until the frame is copied: from then on the copy shares
// this map and would see the change.
CFrameInfo::LayerStates& CFrameInfo::EditStates() {
  cache_.reset();
  return states_.MakeUnique();
}

void CFrameInfo::SetLayerSettings(LayerID id, const LayerSettings& settings) {
  LayerStates& states = EditStates();
  const int32_t key = KeyOf(id);
  // Layers mostly come in the order of their IDs: the newest goes at the end, with no search.
  if (states.empty() || states.rbegin()->first < key) {
    states.emplace_hint(states.end(), key, settings);
  } else {
    states.insert_or_assign(key, settings);
  }
}

void CFrameInfo::AddMissingLayerSettings(std::span<const LayerSettings> states) {
  // One walk over both, whose place in the frame's states only moves forward. The states are made
  // the frame's own at the first that it lacks, and the place is found again in them.
  LayerStates* own = nullptr;
  LayerStates::const_iterator at = states_->cbegin();
  for (const LayerSettings& state : states) {
    const int32_t key = KeyOf(state.GetID());
    while (at != states_->cend() && at->first < key) ++at;
    // The place stays on an entry just added, so a second state with the same ID ends here and the
    // first one wins.
    if (at != states_->cend() && at->first == key) continue;
    if (!own) {
      own = &EditStates();
      // EditStates may have copied the map, which leaves the place in the old one. With entries 2
      // and 5 and a missing 3, this lands on 5, in front of which 3 belongs.
      at = own->lower_bound(key);
    }
    at = own->emplace_hint(at, key, state);
  }
}

void CFrameInfo::RemoveLayer(LayerID id) {
  // Asked first, since EditStates would drop the composite and might copy the map for nothing.
  if (HasLayer(id)) EditStates().erase(KeyOf(id));
}

// Taking an empty frame's map leaves a shared one untouched and copies no entries.
void CFrameInfo::ClearLayers() { TakeLayerStates(CFrameInfo()); }

void CFrameInfo::OffsetLayer(LayerID id, GPoint delta, GPoint layerMaskDelta) {
  // An unknown ID throws here, before anything has changed.
  LayerSettings settings = GetLayerSettings(id);
  settings.SetOffset(settings.GetOffset() + delta);
  settings.SetLayerMaskOffset(settings.GetLayerMaskOffset() + layerMaskDelta);
  SetLayerSettings(id, settings);
}

void CFrameInfo::TakeLayerStates(const CFrameInfo& other) {
  states_ = other.states_;
  cache_.reset();
}

// --- The light and the composite

void CFrameInfo::SetGlobalAngle(int32_t angle) {
  properties_.globalAngle = angle;
  cache_.reset();
}

void CFrameInfo::SetGlobalAltitude(int32_t altitude) {
  properties_.globalAltitude = altitude;
  cache_.reset();
}

Teluvar::ImageCompositeCache CFrameInfo::GetCompositeCache() const {
  return cache_ ? *cache_ : Teluvar::ImageCompositeCache();
}

void CFrameInfo::InvalidateCompositeRect(const GRect& rect) {
  if (cache_) cache_->InvalidateRect(rect);
}

void CFrameInfo::HoldCompositeUsers() {
  if (cache_) cache_->Hold();
}

void CFrameInfo::ReleaseCompositeUsers() {
  if (cache_) cache_->Release();
}

// --- The stored form

TActionDescriptor CFrameInfo::WriteDescriptor(const CFrameInfo& reference) const {
  TActionDescriptor descriptor;
  // Written without comparison, so a descriptor has at least this key.
  descriptor.PutInteger(kIDKey, GetID());
  if (GetDelay() != reference.GetDelay()) descriptor.PutInteger(kDelayKey, GetDelay());
  if (GetDisposal() != reference.GetDisposal()) {
    descriptor.PutValue(MakeEnumValue(kDisposals, static_cast<int32_t>(GetDisposal())),
                        kDisposalKey);
  }
  if (GetGlobalAngle() != reference.GetGlobalAngle()) {
    descriptor.PutDouble(kAngleKey, GetGlobalAngle());
  }
  if (GetGlobalAltitude() != reference.GetGlobalAltitude()) {
    descriptor.PutDouble(kAltitudeKey, GetGlobalAltitude());
  }
  return descriptor;
}

CFrameInfo CFrameInfo::ReadDescriptor(const TActionDescriptor& descriptor,
                                      const CFrameInfo& reference) {
  // Starts as a copy, states and composite included. Absent keys keep the reference's values, so
  // reading needs the same reference as writing did. A stored light value drops the copied
  // composite.
  CFrameInfo frame = reference;
  if (descriptor.HasKey(kIDKey)) frame.SetID(descriptor.GetInteger(kIDKey));
  if (descriptor.HasKey(kDelayKey)) frame.SetDelay(descriptor.GetInteger(kDelayKey));
  if (descriptor.HasKey(kDisposalKey)) {
    const int32_t code = LookupEnumCode(kDisposals, descriptor.GetEnumerated(kDisposalKey));
    frame.SetDisposal(static_cast<FrameDisposal>(code));
  }
  if (const auto angle = ReadDegrees(descriptor, kAngleKey)) frame.SetGlobalAngle(*angle);
  if (const auto altitude = ReadDegrees(descriptor, kAltitudeKey)) {
    frame.SetGlobalAltitude(*altitude);
  }
  return frame;
}

}  // namespace gvf
