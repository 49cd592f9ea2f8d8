// The numbers by which layers are told apart.

#pragma once

#include <cstdint>
#include <vector>

namespace gvf {

class CLayer;

// Unique within a document, and kept when the layer moves in the stack.
using LayerID = uint32_t;

// The ID of a layer that has none yet.
inline constexpr LayerID kNoLayerID = 0xFFFFFFFF;

// In stack order, the bottom layer first.
using LayerList = std::vector<CLayer*>;

// The position of a layer that is in no stack, and the place above all layers.
inline constexpr int32_t kNoPosition = -1;

// The class of a layer, and the key under which factories and extensions are registered.
enum class LayerType : int32_t {
  kIndexed = 4,
  kAdjustment = 7,
  kPixel = 9,
  kFill = 10,
  kSectionDivider = 11,
};

// The same, except that a pixel layer gives the class of its colour space.
enum class LayerKind : int32_t {
  kRGB = 0,
  kCMYK = 1,
  kLab = 2,
  kGray = 3,
  kIndexed = static_cast<int32_t>(LayerType::kIndexed),
  kText = 5,       // No layer class answers this kind,
  kReserved6 = 6,  // nor this one.
  kAdjustment = static_cast<int32_t>(LayerType::kAdjustment),
  kFill = static_cast<int32_t>(LayerType::kFill),
  kSectionDivider = static_cast<int32_t>(LayerType::kSectionDivider),
};

// A group is a run of the stack: a bounding divider, the members, and the group layer on top. Files
// may hold other values, which act as kOther.
enum class SectionType : uint32_t {
  kOther = 0,
  kOpenGroup = 1,
  kClosedGroup = 2,
  kBoundingDivider = 3,
};

// What a layer keeps the same in all animation frames.
inline constexpr uint32_t kUnifyPosition = 1;
inline constexpr uint32_t kUnifyStyle = 2;
inline constexpr uint32_t kUnifyVisibility = 4;
inline constexpr uint32_t kUnifyLayerSpecific = 8;

// The index of the layer mask among a layer's channels; compare kTransparencyIndex.
inline constexpr int kLayerMaskIndex = -2;

}  // namespace gvf
