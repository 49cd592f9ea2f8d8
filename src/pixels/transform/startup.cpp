/*
 * Publishes one constant routine table as five suites, each under its own four-character code and
 * version, when the initializer runs.
 */
#include "pixels/transform/startup.h"

#include "foundation/bytes/four_cc.h"
#include "pixels/routines/environment/gestalt.h"
#include "pixels/transform/kernel_routine_table.h"

namespace gvf {
namespace {

constexpr int32_t kPriority = 100;
constexpr uint16_t kResamplingVersion = 3;
constexpr uint16_t kRasterVersion = 3;
constexpr uint16_t kPaintingVersion = 8;
constexpr uint16_t kSelectionVersion = 4;
constexpr uint16_t kPlaneServicesVersion = 4;

// Wraps the table's PlaneServiceSuite part for the fifth suite, while the other four are published
// straight from the table. Being a namespace-scope constant, it outlives Initialize, so what was
// published from it stays valid.
constexpr kernels::PublishedPlaneServices kPublishedPlaneServices{
    {static_cast<const kernels::PlaneServiceSuite&>(kKernelRoutines)}};

}  // namespace

SPublishKernelRoutines::SPublishKernelRoutines() : SInitializer(kPriority) {}

void SPublishKernelRoutines::Initialize() {
  PublishSuite(
      SuiteOf<kernels::ResamplingSuite>(FourCC("rsmp"), kResamplingVersion, kKernelRoutines));
  PublishSuite(SuiteOf<kernels::RasterSuite>(FourCC("rast"), kRasterVersion, kKernelRoutines));
  PublishSuite(SuiteOf<kernels::PaintingSuite>(FourCC("pntg"), kPaintingVersion, kKernelRoutines));
  PublishSuite(
      SuiteOf<kernels::SelectionSuite>(FourCC("sele"), kSelectionVersion, kKernelRoutines));
  PublishSuite(SuiteOf(FourCC("hilv"), kPlaneServicesVersion, kPublishedPlaneServices));
}

}  // namespace gvf
