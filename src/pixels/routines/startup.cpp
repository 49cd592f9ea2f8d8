/*
 * Prepares the shared pixel tables, the row granule and the scratch budget when the start-up
 * objects are run.
 */
#include "pixels/routines/startup.h"

#include "foundation/bytes/four_cc.h"
#include "pixels/routines/environment/environment.h"
#include "pixels/routines/environment/noise.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf {

void SInitBottlenecks::Initialize() {
  BuildNoiseTable();
  BuildDivisionTable();
  InstallBuiltInPixelTables();

  uintptr_t memoryAlignment = 0;
  // The alignment is used only if the query succeeds; otherwise this step leaves the row granule
  // alone.
  if (kCoreSuite.gestalt(FourCC("8BIM"), FourCC("mema"), &memoryAlignment)) {
    RaiseRowGranule(static_cast<uint32_t>(memoryAlignment));
  }
  SetScratchBudget(ScratchBlockSize());
}

void CInitBlendUtils::Initialize() { BuildIdentityTables(); }

}  // namespace gvf
