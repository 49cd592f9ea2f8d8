/*
 * Keeps the living CTossable objects in one doubly linked list and walks it when an allocation
 * fails, to win memory back. TryNewArray starts the walk itself for a failure set by the memory
 * conditions; for a real one, operator new calls whatever new handler is installed.
 */
#include "foundation/memory/tossable.h"

#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/scoped_value.h"
#include "platform/memory.h"

namespace gvf {
namespace {

CTossable* oldest = nullptr;
CTossable* newest = nullptr;

bool isTossing = false;
CTossable* nextToToss = nullptr;  // Kept valid when a Toss destroys other objects.

}  // namespace

CTossable::CTossable() : previous_(std::exchange(newest, this)) {
  (previous_ ? previous_->next_ : oldest) = this;
}

CTossable::~CTossable() {
  if (nextToToss == this) nextToToss = next_;
  (previous_ ? previous_->next_ : oldest) = next_;
  (next_ ? next_->previous_ : newest) = previous_;
}

void CTossable::TossAll() {
  // An allocation inside a Toss may fail and lead back here, and a second walk would overwrite
  // nextToToss.
  if (isTossing) return;
  const StValueChange tossing(isTossing, true);
  for (CTossable* object = oldest; object; object = nextToToss) {
    nextToToss = object->next_;
    try {
      if (object->tossable_) object->Toss();
    } catch (...) {
      // The other caches may still have something to give.
    }
  }
}

void TossAllAndThrowBadAlloc() {
  CTossable::TossAll();
  ThrowBadAlloc();
}

void FoundationNewHandler() { TossAllAndThrowBadAlloc(); }

uint8_t* TryNewArray(size_t size, bool nullOnFailure) {
  try {
    if (platform::NextAllocationFails()) TossAllAndThrowBadAlloc();
    return new uint8_t[size];
  } catch (...) {
    if (nullOnFailure) return nullptr;
    throw;
  }
}

}  // namespace gvf
