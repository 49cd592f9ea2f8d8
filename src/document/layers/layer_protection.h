/*
 * Holds a layer's locks as a small value and converts them to and from one 32-bit word. The lock
 * on everything answers for each kind of lock. Reading a word drops lesser locks that a stronger
 * one covers, so writing it back can give a different, reduced word.
 */
#pragma once

#include <cstdint>

namespace gvf {

enum class LockKind : int32_t { kTransparency = 0, kPixels = 1, kPosition = 2, kAll = 3 };

// The locks of a layer.
struct LayerProtection {
  // Locking the pixels locks the transparency too.
  enum class Mode : uint32_t { kNone = 0, kTransparency = 1, kPixels = 2 };

  Mode mode = Mode::kNone;
  bool allLocked = false;
  bool positionLocked = false;

  constexpr bool operator==(const LayerProtection&) const = default;

  constexpr bool IsLocked(LockKind kind) const {
    switch (kind) {
      case LockKind::kTransparency:
        return allLocked || mode != Mode::kNone;
      case LockKind::kPixels:
        return allLocked || mode == Mode::kPixels;
      case LockKind::kPosition:
        return allLocked || positionLocked;
      case LockKind::kAll:
        return allLocked;
    }
    // Reached when `kind` holds a value outside the enumerators, as a cast can produce.
    return false;
  }
  constexpr bool HasAnyLock() const { return *this != LayerProtection(); }

  // The word that files hold.
  static constexpr LayerProtection FromFlags(uint32_t flags) {
    // The other bits are dropped, so 0x80000005 is written back as 0x80000000.
    if (flags & kAllFlag) return {.allLocked = true};
    // The pixel bit wins over the transparency bit: 3 reads as kPixels and is written back as 2,
    // while 6 keeps pixels and position.
    const Mode mode = flags & kPixelsFlag         ? Mode::kPixels
                      : flags & kTransparencyFlag ? Mode::kTransparency
                                                  : Mode::kNone;
    return {.mode = mode, .positionLocked = (flags & kPositionFlag) != 0};
  }
  constexpr uint32_t ToFlags() const {
    if (allLocked) return kAllFlag;
    // The values of Mode are the flag bits themselves, so changing them would change the stored
    // word.
    return static_cast<uint32_t>(mode) | (positionLocked ? kPositionFlag : 0);
  }

 private:
  static constexpr uint32_t kTransparencyFlag = 1;
  static constexpr uint32_t kPixelsFlag = 2;
  static constexpr uint32_t kPositionFlag = 4;
  static constexpr uint32_t kAllFlag = 0x80000000;
};

}  // namespace gvf
