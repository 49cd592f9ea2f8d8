#pragma once

// The environment query, through which routine suites and shared tables are found by their codes.

#include <cstdint>

#include "foundation/routine_slots.h"

namespace gvf {

// An array of routine pointers, as Gestalt publishes it for the creator "8BXM".
struct BottleneckSuite {
  uint32_t code;
  uint16_t version;
  uint16_t count;
  const void* entries;
};

// Creator "8BIM" answers constants and the addresses of shared tables; "8BXM" answers the address
// of the BottleneckSuite whose code is the selector. An unknown pair gives false and leaves
// `answer`.
bool Gestalt(uint32_t creator, uint32_t selector, uintptr_t* answer);

// Higher modules offer their routine tables and lookup tables through these when the core starts.
// What is published must live until unload; publishing a code again replaces it.
void PublishSuite(const BottleneckSuite& suite);
void PublishSharedTable(uint32_t selector, const void* table);

// The record of a routine table, that is, of a struct that holds only function pointers.
template <class Table>
constexpr BottleneckSuite SuiteOf(uint32_t code, uint16_t version, const Table& table) {
  return {code, version, kSlotCount<Table>, &table};
}

}  // namespace gvf
