/*
 * Reads the input as a caption record, writes it, and aborts if reading and writing that result
 * gives other bytes. The input itself is not compared, since it may differ from the written form.
 */
#include <cstdlib>

#include "format/resources/iptc_record.h"
#include "fuzz/targets/targets.h"
#include "streams/file_exceptions.h"
#include "streams/memory/mem_block.h"
#include "streams/ports/mem_block_port.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf::fuzz {
namespace {

std::vector<uint8_t> Written(const IPTCCaptionRecord& record) {
  const MemBlock block = NewMemBlock();
  MemBlockPort port(block, true);
  SWriteStream stream(port);
  record.Write(stream);
  // Bytes still held by the stream would be missing from the block if it were locked before this.
  stream.Flush();
  const StConstMemBlockLock lock(block);
  return {lock.Bytes().begin(), lock.Bytes().end()};
}

IPTCCaptionRecord Read(Input input) {
  MemBlockPort port(NewMemBlockFromBytes(static_cast<uint32_t>(input.size()), input.data()));
  SReadStream stream(port);
  IPTCCaptionRecord record;
  record.Read(stream);
  return record;
}

}  // namespace

void ReadCaptionRecord(Input input) {
  IPTCCaptionRecord record;
  if (!Attempt<ReadOffEndException>([&] { record = Read(input); })) return;
  // What was read is written, and reads back to the same bytes.
  const std::vector<uint8_t> written = Written(record);
  // This second read is outside Attempt: running off the end is accepted for the input, but not
  // for what Write produced.
  if (Written(Read(written)) != written) std::abort();
}

}  // namespace gvf::fuzz
