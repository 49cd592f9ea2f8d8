/*
 * When initialized, publishes the table of mask routines as a suite under the code 'path', version
 * 12.
 */
#include "paths/raster/startup.h"

#include "foundation/bytes/four_cc.h"
#include "paths/raster/mask_routine_table.h"
#include "pixels/routines/environment/gestalt.h"

namespace gvf {

void SPublishMaskRoutines::Initialize() {
  constexpr uint16_t kSuiteVersion = 12;
  PublishSuite(SuiteOf(FourCC("path"), kSuiteVersion, kMaskRoutines));
}

}  // namespace gvf
