/*
 * Interns keys: each distinct key is copied once into a slot and gets an atom that stays the same
 * while the key is kept. Intern looks a key up, grows the table if needed and stores the copy;
 * Remove undoes this and repairs the probe chain. Outside direct mode, a second array of records
 * leads from atom to key and links the unused numbers into a free list.
 */
#include "streams/descriptors/action_key_table.h"

#include <bit>
#include <utility>

#include "foundation/errors/exceptions.h"

namespace gvf {

ActionKeyTable::ActionKeyTable(std::unique_ptr<ADT> adaptor, bool direct)
    : adaptor_(std::move(adaptor)), direct_(direct) {
  Resize(1);
}

ActionKeyTable::~ActionKeyTable() {
  for (const Slot& slot : slots_) {
    if (slot.key) adaptor_->Free(slot.key);
  }
}

ActionKeyTable& ActionKeyTable::GetTable() {
  static ActionKeyTable table(std::make_unique<SaltedCharPtrADT>(), /*direct=*/false);
  return table;
}

uint32_t ActionKeyTable::HomeSlot(const void* key) const {
  const uint32_t hash = adaptor_->Hash(key);
  // The high half stays in the sum, or no probe would start beyond the first 2^17 slots.
  return Wrap((hash >> 16) + hash);
}

bool ActionKeyTable::Find(const void* key, uint32_t* slot) const {
  // There is always an empty slot, so the probe ends even for an absent key.
  uint32_t index = HomeSlot(key);
  while (slots_[index].key && !adaptor_->Equal(slots_[index].key, key)) index = Wrap(index + 1);
  *slot = index;
  return slots_[index].key != nullptr;
}

ActionKeyTable::Atom ActionKeyTable::Intern(const void* key) {
  uint32_t index;
  if (Find(key, &index)) return slots_[index].atom;
  // With 8 slots the sixth key makes 24 >= 24 and doubles them. The slot found before is then
  // stale, hence the second search.
  if (4 * (int64_t{count_} + 1) >= 3 * std::ssize(slots_)) {
    Resize(2 * GetSlotCount());
    Find(key, &index);
  }
  void* copy = adaptor_->Duplicate(key);
  slots_[index] = {copy, NewAtom(copy)};
  ++count_;
  return slots_[index].atom;
}

ActionKeyTable::Atom ActionKeyTable::NewAtom(const void* key) {
  if (direct_) return reinterpret_cast<Atom>(key);
  const Atom atom = freeAtom_;
  freeAtom_ = records_[atom].nextFree;
  records_[atom] = {.key = key};
  return atom;
}

void ActionKeyTable::FreeRecord(Atom atom) {
  records_[atom] = {.nextFree = freeAtom_};
  freeAtom_ = atom;
}

const void* ActionKeyTable::NameOfAtom(Atom atom) const {
  if (direct_) return reinterpret_cast<const void*>(atom);
  Require(atom >= 0 && atom < std::ssize(records_) && records_[atom].key);
  return records_[atom].key;
}

ActionKeyTable::AtomRecord& ActionKeyTable::RecordInUse(Atom atom) {
  Require(!direct_ && NameOfAtom(atom));
  return records_[atom];
}

void ActionKeyTable::Resize(uint32_t slotCount) {
  Require(std::has_single_bit(slotCount) && slotCount >= GetSlotCount());
  // Both allocations come before any other change, so a failure leaves the table as it was.
  std::vector<Slot> empty(slotCount);
  if (!direct_) records_.resize(slotCount);

  freeAtom_ = kNoAtom;
  // Going down from the top leaves the lowest free number at the head of the list, to be handed
  // out first.
  for (Atom atom = std::ssize(records_) - 1; atom >= 0; --atom) {
    if (!records_[atom].key) FreeRecord(atom);
  }
  for (const Slot& slot : std::exchange(slots_, std::move(empty))) {
    uint32_t index;
    if (slot.key && !Find(slot.key, &index)) slots_[index] = slot;
  }
}

void ActionKeyTable::Remove(Atom atom) {
  uint32_t index;
  if (!Find(NameOfAtom(atom), &index)) return;
  adaptor_->Free(slots_[index].key);
  slots_[index] = {};
  CloseGap(index);
  if (!direct_) FreeRecord(atom);
  --count_;
}

// Moves back every key that the empty slot would cut off from its home slot.
void ActionKeyTable::CloseGap(uint32_t gap) {
  // With 8 slots and a gap at 2, a key at 4 whose home is 3 stays, as 1 < 2; one whose home is 2
  // moves back and leaves the gap at 4.
  for (uint32_t index = Wrap(gap + 1); slots_[index].key; index = Wrap(index + 1)) {
    const uint32_t distanceFromHome = Wrap(index - HomeSlot(slots_[index].key));
    if (distanceFromHome < Wrap(index - gap)) continue;
    slots_[gap] = std::exchange(slots_[index], {});
    gap = index;
  }
}

void ActionKeyTable::AddReference(Atom atom) { ++RecordInUse(atom).uses; }

bool ActionKeyTable::ReleaseReference(Atom atom) {
  if (--RecordInUse(atom).uses > 0) return false;
  Remove(atom);
  return true;
}

}  // namespace gvf
