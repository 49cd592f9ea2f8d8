#pragma once

#include <cstdint>
#include <span>

#include "paths/planar_map/base/allocator.h"
#include "paths/planar_map/base/failure.h"

namespace gvf::planar {

// A growable array of plain elements in the library's own memory. Declare one as a ScopedVector, or
// pair vtrcre with vtrdes.
template <class Element>
struct Vector {
  std::span<Element> Elements() const { return {data, static_cast<size_t>(length)}; }

  void Release() {
    DeleteArray(data, capacity);
    *this = {};
  }

  int32_t capacity = 0;
  int32_t length = 0;
  Element* data = nullptr;
};

template <class Element>
struct ScopedVector : Vector<Element> {
  ScopedVector() = default;
  ScopedVector(const ScopedVector&) = delete;
  ScopedVector& operator=(const ScopedVector&) = delete;
  ~ScopedVector() { this->Release(); }
};

template <class Element>
Vector<Element>* vtrcre() {
  return NewRecord<Vector<Element>>();
}

template <class Element>
void vtrdes(Vector<Element>* vector) {
  KPM_GIVEN(vector, "vtrdes", "v")->Release();
  DeleteRecord(vector);
}

// Makes room for `length` elements, and as many again if it has to grow.
template <class Element>
void vtrexp(Vector<Element>* vector, int32_t length) {
  KPM_REQUIRE(length >= 0, "vtrexp", "e >= 0");
  if (vector->capacity >= length) return;
  vector->data = ResizeArray(vector->data, vector->capacity, 2 * static_cast<size_t>(length));
  vector->capacity = 2 * length;
}

// New elements are uninitialised. Returns `length`.
template <class Element>
int32_t vtrlenset(Vector<Element>* vector, int32_t length) {
  KPM_REQUIRE(vector && length >= 0, "vtrlenset", "v && l >= 0");
  vtrexp(vector, length);
  return vector->length = length;
}

template <class Element>
Element* vtrv(const Vector<Element>* vector) {
  return KPM_GIVEN(vector, "vtrv", "v")->data;
}

template <class Element>
int32_t vtrlen(const Vector<Element>* vector) {
  return KPM_GIVEN(vector, "vtrlen", "v")->length;
}

template <class Element>
void Append(Vector<Element>& vector, Element element) {
  vtrlenset(&vector, vector.length + 1);
  vector.data[vector.length - 1] = element;
}

}  // namespace gvf::planar
