/*
 * Offers the same input as the optimization record and as the output settings record, and checks
 * each one that can be read for a stable stored form. The two are independent: a refusal of the
 * first does not keep the second from being tried.
 */
#include <cstdlib>
#include <vector>

#include "format/resources/image_resource_set.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "fuzz/targets/resource_bytes.h"
#include "fuzz/targets/targets.h"
#include "web/settings/settings_resources.h"

namespace gvf::fuzz {
namespace {

constexpr uint32_t kOptimizationKey = FourCC("mopt");
constexpr uint32_t kOutputKey = FourCC("mset");

std::vector<uint8_t> BytesOf(const ImageResourceSet& resources, uint32_t key) {
  // The qualified name is needed: this function hides the one of the enclosing namespace from an
  // unqualified call.
  return fuzz::BytesOf(resources.GetPluginResource(key, 1));
}

// Settings that were read are written and read again, to the same bytes once they have settled:
// a record without a format reads back as one of GIF.
template <class Settings>
void RoundTrip(const Settings& read, uint32_t key,
               Settings (*readResource)(const ImageResourceSet&),
               void (*writeResource)(ImageResourceSet&, const Settings&)) {
  // Writes, reads and writes again, and answers the second written form.
  const auto rewritten = [&](const Settings& settings) {
    ImageResourceSet written;
    writeResource(written, settings);
    ImageResourceSet again;
    writeResource(again, readResource(written));
    return again;
  };
  const ImageResourceSet settled = rewritten(read);
  // The settled set is the second written form and is compared with the fourth, since the pass
  // between them reads and writes twice more.
  if (BytesOf(rewritten(readResource(settled)), key) != BytesOf(settled, key)) std::abort();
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
