/*
 * Reads the input as a descriptor value, checks that its written form is stable, then offers the
 * descriptor to the code that interprets one: effects, fills, comps, frames and layer states.
 * Input that cannot be read ends the run quietly.
 */
#include <cstdlib>

#include "color/spaces/rgb_color_space.h"
#include "document/animation/frame_info.h"
#include "document/comps/comp_list.h"
#include "document/fills/content_generator.h"
#include "foundation/errors/exceptions.h"
#include "fuzz/targets/targets.h"
#include "streams/descriptors/descriptor_io.h"
#include "style/effects/effects_descriptor.h"
#include "tests/support/byte_streams.h"

namespace gvf::fuzz {
namespace {

using Refusal = Quellmark::BaseException;

std::vector<uint8_t> StoredForm(const TActionValue& value) {
  return WrittenBytes([&](SWriteStream& stream) { WriteActionDescriptorValue(stream, value); });
}

// What the writer made of a descriptor must read, and be written the same again.
void CheckRoundTrip(const TActionValue& value) {
  std::vector<uint8_t> written;
  // A value that could be read may still be refused by the writer. That ends only this check, and
  // Interpret still runs on the value.
  if (!Attempt<Refusal>([&] { written = StoredForm(value); })) return;
  // Two written forms are compared, not the input with one of them. The read is outside Attempt,
  // so a refusal of the writer's own bytes is not passed over.
  if (StoredForm(ReadActionDescriptorValue(ByteSource(written).Stream())) != written) std::abort();
}

// Reads the settings as a difference from the defaults and writes them against the same defaults.
// The result is dropped, as the calls are made only to run the code on the descriptor.
void ReadAsLayerState(const TActionDescriptor& descriptor, uint32_t form) {
  const Teluvar::ColorSpace* space = Teluvar::RGBColorSpace::Instance();
  const LayerSettings settings = LayerSettings::ReadDifference(descriptor, {}, space, form);
  LayerSettings::WriteDifference(settings, {}, space, /*longKeys=*/false);
}

void Interpret(const TActionValue& value) {
  const TActionDescriptor& descriptor = value.GetDescriptor();
  // Each conversion has an Attempt of its own, so a refusal by one does not keep the later ones
  // from running.
  Attempt<Refusal>([&] { LayerEffectsToDescriptor(LayerEffectsFromDescriptor(descriptor)); });
  Attempt<Refusal>([&] { Teluvar::SolidColorGenerator().SetDescriptor(value); });
  Attempt<Refusal>([&] { Teluvar::GradientGenerator().SetDescriptor(value); });
  Attempt<Refusal>([&] { Teluvar::PatternGenerator().SetDescriptor(value); });
  Attempt<Refusal>([&] { Korr::CompList(descriptor).ToDescriptor(); });
  Attempt<Refusal>([&] { CFrameInfo::ReadDescriptor(descriptor, {}).WriteDescriptor({}); });
  Attempt<Refusal>([&] { ReadAsLayerState(descriptor, LayerSettings::kCurrentForm); });
  Attempt<Refusal>([&] { ReadAsLayerState(descriptor, LayerSettings::kLegacyForm); });
}

}  // namespace

void ReadDescriptor(Input input) {
  ByteSource source({input.begin(), input.end()});
  TActionValue value;
  if (!Attempt<Refusal>([&] { value = ReadActionDescriptorValue(source.stream); })) return;
  CheckRoundTrip(value);
  Interpret(value);
}

}  // namespace gvf::fuzz
