#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>

namespace gvf {

// A set of channel indices from 0 to 63. Any other index is never a member, and adding or removing
// one does nothing.
class ChannelBitSet {
 public:
  static constexpr int32_t kCapacity = 64;

  constexpr ChannelBitSet() = default;
  constexpr ChannelBitSet(std::initializer_list<int32_t> channels) {
    for (int32_t channel : channels) Add(channel);
  }

  // Bit i stands for channel i.
  static constexpr ChannelBitSet FromBits(uint64_t bits) {
    ChannelBitSet set;
    set.bits_ = bits;
    return set;
  }
  constexpr uint64_t Bits() const { return bits_; }

  constexpr void Clear() { bits_ = 0; }
  constexpr void Add(int32_t channel) { bits_ |= BitOf(channel); }
  constexpr void Remove(int32_t channel) { bits_ &= ~BitOf(channel); }

  constexpr bool Contains(int32_t channel) const { return (bits_ & BitOf(channel)) != 0; }
  constexpr bool IsEmpty() const { return bits_ == 0; }
  constexpr int32_t Count() const { return std::popcount(bits_); }

  constexpr ChannelBitSet operator&(ChannelBitSet other) const {
    return FromBits(bits_ & other.bits_);
  }
  constexpr ChannelBitSet operator|(ChannelBitSet other) const {
    return FromBits(bits_ | other.bits_);
  }
  constexpr ChannelBitSet& operator&=(ChannelBitSet other) { return *this = *this & other; }
  constexpr ChannelBitSet& operator|=(ChannelBitSet other) { return *this = *this | other; }
  constexpr bool operator==(const ChannelBitSet&) const = default;

  // Adds the `byteLength` / 4 indices that follow in a read stream. The streams stand above this
  // module, hence the template.
  template <class ReadStream>
  void ReadIndexList(ReadStream& stream, int64_t byteLength) {
    for (int64_t left = byteLength / 4; left > 0; --left) Add(stream.ReadInt32());
  }

  // Writes each member as a 32-bit number, lowest first.
  template <class WriteStream>
  void WriteIndexList(WriteStream& stream) const {
    for (int32_t channel = 0; channel < kCapacity; ++channel) {
      if (Contains(channel)) stream.WriteInt32(channel);
    }
  }

 private:
  static constexpr uint64_t BitOf(int32_t channel) {
    return channel >= 0 && channel < kCapacity ? uint64_t{1} << channel : 0;
  }

  uint64_t bits_ = 0;
};

}  // namespace gvf
