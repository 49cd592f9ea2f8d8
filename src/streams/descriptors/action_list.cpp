/*
 * Implements a list of action values on top of rep_: reads go straight to the rep, while each
 * change first goes through rep_.MakeUnique(). Indexed access funnels through GetValueAt() and
 * GetMutableValueAt(), whose Require() rejects an index at or beyond the count. Comparisons look
 * at the elements, not at which rep holds them.
 */
#include <stdexcept>

#include "foundation/errors/exceptions.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf {

TActionList::TActionList() : rep_(Quellmark::MakeRef<Rep>()) {}

uint32_t TActionList::GetCount() const { return static_cast<uint32_t>(rep_->size()); }

const TActionValue* TActionList::begin() const { return rep_->data(); }

const TActionValue* TActionList::end() const { return begin() + GetCount(); }

const TActionValue& TActionList::GetValueAt(uint32_t index) const {
  Require(index < GetCount());
  return (*rep_)[index];
}

// On an empty list 0 - 1 wraps to the largest uint32_t, which the Require() in GetValueAt() then
// refuses.
const TActionValue& TActionList::GetLastValue() const { return GetValueAt(GetCount() - 1); }

TActionValue& TActionList::GetMutableValueAt(uint32_t index) {
  Require(index < GetCount());
  return rep_.MakeUnique()[index];
}

TActionValue& TActionList::GetMutableLast() { return GetMutableValueAt(GetCount() - 1); }

void TActionList::SetValueAt(TActionValue value, uint32_t index) {
  GetMutableValueAt(index) = std::move(value);
}

void TActionList::Append(TActionValue value) { rep_.MakeUnique().push_back(std::move(value)); }

void TActionList::AppendValue(TActionValue value) { Append(std::move(value)); }

void TActionList::EraseAt(uint32_t index) {
  Require(index < GetCount());
  Rep& values = rep_.MakeUnique();
  values.erase(values.begin() + index);
}

// Growing adds default-constructed values, which count as elements but are left out when the list
// is written to a stream.
void TActionList::Resize(uint32_t count) { rep_.MakeUnique().resize(count); }

void TActionList::RemoveLast() {
  if (rep_->empty()) throw std::length_error("the list is empty");
  rep_.MakeUnique().pop_back();
}

bool TActionList::operator==(const TActionList& other) const { return *rep_ == *other.rep_; }

std::weak_ordering TActionList::operator<=>(const TActionList& other) const {
  return *rep_ <=> *other.rep_;
}

}  // namespace gvf
