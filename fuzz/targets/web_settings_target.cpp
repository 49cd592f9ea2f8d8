#include <cstdlib>
#include <vector>

#include "format/resources/image_resource_set.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "fuzz/targets/targets.h"
#include "web/settings/settings_resources.h"

namespace gvf::fuzz {
namespace {

constexpr uint32_t kOptimizationKey = FourCC("mopt");
constexpr uint32_t kOutputKey = FourCC("mset");

std::vector<uint8_t> BytesOf(const ImageResourceSet& resources, uint32_t key) {
  const VMBuffer& buffer = resources.GetPluginResource(key, 1).GetBuffer();
  std::vector<uint8_t> bytes(buffer.GetSize());
  buffer.Read(0, buffer.GetSize(), bytes.data());
  return bytes;
}

// Once read, settings are written and read back to the same bytes.
template <class Settings>
void RoundTrip(const Settings& read, uint32_t key,
               Settings (*readResource)(const ImageResourceSet&),
               void (*writeResource)(ImageResourceSet&, const Settings&)) {
  ImageResourceSet written;
  writeResource(written, read);
  ImageResourceSet rewritten;
  writeResource(rewritten, readResource(written));
  if (BytesOf(written, key) != BytesOf(rewritten, key)) std::abort();
}

}  // namespace

void ReadWebSettings(Input input) {
  ImageResourceSet resources;
  resources.AddPluginResource(kOptimizationKey, ImageResourceData(input));
  resources.AddPluginResource(kOutputKey, ImageResourceData(input));
  COptimizationSettings optimization;
  if (Attempt<Quellmark::BaseException>(
          [&] { optimization = ReadOptimizationResource(resources); })) {
    RoundTrip(optimization, kOptimizationKey, ReadOptimizationResource, WriteOptimizationResource);
  }
  OutputSettings output;
  if (Attempt<Quellmark::BaseException>([&] { output = ReadOutputSettingsResource(resources); })) {
    RoundTrip(output, kOutputKey, ReadOutputSettingsResource, WriteOutputSettingsResource);
  }
}

}  // namespace gvf::fuzz
