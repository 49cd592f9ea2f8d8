/*
 * Stores a descriptor's items in an ordered map that copies share. Each change first calls
 * MakeUnique or puts a new map in place, so other copies keep their items, while reads use the
 * shared map directly. The class is an ordinary item under kClassNameKey.
 */
#include "streams/descriptors/action_descriptor.h"

#include "foundation/errors/exceptions.h"
#include "streams/descriptors/enumerated_value.h"
#include "streams/descriptors/key_codes.h"
#include "streams/descriptors/special_keys.h"

namespace gvf {

struct TActionDescriptor::Rep : ItemMap {};

TActionDescriptor::TActionDescriptor() : rep_(Quellmark::MakeRef<Rep>()) {}

TActionDescriptor::TActionDescriptor(
    std::initializer_list<std::pair<const TActionValue*, ActionKey>> items)
    : TActionDescriptor() {
  // An empty list is refused in the same way as a null first value.
  RequireNonNull(items.size() > 0 ? items.begin()->first : nullptr);
  for (const auto& [value, key] : items) {
    if (!rep_->empty() && (!value || key.IsNull())) break;
    PutValue(*value, key);
  }
}

uint32_t TActionDescriptor::GetCount() const { return static_cast<uint32_t>(rep_->size()); }

const TActionDescriptor::ItemMap& TActionDescriptor::Items() const { return *rep_; }

bool TActionDescriptor::Contains(ActionKey key) const { return rep_->contains(key); }

TActionValue TActionDescriptor::GetValue(ActionKey key) const {
  const auto item = rep_->find(key);
  return item != rep_->end() ? item->second : TActionValue();
}

bool TActionDescriptor::GetValue(ActionKey key, TActionValue& value) const {
  value = GetValue(key);
  return !value.IsEmpty();
}

TActionValue* TActionDescriptor::GetMutableValue(ActionKey key) {
  // The check comes first because operator[] would insert a missing key, and MakeUnique would
  // separate the map for nothing.
  return Contains(key) ? &rep_.MakeUnique()[key] : nullptr;
}

// The value is taken by copy, so it may come from this descriptor's own items.
void TActionDescriptor::PutValue(TActionValue value, ActionKey key) {
  rep_.MakeUnique()[key] = std::move(value);
}

int32_t TActionDescriptor::Erase(ActionKey key) {
  return static_cast<int32_t>(rep_.MakeUnique().erase(key));
}

// Takes a fresh map instead of emptying the shared one.
void TActionDescriptor::Clear() { *this = TActionDescriptor(); }

void TActionDescriptor::Merge(const TActionDescriptor& other) {
  // `other` may be one of the items that are about to be replaced.
  const TActionDescriptor source = other;
  for (const auto& [key, value] : source.Items()) PutValue(value, key);
}

TActionDescriptor TActionDescriptor::Merged(TActionDescriptor base,
                                            const TActionDescriptor& other) {
  base.Merge(other);
  return base;
}

void TActionDescriptor::SetClass(ActionKey classKey) {
  // The class is kept by name, and GetClass turns the name back into a key.
  PutValue(MakeKeyNameValue(classKey), kClassNameKey);
}

ActionKey TActionDescriptor::GetClass() const {
  const TActionValue name = GetValue(kClassNameKey);
  // A missing class item and one of another kind both give the null class.
  if (name.GetKind() != TActionValue::Kind::kByteString) return kNullClassKey;
  return MakeKeyFromName(name.GetByteString());
}

bool TActionDescriptor::operator==(const TActionDescriptor& other) const {
  return Items() == other.Items();
}

std::weak_ordering TActionDescriptor::operator<=>(const TActionDescriptor& other) const {
  // Items are compared in key order: the first difference decides, and otherwise the shorter map
  // comes first.
  return Items() <=> other.Items();
}

void TActionDescriptorIterator::Begin(const TActionDescriptor& descriptor) {
  descriptor_ = &descriptor;
  // The position belongs to the map held now. A change could give the descriptor another map, and
  // More would then compare iterators of two different maps.
  position_ = descriptor.Items().begin();
}

void TActionDescriptorIterator::Next(TActionValue* value, ActionKey* key) {
  // Stops a step past the end before the position is dereferenced.
  Require(More());
  if (value) *value = position_->second;
  if (key) *key = position_->first;
  ++position_;
}

}  // namespace gvf
