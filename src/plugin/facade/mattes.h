// Putting `count` colour samples onto a matte, or taking it off, in place. The core must be
// running.

#pragma once

#include <cstddef>
#include <cstdint>

namespace gvf::TXQ {

// Subtracts the white that shows through, which leaves the colours multiplied by the transparency.
void SubtractWhiteMatte(uint8_t* plane, const uint8_t* transparency, size_t count);

// Both give straight colours, and white where there is nothing to see.
void RemoveWhiteMatte(uint8_t* plane, const uint8_t* transparency, size_t count);
void RemoveBlackMatte(uint8_t* plane, const uint8_t* transparency, size_t count);

void ApplyWhiteMatte(uint8_t* plane, const uint8_t* transparency, size_t count);
void ApplyBlackMatte(uint8_t* plane, const uint8_t* transparency, size_t count);

}  // namespace gvf::TXQ
