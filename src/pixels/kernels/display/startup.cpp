/*
 * Hands the constant display routine table to PublishSuite under the tag 'disp' and suite version
 * 3 at startup.
 */
#include "pixels/kernels/display/startup.h"

#include "foundation/bytes/four_cc.h"
#include "pixels/kernels/display/display_routine_table.h"
#include "pixels/routines/environment/gestalt.h"

namespace gvf {

void SPublishDisplayRoutines::Initialize() {
  constexpr uint16_t kSuiteVersion = 3;
  PublishSuite(SuiteOf(FourCC("disp"), kSuiteVersion, kDisplayRoutines));
}

}  // namespace gvf
