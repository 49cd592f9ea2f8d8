// The plug-in, loaded as a library into the stand-in host, and the pieces of files that tests of it
// share.

#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/color_engine/color_engine.h"
#include "host/runtime/placing.h"
#include "host/runtime/plug_in_library.h"
#include "tests/support/gvf_builder.h"
#include "tests/support/random.h"

namespace gvf {
namespace fixture {

// A flat file of noise, at a depth of 8.
inline File NoiseFile(Mode mode, int32_t width, int32_t height, int32_t channels,
                      uint64_t seed = 1) {
  Random random(seed);
  File file(mode, width, height);
  for (int32_t i = 0; i < channels; ++i) file.merged.push_back(random.Bytes(width * height));
  return file;
}

// Makes the first extra channel the stored composite's transparency.
inline void MarkTransparency(File& file) {
  file.AddLayer("Only");
  file.mergedHasTransparency = true;
}

struct StoredColor {
  Bytes Build() const { return ByteBuilder().U16(space).U16(c0).U16(c1).U16(c2).U16(c3).Bytes(); }

  int32_t space = 0;
  int32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
};

struct ExtraChannel {
  static constexpr uint8_t kSpot = 2;

  std::string name;
  uint8_t kind = 0;
  StoredColor color{};
};

// Adds their names and their display records, each with an opacity of 40 percent.
inline void DescribeChannels(File& file, const std::vector<ExtraChannel>& channels) {
  ByteBuilder names;
  ByteBuilder records;
  for (const ExtraChannel& channel : channels) {
    names.Append(PascalString(channel.name));
    records.Append(channel.color.Build()).U16(40).U8(channel.kind).U8(0);
  }
  file.resources.push_back({1006, names.Bytes()});
  file.resources.push_back({1007, records.Bytes()});
}

struct Ink {
  std::string name;
  StoredColor color{};
  std::vector<int32_t> curve = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1000};
};

// The colour-mode data of a duotone file.
inline Bytes DuotoneData(std::vector<Ink> inks) {
  ByteBuilder out;
  out.U16(1).U16(inks.size());
  inks.resize(4);
  for (const Ink& ink : inks) out.Append(ink.color.Build());
  for (const Ink& ink : inks) {
    Bytes name = PascalString(ink.name);
    name.resize(64);
    out.Append(name);
  }
  for (const Ink& ink : inks) {
    for (const int32_t value : ink.curve) out.U16(value);
    out.U16(0);
  }
  return out.Append(Bytes(2 + 11 * 10)).Bytes();
}

}  // namespace fixture

// Keeps its bytes, and counts how many were asked for.
class CountingStream final : public CQVStream {
 public:
  explicit CountingStream(fixture::Bytes bytes) : bytes(std::move(bytes)) {}

  int64_t GetLength() const override { return std::ssize(bytes); }
  QVBool IsReading() const override { return true; }

  fixture::Bytes bytes;
  size_t transferred = 0;

 private:
  size_t TransferAt(int64_t position, void* buffer, size_t count) override {
    transferred += count;
    const auto stream = StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size());
    stream->Seek(position, SeekMode::kFromStart);
    return stream->Transfer(buffer, count);
  }
};

// The HostError that `operation` throws; one with kHostSuccess if it throws none.
template <class Operation>
host::HostError HostErrorOf(Operation operation) {
  try {
    operation();
  } catch (const host::HostError& error) {
    return error;
  }
  return host::HostError("", kHostSuccess);
}

// Fails the test if the plug-in leaks anything of the host's.
class PlacingTest : public testing::Test {
 protected:
  void TearDown() override {
    placings_.clear();
    host_.reset();
    EXPECT_EQ(host::HostObject::CountLive(), 0u);
    EXPECT_EQ(host::CountLiveEngineObjects(), 0u);
    EXPECT_EQ(host::CountLiveBinderObjects(), 0u);
  }

  host::Host& TheHost() { return *host_; }

  // All three last until the end of the test.
  CountingStream& StreamOf(fixture::Bytes bytes) { return streams_.emplace_back(std::move(bytes)); }
  host::Placing& PlacingOf(IQVStream& stream) { return placings_.emplace_back(*host_, stream); }
  host::Placing& Open(const fixture::File& file) {
    host::Placing& placing = PlacingOf(StreamOf(file.Build()));
    placing.Open();
    return placing;
  }

 private:
  const host::PlugInLibrary library_{GVF_PLUGIN_PATH};
  std::optional<host::Host> host_{library_.GetPlugIn()};
  std::deque<CountingStream> streams_;
  std::deque<host::Placing> placings_;
};

}  // namespace gvf
