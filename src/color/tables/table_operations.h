// Looking colours up in a table, and editing and ordering its entries. All of it concerns only the
// entries in use.

#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "color/tables/color_table.h"

namespace gvf {

// --- Single colours

// Opaque, with every channel on a web level.
bool IsWebColor(NativeQuad color);
// Nearly neutral, and neither nearly black nor nearly white.
bool IsNearGray(NativeQuad color);
// Keeps the alpha.
NativeQuad InvertQuad(NativeQuad color);
// The ends are included and may come in either order.
bool ByteBetween(uint8_t end, uint8_t value, uint8_t otherEnd);

// The squared distance, without alpha and with a difference in alpha counting fourfold.
int32_t RGBDistance(NativeQuad a, NativeQuad b);
int32_t RGBADistance(NativeQuad a, NativeQuad b);

// --- Lookup. The lowest index wins a tie, and the nearest of no colours is 0.

std::optional<int32_t> FindExactColor(const ColorTable& table, NativeQuad color);
int32_t FindNearestColor(const ColorTable& table, NativeQuad color);
// These two ignore alpha.
int32_t FindNearestColorRGB(const ColorTable& table, NativeQuad color);
int32_t FindNearestInList(std::span<const NativeQuad> colors, NativeQuad color);
// -1 when no entry is fully transparent.
int32_t FirstTransparentIndex(const ColorTable& table);

// --- Editing

// Answers the colour's index, or 0 when the table is full. An added colour clears the exactness.
int32_t AddColor(ColorTable& table, NativeQuad color, bool alwaysAppend);
// Closes the gap and clears the exactness. Does nothing for an index that is not in use.
void DeleteColor(ColorTable& table, int32_t index);
// Drops the padding of a palette that was filled up by repeating a colour.
void TrimRepeatedLastColor(ColorTable& table);
// Cuts `palette` down to the size of `source`, with the entries nearest to its colours first.
void RemapTableOrder(const ColorTable& source, ColorTable& palette);

// --- Sorting, which zeroes the entry words. The last two put transparent colours last.

// Largest entry word first.
void SortByUsage(ColorTable& table);
// Darkest first.
void SortByLuminance(ColorTable& table);
void SortByHue(ColorTable& table);

}  // namespace gvf
