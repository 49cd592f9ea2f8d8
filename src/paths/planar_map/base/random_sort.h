#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

// The library's random numbers and the sort that draws on them. Together they fix the order in
// which curves are traced and so the order of the output: neither may be swapped for a standard
// one.
namespace gvf::planar {

// Seeds below 1 count as 1. Returns the previous seed.
int32_t seed1(int32_t seed);

// 1 to 2147483646.
int32_t rand1();

// Quicksort with a random pivot. `compare` answers a value that is below, equal to or above 0.
template <class Element, class Compare>
void qsort1(std::span<Element> elements, const Compare& compare) {
  while (elements.size() > 1) {
    Element& pivot = elements[0];
    std::swap(pivot, elements[static_cast<size_t>(rand1()) % elements.size()]);
    size_t low = 1;
    size_t high = elements.size() - 1;
    for (;; ++low, --high) {
      while (low < elements.size() && compare(elements[low], pivot) < 0) ++low;
      while (high > 0 && compare(elements[high], pivot) > 0) --high;
      if (low >= high) break;
      std::swap(elements[low], elements[high]);
    }
    std::swap(pivot, elements[high]);

    // Recursing into the smaller part keeps the stack logarithmic.
    const std::span<Element> below = elements.first(high);
    const std::span<Element> above = elements.subspan(high + 1);
    const bool belowIsSmaller = below.size() < above.size();
    qsort1(belowIsSmaller ? below : above, compare);
    elements = belowIsSmaller ? above : below;
  }
}

}  // namespace gvf::planar
