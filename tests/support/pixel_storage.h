// For tests that use tiled storage without starting the core.

#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <new>
#include <set>

#include "foundation/memory/vm_block_allocator.h"
#include "pixels/storage/grid/constant_pages.h"
#include "tests/support/pixel_tables.h"

namespace gvf {

// Keeps the shared constant pages alive, and builds the tables of the pixel routines.
class StPixelStorage {
 public:
  StPixelStorage() {
    StartPixelTables();
    channels_.Initialize();
    quads_.Initialize();
  }
  ~StPixelStorage() {
    quads_.Terminate();
    channels_.Terminate();
  }

 private:
  Teluvar::StConstChannelsInitializer channels_;
  StConstNativeQuadTilesInitializer quads_;
};

class PixelStorageTest : public testing::Test {
  StPixelStorage storage_;
};

// Counts the pages that are allocated while it lives, and can refuse them.
class PageCounter final : private PtrVMBlockAllocator {
 public:
  int Allocations() const { return allocations_; }
  // The pages it allocated that are not yet freed.
  size_t Live() const { return live_.size(); }
  void FailAfter(int allocations) { limit_ = allocations_ + allocations; }

 private:
  void* Allocate(size_t size) override {
    if (allocations_ == limit_) throw std::bad_alloc();
    ++allocations_;
    void* block = PtrVMBlockAllocator::Allocate(size);
    live_.insert(block);
    return block;
  }
  void Free(void* block) override {
    live_.erase(block);
    PtrVMBlockAllocator::Free(block);
  }

  int allocations_ = 0;
  std::set<void*> live_;
  int limit_ = std::numeric_limits<int>::max();
  StVMBlockAllocator installed_{*this};
};

}  // namespace gvf
