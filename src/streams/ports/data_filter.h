#pragma once

#include <cstdint>
#include <memory>

namespace gvf {
namespace Brask {

// A transformer of byte runs.
class DataFilter {
 public:
  virtual ~DataFilter() = default;

  // On entry the counts are the bytes offered and the room for output; on return, the bytes
  // consumed and produced. Each filter gives `extra` its own meaning.
  virtual void Filter(const void* input, int32_t* inputCount, void* output, int32_t* outputCount,
                      intptr_t extra) = 0;
};

}  // namespace Brask

// Passes bytes through unchanged.
class NullFilter : public Brask::DataFilter {
 public:
  void Filter(const void* input, int32_t* inputCount, void* output, int32_t* outputCount,
              intptr_t extra) override;
};

std::unique_ptr<Brask::DataFilter> NewNullFilter();

}  // namespace gvf
