/*
 * Publishes three blend curves as shared tables and the blend loops as a versioned suite, each
 * under a four-character code, when Initialize runs.
 */
#include "pixels/blend/startup.h"

#include "foundation/bytes/four_cc.h"
#include "pixels/blend/blend_curves.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/routines/environment/gestalt.h"

namespace gvf {
namespace {

constexpr int32_t kPriority = 100;
constexpr uint16_t kSuiteVersion = 3;

}  // namespace

SSetupBlendLoops::SSetupBlendLoops() : SInitializer(kPriority) {}

void SSetupBlendLoops::Initialize() {
  // The tables are handed over as bare pointers, without their lengths.
  PublishSharedTable(FourCC("dbsl"), kDodgeGainTable.data());
  PublishSharedTable(FourCC("dmid"), kSoftLightLiftCurve.data());
  PublishSharedTable(FourCC("bmid"), kMidtoneCurve.data());
  PublishSuite(SuiteOf(FourCC("blnd"), kSuiteVersion, kBlendLoops));
}

}  // namespace gvf
