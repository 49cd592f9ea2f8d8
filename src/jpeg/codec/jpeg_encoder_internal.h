#pragma once

// The encoder's steps, shared between its files.

#include <cstdint>

#include "jpeg/codec/jpeg_codec.h"

namespace gvf {

// Bit writer and marker bytes.
void JPEGResetBitWriter(JPEGCodec& codec);
void JPEGPutBits(JPEGCodec& codec, uint32_t value, int count);
void JPEGPutByte(JPEGCodec& codec, int32_t byte);
void JPEGPutWord(JPEGCodec& codec, int32_t word);
void JPEGPutLong(JPEGCodec& codec, uint32_t value);
void JPEGPutBytes(JPEGCodec& codec, const uint8_t* bytes, int64_t count);
void JPEGPadToByte(JPEGCodec& codec);
void JPEGPutMarker(JPEGCodec& codec, int32_t code);
void JPEGFlushOutput(JPEGCodec& codec);

// Huffman tables of the encoder.
void JPEGBuildEncodeTable(JPEGCodec& codec, const JPEGHuffmanSpec& spec, JPEGEncodeTable& table,
                          bool isAC);
void JPEGInitStatistics(JPEGCodec& codec);
JPEGHuffmanSpec JPEGOptimalTable(JPEGCodec& codec, const uint32_t* counts, int limit, bool isAC);
void JPEGBuildOptimalTables(JPEGCodec& codec);

// Pixel pipeline.
void JPEGBuildEncoderTables(JPEGCodec& codec);
// Converts one input row (which it extends by repeating its last pixel) at the given row of the
// MCU row.
void JPEGConvertInputRow(JPEGCodec& codec, uint8_t* row, int rowInGroup);
void JPEGFinishRows(JPEGCodec& codec);
void JPEGPrepareEncoderTables(JPEGCodec& codec);
void JPEGForwardDCT(const JPEGComponent& component, int64_t x, int64_t y, int32_t* work);
// Quantises a block in natural order into zig-zag values; returns the last coded position.
int JPEGQuantiseBlock(const JPEGCodec& codec, int table, int32_t* work, int16_t* values);

// Entropy coding.
void JPEGEncodeMcuRow(JPEGCodec& codec);
// Codes the blocks that the counting pass kept, as JPEGEncodeMcuRow coded them from the rows.
void JPEGEncodeKeptBlocks(JPEGCodec& codec);
void JPEGEncodeScan(JPEGCodec& codec);
void JPEGSetScanFromScript(JPEGCodec& codec, uint32_t word);

}  // namespace gvf
