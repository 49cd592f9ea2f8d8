// The plug-in, loaded as a library into the stand-in host.

#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "host/binder/binder.h"
#include "host/color_engine/color_engine.h"
#include "host/runtime/placing.h"
#include "host/runtime/plug_in_library.h"
#include "tests/support/channel_fixtures.h"

namespace gvf {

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
