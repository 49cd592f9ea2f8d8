/*
 * Checks the PackBits coders against hand-written codes, by round trips, and against a simple
 * reference reader that takes one code at a time. Random rows go through Encode and must come back
 * from Decode, while the streams of RandomCodes must give the same bytes or the same refusal as
 * the reference. Encode also holds the size count to the bytes really written, since its buffer is
 * only as large as that count. Further cases pin down overlapping rows, the header -128 and
 * two-byte items.
 */
#include "pixels/routines/coding/packbits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <vector>

#include "tests/support/random.h"

namespace gvf::routines {
namespace {

using Bytes = std::vector<uint8_t>;

// Buffers have their exact sizes, so that the address sanitizer sees any excess.
Bytes Encode(const Bytes& row) {
  // Sizes are added to what the counter already holds, so a start other than 0 shows that nothing
  // is overwritten.
  uint32_t size = 5;
  PackBitsRowSizes(row.data(), &size, 1, row.size(), 0);
  Bytes code(size - 5);
  uint8_t* output = code.data();
  PackBitsEncodeRows(row.data(), &output, 1, row.size(), 0);
  EXPECT_EQ(output, code.data() + code.size());
  return code;
}

std::optional<Bytes> Decode(const Bytes& code, size_t cols) {
  Bytes row(cols);
  const uint8_t* input = code.data();
  if (!PackBitsDecodeRows(&input, row.data(), 1, cols, 0, input + code.size())) return std::nullopt;
  return row;
}

// Runs and literals of every length, with few values so that chance pairs and triples occur.
Bytes RandomRow(Random& random, size_t size) {
  Bytes row;
  while (row.size() < size) {
    const int values = random.Pick(std::array{1, 3, 256});
    for (int n = random.Int(1, random.Bool() ? 5 : 200); n > 0; --n) {
      row.push_back(random.Int(1, values));
    }
  }
  // The last stretch may overshoot, so the row is cut to the size asked for.
  return {row.begin(), row.begin() + size};
}

TEST(PackBits, PairsMakeRunsOnlyWhereACodeStarts) {
  // A run of n has the header 1 - n: two give -1, or 0xFF, and three give 0xFE. The 300 equal
  // bytes split at the 128-byte pieces into 128, 128 and 44, whose headers are 0x81, 0x81 and 1 -
  // 44 = -43, or 0xD5.
  const std::pair<Bytes, Bytes> cases[] = {
      {{7}, {0, 7}},
      {{7, 7}, {0xFF, 7}},
      {{7, 8}, {1, 7, 8}},
      {{7, 7, 8}, {0xFF, 7, 0, 8}},
      {{8, 7, 7}, {2, 8, 7, 7}},
      {{8, 7, 7, 9}, {3, 8, 7, 7, 9}},
      {{8, 7, 7, 7}, {0, 8, 0xFE, 7}},
      {{9, 8, 7, 7, 7}, {1, 9, 8, 0xFE, 7}},
      {Bytes(300, 7), {0x81, 7, 0x81, 7, 0xD5, 7}},
  };
  for (const auto& [row, code] : cases) EXPECT_EQ(Encode(row), code);

  // No code spans two pieces of 128, so the run at 127..129 goes unnoticed.
  Bytes row(130, 200);
  // Positions 0 to 126 all differ and 127 to 129 hold 200. The first piece is one literal, with
  // its header at 0 and its data at 1 to 128, so offset 128 of the code is the first 200; the
  // other two start a new piece and become a run.
  std::iota(row.begin(), row.begin() + 127, 0);
  const Bytes code = Encode(row);
  EXPECT_EQ(code.front(), 127);
  EXPECT_EQ(Bytes(code.begin() + 128, code.end()), (Bytes{200, 0xFF, 200}));
}

TEST(PackBits, ConstantRowsAreCodedLikeAnyOther) {
  // 129 leaves a single byte after the first 128. Its run header, 1 - 1 = 0, is also the header of
  // a literal of one, so both encoders agree there too.
  for (const int cols : {1, 2, 128, 129, 256, 300}) {
    uint32_t size = 0;
    PackBitsConstantRowSizes(&size, 1, cols);
    Bytes code(size);
    uint8_t* output = code.data();
    PackBitsEncodeConstantRows(9, &output, 1, cols);
    EXPECT_EQ(code, Encode(Bytes(cols, 9)));
    EXPECT_EQ(output, code.data() + size);
  }
}

TEST(PackBits, RoundTripsAndRefusesEveryTruncation) {
  Random random;
  for (int trial = 0; trial < 150; ++trial) {
    const Bytes row = RandomRow(random, random.Int(1, 900));
    const Bytes code = Encode(row);
    ASSERT_EQ(Decode(code, row.size()), row);
    // The last byte of the code is data the row still needs, so every shorter prefix must run out
    // of input, the empty one included.
    for (size_t size = 0; size < code.size(); ++size) {
      ASSERT_FALSE(Decode({code.begin(), code.begin() + size}, row.size()));
    }
  }
}

TEST(PackBits, RowsKeepToThemselvesWhateverTheInput) {
  Random random;
  for (int trial = 0; trial < 2000; ++trial) {
    const Bytes code = random.Bytes(random.Int(0, 600));
    const int cols = random.Int(1, 400);
    Bytes plane(2 * cols + 200, 0xAA);
    const uint8_t* inputs[] = {code.data(), code.data() + code.size() / 2};
    // The verdict is ignored, as random bytes may or may not fill a row. What counts is that the
    // 200 bytes between the two rows keep their 0xAA.
    PackBitsDecodeRows(inputs, plane.data(), 2, cols, cols + 200, code.data() + code.size());
    ASSERT_EQ(Bytes(plane.begin() + cols, plane.end() - cols), Bytes(200, 0xAA));
  }
  // A literal of three and a run of three both overrun a row of two. Input left over once the row
  // is full, like the 0x55, is no error.
  EXPECT_FALSE(Decode({2, 1, 2, 3}, 2));
  EXPECT_FALSE(Decode({0xFE, 1}, 2));
  EXPECT_EQ(Decode({0xFF, 1, 0x55}, 2), (Bytes{1, 1}));
}

// A row decoded one code at a time, with every check at every code. A cut code gives only the bytes
// that fit, and needs no more data than those.
std::optional<Bytes> DecodeCodeByCode(const Bytes& code, size_t cols, bool cut = false) {
  Bytes row;
  for (size_t at = 0; row.size() < cols;) {
    if (at >= code.size()) return std::nullopt;
    const auto header = static_cast<int8_t>(code[at++]);
    if (header == -128) continue;
    size_t items = header < 0 ? 1 - header : header + 1;
    if (row.size() + items > cols) {
      if (!cut) return std::nullopt;
      items = cols - row.size();
    }
    const size_t dataSize = header < 0 ? 1 : items;
    if (at + dataSize > code.size()) return std::nullopt;
    for (size_t i = 0; i < items; ++i) row.push_back(code[at + (header < 0 ? 0 : i)]);
    at += dataSize;
  }
  return row;
}

// Codes of every kind and length, the spare header among them, and now and then cut short.
Bytes RandomCodes(Random& random) {
  Bytes code;
  for (int codes = random.Int(0, 40); codes > 0; --codes) {
    const int header = random.Pick(std::array{random.Int(0, 127), random.Int(129, 255), 128});
    code.push_back(header);
    // The header 128 gets a data byte as well, but a decoder that skips this header takes the byte
    // for the next header. The codes after it are then read out of step, which adds streams no
    // encoder would write.
    for (int n = header < 128 ? header + 1 : 1; n > 0; --n) code.push_back(random.Byte());
  }
  code.erase(code.end() - std::min<ptrdiff_t>(std::ssize(code), random.Int(0, 2)), code.end());
  return code;
}

TEST(PackBits, DecodesAnyCodesAsACodeByCodeReaderWould) {
  Random random;
  for (int trial = 0; trial < 3000; ++trial) {
    const Bytes code = RandomCodes(random);
    const size_t cols = random.Int(1, 2500);
    // Comparing the optionals checks the verdict and, on success, the bytes.
    ASSERT_EQ(Decode(code, cols), DecodeCodeByCode(code, cols)) << "trial " << trial;
  }
}

// Rows are decoded two at a time, each at its own pace; every row must come out as if alone.
TEST(PackBits, DecodesRowsSideBySideAsOneAtATime) {
  Random random;
  for (int trial = 0; trial < 3000; ++trial) {
    const int32_t rows = random.Int(1, 5);
    const auto cols = static_cast<size_t>(random.Int(1, 1500));
    Bytes code;
    // Offsets are kept while the codes grow, because an insertion can move the buffer; pointers
    // are taken only once it is complete.
    std::vector<size_t> starts;
    for (int32_t y = 0; y < rows; ++y) {
      starts.push_back(code.size());
      const Bytes row = RandomCodes(random);
      code.insert(code.end(), row.begin(), row.end());
    }
    starts.push_back(code.size());
    std::vector<const uint8_t*> bounds;
    for (const size_t start : starts) bounds.push_back(code.data() + start);

    std::vector<std::optional<Bytes>> toEnd, withinRow;
    for (int32_t y = 0; y < rows; ++y) {
      // PackBitsDecodeRows has one input end for all rows, so a row short of codes reads on into
      // those of the next. PackBitsDecodeRowStarts stops at the row's own bound and cuts an
      // overlong code, so the two need separate expectations.
      toEnd.push_back(DecodeCodeByCode({code.begin() + starts[y], code.end()}, cols));
      withinRow.push_back(DecodeCodeByCode({code.begin() + starts[y], code.begin() + starts[y + 1]},
                                           cols, /*cut=*/true));
    }
    // A failed decoding leaves nothing of use, so only its verdict is compared.
    const auto expectRows = [&](bool decoded, const Bytes& plane, const auto& expected) {
      // One refused row fails the whole call, so success is expected only if every row has a
      // result. The loop below relies on this when it dereferences expected[y].
      ASSERT_EQ(decoded, std::ranges::all_of(expected, [](const auto& row) { return !!row; }));
      for (int32_t y = 0; decoded && y < rows; ++y) {
        ASSERT_EQ(Bytes(plane.begin() + y * cols, plane.begin() + (y + 1) * cols), *expected[y])
            << "trial " << trial << ", row " << y;
      }
    };
    Bytes plane(rows * cols);
    expectRows(PackBitsDecodeRows(bounds.data(), plane.data(), rows, cols, cols, bounds.back()),
               plane, toEnd);
    expectRows(PackBitsDecodeRowStarts(bounds.data(), plane.data(), rows, cols, cols), plane,
               withinRow);
  }
}

// Rows that overlap are still decoded one after another, so the later row's bytes are the ones
// left; no rows decode to nothing.
TEST(PackBits, OverlappingRowsKeepTheLaterOnesBytes) {
  Random random;
  const Bytes first = RandomRow(random, 300), second = RandomRow(random, 300);
  Bytes code = Encode(first);
  const size_t secondStart = code.size();
  const Bytes secondCode = Encode(second);
  code.insert(code.end(), secondCode.begin(), secondCode.end());
  const uint8_t* bounds[] = {code.data(), code.data() + secondStart, code.data() + code.size()};
  // Both distances are below the 300 columns, which rules out decoding the rows in pairs. At 0 the
  // second row covers the first entirely; at 100 the first keeps its bytes 0 to 99.
  for (const ptrdiff_t rowBytes : {0, 100}) {
    Bytes expected = first;
    expected.resize(rowBytes + second.size());
    std::copy(second.begin(), second.end(), expected.begin() + rowBytes);
    Bytes plane(expected.size());
    ASSERT_TRUE(PackBitsDecodeRows(bounds, plane.data(), 2, 300, rowBytes, bounds[2]));
    EXPECT_EQ(plane, expected) << rowBytes;
    // Cleared so that the first decoder's result cannot pass for the second's.
    plane.assign(expected.size(), 0);
    ASSERT_TRUE(PackBitsDecodeRowStarts(bounds, plane.data(), 2, 300, rowBytes));
    EXPECT_EQ(plane, expected) << rowBytes;
  }
  for (const int32_t rows : {0, -1}) {
    Bytes plane(300, 0xAA);
    EXPECT_TRUE(PackBitsDecodeRows(bounds, plane.data(), rows, 300, 300, bounds[2]));
    EXPECT_TRUE(PackBitsDecodeRowStarts(bounds, plane.data(), rows, 300, 300));
    EXPECT_EQ(plane, Bytes(300, 0xAA));
  }
}

TEST(PackBits, DecodersDifferOnTheSpareHeader) {
  Bytes code = {0x80, 0x81, 5, 0x81, 5};
  code.resize(300);  // Enough for the unchecked loop to meet the header.
  // Skipping 0x80 leaves two runs of 128 fives, which fill the 256 columns exactly.
  EXPECT_EQ(Decode(code, 256), Bytes(256, 5));

  Bytes output(129);
  // Here 0x80 repeats the next byte, 0x81, 129 times. Room for 128 is too little, and an input of
  // one byte lacks the data.
  EXPECT_TRUE(PackBitsDecode(code.data(), output.data(), code.size(), 129));
  EXPECT_EQ(output, Bytes(129, 0x81));
  EXPECT_FALSE(PackBitsDecode(code.data(), output.data(), code.size(), 128));
  EXPECT_FALSE(PackBitsDecode(code.data(), output.data(), 1, 129));

  const uint8_t* in = code.data();
  uint8_t* out = output.data();
  // The run of 129 is cut to two items, and its three bytes of input are just enough.
  EXPECT_TRUE(PackBitsDecode16(in, out, 2, in + 3));
  EXPECT_EQ(Bytes(output.data(), out), (Bytes{0x81, 5, 0x81, 5}));
}

Bytes Encode16(const Bytes& items) {
  // A code covers at least one item, and three bytes for an item of two is the worst case, so
  // twice the input is room enough.
  Bytes code(2 * items.size());
  const uint8_t* in = items.data();
  uint8_t* out = code.data();
  PackBitsEncode16(in, out, items.size() / 2);
  EXPECT_EQ(in, items.data() + items.size());
  return {code.data(), out};
}

TEST(PackBits, CodesTwoByteItems) {
  // The leading pair stays in the literal, unlike in the byte encoder: only three equal items make
  // a run here.
  EXPECT_EQ(Encode16({1, 2, 1, 2, 3, 4, 3, 4, 3, 4}), (Bytes{1, 1, 2, 1, 2, 0xFE, 3, 4}));
  Random random;
  for (int count = 1; count < 700; count += 13) {
    const Bytes items = RandomRow(random, 2 * count);
    const Bytes code = Encode16(items);
    Bytes decoded(items.size());
    const uint8_t* in = code.data();
    uint8_t* out = decoded.data();
    // A failed call leaves both pointers where they were, so the next one can start from them
    // again.
    ASSERT_FALSE(PackBitsDecode16(in, out, count, code.data() + code.size() - 1));
    ASSERT_TRUE(PackBitsDecode16(in, out, count, code.data() + code.size()));
    ASSERT_EQ(decoded, items);
    ASSERT_EQ(in, code.data() + code.size());
  }
}

}  // namespace
}  // namespace gvf::routines
