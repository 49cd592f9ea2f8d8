/*
 * Translates colour components between the editor's encoding and the engine's by integer
 * arithmetic. The space code picks the formula: inks and gray use the percent scale inverted,
 * Lab's a and b are shifted about neutral, and other codes pass through unchanged. Values are
 * pinned on the way to the engine; on the way back each 16-bit value already maps into range.
 */
#include "color/values/color_record.h"

#include "foundation/math/saturate.h"

namespace gvf {
namespace {

using enum ColorRecordSpace;

// Scaled like gray, though nothing converts it.
constexpr auto kSecondGray = static_cast<ColorRecordSpace>(14);

constexpr int32_t kEngineFull = 65535;
constexpr int32_t kChromaSpan = 2 * kLabChromaLimit;

// Pinning first keeps the product within 32 bits. Adding half the divisor rounds to nearest: 2500
// gives 163842500 / 10000 = 16384.
uint16_t PercentToEngine(int32_t value) {
  return Div10000(PinToRange(0, value, kFullPercent) * kEngineFull + kFullPercent / 2);
}

uint16_t ChromaToEngine(int32_t value) {
  const int32_t pinned = PinToRange(-kLabChromaLimit, value, kLabChromaLimit);
  // The offset keeps the sum positive, so the division always rounds down: -12800 gives 12800 /
  // 25600 = 0, neutral gives 32768, and 12800 gives 65535.
  return (pinned * kEngineFull + 32768 * kChromaSpan) / kChromaSpan;
}

int32_t ScaleFromEngine(uint16_t value, int32_t span) {
  return (value * span + 32768) / kEngineFull;
}
int32_t InkFromEngine(uint16_t value) {
  return kFullPercent - ScaleFromEngine(value, kFullPercent);
}
int32_t ChromaFromEngine(uint16_t value) {
  return ScaleFromEngine(value, kChromaSpan) - kLabChromaLimit;
}

bool IsGray(ColorRecordSpace space) { return space == kGray || space == kSecondGray; }

}  // namespace

uint16_t EngineComponent(const ColorRecord& editorRecord, int index) {
  const ColorRecordSpace space = editorRecord.space;
  const int32_t value = editorRecord.Signed(index);
  // An ink of -50 becomes 10050, is pinned to 10000 and gives 65535, no ink.
  if (space == kCMYK || IsGray(space)) return PercentToEngine(kFullPercent - value);
  if (space == kLab) return index == 0 ? PercentToEngine(value) : ChromaToEngine(value);
  return editorRecord.components[index];
}

ColorRecord ToEngineEncoding(const ColorRecord& editorRecord) {
  const ColorRecordSpace space = editorRecord.space;
  const int used = IsGray(space) ? 1 : space == kLab ? 3 : 4;
  ColorRecord result(space, 0);
  for (int i = 0; i < used; ++i) result.components[i] = EngineComponent(editorRecord, i);
  return result;
}

ColorRecord FromEngineEncoding(const ColorRecord& engineRecord) {
  const ColorRecordSpace space = engineRecord.space;
  const auto [c0, c1, c2, c3] = engineRecord.components;
  if (space == kCMYK) {
    return {space, InkFromEngine(c0), InkFromEngine(c1), InkFromEngine(c2), InkFromEngine(c3)};
  }
  if (IsGray(space)) return {space, InkFromEngine(c0)};
  if (space == kLab) {
    return {space, ScaleFromEngine(c0, kFullPercent), ChromaFromEngine(c1), ChromaFromEngine(c2)};
  }
  return engineRecord;
}

}  // namespace gvf
