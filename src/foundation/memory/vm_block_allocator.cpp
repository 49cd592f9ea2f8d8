#include "foundation/memory/vm_block_allocator.h"

#include <cstdint>
#include <utility>

#include "foundation/memory/tossable.h"

namespace gvf {
namespace {

// Never destroyed: static objects free their pages at unload, in an order that nobody chose.
constinit union DefaultAllocator {
  constexpr DefaultAllocator() : allocator() {}
  ~DefaultAllocator() {}
  PtrVMBlockAllocator allocator;
} defaultAllocator;

constinit VMBlockAllocator* current = nullptr;

}  // namespace

void* PtrVMBlockAllocator::Allocate(size_t size) { return TryNewArray(size, false); }

void PtrVMBlockAllocator::Free(void* block) { DeleteArray(static_cast<uint8_t*>(block)); }

VMBlockAllocator& GetVMBlockAllocator() {
  if (!current) current = &defaultAllocator.allocator;
  return *current;
}

void SetVMBlockAllocator(std::unique_ptr<VMBlockAllocator> allocator) {
  if (current) return;
  static std::unique_ptr<VMBlockAllocator> installed;
  installed = std::move(allocator);
  current = installed.get();
}

StVMBlockAllocator::StVMBlockAllocator(VMBlockAllocator& allocator)
    : previous_(std::exchange(current, &allocator)) {}

StVMBlockAllocator::~StVMBlockAllocator() { current = previous_; }

}  // namespace gvf
