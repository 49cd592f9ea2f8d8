#include <cstdlib>
#include <vector>

#include "format/resources/image_resource_set.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "fuzz/targets/targets.h"
#include "fuzz/targets/web_document.h"
#include "tests/support/byte_streams.h"
#include "web/data/image_doc_data.h"
#include "web/data/web_data_resources.h"
#include "web/settings/target_settings.h"
#include "web/text/string_pools.h"

namespace gvf::fuzz {
namespace {

using Refusal = Quellmark::BaseException;

constexpr uint32_t kWebSignature = FourCC("KoRr");
constexpr ResourceID kSelectedHotSpotID = static_cast<ResourceID>(7002);

// The input as each resource that the web data's record is read from.
ImageResourceSet ResourcesOf(Input input) {
  const ImageResourceData data(input);
  ImageResourceSet resources;
  for (const uint32_t key : {FourCC("mpvw"), FourCC("mgen"), FourCC("mssl")}) {
    resources.AddPluginResource(key, data);
  }
  resources.SetResource(kSelectedHotSpotID, kWebSignature, data);
  resources.SetResource(ResourceID::kURLList, kEditorSignature, data);
  resources.SetResource(ResourceID::kHTMLSnippets, kEditorSignature, data);
  return resources;
}

struct Part {
  void (*read)(const ImageResourceSet&, CImageDocData&);
  void (*write)(const CImageDocData&, ImageResourceSet&);
};

constexpr Part kParts[] = {{ReadPreviewResource, WritePreviewResource},
                           {ReadGeneralResource, WriteGeneralResource},
                           {ReadNamedSelectionsResource, WriteNamedSelectionsResource},
                           {ReadSelectedHotSpotResource, WriteSelectedHotSpotResource},
                           // A damaged pool goes with its resource, of a copy here.
                           {[](const ImageResourceSet& resources, CImageDocData& webData) {
                              ImageResourceSet kept = resources;
                              ReadWebTextPools(kept, webData);
                            },
                            WriteWebTextPools}};

// All that the parts store of the web data, as one section of resources.
std::vector<uint8_t> StoredForm(const CImageDocData& webData) {
  ImageResourceSet resources;
  for (const Part& part : kParts) part.write(webData, resources);
  LProgressScope progress;
  return WrittenBytes([&](SWriteStream& stream) { resources.WriteSection(stream, progress); });
}

// A refusal leaves the web data as it was; what is read is written, and reads back the same.
void ReadPart(const Part& part, const ImageResourceSet& resources) {
  CImageDocData webData = SmallWebData();
  const std::vector<uint8_t> before = StoredForm(webData);
  if (!Attempt<Refusal>([&] { part.read(resources, webData); })) {
    if (StoredForm(webData) != before) std::abort();
    return;
  }
  ImageResourceSet written;
  part.write(webData, written);
  CImageDocData again = SmallWebData();
  part.read(written, again);
  if (StoredForm(again) != StoredForm(webData)) std::abort();
}

std::vector<uint8_t> StoredForm(const TargetSettings& settings) {
  return WrittenBytes([&](SWriteStream& stream) { settings.WriteToStream(stream); });
}

TargetSettings Reread(const std::vector<uint8_t>& stored) {
  TargetSettings settings;
  settings.ReadFromStream(ByteSource(stored).Stream());
  return settings;
}

// Settings that were read are written and read again. A record without a format reads back as
// one of GIF, so the stored form settles only after that first reading.
void ReadLegacyTargetSettings(Input input) {
  ImageResourceSet resources;
  resources.AddPluginResource(FourCC("mtar"), ImageResourceData(input));
  resources.AddPluginResource(FourCC("mshi"), ImageResourceData(input));
  TargetSettings settings;
  if (!Attempt<Refusal>([&] { settings = TargetSettings::ReadLegacyResources(resources); })) {
    return;
  }
  const std::vector<uint8_t> settled = StoredForm(Reread(StoredForm(settings)));
  if (StoredForm(Reread(settled)) != settled) std::abort();
}

}  // namespace

void ReadWebData(Input input) {
  const ImageResourceSet resources = ResourcesOf(input);
  for (const Part& part : kParts) ReadPart(part, resources);
  ReadLegacyTargetSettings(input);
}

}  // namespace gvf::fuzz
