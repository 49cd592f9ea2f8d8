/*
 * Computes MD5 as a stream. Bytes gather in the context's block, and each time it fills, it is
 * mixed into the four state words. A context must come from MD5Init, may take its message in
 * pieces of any size, and is used up by MD5Final, whose padding goes through the same path as the
 * message.
 */
#include "foundation/identity/md5.h"

#include <bit>
#include <span>

#include "platform/system_info.h"

namespace gvf {
namespace {

// Entry i is the integer part of 2^32 |sin(i + 1)|.
constexpr uint32_t kSines[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391};

struct Round {
  uint32_t (*mix)(uint32_t b, uint32_t c, uint32_t d);
  size_t firstWord;
  size_t wordStep;
  int rotations[4];
};

// The word steps 1, 5, 3 and 7 are odd, so each round uses all 16 words once; the second takes 1,
// 6, 11, 0 and so on.
constexpr Round kRounds[] = {
    {[](uint32_t b, uint32_t c, uint32_t d) { return (b & c) | (~b & d); }, 0, 1, {7, 12, 17, 22}},
    {[](uint32_t b, uint32_t c, uint32_t d) { return (b & d) | (c & ~d); }, 1, 5, {5, 9, 14, 20}},
    {[](uint32_t b, uint32_t c, uint32_t d) { return b ^ c ^ d; }, 5, 3, {4, 11, 16, 23}},
    {[](uint32_t b, uint32_t c, uint32_t d) { return c ^ (b | ~d); }, 0, 7, {6, 10, 15, 21}},
};

void DigestBlock(MD5Context& context) {
  uint32_t words[16] = {};
  // Little-endian whatever the machine: bytes 1, 2, 3, 4 give 0x04030201.
  for (size_t i = 0; i < 64; ++i) words[i / 4] |= uint32_t{context.block[i]} << (i % 4 * 8);

  std::array<uint32_t, 4> state = context.state;
  // Runs on through all four rounds without a reset, one entry for each of the 64 steps.
  const uint32_t* sine = kSines;
  for (const Round& round : kRounds) {
    for (size_t step = 0; step < 16; ++step) {
      const auto [a, b, c, d] = state;
      const uint32_t word = words[(round.firstWord + step * round.wordStep) % 16];
      const uint32_t sum = a + round.mix(b, c, d) + word + *sine++;
      state = {d, b + std::rotl(sum, round.rotations[step % 4]), b, c};
    }
  }
  for (size_t i = 0; i < state.size(); ++i) context.state[i] += state[i];
}

void Append(MD5Context& context, uint8_t byte) {
  // The length counts the whole message, and its remainder by 64 is the place in the block. Old
  // bytes need no clearing, as a block is digested only once it is refilled.
  context.block[context.length++ % context.block.size()] = byte;
  if (context.length % context.block.size() == 0) DigestBlock(context);
}

}  // namespace

MD5Context MD5Init() { return {{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476}, 0, {}}; }

void MD5Update(MD5Context& context, const void* bytes, size_t length) {
  for (const uint8_t byte : std::span(static_cast<const uint8_t*>(bytes), length)) {
    Append(context, byte);
  }
}

MD5Digest MD5Final(MD5Context& context) {
  // Taken before the padding, because Append advances the length. For 3 bytes it is 24: the 0x80
  // makes 4 bytes, zeros lead up to 56, and the eight count bytes complete the block and so
  // trigger its digest.
  const uint64_t bitCount = context.length * 8;
  Append(context, 0x80);
  while ((context.length + sizeof bitCount) % context.block.size() != 0) Append(context, 0);
  for (int shift = 0; shift < 64; shift += 8)
    Append(context, static_cast<uint8_t>(bitCount >> shift));

  MD5Digest digest;
  for (size_t i = 0; i < digest.size(); ++i) {
    digest[i] = static_cast<uint8_t>(context.state[i / 4] >> (i % 4 * 8));
  }
  return digest;
}

MD5Digest DigestOfSystem() {
  const std::string fingerprint = platform::SystemFingerprint();
  MD5Context context = MD5Init();
  MD5Update(context, fingerprint.data(), fingerprint.size());
  return MD5Final(context);
}

}  // namespace gvf
