/*
 * Registers the constant kernel table, with its version, as a suite when Initialize runs; the
 * constructor hands a fixed priority to the base class.
 */
#include "pixels/neighborhood/startup.h"

#include "foundation/bytes/four_cc.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/routines/environment/gestalt.h"

namespace gvf {
namespace {

constexpr int32_t kPriority = 100;

}  // namespace

SPublishFilterKernels::SPublishFilterKernels() : SInitializer(kPriority) {}

void SPublishFilterKernels::Initialize() {
  PublishSuite(SuiteOf(FourCC("filt"), kFilterKernelVersion, kFilterKernels));
}

}  // namespace gvf
