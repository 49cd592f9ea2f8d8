#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "foundation/memory/auto_ref.h"
#include "pixels/routines/native_quad.h"

namespace gvf {

class SReadStream;
class SWriteStream;
class TActionDescriptor;

// The palette of an indexed document, layer or web image. Copies share it until one of them
// changes.
//
// It always has 256 entries, opaque black until set, of which the first GetCount() are in use; the
// others keep their contents. An index outside 0..255 throws AssertionFailedException.
class ColorTable {
 public:
  static constexpr int32_t kCapacity = 256;
  static constexpr NativeQuad kUnusedEntry = NativeQuad::FromRGB(0, 0, 0);

  ColorTable();
  explicit ColorTable(std::span<const NativeQuad> colors);
  explicit ColorTable(SReadStream& stream);
  // Colours beyond the capacity are dropped.
  explicit ColorTable(const TActionDescriptor& descriptor);

  // Declared so that a move copies, and leaves a usable table behind.
  ColorTable(const ColorTable&) = default;
  ColorTable& operator=(const ColorTable&) = default;

  int32_t GetCount() const { return rep_->count; }
  // A count outside 0..256 throws AssertionFailedException.
  void SetCount(int32_t count);

  NativeQuad GetEntry(int32_t index) const { return EntryAt(index); }
  const NativeQuad& EntryAt(int32_t index) const;
  void SetEntry(int32_t index, NativeQuad color);

  // Views that last until the table is next changed.
  std::span<const NativeQuad> GetColors() const { return GetAllEntries().first(GetCount()); }
  std::span<const NativeQuad, kCapacity> GetAllEntries() const { return rep_->entries; }

  // A number beside each entry; palette reduction keeps there how much the colour is used.
  uint32_t GetEntryWord(int32_t index) const;
  void SetEntryWord(int32_t index, uint32_t word);

  // Whether the table holds the colours of its image exactly.
  bool IsExact() const { return rep_->isExact; }
  void SetExact(bool isExact);

  uint32_t GetExtraWord() const { return rep_->extraWord; }
  void SetExtraWord(uint32_t word);

  // Both look only at the entries in use. Less is an order for keyed containers, nothing more.
  bool operator==(const ColorTable& other) const { return Compare(other) == 0; }
  bool Less(const ColorTable& other) const { return Compare(other) < 0; }

  // Neither form holds the entry words or the extra word.
  void WriteBinary(SWriteStream& stream) const;
  TActionDescriptor ToDescriptor() const;

 private:
  struct Rep {
    Rep() { entries.fill(kUnusedEntry); }

    int32_t count = 0;
    std::array<NativeQuad, kCapacity> entries;
    std::array<uint32_t, kCapacity> entryWords{};
    bool isExact = false;
    uint32_t extraWord = 0;
  };

  Rep& MakeUnique() { return rep_.MakeUnique(); }
  int Compare(const ColorTable& other) const;

  Quellmark::auto_ref<Rep> rep_;
};

// By alpha, then red, green and blue.
constexpr bool NativeQuadLess(NativeQuad a, NativeQuad b) { return a.Word() < b.Word(); }

// Reading pins each component to 0..255, and takes a missing alpha as opaque.
TActionDescriptor NativeQuadToDescriptor(NativeQuad color);
NativeQuad NativeQuadFromDescriptor(const TActionDescriptor& descriptor);

}  // namespace gvf
