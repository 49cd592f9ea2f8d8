/*
 * Changes some of the default optimization and output settings, has the settings writers store
 * them, and takes the stored resources as seeds. Both go into one resource set with ID 1 and are
 * told apart by their keys, mopt and mset.
 */
#include "format/resources/image_resource_set.h"
#include "foundation/bytes/four_cc.h"
#include "fuzz/seeds/seeds.h"
#include "web/settings/settings_resources.h"

namespace gvf::fuzz {

Seeds WebSettingsSeeds() {
  Seeds seeds;
  ImageResourceSet resources;

  COptimizationSettings groups(TargetSettings::DefaultsForJPEG());
  TargetSettings gif = TargetSettings::DefaultsForGIF();
  gif.reductionAlgorithm = 7;
  gif.namedPalette = UnicodeString("palette");
  gif.colorTableControl.SetShiftEntry(NativeQuad::FromRGB(1, 2, 3), NativeQuad::FromRGB(4, 5, 6),
                                      NativeQuad::FromRGB(1, 2, 3, 0));
  gif.colorTableControl.Lock(NativeQuad::FromRGB(9, 9, 9));
  gif.SetZonedInfo(ZonedInfoSet::kDither, 5, 20, true, true);
  // The GIF settings are complete before they are handed over. They and the WBMP defaults go in at
  // 4 and 9, which are not adjacent, beside the JPEG defaults the groups began with.
  groups.SetTargetSettings(gif, 4);
  groups.SetTargetSettings(TargetSettings::DefaultsForWBMP(), 9);
  WriteOptimizationResource(resources, groups);
  seeds["mopt-groups"] = BytesOf(resources.GetPluginResource(FourCC("mopt"), 1));

  OutputSettings output;
  output.html.indent = 2;
  output.html.fileSaving.imageSubfolderName = UnicodeString("pictures");
  output.background.backgroundImagePath = UnicodeString("C:\\web\\back.png");
  output.metadata.addXMP = true;
  WriteOutputSettingsResource(resources, output);
  seeds["mset-changed"] = BytesOf(resources.GetPluginResource(FourCC("mset"), 1));
  return seeds;
}

}  // namespace gvf::fuzz
