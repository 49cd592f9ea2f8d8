#include "format/comps/comps_resource.h"

#include "document/animation/animation.h"
#include "format/resources/resource_writers.h"

namespace gvf {

Korr::CompList ReadCompsResource(const ImageResourceSet& resources, CImage& document) {
  const ImageResourceData& data = resources.GetResourceOrEmpty(ResourceID::kLayerComps);
  if (data.IsEmpty()) return {};
  const Korr::CompList comps(StReadImageResource(data).Stream());
  GetAnimation(document).ResolveCompStatePatterns();
  return comps;
}

void WriteCompsResource(const Korr::CompList& comps, CImage& document,
                        ImageResourceSet& resources) {
  if (comps.GetCount() == 0) return resources.RemoveResource(ResourceID::kLayerComps);

  Teluvar::Animation& animation = GetAnimation(document);
  if (!comps.HasLastApplied()) {
    // No comp leads back to the document as it stands, so that is kept under an ID of its own.
    animation.CaptureComp(kDocumentStateCompID, kActiveFrameSet,
                          animation.GetActiveFrameIndex(kActiveFrameSet), kWholeSettings);
  }
  animation.NormalizeLayerOrigins();
  WriteResource(resources, ResourceID::kLayerComps,
                [&](SWriteStream& stream) { comps.Write(stream); });
}

}  // namespace gvf
