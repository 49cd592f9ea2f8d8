#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/errors/exceptions.h"

namespace gvf {

// A list of pointers that may change, and even end, while it is being walked.
template <class T>
class IteratedPtrArray {
 public:
  // A position that follows its entry. When the entry is removed, the next step lands on the one
  // that followed it. Iterators end in the reverse order of their making.
  class LiveIterator {
   public:
    // Inlined, g++ takes the link from the array for a dangling pointer.
    [[gnu::noinline]] LiveIterator(IteratedPtrArray& array, ptrdiff_t index)
        : array_(&array), next_(array.iterators_), index_(index) {
      array.iterators_ = this;
    }
    ~LiveIterator() {
      if (array_) array_->iterators_ = next_;
    }
    LiveIterator(const LiveIterator&) = delete;
    LiveIterator& operator=(const LiveIterator&) = delete;

    // Throws NullPointerException when the array has gone.
    T* operator*() const {
      RequireNonNull(array_);
      return array_->entries_[index_];
    }
    void operator++() { ++index_; }
    bool operator==(const LiveIterator& other) const { return index_ == other.index_; }

   private:
    friend class IteratedPtrArray;

    IteratedPtrArray* array_;
    LiveIterator* next_;
    ptrdiff_t index_;  // -1 is before the first entry.
  };

  IteratedPtrArray() = default;
  ~IteratedPtrArray() {
    for (LiveIterator* it = iterators_; it; it = it->next_) it->array_ = nullptr;
  }
  IteratedPtrArray(const IteratedPtrArray&) = delete;
  IteratedPtrArray& operator=(const IteratedPtrArray&) = delete;

  LiveIterator begin() { return {*this, 0}; }
  LiveIterator end() { return {*this, Count()}; }

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  T* operator[](int32_t index) const { return entries_[index]; }
  bool Contains(const T* entry) const { return IndexOf(entry) < Count(); }

  void Append(T* entry) {
    entries_.push_back(entry);
    ShiftIterators(Count() - 1, 1);
  }

  // The first occurrence, if there is one.
  void Remove(const T* entry) noexcept {
    const ptrdiff_t index = IndexOf(entry);
    if (index == Count()) return;
    entries_.erase(entries_.begin() + index);
    ShiftIterators(index, -1);
  }

 private:
  ptrdiff_t IndexOf(const T* entry) const {
    return std::find(entries_.begin(), entries_.end(), entry) - entries_.begin();
  }

  void ShiftIterators(ptrdiff_t from, ptrdiff_t distance) {
    for (LiveIterator* it = iterators_; it; it = it->next_) {
      if (it->index_ >= from) it->index_ += distance;
    }
  }

  std::vector<T*> entries_;
  LiveIterator* iterators_ = nullptr;
};

}  // namespace gvf
