#pragma once

// The one form of a routine table: a struct of typed function pointers in slot order, each
// initialised to its routine, defined as one constant, so that a call through it is direct:
//
//   struct MaskRoutineTable {
//     Slot<ClipSegmentToPixels> clipSegmentToPixels = ClipSegmentToPixels;
//     Slot<WalkLineRowRuns> walkLineRowRuns = WalkLineRowRuns;
//     ReservedSlot reserved2 = NoRoutine;
//   };
//   GVF_SLOT(MaskRoutineTable, clipSegmentToPixels, 0);
//   GVF_SLOT(MaskRoutineTable, walkLineRowRuns, 1);
//   GVF_SLOT(MaskRoutineTable, reserved2, 2);
//   GVF_SLOT_COUNT(MaskRoutineTable, 3);
//
//   inline constexpr MaskRoutineTable kMaskRoutines{};
//
// Callers write `kMaskRoutines.walkLineRowRuns(...)`, never a slot number or a cast. Gestalt
// publishes tables as arrays, so the slot numbers are an interface: each is stated once, in the
// checks beside the table, and moving, adding or dropping a field fails the build until the checks
// agree. A table that is published as one part of a longer numbering declares
// `static constexpr size_t kFirstSlot`, and its checks use the numbers of the whole.

#include <cstddef>

namespace gvf {

// The type of the slot that holds `kRoutine`; it may name one specialisation of a template.
template <auto& kRoutine>
using Slot = decltype(&kRoutine);

// A place that keeps the numbering of a table although nothing in the system fills it.
using ReservedSlot = void (*)();

constexpr void NoRoutine() {}

// Slots in a table, which holds nothing but function pointers.
template <class Table>
inline constexpr size_t kSlotCount = sizeof(Table) / sizeof(ReservedSlot);

template <class Table>
constexpr size_t FirstSlotOf() {
  if constexpr (requires { Table::kFirstSlot; }) {
    return Table::kFirstSlot;
  } else {
    return 0;
  }
}

// Whether the field at `offset` is slot `number` of `Table`.
template <class Table>
constexpr bool IsAtSlot(size_t offset, size_t number) {
  return number >= FirstSlotOf<Table>() &&
         offset == (number - FirstSlotOf<Table>()) * sizeof(ReservedSlot);
}

}  // namespace gvf

#define GVF_SLOT(Table, field, number)                                  \
  static_assert(::gvf::IsAtSlot<Table>(offsetof(Table, field), number), \
                #Table "::" #field " is not slot " #number)

#define GVF_SLOT_COUNT(Table, count)                                                       \
  static_assert(::gvf::kSlotCount<Table> * sizeof(::gvf::ReservedSlot) == sizeof(Table) && \
                    ::gvf::kSlotCount<Table> == (count),                                   \
                #Table " does not hold " #count " slots")
