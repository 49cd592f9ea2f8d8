#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

// The library's allocator. It keeps no sizes: callers pass back the size they asked for, which lets
// it recycle the map's many small records through exact-size free lists without any header.
namespace gvf::planar {

// All that the library asks of the system. A test may replace them.
struct SystemHooks {
  void* (*sysmalloc)(size_t size) = std::malloc;
  void* (*sysrealloc)(void* block, size_t size) = std::realloc;
  void (*sysfree)(void* block) = std::free;
};
inline SystemHooks systemHooks;

inline int64_t alloc1s = 0;     // Calls of malloc1 and realloc1 since alloc1ini.
inline int64_t alloc1smax = 0;  // Calls beyond this many fail; 0 for no limit.

// Empties the free lists and zeroes both counters. `purge` may be null.
void alloc1ini(void (*purge)());

// Calls the purge callback, then returns the free lists to the system.
void purge1();

// Sizes are at least 4. None returns null: when the system has no memory they purge, try once more
// and then fail.
void* malloc1(size_t size);
void* realloc1(void* block, size_t oldSize, size_t newSize);
void free1(void* block, size_t size);

// A record with its default values, and `extraBytes` behind it.
template <class Record>
Record* NewRecord(size_t extraBytes = 0) {
  static_assert(std::is_trivially_destructible_v<Record>);
  return new (malloc1(sizeof(Record) + extraBytes)) Record();
}

template <class Record>
void DeleteRecord(Record* record, size_t extraBytes = 0) {
  free1(record, sizeof(Record) + extraBytes);
}

// Uninitialised arrays of plain elements.
template <class Element>
Element* NewArray(size_t count) {
  return static_cast<Element*>(malloc1(count * sizeof(Element)));
}

template <class Element>
Element* ResizeArray(Element* array, size_t oldCount, size_t newCount) {
  static_assert(std::is_trivially_copyable_v<Element>);
  return static_cast<Element*>(
      realloc1(array, oldCount * sizeof(Element), newCount * sizeof(Element)));
}

// Accepts null.
template <class Element>
void DeleteArray(Element* array, size_t count) {
  if (array) free1(array, count * sizeof(Element));
}

}  // namespace gvf::planar
