// The format library's front over fixture files.

#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "core/core_library.h"
#include "format/library/cw_galvorine_format.h"
#include "tests/support/gvf_builder.h"
#include "tests/support/recording_port.h"

namespace gvf {

class FormatLibraryTest : public testing::Test {
  StCoreLibrary core_;
};

struct OpenedFile {
  explicit OpenedFile(const fixture::Bytes& bytes, bool fastComposite = true)
      : port(bytes), front(port, fastComposite) {}
  explicit OpenedFile(const fixture::File& file, bool fastComposite = true)
      : OpenedFile(file.Build(), fastComposite) {}

  // Whole planes without padding, one after the other.
  fixture::Bytes ReadPlanes(int first, int count, AlphaHandling handling = AlphaHandling::kAsSource,
                            bool matted = false) {
    const int rowBytes = RowBytes(front.GetColumns(), front.GetBitsPerSample()) * count;
    fixture::Bytes bytes(rowBytes * front.GetRows());
    const GRect area(0, 0, front.GetColumns(), front.GetRows());
    front.ReadPlanes(PlaneReadRequest(bytes.data(), area, rowBytes, count, first, 0, false), matted,
                     handling);
    return bytes;
  }

  RecordingPort port;
  CWGalvorineFormat front;
};

// The code of the CWException that `work` throws, if it does.
template <class Work>
std::optional<CWError> CWErrorOf(Work work) {
  try {
    work();
  } catch (const CWException& failure) {
    return failure.GetCode();
  }
  return std::nullopt;
}

// A file whose merged channels each hold one value: 10, 20 and so on.
inline fixture::File PlainFile(uint16_t mode, int channels, uint16_t depth = 8, int width = 8,
                               int height = 4) {
  fixture::File file(mode, width, height, depth);
  if (mode == fixture::kIndexed) file.colorModeData.resize(768);
  for (int channel = 1; channel <= channels; ++channel) {
    const fixture::Bytes samples((depth == 1 ? (width + 7) / 8 : width) * height, 10 * channel);
    file.merged.push_back(fixture::AtDepth(samples, depth));
  }
  return file;
}

}  // namespace gvf
