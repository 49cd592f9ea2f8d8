/*
 * Moves bytes between the codec and the caller's streams. Single-byte reads are served from the
 * pair's buffer, which JPEGPortRefill loads, while block reads empty the pushed-back bytes and the
 * buffer and then go straight to the reader. Writes are not buffered here. The reader can
 * therefore stand ahead of the byte the codec will get next; JPEGPortTell corrects for that, and
 * JPEGPortSeek drops what was read ahead.
 */
#include "jpeg/codec/jpeg_ports.h"

#include <algorithm>
#include <cstring>

namespace gvf {

int32_t JPEGPortRefill(JPEGPortPair& pair) {
  // Emptied first, so that an ended input leaves nothing stale to read.
  pair.cursor = pair.filled = 0;
  if (pair.reader == nullptr) return kJPEGEndOfData;
  const int64_t wanted = std::min<int64_t>(pair.reader->BytesLeft(), JPEGPortPair::kBufferSize);
  if (wanted <= 0) return kJPEGEndOfData;
  pair.reader->Read(wanted, pair.buffer.data());
  pair.filled = static_cast<int32_t>(wanted);
  pair.cursor = 1;
  return pair.buffer[0];
}

// Returns bytes, not items, and fewer than asked for if the data ends.
int64_t JPEGPortRead(void* buffer, int64_t size, int64_t count, JPEGPortPair& pair) {
  const int64_t total = size * count;
  auto* out = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < total && pair.pushBackCount > 0) {
    out[done++] = pair.pushedBack;
    --pair.pushBackCount;
  }
  const int64_t fromBuffer = std::min<int64_t>(total - done, pair.filled - pair.cursor);
  if (fromBuffer > 0) {
    std::memcpy(out + done, pair.buffer.data() + pair.cursor, static_cast<size_t>(fromBuffer));
    pair.cursor += static_cast<int32_t>(fromBuffer);
    done += fromBuffer;
  }
  if (done < total && pair.reader != nullptr) {
    const int64_t direct = std::min(total - done, pair.reader->BytesLeft());
    if (direct > 0) {
      pair.reader->Read(direct, out + done);
      done += direct;
    }
  }
  return done;
}

int64_t JPEGPortWrite(const void* buffer, int64_t size, int64_t count, JPEGPortPair& pair) {
  pair.writer->Write(size * count, buffer);
  return size * count;
}

int32_t JPEGPortPutByte(int32_t byte, JPEGPortPair& pair) {
  pair.writer->WriteByte(static_cast<uint8_t>(byte));
  return byte;
}

int32_t JPEGPortUngetByte(int32_t byte, JPEGPortPair& pair) {
  pair.pushedBack = static_cast<uint8_t>(byte);
  ++pair.pushBackCount;
  return byte;
}

int32_t JPEGPortSeek(JPEGPortPair& pair, int64_t position) {
  pair.cursor = pair.filled = 0;
  pair.pushBackCount = 0;
  if (pair.reader != nullptr) pair.reader->SetPosition(position);
  if (pair.writer != nullptr) pair.writer->SetPosition(position);
  return 0;
}

int64_t JPEGPortTell(const JPEGPortPair& pair) {
  // With the reader at 4096 and the cursor at 100 of 4096 filled, the next byte is at 4096 - 3996
  // = 100.
  if (pair.reader != nullptr)
    return pair.reader->GetPosition() - (pair.filled - pair.cursor) - pair.pushBackCount;
  if (pair.writer != nullptr) return pair.writer->GetPosition();
  return 0;
}

int32_t JPEGPortFlush(JPEGPortPair&) { return 0; }

}  // namespace gvf
