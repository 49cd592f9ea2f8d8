#include "core/core_library.h"

#include <cstdint>
#include <utility>

#include "color/spaces/registry.h"
#include "document/adjustments/adjustment_layer.h"
#include "document/animation/animation.h"
#include "document/extensions/image_extra_data.h"
#include "document/extensions/layer_extra_data.h"
#include "document/fills/generated_layer.h"
#include "document/layers/section_divider_layer.h"
#include "editing/image_editor.h"
#include "editing/layers/layer_editor.h"
#include "editing/layers/pixel_layer_editors.h"
#include "effects/layer_effect_renderer.h"
#include "filters/builtin/filter_catalogue.h"
#include "filters/builtin/filter_registry.h"
#include "foundation/memory/tossable.h"
#include "foundation/startup/initializer.h"
#include "foundation/startup/shutdown_list.h"
#include "jpeg/format/jpeg_thumbnail_service.h"
#include "paths/raster/startup.h"
#include "pixels/blend/startup.h"
#include "pixels/kernels/display/startup.h"
#include "pixels/neighborhood/startup.h"
#include "pixels/routines/startup.h"
#include "pixels/storage/grid/constant_pages.h"
#include "pixels/transform/startup.h"
#include "web/data/change_propagator.h"
#include "web/data/image_doc_data.h"
#include "web/imagemaps/layer_image_map.h"
#include "web/slices/layer_slice.h"

namespace gvf {
namespace {

// Every component of the core, each of which enrols by being constructed and leaves by being
// destroyed. Initializers of equal priority start in this order.
struct Components {
  StFoundationNewHandler newHandler;
  SInitBottlenecks bottlenecks;
  SSetupBlendLoops blendLoops;
  SPublishFilterKernels filterKernels;
  SPublishMaskRoutines maskRoutines;
  SPublishKernelRoutines kernelRoutines;
  SPublishDisplayRoutines displayRoutines;
  CInitBlendUtils blendUtils;
  Teluvar::StConstChannelsInitializer constantChannels;
  StConstNativeQuadTilesInitializer constantQuadTiles;
  ImageExtraDataAdder imageExtraData;
  InitSectionDividerLayer sectionDividerLayers;
  InitAdjustmentLayer adjustmentLayers;
  InitGeneratedLayer fillLayers;
  LayerExtraDataAdder layerExtraData;
  StCoreColorSpaces colorSpaces;
  Teluvar::ImageEditorAdder imageEditors;
  AnimationAdder animations;
  Teluvar::LayerEditorAdder layerEditors;
  Teluvar::PixelLayerEditorAdder pixelLayerEditors;
  Teluvar::IndexedLayerEditorAdder indexedLayerEditors;
  LayerImageMapAdder layerImageMaps;
  ChangePropagatorAdder changePropagators;
  LayerSliceAdder layerSlices;
  StImageDocDataMaker webData;
  StLayerEffectRenderer effectRenderer;
  Teluvar::FilterInit filterRegistry;
  BuiltinFilterAdderInit builtinFilters{CreateBuiltInFilters};
  StJPEGThumbnailService thumbnails;
};

// Only a stop destroys them. If the process ends with the core still started, the lists that they
// would leave are gone before they are.
Components* components = nullptr;
uint32_t startCount = 0;

void CoreStartRegistrations() { components = new Components; }

void CoreStopRegistrations() { delete std::exchange(components, nullptr); }

}  // namespace

void CoreLibraryStartup() {
  if (startCount == 0) {
    CoreStartRegistrations();
    try {
      InitializeCoreInitializers();
    } catch (...) {
      CoreStopRegistrations();
      throw;
    }
  }
  ++startCount;
  StartBlendLoops();
}

void CoreLibraryShutdown() {
  if (startCount == 0 || --startCount > 0) return;
  try {
    TerminateCoreInitializers();
  } catch (...) {
    // The new handler, above all, must not stay installed in a library that may be unloaded.
    CoreStopRegistrations();
    throw;
  }
  CoreStopRegistrations();
  RunShutdownList();
}

}  // namespace gvf
