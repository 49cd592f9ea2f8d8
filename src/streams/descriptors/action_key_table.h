#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/identity/hash.h"

namespace gvf {

// Keeps one copy of each key and stands an atom for it, so that keys compare as integers. An
// open-addressing table with linear probing, always less than three quarters full.
class ActionKeyTable {
 public:
  // In direct mode, the address of the table's copy of the key. Otherwise the number of a record
  // that also counts uses; the numbers are handed out from 0 up.
  using Atom = intptr_t;

  ActionKeyTable(std::unique_ptr<ADT> adaptor, bool direct);
  ActionKeyTable(const ActionKeyTable&) = delete;
  ActionKeyTable& operator=(const ActionKeyTable&) = delete;
  ~ActionKeyTable();

  // The table of C strings behind every ActionKey. Its atoms are numbers, which unlike addresses
  // fit a 32-bit message id and put keys in the same order on every run.
  static ActionKeyTable& GetTable();

  int32_t GetCount() const { return count_; }
  uint32_t GetSlotCount() const { return static_cast<uint32_t>(slots_.size()); }

  // Stores a copy of a new key. A failure leaves the keys and atoms as they were.
  Atom Intern(const void* key);

  const void* NameOfAtom(Atom atom) const;

  // `slot` receives the key's slot, or the empty one where it would go.
  bool Find(const void* key, uint32_t* slot) const;

  // Where the probe for a key starts.
  uint32_t HomeSlot(const void* key) const;

  // `slotCount` is a power of two, and no less than now. Atoms stay valid.
  void Resize(uint32_t slotCount);

  void Remove(Atom atom);

  // Not in direct mode. A new key has no uses; releasing the last removes it and answers true.
  void AddReference(Atom atom);
  bool ReleaseReference(Atom atom);

 private:
  static constexpr Atom kNoAtom = -1;

  struct Slot {
    void* key = nullptr;  // Null while the slot is empty.
    Atom atom = kNoAtom;
  };

  struct AtomRecord {
    const void* key = nullptr;  // Null while the record is free.
    int32_t uses = 0;
    Atom nextFree = kNoAtom;
  };

  uint32_t Wrap(uint32_t slot) const { return slot & (GetSlotCount() - 1); }
  AtomRecord& RecordInUse(Atom atom);
  Atom NewAtom(const void* key);
  void FreeRecord(Atom atom);
  void CloseGap(uint32_t gap);

  const std::unique_ptr<ADT> adaptor_;
  const bool direct_;
  int32_t count_ = 0;
  std::vector<Slot> slots_;
  std::vector<AtomRecord> records_;  // As many as slots; none in direct mode.
  Atom freeAtom_ = kNoAtom;
};

}  // namespace gvf
