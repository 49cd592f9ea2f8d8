#pragma once

// PackBits run-length coding. A code is a signed header h and its data: h + 1 items to copy for
// h >= 0, else one item to repeat 1 - h times. The encoders never write the header -128.
//
// The decoders read nothing at or beyond the input's end and write nothing outside the rows they
// were given, whatever the input. After a failure the output holds nothing of use.
//
// Rows are decoded as if one after another: where they overlap, the later row's bytes stay. No rows
// decode to nothing, and true.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

// Adds to sizes[row] exactly the number of bytes that PackBitsEncodeRows writes for that row.
void PackBitsRowSizes(const uint8_t* src, uint32_t* sizes, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes);

// Codes each row at outputs[row] and moves that pointer past the code. Rows are cut into pieces of
// 128 bytes, which no code spans.
void PackBitsEncodeRows(const uint8_t* src, uint8_t** outputs, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes);

// The same two for rows that repeat one byte.
void PackBitsConstantRowSizes(uint32_t* sizes, int32_t rows, int32_t cols);
void PackBitsEncodeConstantRows(uint8_t value, uint8_t** outputs, int32_t rows, int32_t cols);

// Decodes each row from inputs[row], skipping the header -128. False when the input ends early or a
// code runs past the end of its row.
bool PackBitsDecodeRows(const uint8_t* const* inputs, uint8_t* dst, int32_t rows, int32_t cols,
                        ptrdiff_t dstRowBytes, const uint8_t* inputEnd);

// Decodes the first `cols` bytes of one row, skipping the header -128 and cutting a code that runs
// past them. False when the input ends early.
bool PackBitsDecodeRowStart(const uint8_t* input, const uint8_t* inputEnd, uint8_t* dst,
                            int32_t cols);

// The same for rows that lie one after another: row y is read from bounds[y] up to bounds[y + 1].
bool PackBitsDecodeRowStarts(const uint8_t* const* bounds, uint8_t* dst, int32_t rows, int32_t cols,
                             ptrdiff_t dstRowBytes);

// Fills `output` from one stream, in which -128 is a run of 129. Fails like PackBitsDecodeRows.
bool PackBitsDecode(const uint8_t* input, uint8_t* output, int32_t inputLength,
                    int32_t outputLength);

// Over `count` items of two bytes; both pointers end past what was read and written. The decoder
// takes -128 as a run of 129, cuts a code that is too long, and fails only when the input ends.
void PackBitsEncode16(const uint8_t*& input, uint8_t*& output, int16_t count);
bool PackBitsDecode16(const uint8_t*& input, uint8_t*& output, int16_t count,
                      const uint8_t* inputEnd);

}  // namespace gvf::routines
